#pragma once
#include "core/store/record.h"

namespace core {

// Custom balance-sheet schemes, company file "cx": key row "001".."999" & scheme name.
// `conti` holds "+00005"/"-00012" style entries in slots 1 to 50; slot 0 stays empty.
struct RecSchemaBilancio {
    BRIXO_CAMPI(
        (std::string, descrizione_voce),
        (std::string, formula),
        (std::array<std::string, 51>, conti),
        (std::string, riservato_4),
        (std::string, riservato_5),
        (double, riservato_6),
        (double, riservato_7))
};

}  // namespace core
