#pragma once
// The upgrade of a data folder written in format 1, before purchase register lines carried their non-deductible
// share: each line is given, once, the share it counted by then, so that no later change of the table can move it.
#include <string>

#include "core/store/store.h"

namespace vat {

// Gives the purchase register lines of one company's year, written before lines carried their share, the share
// they counted by: the one the settlement printed for good of their month kept for their code, else the table's as
// it stands (0 for a code it does not have, and for a line whose VAT is deferred, which only a deductible row is).
// The new field and the shares are written in one unit of work; a year whose lines carry it already, or that has
// no purchase register, is left as it is. STATO_OK, or the status of the failure, unreported (nothing written).
int aggiorna_righe_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

// The same for every company's year in the folder, each on its own. STATO_OK, or the status of the first year that
// failed, unreported, its database's path in `percorso`; the years after it are still upgraded.
int aggiorna_righe_registrate(core::RecordStore& store, std::string* percorso = nullptr);

}  // namespace vat
