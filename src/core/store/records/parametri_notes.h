#pragma once
#include "core/store/record.h"

namespace core {

// Notes parameters, global file "parnot": one record, key "1". Arrays are slots 0 to 10;
// the notebook uses slots 1 to 5, the notecards slots 1 to 8.
struct RecParametriNotes {
    BRIXO_CAMPI(
        (std::array<int32_t, 11>, colori_notebook),
        (std::array<std::string, 11>, etichette_notebook),
        (std::array<int16_t, 11>, colore_testo_notebook),
        (std::array<int32_t, 11>, colori_schede),
        (std::array<std::string, 11>, etichette_schede),
        (std::array<int16_t, 11>, colore_testo_schede),
        (int32_t, colore_copertina),
        // a 12-byte block, never used: kept as opaque text
        (std::string, riservato_1),
        (std::string, riservato_stringa_1),
        (std::string, riservato_stringa_2),
        (std::string, riservato_stringa_3),
        (std::string, riservato_stringa_4),
        (std::string, riservato_stringa_5),
        (std::string, riservato_stringa_6))
};

}  // namespace core
