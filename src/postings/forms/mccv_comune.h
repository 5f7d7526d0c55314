#pragma once
// The fields of the customer credit note, shared by its registration (`mccv`) and its revision (`mccv2`):
// header, item reference of the invoice, nine rows and their handlers. The two forms differ in a few entry aids
// (ModuloNota) and in their buttons.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/righe_iva.h"
#include "postings/note_credito.h"

class QCheckBox;
class QGridLayout;
class QPushButton;

namespace postings::forms {

class ModuloNotaCredito : public QWidget {
    Q_OBJECT
public:
    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* Text9;    // register section
    core::forms::CampoTesto* text2;    // note number
    core::forms::CampoData* text3;     // document date
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoTesto* text7;    // number of the invoice referred to
    core::forms::CampoData* text8;     // its date
    core::forms::CampoConto* text5;    // customer
    core::forms::CampoImporto* text6;  // total
    std::array<core::forms::CampoConto*, RIGHE_FATTURA> controp{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> imponibile{};
    std::array<core::forms::CampoTesto*, RIGHE_FATTURA> codiva{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> importoiva{};
    QCheckBox* Check1;

    // `ripristina_colore_cella`: the VAT cell of row i becomes editable.
    void sblocca_iva(int i) { righe_->sblocca_iva(i); }

protected:
    ModuloNotaCredito(core::Contesto& ctx, ModuloNota modulo, QWidget* parent);

    // Where the buttons and the form's own boxes go, under the rows.
    QGridLayout* piede() const { return piede_; }
    NotaCredito nota() const;
    void mostra_nota(const NotaCredito& n);
    // Shows a refusal of the save and puts the focus on its field.
    void mostra_errore(const ErroreNota& e);
    void svuota();
    // `controlla_numero_documento`: whether the number is taken in the register section.
    virtual bool numero_occupato(const std::string& sezione, const std::string& numero);

    core::Contesto& ctx_;

private:
    bool controlla_intestatario();
    bool controlla_numero_documento();
    QWidget* campo(CampoNota c, int riga) const;

    ModuloNota modulo_;
    QGridLayout* piede_;
    RigheIva* righe_;
};

}  // namespace postings::forms
