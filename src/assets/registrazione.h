#pragma once
// Registering a new asset: the checks of "&Registra" over what the form holds, and the insert, with the
// description's uniqueness looked at again inside the same unit of work.
#include <optional>
#include <string>

#include "assets/calcolo.h"
#include "assets/piano.h"
#include "core/contesto.h"
#include "core/valuta.h"

namespace assets {

inline constexpr const char* MSG_BENE_PRESENTE = "Bene ammortizzabile già presente";
inline constexpr const char* MSG_GIA_AMMORTIZZATO_ALIQUOTA =
    "E' stato selezionato già ammortizzato al 100%, ma la percentuale di ammortamento inserita non corrisponde";
inline constexpr const char* MSG_GIA_AMMORTIZZATO_INCONGRUENZA =
    "E' stato selezionato già ammortizzato al 100%, ma c'è una incongruenza nei dati";
inline constexpr const char* MSG_NESSUNA_RATA = "Nessuna rata pianificata";
inline constexpr const char* MSG_TOTALE_QUOTE_DIVERSO =
    "Il totale delle quote annuali non è uguale all'importo da ammortizzare";
inline constexpr const char* MSG_PIANO_SUPERATO =
    "Il piano è stato calcolato con un'altra percentuale, data o riduzione del primo anno: ripetere la pianificazione";
inline constexpr const char* DOMANDA_RICALCOLO_PIANO =
    "La percentuale, la data o la riduzione del primo anno sono cambiate dopo la pianificazione: ricalcolare il "
    "piano e registrarlo ?";

// Field lengths of the registration, in characters.
inline constexpr int LUNGHEZZA_DESCRIZIONE = 30;
inline constexpr int LUNGHEZZA_CATEGORIA = 30;
inline constexpr int LUNGHEZZA_CLASSE = 30;
inline constexpr int LUNGHEZZA_DOCUMENTO = 18;
inline constexpr int LUNGHEZZA_NOTE = 64;

// The amount to depreciate: cost less the amount already depreciated, a negative one counting as 0.
core::Valuta importo_da_ammortizzare(core::Valuta costo, core::Valuta importo_gia_ammortizzato);

// What "&Pianifica" computed a plan from.
struct OriginePiano {
    core::Valuta aliquota;
    int anno = 0;  // of the purchase date
    bool riduzione_primo_anno = true;
    bool operator==(const OriginePiano&) const = default;
};

// What the registration form holds when "&Registra" is clicked.
struct DatiRegistrazione {
    std::string descrizione;  // as typed
    std::string categoria;
    std::string classe;
    std::string data_acquisto;  // "dd/mm/yyyy"
    std::string riferimento_documento;
    core::Valuta costo;
    core::Valuta importo_gia_ammortizzato;
    core::Valuta aliquota;
    std::string note;
    bool riduzione_primo_anno = true;  // Check1
    bool gia_ammortizzato = false;     // Check20: the single plan row counts as booked
    Piano piano;                       // empty until "&Pianifica"
    std::optional<OriginePiano> origine_piano;  // what "&Pianifica" computed `piano` from
};

// What a plan for these data is computed from: their rate, purchase year and first-year option.
OriginePiano origine_piano(const DatiRegistrazione& dati);
// True when "&Pianifica" computed the plan from another rate, purchase year or first-year option than the data
// hold: that plan is not the one of the asset saved.
bool piano_superato(const DatiRegistrazione& dati);

enum class EsitoRegistrazione {
    Ignorata,    // no description, or nothing to depreciate: nothing shown
    Rifiutata,   // `rifiuto` to be shown, nothing written
    Registrata,  // `chiave` written
    Fallita,     // the store failed; already reported
};

struct RisultatoRegistrazione {
    EsitoRegistrazione esito = EsitoRegistrazione::Ignorata;
    Rifiuto rifiuto;
    std::string chiave;
};

// What the fields refuse when left, for a click that never left them: a text longer than its field (beep),
// the purchase date, the rate.
std::optional<Rifiuto> controlla_campi_bene(const DatiRegistrazione& dati);

// The checks of the save in their order, then the field checks a click can bypass (lengths, date, rate), and a
// plan computed for other data (MSG_PIANO_SUPERATO). Nothing when the save may go on.
std::optional<RisultatoRegistrazione> controlla_registrazione(const DatiRegistrazione& dati);

// The record the save writes: every plan slot cleared, the plan's rows in slots 0 onwards, the description
// trimmed, a negative amount already depreciated as 0.
core::RecBeneAmmortizzabile record_registrazione(const DatiRegistrazione& dati);

// Whether an asset with that description (trimmed, compared as the description index folds it) is registered;
// a failed look-up counts as not found.
bool bene_presente(core::Contesto& ctx, const std::string& descrizione);

// "&Registra": the checks, then, in one unit of work, the description looked up again and the asset inserted
// under the next number of the counter "ba". Shows nothing but the store's reports: the caller shows `rifiuto`.
RisultatoRegistrazione registra_bene(core::Contesto& ctx, const DatiRegistrazione& dati);

}  // namespace assets
