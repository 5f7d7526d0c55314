#pragma once
// ANNRA, "Annullamento registrazione ritenuta d'acconto": the entries from a date on, one of which is deleted
// after a confirmation. Shown modally, only when no other window is open.
#include <QDialog>

#include "core/contesto.h"

class QListWidget;
class QPushButton;

namespace core::forms {
class CampoData;
}

namespace withholding::forms {

class ANNRA : public QDialog {
    Q_OBJECT
public:
    explicit ANNRA(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // "Dalla data:"
    QListWidget* List1;             // one line per entry, its number as the item's data
    QPushButton* command1;          // "&Elimina"
    QPushButton* command2;          // "&Annulla"

    // `carica_elenco_annullamento`
    void carica_elenco_annullamento();
    // `annulla_ritenuta`: true when the selected entry was deleted.
    bool annulla_ritenuta();

private:
    core::Contesto& ctx_;
};

}  // namespace withholding::forms
