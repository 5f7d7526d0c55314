#pragma once
#include "core/store/record.h"

namespace core {

// Agenda, global file "gg": one page per day and user, key day number "00000000" & user.
struct RecAgenda {
    BRIXO_CAMPI(
        (std::string, testo),
        (std::string, testo_formattato))
};

}  // namespace core
