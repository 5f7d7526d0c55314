#pragma once
// Deleting an asset for good, with an entry in the activity log. Disposal and booked rows do not matter; the
// counter "ba" is left alone.
#include <string>

#include "core/contesto.h"

namespace assets {

inline constexpr const char* DOMANDA_CANCELLAZIONE =
    "Il bene ammortizzabile sarà cancellato definitivamente e non potrà essere recuperato. Confermare "
    "l'operazione?";
inline constexpr const char* LOG_CANCELLAZIONE = "Cancellato dai beni ammortizzabili ";

inline constexpr int POSIZIONE_CANCELLAZIONE = 9221;

enum class EsitoCancellazione {
    Ignorata,        // no description: nothing shown
    NonConfermata,   // the field stays
    BeneNonTrovato,  // beeped: focus on the field
    Cancellata,      // the form empties the field
    Fallita,         // reported
};

// "&Elimina": the question, then the asset looked up and deleted in one unit of work; once it is gone the
// activity log gets LOG_CANCELLAZIONE and the description as typed, control characters taken out.
EsitoCancellazione cancella_bene(core::Contesto& ctx, const std::string& descrizione);

}  // namespace assets
