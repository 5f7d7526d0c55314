#pragma once
#include "core/store/record.h"

namespace core {

// Year control, year file "ct": one record, key "1". Each flag is FLAG_ESEGUITO once its step is done.
inline constexpr const char* FLAG_ESEGUITO = "n";

struct RecControlloAnno {
    BRIXO_CAMPI(
        (std::string, chiusura_economici),
        (std::string, chiusura_patrimoniali),
        (std::string, bilancio_apertura),
        (std::string, trasferimento_partite),
        (std::string, riservato_5),
        (std::string, data_bilancio_apertura))
};

}  // namespace core
