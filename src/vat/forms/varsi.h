#pragma once
// varsi, "Variazione saldo liquidazione iva": the balance carried out of one month or quarter, replaced by hand.
#include <QDialog>

#include "core/contesto.h"
#include "vat/forms/comune.h"

class QPushButton;

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

class varsi : public QDialog {
    Q_OBJECT
public:
    explicit varsi(core::Contesto& ctx, QWidget* parent = nullptr);

    OpzioniPeriodo opzioni;
    core::forms::CampoImporto* Text1;  // the new balance, sign included
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

    // "OK": asks, stores and closes; answering No or a failure (reported) leaves the window open.
    void registra();

private:
    core::Contesto& ctx_;
};

}  // namespace vat::forms
