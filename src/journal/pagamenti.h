#pragma once
// Whether a document is paid or collected, and by which postings: the one answer every path that writes any part of
// a document (the document, an instalment, its VAT line alone, its register lines, its due dates, its items, its
// item references) asks through one gate, `cancello_documento`, before anything is asked and again where it writes.
// What paid a document is written once, in the company's record "pd" beside its deferred items, by the unit of
// work of the posting that pays; every year reads it there, and no save opens another year's files to find it.
// A part closed by a payment carries it too (its date, posting and year), for the transfer of open items.
// Lines the transfer carried into a journal are no payments.
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/pagamento_documento.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace journal {

// The payment a part (a due date, a deferred item) carries once a posting closed it: written by the unit of work
// of that posting, carried by the transfer of open items with the part's copy, emptied when the posting no longer
// pays it.
template <class R>
void segna_pagamento(R& r, const std::string& data, const std::string& numero, const std::string& anno) {
    r.data_pagamento = data;
    r.registrazione_pagamento = numero;
    r.anno_pagamento = anno;
}
template <class R>
void togli_pagamento(R& r) {
    segna_pagamento(r, {}, {}, {});
}
template <class R>
bool con_pagamento(const R& r) {
    return !r.registrazione_pagamento.empty() && !r.anno_pagamento.empty();
}

// A document as its items and its payments name it.
struct DocumentoPagabile {
    bool fornitori = false;
    std::string sezione;
    std::string numero;      // as its items hold it: a sale's five-digit number, a purchase's as typed
    std::string data;        // document date "yyyymmdd"
    std::string parte;       // customer's or supplier's code
    std::string protocollo;  // a purchase's protocol as its lines store it; empty for a sale
    bool operator==(const DocumentoPagabile&) const = default;
};

// The document of item `r` (of a purchase: `fornitori`).
DocumentoPagabile documento_della_voce(bool fornitori, const core::RecIvaSospesa& r);
// The document of the VAT document posting line `r` belongs to (whichever line: each names the document); nothing
// for another kind of posting. Its party is the account of the posting's party line, the one on a customer's (of a
// sale) or a supplier's or agent's account (of a purchase) as the chart says, which the document's register lines
// or items name too; where they name none of its lines' accounts (the party line annulled alone, a counter-account
// that is a party's left), what they name; with neither, the first line on a party's account. A failed read in
// `stato`, unreported.
std::optional<DocumentoPagabile> documento_della_registrazione(core::Contesto& ctx, const core::RecMovContabile& r,
                                                               int& stato);

// What pays a document: its deferred items (in key order, each read with its key) and which of them a collection or
// payment with the giro moved (`girata`, by position); the postings that paid it, in year and number order: of the
// working year (`registrazioni`), of other years (`altre`, year and number) and among those of the next year
// (`successive`); the other years (`anni`); and their names, each once ("dal pagamento n. 5 del 28/01/2024
// (Rossi)", one of another year followed by ", nell'anno 2027"; joined by " e ").
struct Pagamenti {
    std::vector<core::RecIvaSospesa> voci;
    std::vector<bool> girata;
    std::vector<std::string> registrazioni, successive, anni;
    std::vector<std::pair<std::string, std::string>> altre;
    std::string nomi;
    // Those of the working year a print for good holds, which cannot be annulled: each as its print names it ("il
    // pagamento n. 5 del 28/01/2024 (Rossi) è nella stampa in definitivo del giornale dal ... al ..."); and when a
    // correction goes instead, after "registrare una rettifica" (" con una data di registrazione non anteriore al
    // 01/04/2024"). Another year's prints are that year's to tell: its annulment there says so.
    std::vector<std::string> tenute;
    std::string rettifica;
    bool pagato() const { return !registrazioni.empty() || !altre.empty(); }
    bool con_giro() const;
};

// Reads it on the store as it stands, inside the caller's unit of work too: the company's record of what paid the
// document and its deferred items, and the working year's journal and prints for the postings of that year. A
// payment of the working year whose posting is gone pays nothing. A failed read gives its status in `stato`,
// unreported.
Pagamenti pagamenti_documento(core::Contesto& ctx, const DocumentoPagabile& d, int& stato);

// ---- The company's record of what paid each document ("pd") ----

// How a payment was joined to a document.
inline constexpr const char* MODO_SCADENZA = "scadenza";    // a due date of it the payment closed
inline constexpr const char* MODO_RIGA = "riga";            // the payment's line naming it
inline constexpr const char* MODO_RAGGRUPPA = "raggruppa";  // the payment's line joined to it ("Raggruppa")
inline constexpr const char* MODO_GIRO = "giro";            // a deferred item whose VAT the payment moved

// Writes, in the caller's unit of work, that posting `numero` of the working year paid document `d` so (`modo`),
// for `importo` where known: once for each payment, document name and registration, keeping the stronger join.
int registra_pagamento(core::Contesto& ctx, const DocumentoPagabile& d, const std::string& numero, const char* modo,
                       core::Valuta importo = {});
// The same of a due date posting `numero` closed: of each document it names, joined by it.
int registra_scadenza_pagata(core::Contesto& ctx, const core::RecScadenzaClienteRd& r, const std::string& numero);
int registra_scadenza_pagata(core::Contesto& ctx, const core::RecScadenzaFornitore& r, const std::string& numero);
// Writes, in the caller's unit of work, what the lines of a collection or payment of the working year (`righe`, the
// whole posting, or posting `numero` as the journal holds it) name as paid: each document a customer's,
// supplier's or agent's line names by its item reference, joined `modo` where no earlier record of the posting
// named it already. Records its lines no longer name go; those of due dates and items it closed stay.
int registra_righe_pagamento(core::Contesto& ctx, const std::vector<core::RecMovContabile>& righe,
                             const char* modo = MODO_RIGA);
int registra_righe_pagamento(core::Contesto& ctx, const std::string& numero, const char* modo = MODO_RIGA);
// Closes, in the caller's unit of work, each open due date of `d` with payment `numero` of the working year (its
// day, posting and year), as a collection naming it does: in the working year and in each of `successivi`, the
// later years the transfer of open items carried copies into (kept attached by a `CopieSuccessive`).
int chiudi_scadenze_documento(core::Contesto& ctx, const DocumentoPagabile& d, const std::string& numero,
                              const std::vector<std::string>& successivi);
// Empties, in the caller's unit of work, what posting `numero` of year `anno` paid (its annulment).
int togli_pagamento_registrato(core::Contesto& ctx, const std::string& anno, const std::string& numero);
// A revision: what posting `vecchio` of the working year paid by due dates, items and regrouping, posting `numero`
// (written already) pays instead; what its lines named, the new lines name again.
int sposta_pagamenti_registrati(core::Contesto& ctx, const std::string& vecchio, const std::string& numero);
// The documents posting `numero` of the working year paid, as the record names them (under item reference
// `riferimento` alone, where given), into `out` once each: of an earlier year, or known to the working year's
// postings and books (a reference they do not know is the payment's own, which names none).
int documenti_pagati(core::Contesto& ctx, const std::string& numero, const std::string* riferimento,
                     std::vector<DocumentoPagabile>& out);
// The record's entries under item reference `riferimento` (a document's party, date and number), whatever year holds
// them.
int pagamenti_del_riferimento(core::Contesto& ctx, const std::string& riferimento,
                              std::vector<core::RecPagamentoDocumento>& out);
// The record's entries of what paid `d`, whatever year holds them.
int pagamenti_registrati(core::Contesto& ctx, const DocumentoPagabile& d, std::vector<core::RecPagamentoDocumento>& out);

// Inside the caller's unit of work, once posting `numero` of the working year is annulled: the parts that carried
// it as their payment (the working year's due dates; with `voci`, for a posting that moved deferred VAT, the
// company's items too) carry none. A due date stays closed, as an annulment leaves it. The status of a failed read
// or write, unreported.
int sciogli_pagamenti(core::Contesto& ctx, const std::string& numero, bool voci);

// The item reference every line of a payment of `d` carries on the party's account: party, document date and
// number (a sale's filled with zeros to six digits, as its collection writes it).
std::string riferimento_pagamento(const DocumentoPagabile& d);
// Whether journal line `r` moved item `v`'s VAT: a line on the side's deferred-VAT account of the item's day, of a
// collection or payment with the giro or of the giro of a date given by hand, naming its document and its VAT.
bool riga_muove_voce(bool fornitori, const core::RecIvaSospesa& v, const core::RecMovContabile& r);

// The posting of journal `mc` (the year of the item's date) that moved item `v`'s VAT on its date: a collection
// or payment with the giro, or the giro of a date given by hand; none for an item dated without one. What the upgrade
// writes on an item stored before items carried their payment. A failed read in `stato`, unreported.
std::optional<std::string> giro_della_voce(core::File<core::RecMovContabile>& mc, bool fornitori,
                                           const core::RecIvaSospesa& v, int& stato);

// The refusal of a step that would delete, annul or reopen part of a paid document: `cosa` names it ("questo
// documento"), `dopo` what to do once the postings are annulled ("rivederlo o eliminarlo"); a revision's names
// instead, in `conserva`, what it must leave as it is for what the postings paid to stay. Where a print holds one
// of them, no annulment is asked: the print is named, and what stays open (a correction, a revision that keeps the
// document as it was). One of another year is annulled there, or corrected there where a print of that year holds
// it. Empty when not paid.
std::string rifiuto_pagato(const Pagamenti& p, const char* cosa, const char* dopo, const char* conserva = nullptr);

// The one gate of every write of any part of a document (its posting's lines, register lines, due dates, deferred
// items, item references): while a payment of `d` stands, the refusal naming each payment once and what to do
// (`cosa`, `dopo` as `rifiuto_pagato` takes them); empty when none does. Asked before any question and again inside
// the unit of work that writes, so that a payment registered meanwhile on another PC, in any year, is met there. A failed read gives its status in `stato` and no refusal, unreported.
std::string cancello_documento(core::Contesto& ctx, const DocumentoPagabile& d, const char* cosa, const char* dopo,
                               int& stato);
// The same of several documents: the first refusal.
std::string cancello_documenti(core::Contesto& ctx, const std::vector<DocumentoPagabile>& documenti, const char* cosa,
                               const char* dopo, int& stato);

// The documents whose parts these are, for the gate; a failed read in the status returned.
// A due date's: a sale's by the section and number it stores, a purchase's by the registration it names; one
// that names none (entered by hand, or by an earlier version) is of each registration of its number and date.
int documenti_della_scadenza(core::Contesto& ctx, const core::RecScadenzaClienteRd& r,
                             std::vector<DocumentoPagabile>& out);
int documenti_della_scadenza(core::Contesto& ctx, const core::RecScadenzaClienteRb& r,
                             std::vector<DocumentoPagabile>& out);
int documenti_della_scadenza(core::Contesto& ctx, const core::RecScadenzaFornitore& r,
                             std::vector<DocumentoPagabile>& out);
// Each registration of purchase `numero` of `data` ("yyyymmdd") from supplier `parte` in the purchase register, and
// each its deferred items name (one of another year, or one whose register lines were annulled); where the register
// holds none, also one without a registration.
int documenti_acquisto(core::Contesto& ctx, const std::string& parte, const std::string& numero,
                       const std::string& data, std::vector<DocumentoPagabile>& out);
// Each purchase registered in the working year under section `sezione` and protocol `protocollo` (five digits) that
// its register lines no longer show (annulled from the register): by its deferred items and the due dates that name
// its registration.
int documenti_del_protocollo(core::Contesto& ctx, const std::string& sezione, const std::string& protocollo,
                             std::vector<DocumentoPagabile>& out);
// The documents journal line `r`'s item reference names (a customer's, supplier's or agent's line): each VAT
// document posted under that reference, and, where none is or a line carried from an earlier year is one, each as
// the reference spells it where its register, a due date or a deferred item names it (a reference names every
// document of its party, date and number); none for a line outside any item, nor for a reference that names no
// document (a payment posted under its own, which is no payment of any document and joins another's item freely).
int documenti_del_riferimento(core::Contesto& ctx, const core::RecMovContabile& r,
                              std::vector<DocumentoPagabile>& out);

// Posting `prima` (its first line) as a refusal names a payment of party `parte` as a subject: "l'incasso n. 5 del
// 28/01/2024 (Rossi)".
std::string nome_pagamento(core::Contesto& ctx, const core::RecMovContabile& prima, const std::string& parte);

// The refusal of deleting the VAT document posting of line `prima` (read whole) while payments `p` of it stand, as `rifiuto_pagato` words it with `cosa` and `dopo`. Empty when none
// does, and when the document must leave the year: no period of the working year takes it any more, so that its
// books wait for it to go, a print for good holds one of the payments (which cannot be annulled, so the document
// cannot go the usual way), and none moved its deferred VAT. Refused, it would keep the year's books waiting for
// good; gone, it leaves the payments as they are, under the document's reference, for the next year that registers
// it again. Asked before the question and again in the unit of work. A failed read in `stato`, unreported.
std::string rifiuto_rimozione(core::Contesto& ctx, const Pagamenti& p, const core::RecMovContabile& prima,
                              const char* cosa, const char* dopo, int& stato);
// The same of posting `prima`, its payments read, in the words of its kind; empty for another kind of posting.
std::string rifiuto_eliminazione_pagata(core::Contesto& ctx, const core::RecMovContabile& prima, int& stato);

// The due dates of the later years kept attached while it lives, for a step that writes the copies the transfer of
// open items carried there (a payment's revision, a regrouping): a year cannot be attached inside a unit of work,
// so the step makes this before its unit. In order, up to the first year that is not there or cannot be attached.
class CopieSuccessive {
public:
    explicit CopieSuccessive(core::Contesto& ctx);
    const std::vector<std::string>& anni() const { return anni_; }

private:
    std::vector<std::string> anni_;
    std::vector<std::unique_ptr<core::File<core::RecScadenzaClienteRd>>> tenuti_;
};

}  // namespace journal
