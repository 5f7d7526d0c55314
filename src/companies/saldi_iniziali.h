#pragma once
// Update of the opening balances of the working year from the final balances of the year before.
#include "core/contesto.h"

namespace companies {

inline constexpr const char* MSG_PATRIMONIALI_CHIUSI =
    "Conti patrimoniali dell'anno precedente chiusi: i saldi iniziali saranno zero. Continuare?";

enum class EsitoSaldiIniziali {
    Aggiornati,                  // done; entries missing in this year were named one by one
    AnnoPrecedenteAssente,       // "Archivi anno precedente non presenti"
    BilancioAperturaEffettuato,  // the opening entry is posted: refused
    Annullato,                   // No to the question on a year whose balance-sheet accounts are closed
    Fallito,                     // a store failure: reported, nothing changed
};

// Every balance-sheet entry (nature "p") of year Y-1 sets the opening balance of the entry of year Y with the
// same local code and full code, and its final balance with it; all of them or none. When year Y-1's
// balance-sheet accounts are closed its final balances are zero: the user is asked first.
EsitoSaldiIniziali aggiorna_saldi_iniziali(core::Contesto& ctx);

}  // namespace companies
