#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceDescrizione : int {
    Primaria = 0,
    Descrizione = 1,
};

// Description dictionary, global file "dx": key the description itself; index 1 on it.
struct RecDescrizione {
    using Indice = IndiceDescrizione;
    BRIXO_CAMPI(
        (std::string, descrizione),
        (double, campo_riservato))
};

}  // namespace core
