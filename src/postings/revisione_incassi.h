#pragma once
// Revision and deletion of a posted collection or payment. Reading it back changes nothing; the re-post and the
// deletion each run in one unit of work, only while the journal lines are as they were read. The due dates the
// posting closed stay closed and its entry rows stay in "tt" under the old posting number.
#include <string>

#include "core/contesto.h"
#include "journal/movimenti.h"
#include "postings/incassi.h"

namespace postings {

inline constexpr const char* MSG_SCADENZARIO_NON_AGGIORNATO = "Lo scadenzario non viene aggiornato";

struct IncassoRegistrato {
    journal::MovimentoRegistrato movimento;  // as read
    Incasso incasso;                          // the fields of the revision form
    bool righe_eccedenti = false;             // more entry rows than the form holds: the first ones were loaded
};

// The warning shown when a posting has more entry rows than the revision form of `lato` holds.
std::string messaggio_righe_eccedenti(const Lato& lato);

// Reads posting `numero` for the revision side `lato`: the header from its first line, the party from the next
// line whose account is in the chart, the rows from its entry rows in the order written (after the first, a row
// without an invoice number is passed over). STATO_NON_TROVATO when the posting has no line. Nothing is written
// or shown.
int carica_incasso(core::Contesto& ctx, const Lato& lato, const std::string& numero, IncassoRegistrato& out);

// "&Elimina" once confirmed: the posting removed in one unit of work, its entry rows kept. A posting changed
// meanwhile is told (journal::MSG_REGISTRAZIONE_MODIFICATA) and left; store failures are shown.
journal::EsitoMovimento elimina_incasso(core::Contesto& ctx, const Lato& lato, const IncassoRegistrato& originale);

}  // namespace postings
