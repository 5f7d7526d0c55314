#pragma once
#include "core/store/record.h"

namespace core {

// Company file "ce": three string fields that nothing reads or writes; the file is only created,
// deleted and copied with the company.
struct RecBilancioCee {
    BRIXO_CAMPI(
        (std::string, riservato_1),
        (std::string, riservato_2),
        (std::string, riservato_3))
};

}  // namespace core
