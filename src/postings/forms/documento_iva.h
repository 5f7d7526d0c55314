#pragma once
// What every VAT document form shares (sales invoices, purchase invoices, customer and supplier credit notes,
// receipts, and the revisions of each): the header fields with their checks, the rows, and the tail of a save
// and of a revision's delete. Each form configures the header and adds its own fields, rows and buttons.
#include <QWidget>
#include <optional>
#include <string>

#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/attesa.h"
#include "core/forms/campi_conto.h"
#include "core/forms/principale.h"
#include "core/forms/stampe_definitive.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "postings/forms/righe_iva.h"
#include "postings/forms/salvataggio.h"

class QCheckBox;
class QLabel;

namespace postings::forms {

// Beside a deferred-VAT box still ticked after a save.
inline constexpr const char* TESTO_DIFFERITA_MANTENUTA =
    "La spunta di \"Iva ad esigibilità differita\" resta dal documento precedente: anche questo sarà registrato "
    "con Iva ad esigibilità differita.";

// A save runs under the hourglass.
using core::forms::in_attesa;

// A text field of `lunghezza` characters that selects its text on entry.
core::forms::CampoTesto* campo_testo(core::Contesto& ctx, QWidget* padre, const char* nome, int lunghezza);

struct OpzioniTestata {
    // The register section's field, under the form's own name (text7, Text9, text8, text10).
    const char* sezione = "text7";
    // "0" left in the section becomes "1", as an empty one does (receipts keep it, and their save refuses it).
    bool sezione_zero_vale_uno = true;
    // text2: its length, and whether it takes digits only (a supplier's number is free text).
    int cifre_numero = 5;
    bool numero_solo_cifre = true;
    // text5: the kind of account it takes ("c" customers, "f" suppliers and agents, "s" sub-accounts).
    const char* intestatario = "c";
    // A revision: the dates are not prepared and the description is not completed.
    bool revisione = false;
    // Leaving the registration date while it still shows the year's mask gives today, as an empty one does.
    bool oggi_da_maschera = true;
    // The document date must fall in the working year (receipts), not merely be a date.
    bool documento_nell_esercizio = false;
    // The settlement takes the document's month (receipts), which the word on leaving the registration date names.
    bool liquidazione_dal_documento = false;
    // The register the document goes into (purchases, sales), which the word on leaving the registration date
    // names with the section the form shows, as the save names it.
    core::RegistroIva registro = core::RegistroIva::Nessuno;
    // After a save the document's image is offered (not for receipts).
    bool proponi_immagine = true;
};

class ModuloDocumentoIva : public QWidget {
    Q_OBJECT
public:
    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* text2;    // document number
    core::forms::CampoData* text3;     // document date
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoConto* text5;    // customer, supplier or cash sub-account
    core::forms::CampoImporto* text6;  // total
    RigheIva* righe = nullptr;         // made by the form, under the header

    // A revision: whether the posting was loaded (otherwise the form closes itself).
    bool caricata() const { return caricata_; }

protected:
    // Makes Text1, the section, text2, text3, text4, text5 and text6 in this order, with their checks on leaving.
    ModuloDocumentoIva(core::Contesto& ctx, const OpzioniTestata& opzioni, QWidget* parent);

    // After the registration date was accepted on leaving it.
    virtual void data_registrazione_accettata() {}
    // Whether the document as the form shows it has deferred VAT: its settlement waits for its collection.
    virtual bool iva_differita() const { return false; }
    // Whether row `r` as the form shows it keeps its VAT deferred, as the save stores it (a sale's row of some VAT
    // of a deferred document).
    virtual bool riga_differita(const RigaFattura& r) const { return iva_differita() && !r.importoiva.zero(); }
    // The books the lines of the document as the form shows it go into on the registration date: those the save
    // reports (its register of the section shown, the settlement of the month for every row not deferred).
    core::LibriMovimento libri_della_data() const;
    // A revision: the prints for good that hold the posting as loaded (a failed read reported: none).
    std::vector<core::Tenuta> tenute_della_letta();
    // A revision: where what its save writes besides the posting's lines falls on registration date `data`
    // ("dd/mm/yyyy"), as the save's word names it.
    virtual core::Registrato scritte_alla_data(const std::string&) { return {}; }
    // Once the section was changed after the registration date was left: the same word for the section now shown.
    void avvisa_altra_sezione();
    // After another party (or cash account) than the last one was accepted on leaving text5: leaving it
    // unchanged proposes nothing again.
    virtual void intestatario_accettato(const accounts::VoceTrovata& voce);
    // Empties the fields for the next document: number, document date, party and rows (with the total).
    virtual void svuota();

