#pragma once
// RMIVA, "Registrazione manuale nel registro iva": one line of one VAT code written straight into the purchase,
// sales or receipts register. After a save only the section and the register stay, ready for the next code.
#include <QWidget>

#include "core/contesto.h"
#include "vat/forms/registri.h"
#include "vat/registri_manuali.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoConto;
class CampoData;
class CampoImporto;
class CampoTesto;
}  // namespace core::forms

namespace vat::forms {

class IvaAlCodice;

class RMIVA : public QWidget {
    Q_OBJECT
public:
    explicit RMIVA(core::Contesto& ctx, QWidget* parent = nullptr);

    QRadioButton* Option1;  // "Acquisti"
    QRadioButton* Option2;  // "Vendite"
    QRadioButton* Option3;  // "Corrispettivi"
    core::forms::CampoTesto* Text1;   // register section
    core::forms::CampoData* Text9;    // registration date
    core::forms::CampoTesto* text2;   // document number (sales, receipts)
    core::forms::CampoTesto* text2F;  // supplier's document number (purchases)
    core::forms::CampoData* text3;    // document date
    core::forms::CampoTesto* text4;   // protocol (purchases)
    // The party: a supplier field (completion "f", F5 suppliers) for purchases, a customer field otherwise;
    // the one shown is named text5.
    core::forms::CampoConto* text5;
    core::forms::CampoImporto* text6;  // taxable amount
    core::forms::CampoTesto* text7;    // VAT code
    core::forms::CampoImporto* text8;  // VAT amount
    QCheckBox* Check1;                 // "Esigibilità differita"
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Annulla"

    Registro registro() const { return opzioni_.registro(); }
    // `registra_movimento`: true when the line was written and the form cleared.
    bool registra_movimento();

private:
    void imposta_tipo_intestatario();
    bool controlla_intestatario();
    RigaManuale riga() const;
    QWidget* campo(CampoRegistro c) const;
    void svuota();

    core::Contesto& ctx_;
    OpzioniRegistro opzioni_;
    core::forms::CampoConto* fornitore_;
    core::forms::CampoConto* cliente_;
    IvaAlCodice* iva_al_codice_ = nullptr;  // the VAT that follows the taxable and the code
};

}  // namespace vat::forms
