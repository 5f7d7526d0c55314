#pragma once
// ANNRIVA, "Annullamento registrazione nel registro iva": deletes the lines of one document from one VAT register
// (and, for a sales invoice, its deferred-VAT items), touching nothing else.
#include <QWidget>

#include "core/contesto.h"
#include "vat/forms/registri.h"
#include "vat/registri_manuali.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoData;
class CampoTesto;
}  // namespace core::forms

namespace vat::forms {

class ANNRIVA : public QWidget {
    Q_OBJECT
public:
    explicit ANNRIVA(core::Contesto& ctx, QWidget* parent = nullptr);

    QRadioButton* Option1;  // "Acquisti"
    QRadioButton* Option2;  // "Vendite"
    QRadioButton* Option3;  // "Corrispettivi"
    core::forms::CampoTesto* Text1;  // register section
    core::forms::CampoTesto* text2;  // protocol, invoice or receipts number
    core::forms::CampoData* text3;   // invoice date, sales only
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* command1;  // "&Elimina"
    QPushButton* command2;  // "&Annulla"

    Registro registro() const { return opzioni_.registro(); }
    // `annulla_registrazione_iva`: true when the lines were deleted and the window closed.
    bool annulla_registrazione_iva();

private:
    void imposta_registro();

    core::Contesto& ctx_;
    OpzioniRegistro opzioni_;
};

}  // namespace vat::forms
