#pragma once
// The probe of a lock byte that can tell it cannot tell: a print whose state cannot be read is never taken for
// ended.
#include <cstdint>
#include <string>

#include "core/store/store.h"

namespace core {

enum class StatoBlocco { Libero, Tenuto, Ignoto };

// Whether a process holds byte `posizione` of lock file `file` of the store's data directory (this one included):
// Ignoto when that cannot be told, the file not opening for writing here or the folder not keeping locks.
StatoBlocco stato_blocco(const RecordStore& store, const std::string& file, int64_t posizione);

}  // namespace core
