#pragma once
// The revision of a posting that paid parts of documents: the due dates it closed and the deferred items
// whose VAT it moved carry it as their payment. A revision that keeps each document they belong to takes them
// along to the posting it writes; one that would take the payment off a document it closed is refused in the
// gate's words, as every other write of a paid document is. `PrimaNota::sostituisci` asks both inside its
// unit of work, so every revision window meets them.
#include <memory>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "journal/movimenti.h"

namespace journal {

// Whether a posting of type `tipo` can be the payment a part carries: a collection, a payment, a giro by
// hand.
bool tipo_pagamento(const std::string& tipo);

// Inside the caller's unit of work, while posting `letto` still stands: the refusal of replacing it by
// `nuovo` when a part it paid would no longer be paid by it: a due date whose document no line on its party's
// account names any more, an item whose VAT line is gone, changed or moved to another day. Empty when each
// part is kept; a part that no line of `letto` named so asks nothing of `nuovo`. A failed read in `stato`,
// unreported.
std::string rifiuto_revisione_pagamenti(core::Contesto& ctx, const MovimentoRegistrato& letto,
                                        const Movimento& nuovo, int& stato);

// Inside the caller's unit of work (one that takes the years `successivi` too), once `nuovo` is written as
// posting `numero`: the parts that carried posting `vecchio` of the working year carry `numero` instead, and
// so do the copies the transfer of open items carried into the years `successivi`; a due date takes the new
// day as its payment's, and as the day it was closed where that was the old one; an item keeps its day, which
// the revision kept (with `voci`, for a posting that moved deferred VAT: the company's items are asked too).
// The status of a failed read or write, unreported.
int sposta_pagamenti(core::Contesto& ctx, const std::string& vecchio, const Movimento& nuovo,
                     const std::string& numero, bool voci, const std::vector<std::string>& successivi);

}  // namespace journal
