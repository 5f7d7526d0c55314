#pragma once
// The upgrade of data written before VAT codes were folded at the entry: an earlier release stored a code as
// typed
// ("22 ", "i2"). Every stored code is folded once, so that every comparison meets one form; what the prints
// for good recorded of those lines is carried over to the folded form, so that no print reads as changed.
#include <string>
#include <vector>

#include "core/store/store.h"

namespace vat {

// Folds the codes one company's year stores: its register lines (sales, purchases, receipts), the entry rows
// of its documents and the company's last rows of each party. An entry of a print for good whose digest is the
// one its lines gave with their codes as stored is given the digest of the same lines folded; any other entry
// is left as it is. In one unit of work; a code already folded is left, so a second run writes nothing.
// STATO_OK, or the status of the failure, unreported (nothing written).
int aggiorna_codici_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

// Folds the codes of the shared VAT table, in one unit of work. Two slots whose codes fold to one both stay
// (each may name lines of its own, and the table window asks which to keep): named into `nominate`, with the
// one a new document takes, the first. A code already folded is left, so a second run writes nothing.
// STATO_OK, or the status of the failure, unreported (nothing written).
int ripiega_tabella(core::RecordStore& store, std::vector<std::string>& nominate);

}  // namespace vat
