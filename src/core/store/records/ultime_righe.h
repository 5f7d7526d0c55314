#pragma once
#include "core/store/record.h"

namespace core {

// Last rows of a party, company file "nx": key posting kind ("FV", "FA", "IF", "PF", "CO")
// & the party's 5-digit code.
struct RecUltimeRighe {
    BRIXO_CAMPI(
        (std::string, ultima_contropartita),
        (std::string, ultimo_codice_iva),
        (std::string, ultimo_conto_cassa),
        (std::string, campo_riservato_1),
        (double, campo_riservato_2),
        (double, campo_riservato_3))
};

}  // namespace core
