#pragma once
// Opening of the next working year of the chosen company: the year files of Y+1, its counters seeded from
// year Y, the chart carried over with each closing balance as the new opening balance, the most-used accounts.
#include <string>

#include "core/contesto.h"
#include "core/store/records/piano_conti.h"

namespace companies {

// Local codes year Y may still hand out stay apart from those of year Y+1.
inline constexpr int SALTO_CONTATORE_CONTI = 200;
// Numbers of the company files shared by both years ("ba", "is", "if") likewise.
inline constexpr int SALTO_CONTATORI_AZIENDA = 1000;

enum class EsitoNuovoAnno {
    Aperto,
    AnnoNonGestito,  // the next year is beyond the last one handled: message shown
    InUso,           // another instance uses the company: message shown
    GiaAperto,       // some file of the next year exists: "Archivi già aperti"
    Fallito,         // a store failure: reported, nothing of the next year left behind
};

// Opens year anno_lavoro + 1 of the chosen company, all of it or nothing. Year Y is only read.
EsitoNuovoAnno apri_nuovo_anno(core::Contesto& ctx);

// The entry as year Y+1 starts with it: opening = Y's final balance rounded to four decimals (0 for nature
// "e"), no running totals, the reserved work fields cleared.
core::RecPianoConti riporto_nuovo_anno(const core::RecPianoConti& voce);

}  // namespace companies
