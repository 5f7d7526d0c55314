#pragma once
// The forecast file "bp" of the working year: for a sub-account, or for the conti standing for all customers,
// all suppliers or the agents, one forecast amount per month. `REGBP` keeps it; the forecast balance sheet reads
// one month of it.
#include <array>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"

namespace reports {

using ImportiMensili = std::array<core::Valuta, 12>;  // January to December

inline constexpr int POSIZIONE_SCRITTURA_PREVISIONE = 21294;
inline constexpr int CIFRE_INTERE_PREVISIONE = 8;

// The code of the chart entry named `descrizione` when a forecast may be kept for it: a sub-account ("s"), or
// "00005", "00006", "00007". Nothing for an unknown description or another kind.
std::optional<std::string> conto_previsione(core::Contesto& ctx, const std::string& descrizione);

// The twelve amounts stored for `codice`; zeros when none are stored or the file cannot be read.
ImportiMensili leggi_previsione(core::Contesto& ctx, const std::string& codice);

// Writes all twelve months of `codice` in one unit of work, replacing what was stored. A failure is reported
// (operation 4 on "bp") and its status returned.
int registra_previsione(core::Contesto& ctx, const std::string& codice, const ImportiMensili& importi);

}  // namespace reports
