#pragma once
// Whether a document is paid or collected, and by which postings: the one answer every path that deletes, annuls or
// reopens any part of a document (the document, an instalment, its VAT line alone, its due dates, its items) asks
// before anything is asked or written. A payment may lie in the working year's journal or in the next year's: the
// items file is the company's, and the next year pays what this one left open.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/store.h"

namespace journal {

// A document as its items and its payments name it.
struct DocumentoPagabile {
    bool fornitori = false;
    std::string sezione;
    std::string numero;      // as its items hold it: a sale's five-digit number, a purchase's as typed
    std::string data;        // document date "yyyymmdd"
    std::string parte;       // customer's or supplier's code
    std::string protocollo;  // a purchase's protocol as its lines store it; empty for a sale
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
// payment with the giro moved (`girata`, by position); the postings of the working year (`registrazioni`) and of
// the next (`successive`) that paid any due date or item of it, in number order; and their names, each once
// ("dal pagamento n. 5 del 28/01/2024 (Rossi)", joined by " e ").
struct Pagamenti {
    std::vector<core::RecIvaSospesa> voci;
    std::vector<bool> girata;
    std::vector<std::string> registrazioni, successive;
    std::string nomi;
    bool pagato() const { return !registrazioni.empty() || !successive.empty(); }
    bool con_giro() const;
};

// Reads it on the store as it stands, inside the caller's unit of work too (with the next year's journal kept
// attached by a `GiornaleSuccessivo` made before the unit). A failed read gives its status in `stato`, unreported.
Pagamenti pagamenti_documento(core::Contesto& ctx, const DocumentoPagabile& d, int& stato);

// The refusal of a step that would delete, annul or reopen part of a paid document: `cosa` names it ("questo
// documento"), `dopo` what to do once the postings are annulled ("rivederlo o eliminarlo"); a revision's names
// instead, in `conserva`, what it must leave as it is for what the postings paid to stay. Empty when not paid.
std::string rifiuto_pagato(const Pagamenti& p, const char* cosa, const char* dopo, const char* conserva = nullptr);

// The refusal of deleting the VAT document posting of line `prima` while a payment of it stands, in the words of its
// kind; empty for another kind of posting or a document not paid. A failed read in `stato`.
std::string rifiuto_eliminazione_pagata(core::Contesto& ctx, const core::RecMovContabile& prima, int& stato);

// The next year's journal kept attached while it lives: a year cannot be attached inside a unit of work, so a step
// that asks `pagamenti_documento` inside one makes this before the unit. Nothing when there is no next year.
class GiornaleSuccessivo {
public:
    explicit GiornaleSuccessivo(core::Contesto& ctx);

private:
    core::File<core::RecMovContabile> mc_;
};

}  // namespace journal
