#pragma once
// Update of the opening balances of the working year from the final balances of the year before.
#include "core/contesto.h"

namespace companies {

enum class EsitoSaldiIniziali {
    Aggiornati,                  // done; entries missing in this year were named one by one
    AnnoPrecedenteAssente,       // "Archivi anno precedente non presenti"
    BilancioAperturaEffettuato,  // the opening entry is posted: refused
    Fallito,                     // a store failure: reported, nothing changed
};

// Every balance-sheet entry (nature "p") of year Y-1 sets the opening balance of the entry of year Y with the
// same local code and full code, and its final balance with it; all of them or none.
EsitoSaldiIniziali aggiorna_saldi_iniziali(core::Contesto& ctx);

}  // namespace companies
