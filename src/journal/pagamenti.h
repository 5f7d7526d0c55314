#pragma once
// Whether a document is paid or collected, and by which postings: the one answer every path that writes any part of
// a document (the document, an instalment, its VAT line alone, its register lines, its due dates, its items, its
// item references) asks through one gate, `cancello_documento`, before anything is asked and again where it writes.
// A part closed by a payment carries it (its date, posting and year), so the answer is read from the parts in
// whatever year is open and whatever year holds the payment: the items file is the company's, the transfer of open
// items carries a document's closed due dates with its open ones, and each later year pays what the one before
// carried into it open.
// Lines the transfer carried into a journal are no payments.
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/store.h"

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
// payment with the giro moved (`girata`, by position); the postings that paid any due date or item of it, in year
// and number order: of the working year (`registrazioni`), of other years (`altre`, year and number) and among
// those of the next year (`successive`); the other years (`anni`); and their names, each once ("dal pagamento n. 5
// del 28/01/2024 (Rossi)", one of another year followed by ", nell'anno 2027"; joined by " e "). One of a year
// whose journal or books cannot be read here is named by what its part carries, its side and posting ("dalla
// registrazione di pagamento n. 12 del 28/01/2027 (Rossi), nell'anno 2027"), and its year is in `illeggibili`:
// what that year allows, an annulment or a correction, is not known.
struct Pagamenti {
    std::vector<core::RecIvaSospesa> voci;
    std::vector<bool> girata;
    std::vector<std::string> registrazioni, successive, anni;
    std::vector<std::pair<std::string, std::string>> altre;
    std::string nomi;
    // Those a print for good of their year holds, which cannot be annulled: each as its print names it ("il
    // pagamento n. 5 del 28/01/2024 (Rossi) è nella stampa in definitivo del giornale dal ... al ...", followed by
    // " del 2027" for another year's); and when a correction goes instead, after "registrare una rettifica" (" con una
    // data di registrazione non anteriore al 01/04/2024", after " nell'anno 2027" for another year's).
    std::vector<std::string> tenute;
    std::string rettifica;
    std::vector<std::string> illeggibili;
    // The years whose journal cannot be read here (in use, or beyond what can be kept attached at once, see
    // `GiornaleSuccessivo`): those before the working one back to the document's own, and a later one its due dates
    // were carried into. Whether a payment there closed the document is not known, and the gate refuses until it is.
    std::vector<std::string> non_letti;
    bool pagato() const { return !registrazioni.empty() || !altre.empty(); }
    bool con_giro() const;
};

// Reads it on the store as it stands, inside the caller's unit of work too (with the other years kept attached by a
// `GiornaleSuccessivo` made before the unit): the due dates and the journal of the working year and of each year
// before it back to the document's own (the year before at least), those the company has; the due dates of the next
// year and of each later one the year before carried the document's due dates into, up to the first year that is
// not there; each year's files opened once. A payment whose year's journal can be read is named from its posting,
// and pays nothing once that posting is gone; one of a year that cannot be read here is named by what its part
// carries. A failed read gives its status in `stato`, unreported.
Pagamenti pagamenti_documento(core::Contesto& ctx, const DocumentoPagabile& d, int& stato);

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
// document as it was). Where a payment's year cannot be read, neither is asked: the refusal says so, and to try
// again once it can be. Empty when not paid.
std::string rifiuto_pagato(const Pagamenti& p, const char* cosa, const char* dopo, const char* conserva = nullptr);

// The one gate of every write of any part of a document (its posting's lines, register lines, due dates, deferred
// items, item references): while a payment of `d` stands, the refusal naming each payment once and what to do
// (`cosa`, `dopo` as `rifiuto_pagato` takes them); empty when none does. Asked before any question and again inside
// the unit of work that writes (with a `GiornaleSuccessivo` made before the unit), so that a payment registered
// meanwhile on another PC is met there. A failed read gives its status in `stato` and no refusal, unreported.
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

// The refusal of deleting the VAT document posting of line `prima` (read whole) while payments `p` of it stand (or
// may stand, in a year that cannot be read), as `rifiuto_pagato` words it with `cosa` and `dopo`. Empty when none
// does, and when the document must leave the year: no period of the working year takes it any more, so that its
// books wait for it to go, a print for good holds one of the payments (which cannot be annulled, so the document
// cannot go the usual way), and none moved its deferred VAT. Refused, it would keep the year's books waiting for
// good; gone, it leaves the payments as they are, under the document's reference, for the next year that registers
// it again. Asked before the question and again in the unit of work. A failed read in `stato`, unreported.
std::string rifiuto_rimozione(core::Contesto& ctx, const Pagamenti& p, const core::RecMovContabile& prima,
                              const char* cosa, const char* dopo, int& stato);
// The same of posting `prima`, its payments read, in the words of its kind; empty for another kind of posting.
std::string rifiuto_eliminazione_pagata(core::Contesto& ctx, const core::RecMovContabile& prima, int& stato);

// The journals of the years before the working one and of the later ones kept attached while it lives: a year
// cannot be attached inside a unit of work, so a step that asks `pagamenti_documento` inside one makes this before
// the unit. Nearest first on either side, as many as the connection takes: nothing for a year that is not there,
// nor for those beyond it, nor beyond the first that cannot be attached.
class GiornaleSuccessivo {
public:
    explicit GiornaleSuccessivo(core::Contesto& ctx);
    // The later years attached, in order: the transfer of open items carries a document's paid due dates into
    // each of them.
    const std::vector<std::string>& anni() const { return anni_; }

private:
    std::vector<std::string> anni_;
    std::vector<std::unique_ptr<core::File<core::RecMovContabile>>> giornali_;
};

}  // namespace journal
