#pragma once
#include "core/store/record.h"

namespace core {

// Agenda, global file "gg": one page per day and user, key day number "00000000" & user.
struct RecAgenda {
    std::string testo;
    std::string testo_formattato;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(testo);
        BRIXO_CAMPO(testo_formattato);
    }
};

}  // namespace core
