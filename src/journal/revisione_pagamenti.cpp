/*
 * Checks whether a revised posting would drop payments that must stay, and moves the payment marks
 * of due dates and suspended VAT items to the revised posting. rifiuto_revisione_pagamenti
 * compares the old lines with the new ones, collects the documents and VAT items no longer covered
 * and returns the first refusal found for them. sposta_pagamenti rewrites the marks, selecting the
 * records by the old posting number. Both rely on parti_pagate to find what a posting paid, and on
 * apri to treat an archive that does not exist as holding nothing.
 */
#include "journal/revisione_pagamenti.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/codici.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "journal/pagamenti.h"

namespace journal {

using namespace core;

bool tipo_pagamento(const std::string& tipo) {
    return tipo == CAUSALE_INCASSO_FATTURA || tipo == CAUSALE_PAGAMENTO_FATTURA ||
           tipo == CAUSALE_MOVIMENTO_GENERICO;
}

namespace {

// Copies of the records with their keys. The scan is over before sposta_nel_file starts changing
// registrazione_pagamento, the field the scan selects on.
template <class R>
using Parti = std::vector<std::pair<std::string, R>>;

// The parts of `h` that carry posting `numero` of the working year as their payment, each with its key (an
// item's also in `chiave_archivio`, as the gate reads it).
template <class R>
int parti_pagate(Contesto& ctx, File<R>& h, const std::string& numero, Parti<R>& out) {
    Selezione<R> sel;
    // The posting number alone does not identify a payment: the selection narrows by number, then
    // the loop drops records paid in a year other than the working one.
    sel.dove(&R::registrazione_pagamento, Confronto::Uguale, numero);
    auto righe = h.scorri(R::Indice::Primaria, sel);
    for (const R& r : righe) {
        if (r.anno_pagamento != ctx.anno_lavoro) continue;
        out.emplace_back(h.chiave_record(), r);
        if constexpr (std::is_same_v<R, RecIvaSospesa>) out.back().second.chiave_archivio = out.back().first;
    }
    // Finding no record counts as success with nothing added to `out`; other statuses reach the
    // caller unchanged.
    return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
}

// STATO_OK does not mean that `h` is open: callers must also test `presente` before they read from
// it.
template <class R>
int apri(Contesto& ctx, const NomeArchivio& nome, File<R>& h, bool& presente) {
    const int s = h.apri(*ctx.store, nome);
    presente = s == STATO_OK;
    return s == STATO_ERRORE_DOS ? STATO_OK : s;  // a file, or a year, never made holds no part
}

// The day a due date was closed.
std::string& chiusa_il(RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
// Returning a reference under one name for both record types lets sposta_nel_file read and rewrite
// the closing day without knowing which field holds it.
std::string& chiusa_il(RecScadenzaFornitore& r) { return r.riferimento_pagamento; }

// Account and item reference must match on the same line, and one such line is enough. A
// document's reference on another party's line does not count.
bool nomina(const std::vector<RecMovContabile>& righe, const DocumentoPagabile& d) {
    const std::string rif = riferimento_pagamento(d);
    return std::any_of(righe.begin(), righe.end(), [&](const RecMovContabile& r) {
        return r.codice_conto == d.parte && r.riferimento_partita == rif;
    });
}

// The VAT counterpart of `nomina`: one line that moves the item is enough, and `fornitori` tells
// riga_muove_voce which side the item belongs to.
bool muove(const std::vector<RecMovContabile>& righe, bool fornitori, const RecIvaSospesa& v) {
    return std::any_of(righe.begin(), righe.end(),
                       [&](const RecMovContabile& r) { return riga_muove_voce(fornitori, v, r); });
}

// A document the revision would no longer pay, and what of it the posting paid.
struct Tolto {
    DocumentoPagabile documento;
    // True for a suspended VAT item, false for a document payment. It selects the wording in
    // rifiuto_tolto and has no part in the comparison of lines.
    bool voce = false;
};

// The documents of the due dates in `h` closed by posting `numero` whose reference `vecchie` bore and `nuove`
// bear no more.
template <class R>
int scadenze_tolte(Contesto& ctx, File<R>& h, const std::vector<RecMovContabile>& vecchie,
                   const std::vector<RecMovContabile>& nuove, const std::string& numero,
                   std::vector<Tolto>& out) {
    Parti<R> parti;
    int s = parti_pagate(ctx, h, numero, parti);
    for (std::size_t i = 0; s == STATO_OK && i < parti.size(); ++i) {
        std::vector<DocumentoPagabile> documenti;
        if ((s = documenti_della_scadenza(ctx, parti[i].second, documenti)) != STATO_OK) break;
        // One due date can yield several documents, each judged by itself. If the old lines name
        // invoices 12 and 15 and the new ones only 15, just 12 is added; a document the old lines
        // did not name is ignored here.
        for (const DocumentoPagabile& d : documenti)
            if (nomina(vecchie, d) && !nomina(nuove, d)) out.push_back({d, false});
    }
    return s;
}

// The refusal of taking the payment off `t`, in the gate's words, with what the revision must keep.
std::string rifiuto_tolto(Contesto& ctx, const Tolto& t, int& stato) {
    const DocumentoPagabile& d = t.documento;
    // An empty result means either that the payment may be removed or that the reading failed, so
    // the caller must look at `stato` before trusting it.
    const Pagamenti p = pagamenti_documento(ctx, d, stato);
    if (stato != STATO_OK) return {};
    const char* conserva = t.voce        ? "data, documento e importo dell'Iva girata"
                           : d.fornitori ? "fornitore, numero e data del documento"
                                         : "cliente, numero e data del documento";
    const std::string rifiuto = rifiuto_pagato(p, "questo documento", "", conserva);
    if (rifiuto.empty()) return {};
    // A sale's number as its invoice shows it, without the register's zeros.
    std::string n = d.numero;
    // "00012" becomes "12". For "000" no other digit is found, and the limit of size - 1 erases
    // two characters and leaves "0". Supplier numbers stay as stored.
    if (!d.fornitori && !n.empty()) n.erase(0, std::min(n.find_first_not_of('0'), n.size() - 1));
    const char* cosa = t.voce ? "il giro dell'Iva sospesa" : d.fornitori ? "il pagamento" : "l'incasso";
    return std::string("La revisione toglierebbe ") + cosa + " dal documento n. " + n + " del " +
           formatta_data(chiave_a_data(d.data)) + ". " + rifiuto;
}

template <class R>
int sposta_nel_file(Contesto& ctx, File<R>& h, const std::string& vecchio, const std::string& data,
                    const std::string& numero) {
    Parti<R> parti;
    int s = parti_pagate(ctx, h, vecchio, parti);
    // The first failed write ends the loop at that record and its status is returned.
    for (auto& [chiave, r] : parti) {
        if (s != STATO_OK) break;
        if constexpr (std::is_same_v<R, RecIvaSospesa>) {
            // A VAT item keeps its own payment date and year: only the posting number changes, so
            // that is the one field written and `data` is not used.
            segna_pagamento(r, r.data_pagamento, numero, r.anno_pagamento);
            s = h.aggiorna_campi(chiave, r, &R::registrazione_pagamento);
        } else {
            // Must come before segna_pagamento is given the new date, since it compares with the
            // old one. If closing day and payment date are both the 10th and the revision is dated
            // the 15th, both move to the 15th; a closing day of the 12th stays.
            if (chiusa_il(r) == r.data_pagamento) chiusa_il(r) = data;
            segna_pagamento(r, data, numero, r.anno_pagamento);
            // The field that holds the closing day has a different name in each record type, so
            // the list of fields to write is chosen at compile time.
            if constexpr (std::is_same_v<R, RecScadenzaClienteRd>)
                s = h.aggiorna_campi(chiave, r, &R::riferimento_incasso, &R::data_pagamento,
                                     &R::registrazione_pagamento);
            else
                s = h.aggiorna_campi(chiave, r, &R::riferimento_pagamento, &R::data_pagamento,
                                     &R::registrazione_pagamento);
        }
    }
    return s;
}

}  // namespace

// An empty string with `stato` at STATO_OK lets the revision go on; with another status it means
// that the check could not be completed. Nothing is written, so it can run before any change.
std::string rifiuto_revisione_pagamenti(Contesto& ctx, const MovimentoRegistrato& letto,
                                        const Movimento& nuovo, int& stato) {
    stato = STATO_OK;
    if (letto.righe.empty()) return {};
    const std::string& numero = letto.righe.front().rec.numero_registrazione;
    std::vector<RecMovContabile> vecchie, nuove;
    for (const RigaGiornale& r : letto.righe) vecchie.push_back(r.rec);
    // The new lines are turned into journal lines under the old posting number, so that `nomina`
    // and `muove` test both lists in the same way.
    for (const RigaMovimento& r : nuovo.righe) nuove.push_back(riga_giornale(nuovo, r, numero));

    std::vector<Tolto> tolti;
    bool presente = false;
    File<RecScadenzaClienteRd> sd;
    if ((stato = apri(ctx, nome_file(ctx, SCADENZE_CLIENTI_RD), sd, presente)) != STATO_OK) return {};
    if (presente && (stato = scadenze_tolte(ctx, sd, vecchie, nuove, numero, tolti)) != STATO_OK) return {};
    File<RecScadenzaFornitore> sf;
    if ((stato = apri(ctx, nome_file(ctx, SCADENZE_FORNITORI), sf, presente)) != STATO_OK) return {};
    if (presente && (stato = scadenze_tolte(ctx, sf, vecchie, nuove, numero, tolti)) != STATO_OK) return {};
    // What the record says it paid, by a due date, its line or a regrouping, whatever year holds the document.
    std::vector<DocumentoPagabile> pagati;
    if ((stato = documenti_pagati(ctx, numero, nullptr, pagati)) != STATO_OK) return {};
    // A document already found through its due date may be added again here. The repetition does
    // not change the answer, because the loop at the end stops at the first refusal.
    for (const DocumentoPagabile& d : pagati)
        if (nomina(vecchie, d) && !nomina(nuove, d)) tolti.push_back({d, false});
    for (const bool fornitori : {false, true}) {
        File<RecIvaSospesa> h;
        if ((stato = apri(ctx, nome_file(ctx, fornitori ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA), h,
                          presente)) != STATO_OK)
            return {};
        if (!presente) continue;
        Parti<RecIvaSospesa> voci;
        if ((stato = parti_pagate(ctx, h, numero, voci)) != STATO_OK) return {};
        // An item counts as dropped only if an old line moved it and no new line does; an item
        // that no old line moved is passed over.
        for (const auto& [chiave, v] : voci)
            if (muove(vecchie, fornitori, v) && !muove(nuove, fornitori, v))
                tolti.push_back({documento_della_voce(fornitori, v), true});
    }
    // Reached only after every archive has been read without error. Due dates and paid documents
    // are judged before VAT items, so theirs is the message returned when both would be refused.
    for (const Tolto& t : tolti) {
        std::string rifiuto = rifiuto_tolto(ctx, t, stato);
        if (stato != STATO_OK || !rifiuto.empty()) return rifiuto;
    }
    return {};
}

// `vecchio` selects the records, while `numero` and the date of `nuovo` are what gets written.
// Even with an unchanged number the pass is needed to carry a new date to the due dates.
int sposta_pagamenti(Contesto& ctx, const std::string& vecchio, const Movimento& nuovo,
                     const std::string& numero, bool voci, const std::vector<std::string>& successivi) {
    const std::string& data = nuovo.data_registrazione;
    // The working year's due dates, and the copies the transfer of open items carried into the later ones.
    std::vector<std::string> anni{ctx.anno_lavoro};
    anni.insert(anni.end(), successivi.begin(), successivi.end());
    int s = STATO_OK;
    // In the archives of later years too, parti_pagate accepts only payments made in the working
    // year, so an equal posting number of another year is left alone. After a failure `s` blocks
    // the remaining openings and writes.
    for (const std::string& a : anni) {
        bool presente = false;
        File<RecScadenzaClienteRd> sd;
        if (s == STATO_OK)
            s = apri(ctx, NomeArchivio::di_anno(a, ctx.codice_azienda, SCADENZE_CLIENTI_RD.codice), sd,
                     presente);
        if (s == STATO_OK && presente) s = sposta_nel_file(ctx, sd, vecchio, data, numero);
        File<RecScadenzaFornitore> sf;
        if (s == STATO_OK)
            s = apri(ctx, NomeArchivio::di_anno(a, ctx.codice_azienda, SCADENZE_FORNITORI.codice), sf,
                     presente);
        if (s == STATO_OK && presente) s = sposta_nel_file(ctx, sf, vecchio, data, numero);
    }
    // VAT items are handled once per side, not once per year in `anni`, and only when the caller
    // asks for them with `voci`.
    for (const bool fornitori : {false, true}) {
        if (s != STATO_OK || !voci) break;
        bool presente = false;
        File<RecIvaSospesa> h;
        s = apri(ctx, nome_file(ctx, fornitori ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA), h, presente);
        if (s == STATO_OK && presente) s = sposta_nel_file(ctx, h, vecchio, data, numero);
    }
    return s;
}

}  // namespace journal
