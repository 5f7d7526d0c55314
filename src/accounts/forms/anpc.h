#pragma once
// anpc, "Annullamento voce del piano dei conti": deletes one chart entry chosen by its description.
#include <QDialog>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"

class QLineEdit;
class QPushButton;

namespace accounts::forms {

class anpc : public QDialog {
    Q_OBJECT
public:
    explicit anpc(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoConto* Text1;
    QPushButton* command1;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

private:
    bool controlla();
    void elimina();

    core::Contesto& ctx_;
};

}  // namespace accounts::forms
