#pragma once
// REGCRED, "Registrazione credito Iva anno precedente": the VAT credit carried from the previous year.
#include <QWidget>

#include "core/contesto.h"

class QPushButton;

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

class REGCRED : public QWidget {
    Q_OBJECT
public:
    explicit REGCRED(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoImporto* Text1;  // the credit; no minus sign
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

    // "OK": stores the credit and closes; a failure is reported and the window stays open.
    void registra();

private:
    core::Contesto& ctx_;
};

}  // namespace vat::forms
