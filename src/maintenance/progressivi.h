#pragma once
// The rebuild of the running totals: every chart entry's debit and credit totals and final balance recomputed
// from the year's journal.
#include <functional>

#include "core/contesto.h"

namespace maintenance {

enum class EsitoRicostruzione { Effettuata, InUso, Fallita };

// Under exclusive use of the current company and in one unit of work on the chart: totals reset, the journal
// lines of the working year summed (as `Valuta`) into their entry, its mastro and its conto, then with the
// opening entry posted each balance-sheet entry's opening balance taken back out. A line on an entry that is
// not in the chart is reported (1089) and skipped. `avanzamento` gets the lines read and the bar's maximum
// (0 when the counter gives none).
EsitoRicostruzione ricostruisci_progressivi(core::Contesto& ctx,
                                            const std::function<void(double valore, double massimo)>& avanzamento = {});

}  // namespace maintenance
