#pragma once
// Changing a registered asset and its plan, and typing its plan by hand: each save rewrites the asset under the
// key it was loaded with, in one unit of work that reads it again first, so that the booked flags, the
// manual-plan mark and a disposal written by another PC in between are kept.
#include <string>

#include "assets/piano.h"
#include "assets/registrazione.h"
#include "core/contesto.h"

namespace assets {

inline constexpr const char* MSG_DESCRIZIONE_REGISTRATA = "Descrizione già registrata";

inline constexpr int POSIZIONE_VARIAZIONE = 1153;
inline constexpr int POSIZIONE_PIANO_MANUALE = 1159;

// What the change form holds when "&Registra" is clicked.
struct DatiVariazione {
    std::string chiave;                // of the asset loaded; empty when none is
    std::string descrizione_caricata;  // as stored when it was loaded
    DatiRegistrazione campi;           // the fields and the plan (`gia_ammortizzato` is not used)
    core::Valuta importo_da_ammortizzare;  // the amount to depreciate as shown
};

// The change save: no description, nothing; no asset loaded, a beep; then the amounts to depreciate (cost less
// amount already depreciated, and the amount shown), the field checks a click can bypass, a plan "&Pianifica"
// computed for another rate, purchase year or first-year option (MSG_PIANO_SUPERATO), a plan whose instalments
// total 0 ("Nessuna rata pianificata"; a negative total passes) or of more than 61 rows. Then, in
// one unit of work: a description changed other than in letter case is looked up (trimmed) and refused when
// another asset has it; the asset is read again by its key (a failure is reported and stops the save; found
// disposed, it is refused with MSG_BENE_DISMESSO); it is rewritten with the form's data and plan, the booked flag
// of each slot and the manual-plan mark from the copy just read, not disposed. `chiave` of the result is the
// key written. Shows only the store's reports: the caller shows `rifiuto`.
RisultatoRegistrazione registra_variazione(core::Contesto& ctx, const DatiVariazione& dati);

// The manual plan's save under the key of the asset loaded (empty: none, a beep): the asset read again inside
// the unit of work (not found: a beep; disposed: MSG_BENE_DISMESSO), every field kept as stored but the plan,
// whose rows take the booked flag of their slot in the stored record, and `piano_manuale` set to 1. A plan of
// no rows or of more than 61 is refused with a beep. Shows only the store's reports.
RisultatoRegistrazione registra_piano_manuale(core::Contesto& ctx, const std::string& chiave, const Piano& piano);

}  // namespace assets
