#pragma once
// Journals that killed processes leave behind: hot rollback journals and SQLite's super-journals
// ("<company>.sqlite-mj...").
#include <string>

#include "core/store/store.h"

namespace core {

// Plays back a hot journal beside a company's or a year's database, named as in the data directory ("AB.sqlite",
// "2024AB.sqlite"): any read does it. False when the database could not be looked at; true for a name that is
// not such a database.
bool chiudi_giornale_sospeso(RecordStore& store, const std::string& nome_database);

// Removes the super-journals of a company (of every company when `azienda` is empty) that no other instance can
// be using: only while this process can take the company's exclusive use, and only once the hot journals of the
// company's databases have been played back, since a super-journal still named by one decides its fate.
// Returns how many were removed.
int rimuovi_super_journal_orfani(RecordStore& store, const std::string& azienda = {});

}  // namespace core
