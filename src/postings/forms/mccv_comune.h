#pragma once
// The fields of the customer credit note, shared by its registration (`mccv`) and its revision (`mccv2`):
// header, item reference of the invoice, nine rows and their handlers. The two forms differ in a few entry aids
// (ModuloNota) and in their buttons.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/documento_iva.h"
#include "postings/forms/righe_iva.h"
#include "postings/note_credito.h"

class QCheckBox;
class QGridLayout;
class QPushButton;

namespace postings::forms {

class ModuloNotaCredito : public ModuloDocumentoIva {
    Q_OBJECT
public:
    core::forms::CampoTesto* Text9;    // register section
    core::forms::CampoTesto* text7;    // number of the invoice referred to
    core::forms::CampoData* text8;     // its date
    std::array<core::forms::CampoConto*, RIGHE_FATTURA> controp{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> imponibile{};
    std::array<core::forms::CampoTesto*, RIGHE_FATTURA> codiva{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> importoiva{};
    QCheckBox* Check1;

    // `ripristina_colore_cella`: the VAT cell of row i becomes editable.
    void sblocca_iva(int i) { righe->sblocca_iva(i); }

protected:
    ModuloNotaCredito(core::Contesto& ctx, ModuloNota modulo, QWidget* parent);
    bool iva_differita() const override;

    // Where the buttons and the form's own boxes go, under the rows.
    QGridLayout* piede() const { return piede_; }
    NotaCredito nota() const;
    void mostra_nota(const NotaCredito& n);
    // The field a refusal of the save names.
    QWidget* campo(CampoNota c, int riga) const;
    void svuota() override;
    void intestatario_accettato(const accounts::VoceTrovata& voce) override;
    // `controlla_numero_documento`: whether the number is taken in the register section.
    virtual bool numero_occupato(const std::string& sezione, const std::string& numero);

private:
    bool controlla_numero_documento();

    ModuloNota modulo_;
    QGridLayout* piede_;
};

}  // namespace postings::forms
