#pragma once
// mcfv, "Registrazione fattura vendita": one sales invoice of up to nine rows. After each save the form is ready
// for the next invoice of the same day and section. The deferred-VAT form and the two revision forms are this
// window with their variant of the save (mcfv2.h, mcfv5.h, mcfv52.h).
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/documento_iva.h"
#include "postings/forms/righe_iva.h"
#include "postings/revisione_vendite.h"
#include "postings/vendite.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace postings::forms {

class mcfv : public ModuloDocumentoIva {
    Q_OBJECT
public:
    explicit mcfv(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text7;     // register section
    std::array<core::forms::CampoConto*, RIGHE_FATTURA> controp{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> imponibile{};
    std::array<core::forms::CampoTesto*, RIGHE_FATTURA> codiva{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> importoiva{};
    QCheckBox* Check1 = nullptr;       // "Iva ad esigibilità differita"; in mcfv52 the due-date box
    QCheckBox* Check2 = nullptr;       // mcfv2: "Registra anche nello scadenzario"
    QPushButton* command1;             // "&Registra"
    QPushButton* Command2 = nullptr;   // "&Nuovo cliente", not in the revisions
    QPushButton* command3 = nullptr;   // "Nuovo &sottoc.", not in the revisions
    QPushButton* command4;             // "&Annulla"; the revisions' "&Elimina"

    // `registra_movimento`: true when the invoice was saved and the form cleared (a revision closes).
    bool registra_movimento();
    // "&Elimina" of the revisions: true when the posting was deleted and the form closed.
    bool elimina_movimento();
    // `ripristina_colore_cella`: the VAT cell of row i becomes editable.
    void sblocca_iva(int i) { righe->sblocca_iva(i); }

protected:
    mcfv(core::Contesto& ctx, Variante variante, const char* nome, const char* titolo, QWidget* parent);
    void intestatario_accettato(const accounts::VoceTrovata& voce) override;
    bool iva_differita() const override;

private:
    void carica_revisione();
    void mostra(const FatturaVendita& f);
    FatturaVendita fattura() const;
    bool controlla_numero_documento();
    QWidget* campo(Campo c, int riga) const;

    Variante variante_;
    QCheckBox* differita_ = nullptr;  // the deferred-VAT box, where the form has one
    QCheckBox* scadenze_ = nullptr;   // the revisions' due-date box
    FatturaRegistrata originale_;
};

}  // namespace postings::forms
