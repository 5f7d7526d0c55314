#pragma once
// What revising and removing a posted document share, whatever its kind: its grid rows read back, finding and
// deleting its linked records by key, and the deletion of "&Elimina" in one unit of work with the posting service
// keeping the entry rows.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/store/store.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "postings/vendite.h"
#include "vat/liquidazione_voci.h"
#include "vat/voci_pagate.h"

namespace postings {

// Adds to `chiavi` the key of every record whose `campo` is `valore`, scanned along `indice` (the index on that
// field), that `scelto` accepts; `scelto` may also note what it sees. Gives the scan's status.
template <class R, class Indice, class Scelto>
int raccogli_chiavi(core::File<R>& h, const std::string& valore, Indice indice, std::string R::*campo,
                    std::vector<std::string>& chiavi, Scelto scelto) {
    auto scorri = h.scorri_da(valore, indice);
    for (const R& r : scorri) {
        if (r.*campo != valore) break;
        if (scelto(r)) chiavi.push_back(h.chiave_record());
    }
    return scorri.stato();
}
template <class R, class Indice>
int raccogli_chiavi(core::File<R>& h, const std::string& valore, Indice indice, std::string R::*campo,
                    std::vector<std::string>& chiavi) {
    return raccogli_chiavi(h, valore, indice, campo, chiavi, [](const R&) { return true; });
}

// Deletes every key; the first failure is reported at `posizione` and ends the run.
template <class R>
int cancella_tutte(core::File<R>& h, const std::vector<std::string>& chiavi, int archivio, int posizione,
                   core::Segnalazioni& s) {
    for (const std::string& k : chiavi) {
        int st = h.cancella(k);
        if (st != core::STATO_OK) {
            s.errore_archivio(st, core::OP_CANCELLAZIONE_DATI, archivio, posizione);
            return st;
        }
    }
    return core::STATO_OK;
}

// The entry rows of a posting back in a form's rows, packed from row 0: the first row always, then every row with
// a counter-account; amounts shown in the Italian format. False when more rows were stored than the form holds.
bool righe_da_documento(const std::vector<journal::RigaDocumento>& tt, std::span<RigaFattura> righe);

// A stored number as shown: leading zeros dropped, all zeros empty.
std::string senza_zeri_iniziali(const std::string& numero);

// What a paid document's revision must leave as it is: its party line's account, section, number, document date,
// protocol, deferred mark and amounts, and its rows' taxable and VAT sums, in all and by VAT code (a row moved onto
// another code with the same sums changes what its VAT counts as).
struct DatiPagati {
    std::string conto, registro, numero, data, protocollo;
    int16_t differita = 0;
    core::Valuta dare, avere, imponibile, imposta;
    std::map<std::string, std::pair<core::Valuta, core::Valuta>> per_codice;  // folded code -> taxable, VAT
    bool operator==(const DatiPagati&) const = default;
};
DatiPagati dati_pagati(const core::RecMovContabile& parte, std::span<const RigaFattura> righe);
DatiPagati dati_pagati(const journal::RigaMovimento& parte, std::span<const RigaFattura> righe);

// A document under revision or removal and the postings that paid it (journal::pagamenti_documento): its due dates
// and deferred-VAT items, in instalment order, and which items a giro moved. While a payment stands the removal is
// refused (but for a document that must leave the year, journal::rifiuto_rimozione) and a revision leaves the paid due
// dates and items as stored: the VAT the posting moved stays where it was settled, and a year whose books wait for
// the document to move still has an exit when that posting is printed.
class VociDellaRevisione {
public:
    // Reads what pays document `d`; gives the read's status. `senza_iva`: nothing of its own VAT is stored, no
    // register line and no item but those added by hand (its lines annulled, a sale's items with them).
    int leggi(core::Contesto& ctx, const journal::DocumentoPagabile& d, bool senza_iva = false);
    bool tenute() const { return pagamenti_.pagato(); }
    // The removal's refusal of the document of first line `prima` (journal::rifiuto_rimozione). A failed read in
    // `stato`, unreported.
    std::string rifiuto(core::Contesto& ctx, const vat::OggettoVociPagate& oggetto, const core::RecMovContabile& prima,
                        int& stato) const {
        return journal::rifiuto_rimozione(ctx, pagamenti_, prima, oggetto.cosa, oggetto.dopo, stato);
    }
    // An item to write: at `chiave`, over what is stored, or inserted anew when `chiave` is empty.
    struct Scrittura {
        std::string chiave;
        core::RecIvaSospesa voce;
    };
    // Whether the revision may write `nuove`, its items, and what it writes (`scritture`): with no payment standing,
    // `nuove` inserted; with one, only while the revision leaves the document as it was (`stessi_dati`): the items
    // stored stay at their keys, registered on `registrazione` ("yyyymmdd"), the ones a giro moved still paid and
    // the others open again; save a paid one a printed settlement counted, which keeps its registration when the
    // books make the document move; and with nothing of its own VAT stored, `nuove` inserted besides, as the
    // revision writes its lines anew (the payment holds none of that VAT, and a deferred line falls due only through
    // its item). Else the refusal naming the postings goes to `s`.
    bool ammette(const std::vector<core::RecIvaSospesa>& nuove, bool stessi_dati, const std::string& registrazione,
                 const vat::OggettoVociPagate& oggetto, core::Segnalazioni& s, std::vector<Scrittura>& scritture) const;
    // The items stored as such a revision writes them, registered on `registrazione`, changed or not.
    std::vector<core::RecIvaSospesa> alla_data(const std::string& registrazione) const;
    // Where a save's items go: the counter that numbers a new one, and the report positions.
    struct Posizioni {
        const char* contatore;
        int lettura, scrittura, archivio, riga;
    };
    // Writes `scritture` into `h`, each said in `scritto`; the first failure is noted in `s` and its status
    // returned.
    static int scrivi(core::Contesto& ctx, core::File<core::RecIvaSospesa>& h, const std::vector<Scrittura>& scritture,
                      bool fornitori, const Posizioni& pos, core::Segnalazioni& s, core::Registrato& scritto);

private:
    vat::VociGirate pagamenti_;
    // By position: a paid item a settlement printed for good counted, which keeps its registration when the books
    // make the document move; a revision that would move it otherwise is refused by that print.
    std::vector<bool> fermate_;
    bool senza_iva_ = false;
};

// The question before the revision of a paid or collected document (`soggetto`: "Il documento risulta pagato"):
// what the revision reopens, its due dates closed (`scadenze` names them) and its deferred-VAT items dated without
// a giro, which it writes again open; and the items a posting moved, which stay as they are while the revision
// leaves as they are what `conserva` names.
std::string domanda_riapertura(const char* soggetto, const char* scadenze, bool con_scadenze,
                               const vat::VociDatate& voci, const vat::OggettoVociPagate& conserva);

using Togli = std::function<journal::EsitoMovimento(journal::PrimaNota&, core::Segnalazioni&)>;
// Runs `togli`, the removal of VAT document `documento`, in one unit of work; a failed unit is reported at
// `posizione`, a posting changed meanwhile says so, and a document a definitive print holds is refused, naming
// the print (vat::StampatiDelDocumento), with nothing removed.
journal::EsitoMovimento elimina_in_unita(core::Contesto& ctx, int posizione, const vat::DocumentoIva& documento,
                                         const Togli& togli);

}  // namespace postings
