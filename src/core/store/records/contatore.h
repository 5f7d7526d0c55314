#pragma once
#include "core/store/record.h"

namespace core {

// Counters file "pr": one record per counter name.
struct RecContatore {
    BRIXO_CAMPI(
        (int32_t, valore),
        (std::string, valore_testo))
};

}  // namespace core
