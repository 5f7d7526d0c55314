#pragma once
// annsr, "Annullamento singola registrazione": deletes one journal line chosen from the lines of a date onwards,
// after two confirmations; nothing else changes.
#include <QDialog>

#include "core/contesto.h"
#include "core/forms/campi.h"

class QListWidget;
class QPushButton;

namespace journal::forms {

class annsr : public QDialog {
    Q_OBJECT
public:
    explicit annsr(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;
    QListWidget* List1;
    QPushButton* Command2;  // "&Elimina"
    QPushButton* command1;  // "&Annulla"

    bool elenca();
    void elimina();

private:
    core::Contesto& ctx_;
};

}  // namespace journal::forms
