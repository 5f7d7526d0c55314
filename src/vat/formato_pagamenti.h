#pragma once
// The upgrade of a data folder written before a closed due date or a deferred item carried the payment that closed
// it: each is given, once, the posting its own year's journal shows for it.
#include <string>

#include "core/store/store.h"

namespace vat {

// Gives the due dates of one company's year ("sd", "sf") and the company's deferred items ("is", "if") dated in that
// year the three fields of their payment, and fills them where the year's journal holds the posting that closed
// them: a due date's collection or payment of its closing day naming its document, an item's giro of its day that
// moved its VAT. A closed part whose posting is not there (annulled, which leaves a due date closed) carries none; a
// part that carries its payment already is left as it is. All of it in one unit of work; STATO_OK, or the status of
// the failure, unreported (nothing written).
int aggiorna_pagamenti_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

// Fills, once, the company's record of what paid each document ("pd", made when missing) with what one company's
// year shows: each document its collections' and payments' lines name, each due date of the year and each item its
// postings closed (their parts carry them). A part whose posting is gone pays nothing. In the caller's unit of work;
// STATO_OK, or the status of the failure, unreported.
int aggiorna_registro_pagamenti_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

}  // namespace vat
