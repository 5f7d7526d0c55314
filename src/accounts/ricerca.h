#pragma once
// The search pop-ups over the chart (members 1 to 8): the lines listed for a typed text, the line selected
// first, and what choosing a line hands back. The lists only read ctx.hnd_pc; they read the entries around
// the key, so opening one costs the same on any size of chart.
//
//   member  lists                                           result of a line
//   1       every entry by description (index 1)            the whole line
//   2       customers by name, with their city              first 30 characters (name padded to 30)
//   3, 8    suppliers by name, with their city              first 30 characters
//   4       every agent (the typed text is not used)        the whole line
//   5       ordinary sub-accounts by description            the whole line
//   6       sub-accounts, customers, suppliers and agents   the whole line
//   7       customers and suppliers together, with city     first 30 characters
//
// A form field opens one with F5: core::forms::CampoConto, through the services of accounts/forms/campi.h.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace accounts {

inline constexpr int PRIMO_MEMBRO_RICERCA = 1;
inline constexpr int ULTIMO_MEMBRO_RICERCA = 8;
// N, the lines listed after the key, when the parameter holds none.
inline constexpr int RIGHE_RICERCA_PREDEFINITE = 30;

struct ElencoRicerca {
    std::vector<std::string> righe;  // as shown, in index order
    int selezionata = -1;            // the line selected first; -1 none
    bool larga = false;              // name-and-city lines: the wide list
};

// The lines of `membro` for the typed text. N is the parameter `max_descrizioni_ricerca` (30 when 0); with
// `ricerca_con_precedenti` at 1 up to N entries before the key come first, and the key's own entry (or the
// first after it) is selected. A failed positioning is reported and the listing goes on; failed reads only end it.
ElencoRicerca elenca_ricerca(core::Contesto& ctx, int membro, const std::string& testo);

// What choosing `riga` of `membro` hands back to the field.
std::string risultato_riga(int membro, const std::string& riga);

// Left-aligned text filled with blanks to `larghezza` characters (never cut).
std::string riempi(const std::string& testo, int larghezza);

}  // namespace accounts
