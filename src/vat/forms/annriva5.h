#pragma once
// ANNRIVA5, "Annullamento registrazione solo dell'iva ad esigibilità differita": lists the open or the collected
// deferred-VAT items and deletes the one chosen, touching nothing else.
#include <QWidget>

#include "core/contesto.h"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoData;
}

namespace vat::forms {

class ANNRIVA5 : public QWidget {
    Q_OBJECT
public:
    explicit ANNRIVA5(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // from-date (listed items are not restricted by it)
    QRadioButton* Option1;          // "Sospese"
    QRadioButton* Option2;          // "Incassate"
    QListWidget* List1;
    QPushButton* command1;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

    void elenca_iva_differita();
    // `annulla_iva_differita`: true when an item was deleted.
    bool annulla_iva_differita();

private:
    core::Contesto& ctx_;
};

}  // namespace vat::forms
