#pragma once
// Running totals of the chart of accounts: every journal line adds its debit and credit to the account it is
// posted to and to the conto and mastro above it.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace accounts {

// saldo_finale = saldo_iniziale + progressivo_dare - progressivo_avere, summed to the fourth decimal.
// Changes only the record given; the caller writes it.
void calcola_saldo_finale(core::RecPianoConti& rec);

// Adds the amounts to the totals of the entry `conto_progressivi` of "pc", of its mastro and of its conto, all
// in one transaction on `pc`. A level whose read fails is reported and skipped (all three when the entry itself
// is missing); a mastro or conto posted directly is added once. A failed write undoes the whole update.
// Taking a line back passes its amounts with the sign changed. Returns 0, or the first failure's status.
// The amounts become the stored doubles here and nowhere else.
int aggiorna_progressivi(core::Contesto& ctx, core::File<core::RecPianoConti>& pc, const std::string& conto_progressivi,
                         core::Valuta dare_progressivi, core::Valuta avere_progressivi,
                         core::Segnalazioni* rinvio = nullptr);

}  // namespace accounts
