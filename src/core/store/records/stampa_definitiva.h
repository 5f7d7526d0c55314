#pragma once
#include "core/store/record.h"

namespace core {

// Definitive prints, year file "sp": one record per print of a legal book, written before its document goes out
// and completed once what it prints for good is stored. Key: book & "/" & period & "/" & a two-digit number.
struct RecStampaDefinitiva {
    BRIXO_CAMPI(
        (std::string, libro),        // "giornale", a register and section ("regiv1"), "liquidazione"
        (std::string, periodo),      // "yyyymmdd-yyyymmdd", a month "01".."12", a settlement "M01" or "T1"
        (std::string, stato),        // "in corso", "stampata", "nulla", "non stampata"
        (int32_t, prima_riga),
        (int32_t, ultima_riga),
        (int32_t, prima_pagina),     // 0: pages not numbered
        (int32_t, ultima_pagina),
        (std::string, quando),       // "dd/mm/yyyy hh:mm:ss"
        (std::string, postazione),   // the PC: host name and process number, "ufficio2 (processo 4321)"
        (std::string, stato_prima),  // the book's stored state when the print began, as text
        (std::string, stato_dopo))   // the state the print stores (the same for a reprint)
};

}  // namespace core
