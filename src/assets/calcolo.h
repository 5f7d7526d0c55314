#pragma once
// The depreciation plan computed from amount, rate, purchase year and the first-year option, and the checks
// that the forms' "&Pianifica" runs before it. The checks answer what to show; the form shows it.
#include <optional>
#include <string>

#include "assets/piano.h"
#include "core/contesto.h"
#include "core/valuta.h"

namespace assets {

inline constexpr const char* MSG_ALIQUOTA_MINIMA = "La percentuale non può essere minore del 2%";
inline constexpr const char* MSG_ALIQUOTA_MASSIMA = "La percentuale non può essere maggiore del 100%";
inline constexpr const char* MSG_IMPORTO_NEGATIVO = "Importo da ammortizzare negativo";
inline constexpr const char* MSG_IMPORTO_ZERO = "Importo da ammortizzare uguale a zero";
inline constexpr const char* DOMANDA_RICALCOLO = "Ricalcolare il piano di ammortamento?";

// The rates a plan accepts, in percent.
inline constexpr int64_t ALIQUOTA_MINIMA = 2;
inline constexpr int64_t ALIQUOTA_MASSIMA = 100;

// The field a refusal sends the focus back to.
enum class CampoBene { Nessuno, Data, Aliquota, Descrizione };

// What a refused check shows: a beep, then the message when there is one.
struct Rifiuto {
    std::string messaggio;  // empty: the beep alone
    int stile = core::MSG_ATTENZIONE;
    std::string titolo;
    CampoBene campo = CampoBene::Nessuno;

    bool operator==(const Rifiuto&) const = default;
};

// Beeps and shows the message, if any.
void mostra_rifiuto(core::Contesto& ctx, const Rifiuto& rifiuto);

// The rate field's check: 2 to 100, both included.
std::optional<Rifiuto> controlla_aliquota(core::Valuta aliquota);
// The purchase date field's check: a date of 1900-2099, refused with the reason in the field's own words.
std::optional<Rifiuto> controlla_data_acquisto(const std::string& data);

// What "&Pianifica" reads from the form.
struct DatiPianifica {
    core::Valuta costo;                    // registration only
    core::Valuta importo_gia_ammortizzato; // registration only
    core::Valuta importo_da_ammortizzare;
    core::Valuta aliquota;
    std::string data_acquisto;  // "dd/mm/yyyy" as typed
};

// The registration form's checks in their order: cost less amount already depreciated negative or zero, rate
// zero (beep) or outside 2-100, amount to depreciate not above zero (beep), purchase date.
std::optional<Rifiuto> controlla_pianifica_registrazione(const DatiPianifica& dati);
// The change form's: rate, amount to depreciate, date. On no refusal the form asks DOMANDA_RICALCOLO.
std::optional<Rifiuto> controlla_pianifica_variazione(const DatiPianifica& dati);

// The year of a "dd/mm/yyyy" date: its last four characters; 0 when they are not a number.
int anno_acquisto(const std::string& data);

// The plan of `importo` at `aliquota` percent from `anno`. Without the option there are 100 / rate rows
// (rounded half to even), each at the rate; with it the first row takes half the rate and a last row the rest
// up to 100 %. Each total instalment is the exact product rounded to the cent, half away from zero, and the last
// row takes the difference, so that the instalments add up to `importo`. Nothing when the rate is outside
// 2-100 or the year outside 1-9999.
std::optional<Piano> calcola_piano(core::Valuta importo, core::Valuta aliquota, int anno,
                                   bool riduzione_primo_anno);

}  // namespace assets
