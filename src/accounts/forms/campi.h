#pragma once
// What the chart area gives the shared fields of core/forms: the completion functions and the search pop-ups
// (installed once at start-up), and the sources of the usual account fields.
//
//   auto* cliente = new core::forms::CampoConto(ctx, accounts::forms::campo_di_tipo(accounts::TIPO_CLIENTE), this);
#include <string>

#include "accounts/completamento.h"
#include "core/forms/campi_conto.h"

namespace accounts::forms {

// Search pop-ups by what they list (accounts/ricerca.h).
inline constexpr int RICERCA_TUTTE = 1;
inline constexpr int RICERCA_CLIENTI = 2;
inline constexpr int RICERCA_FORNITORI = 3;
inline constexpr int RICERCA_SOTTOCONTI = 5;
inline constexpr int RICERCA_MOVIMENTABILI = 6;

// `completa_nome_conto`, `completa_descrizione`, `ricerca<n>` and RICERCAF for every field of the program.
void installa_servizi_campi();

// A field completing from `fonte` whose F5 opens `ricerca<membro>`.
core::forms::FonteCampoConto fonte_campo(const FonteConti& fonte, int membro);
// One kind by its prefix on index 58, "c" customers, "f" suppliers, "s" ordinary sub-accounts, with that kind's
// search pop-up.
core::forms::FonteCampoConto campo_di_tipo(const std::string& tipo);
// Every entry by description; F5 lists them all.
core::forms::FonteCampoConto campo_tutte();
// Sub-accounts, customers, suppliers and agents by description; F5 lists them.
core::forms::FonteCampoConto campo_movimentabili();

}  // namespace accounts::forms
