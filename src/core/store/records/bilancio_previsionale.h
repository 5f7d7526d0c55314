#pragma once
#include "core/store/record.h"

namespace core {

// Forecast balance sheet, year file "bp": key the account's 5-digit code. Slot n of
// `importi_mensili` is month n (1-12); slot 0 stays 0. Nothing else is stored.
struct RecBilancioPrevisionale {
    BRIXO_CAMPI(
        (std::string, codice_conto),
        (std::array<double, 13>, importi_mensili))
};

}  // namespace core
