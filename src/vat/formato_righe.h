#pragma once
// The upgrade of a data folder written in format 1, before purchase register lines carried their non-deductible
// share: each line is given, once, the share it counted by then, so that no later change of the table can move it.
#include <string>
#include <vector>

#include "core/store/store.h"

namespace vat {

// Gives the purchase register lines of one company's year, written before lines carried their share, the share
// they counted by: the one the settlement printed for good that counted them kept for their code, else the table's as
// it stands (0 for a code it does not have, and for a line whose VAT is deferred, which only a deductible row is).
// The new field and the shares are written in one unit of work; a year whose lines carry it already, or that has
// no purchase register, is left as it is. STATO_OK, or the status of the failure, unreported (nothing written).
int aggiorna_righe_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno);

// What an upgrade of the folder did: the status of the first year that failed (unreported) and its database's
// path, and the lines it named, in words, for the bookkeeper to be told.
struct AggiornamentoArchivi {
    int stato = core::STATO_OK;
    std::string percorso;
    std::vector<std::string> nominate;
};

// Brings one company's year from format `da` to this program's, step by step.
int aggiorna_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                  std::vector<std::string>& nominate);

// The same for every company's year in the folder, each on its own; the years after one that failed are still
// upgraded.
AggiornamentoArchivi aggiorna_archivi(core::RecordStore& store, int da);

}  // namespace vat