    // The tail of every save of document `d`, refused or not: the document date it completed stays on screen; a
    // refusal is told and its field (found by `campo(c, riga)`) takes the focus. Once saved, the books printed for
    // good that the lines the save reports (`scritto`) fall in are named, then a revision closes, any other form
    // is emptied for the next document, offers the document's image and puts the focus on the registration date.
    // True when saved.
    template <class Documento, class Errore, class Trova>
    bool concludi_salvataggio(bool registrato, const core::Registrato& scritto, const std::optional<Errore>& errore,
                              const Documento& d, const Trova& campo) {
        mostra_data_completata(text3, d.data_documento);
        if (registrato) core::forms::avvisa_registrato(ctx_, scritto);
        return concludi_registrazione(
            this, registrato, revisione_,
            [&] {
                if (errore) mostra_rifiuto(ctx_, *errore, campo);
            },
            [&] {
                svuota();
                segnala_differita_mantenuta();
                if (proponi_immagine_) core::forms::proponi_immagine_documento(ctx_);
            },
            Text1);
    }

    // "&Elimina" of a revision of posting `letto`: a print that holds it refuses before the question; then
    // `elimina()` (true when the posting was deleted) and the form closed. True when deleted.
    template <class Elimina>
    bool elimina_revisione(const journal::MovimentoRegistrato& letto, Elimina&& elimina) {
        if (!caricata_ || letto.righe.empty()) return false;
        if (journal::eliminazione_rifiutata(ctx_, letto.righe.front().rec) || !conferma_eliminazione(ctx_))
            return false;
        if (!elimina()) return false;
        close();
        return true;
    }

    // A revision's posting read with `stato`: a failure is told (at `posizione`) and the form closes once shown.
    // True when read.
    bool revisione_letta(int stato, int posizione);
    // The form closes once shown: a revision the user leaves alone.
    void chiudi_appena_mostrato();
    // Before a paid or collected document's revision opens (`pagato`): the journal's refusal of revising `letto`
    // first, then the question `domanda` (No the default; after a beep when `suona`). Refused or answered No, the
    // form closes once shown. True when the revision goes on.
    bool revisione_pagata_confermata(const journal::MovimentoRegistrato& letto, bool pagato, const std::string& domanda,
                                     const char* titolo, bool suona = false);

    // The deferred-VAT box of a form that keeps it ticked from one document to the next: the label returned
    // (hidden, for the form to place) says so after a save that left it ticked, until the box is changed.
    QLabel* avviso_differita(QCheckBox* casella);

    core::Contesto& ctx_;
    core::forms::CampoTesto* sezione_;
    const bool revisione_;
    // A revision: the posting as loaded, once loaded.
    const journal::MovimentoRegistrato* letta_ = nullptr;
    const core::RegistroIva registro_;
    const bool liquidazione_dal_documento_;
    bool caricata_ = false;

private:
    bool controlla_intestatario();
    void segnala_differita_mantenuta();

    QCheckBox* differita_mantenuta_ = nullptr;
    QLabel* avviso_differita_ = nullptr;

    std::string intestatario_;
    // The section the last word about the registration date named.
    std::string sezione_detta_;
    // The chart code of the party last accepted in text5; empty on a new document.
    std::string parte_accettata_;
    bool proponi_immagine_;
};

}  // namespace postings::forms
