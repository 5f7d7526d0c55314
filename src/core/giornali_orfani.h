#pragma once
// SQLite's super-journals ("<company>.sqlite-mj...") that a process killed while committing leaves behind.
#include <string>

#include "core/store/store.h"

namespace core {

// Removes the super-journals of a company (of every company when `azienda` is empty) that no other instance can
// be using: only while this process can take the company's exclusive use, and only once the hot journals of the
// company's databases have been played back, since a super-journal still named by one decides its fate.
// Returns how many were removed.
int rimuovi_super_journal_orfani(RecordStore& store, const std::string& azienda = {});

}  // namespace core
