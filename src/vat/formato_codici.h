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
// of its documents, the company's last rows of each party and the shared VAT table. An entry of a print for
// good whose digest is the one its lines gave with their codes as stored is given the digest of the same
// lines folded; any other entry is left as it is. Two slots of the table whose codes fold to one are both
// kept, and named into `nominate`. The year's files in one unit of work, the table in another; a code already
// folded is left, so a second run writes nothing. STATO_OK, or the status of the failure, unreported (nothing
// of that unit written).
int aggiorna_codici_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno,
                         std::vector<std::string>& nominate);

}  // namespace vat
