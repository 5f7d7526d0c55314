#pragma once
#include "core/store/record.h"

namespace core {

// Counters file "pr": one record per counter name.
struct RecContatore {
    int32_t valore = 0;
    std::string valore_testo;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(valore);
        BRIXO_CAMPO(valore_testo);
    }
};

}  // namespace core
