#pragma once
// Direct annulments of the postings that have no revision form: deferred-VAT collections and payments, the
// closings of income-statement and balance-sheet accounts, the opening entry. Each removes the whole posting,
// takes its amounts off the running totals through the same update as postings, and undoes what the posting
// stood for (the deferred-VAT items it released reopened, the year-control flags emptied), all in one unit of
// work. The question is the form's: these run only once it was answered "Sì".
#include <string>

#include "core/contesto.h"
#include "journal/revisione.h"
#include "journal/voci_rilasciate.h"

namespace journal {

// The question asked before the annulment (style 292) and its title.
const char* domanda_annullamento(TipoAnnullamento tipo);
const char* titolo_annullamento(TipoAnnullamento tipo);

enum class EsitoAnnullamento {
    Annullata,
    Fallita,  // a store failure, reported: nothing written
};

// Why posting `numero` cannot be annulled: the definitive prints that hold it, or hold the deferred items it
// released, named with what to do; empty when none does. Asked before the question, and again by the annulment.
// A failed read is reported and sets `fallita`.
std::string rifiuto_annullamento(core::Contesto& ctx, TipoAnnullamento tipo, const std::string& numero,
                                 bool& fallita);

// Reopens the deferred-VAT item that line `r` released, when `r` is a VAT line of a collection (`incasso`) or
// payment with VAT giro; nothing for any other line. Inside the caller's unit of work, `iva` (the items of that
// side) opened before it: a line deleted alone must not leave its item collected by no posting.
int riapri_voce_della_riga(core::File<core::RecIvaSospesa>& iva, bool incasso, const core::RecMovContabile& r,
                           core::Segnalazioni& s);

// Annuls posting `numero`; refused, nothing written, while `rifiuto_annullamento` names a print. A posting already gone removes nothing; the closings and the opening entry still
// empty their year-control flags. Store failures are shown once the unit of work has ended.
EsitoAnnullamento annulla_registrazione(core::Contesto& ctx, TipoAnnullamento tipo, const std::string& numero);

}  // namespace journal
