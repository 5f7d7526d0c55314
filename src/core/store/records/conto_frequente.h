#pragma once
#include "core/store/record.h"

namespace core {

// Most-used accounts, year file "ff": key the account's 5-digit code.
struct RecContoFrequente {
    BRIXO_CAMPI(
        (std::string, campo_riservato_1),
        (std::string, campo_riservato_2),
        (double, numero_utilizzi))
};

}  // namespace core
