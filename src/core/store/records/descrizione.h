#pragma once
#include "core/store/record.h"

namespace core {

// Description dictionary, global file "dx": key the description itself; index 1 on it.
struct RecDescrizione {
    std::string descrizione;
    double campo_riservato = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(descrizione);
        BRIXO_CAMPO(campo_riservato);
    }
};

}  // namespace core
