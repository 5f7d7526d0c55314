#pragma once
// Revision and deletion of a posted purchase invoice or supplier credit note. Reading it back changes nothing;
// its removal (journal lines with their running totals, register lines of its section and protocol, its due
// dates, its deferred-VAT items) runs inside the unit of work of the re-post or of the deletion, and only while its
// journal lines are as they were read. Its entry rows stay in "tt" under the old posting number.
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "journal/movimenti.h"
#include "postings/acquisti.h"
#include "vat/codici_registrati.h"
#include "vat/liquidazione_voci.h"
#include "vat/voci_pagate.h"

namespace postings {

class VociDellaRevisione;

struct AcquistoRegistrato {
    journal::MovimentoRegistrato movimento;  // as read
    DocumentoAcquisto documento;              // the fields of the revision form
    // What finds the document's records in the other files, from its first journal line.
    std::string chiave_protocollo;  // section & five-digit protocol: index 11 of "ia"
    std::string codice_fornitore;
    std::string numero;             // document number as stored
    std::string data_documento;     // "yyyymmdd"
    bool differita = false;         // its deferred-VAT items go with it
    bool pagato = false;            // a due date paid or a deferred-VAT item with its payment date
    bool scadenze_pagate = false;   // a due date paid
    vat::VociDatate pagamenti;      // its paid items and the payments with the VAT giro that hold them
    // Of a deferred document, the VAT codes (folded) whose rows it registered as deductible, and those it did
    // not: what its revision keeps while a payment holds its items.
    std::set<std::string> codici_detratti, codici_non_detratti;
    // The rate and share each code of its register lines carries: what its revision keeps for a row that keeps
    // the code.
    vat::CodiciDelDocumento codici_registrati;
};

// The question before the revision of a paid document: what it reopens, and what it must leave as it is for the
// items a payment holds to stay.
std::string domanda_documento_pagato(const AcquistoRegistrato& o);

// Reads posting `numero` as a document of type `tipo`. STATO_NON_TROVATO when the posting has no line. Nothing is
// written or shown.
int carica_acquisto(core::Contesto& ctx, const std::string& numero, TipoAcquisto tipo, AcquistoRegistrato& out);

// The document as the definitive prints find it.
vat::DocumentoIva documento_iva(const AcquistoRegistrato& o);

// Where the paid items of purchase `o` fall once its revision registers it on `registrazione` ("yyyymmdd"), as
// its save writes them: added to `r`, so that the word on its date names every date the save's word names. A
// failed read gives its status, unreported.
int voci_alla_data(core::Contesto& ctx, const AcquistoRegistrato& o, const std::string& registrazione,
                   core::Registrato& r);

// Removes the document inside the caller's unit of work, through `prima_nota` (opened by the caller, which
// keeps entry rows). Cambiato when its journal lines are no longer as read; failures go to `s`. A document whose
// items a payment with the giro holds is refused (Fallito), unless a revision passes `conserva`: its items then
// stay, read into `conserva` for the save to write its own over them.
journal::EsitoMovimento togli_acquisto(core::Contesto& ctx, journal::PrimaNota& prima_nota,
                                       const AcquistoRegistrato& o, core::Segnalazioni& s,
                                       VociDellaRevisione* conserva = nullptr);

// "&Elimina" once confirmed: the removal in one unit of work. A posting changed meanwhile is told
// (journal::MSG_REGISTRAZIONE_MODIFICATA) and left; store failures are shown.
journal::EsitoMovimento elimina_acquisto(core::Contesto& ctx, const AcquistoRegistrato& o);

}  // namespace postings
