#pragma once
// "Aggiorna dati" reads final balances from the working year's chart of accounts, through its open handle.
#include "core/contesto.h"
#include "core/print/foglio_export.h"

namespace office {

// The final balance of the account whose description is the text (index 1, find-equal); the status stays in
// `stato_archivio`, unreported.
core::CercaSaldoConto saldo_da_piano_conti(core::Contesto& ctx);

}  // namespace office
