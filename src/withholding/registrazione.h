#pragma once
// Registering a withholding-tax entry: the tax withheld and the amount paid computed from what the form holds,
// the checks of "&Registra" and the insert under the next number of the counter "mra".
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"

namespace withholding {

inline constexpr const char* CHIAVE_CONTATORE_MRA = "mra";
inline constexpr const char* MSG_FORNITORE_NON_REGISTRATO = "Il fornitore indicato non è registrato";

// Lengths of the registration's text fields, in characters.
inline constexpr int LUNGHEZZA_FORNITORE = 30;
inline constexpr int LUNGHEZZA_CAUSALE = 30;

struct Calcolo {
    core::Valuta ritenuta;     // to the cent, halves away from zero, on the exact product
    core::Valuta corrisposto;  // subject + not subject - withheld
};

// `calcola_ritenuta`: what the form shows in the withheld amount and the amount paid, and what the save stores.
// A withheld amount typed by hand is kept; the amount paid always follows the withheld amount.
Calcolo calcola_ritenuta(core::Valuta soggetto, core::Valuta non_soggetto, core::Valuta aliquota,
                         std::optional<core::Valuta> ritenuta_a_mano = std::nullopt);

// What the registration form holds when "&Registra" is clicked. The withheld amount and the amount paid are not
// taken from the form's display: the save computes them (`calcola_ritenuta`), so that they always agree with the
// amounts and the rate stored.
struct DatiRitenuta {
    std::string data;       // "dd/mm/yyyy" as shown
    std::string fornitore;  // the payee's name as typed
    core::Valuta soggetto;
    core::Valuta aliquota;
    core::Valuta non_soggetto;
    std::optional<core::Valuta> ritenuta_a_mano;  // typed over the computed one, since the amounts last changed
    std::string causale;
};

enum class EsitoRitenuta {
    Ignorata,    // no payee or nothing paid: nothing happens
    Rifiutata,   // the message was shown; `campo` takes the focus; nothing written
    Registrata,  // `chiave` written
    Fallita,     // the store failed (reported); nothing written, no number used up
};

enum class CampoRitenuta { Nessuno, Data, Fornitore };

struct RisultatoRitenuta {
    EsitoRitenuta esito = EsitoRitenuta::Ignorata;
    CampoRitenuta campo = CampoRitenuta::Nessuno;
    std::string chiave;
};

// Whether leaving the payee field should beep: a name that is in no chart entry, or whose entry is neither a
// supplier nor an agent. An empty name passes.
bool fornitore_da_segnalare(core::Contesto& ctx, const std::string& nome);

// `registra_ritenuta`: no payee or 0 paid does nothing; the date must lie in the working year ("La data inserita
// non è valida"); the payee must be in the chart, of whatever kind ("Il fornitore indicato non è registrato").
// Then the counter "mra" is raised and the entry inserted in one unit of work, passing over numbers already in
// "ra" ("ra" is made with its counter when missing). Messages are shown here, after any transaction.
RisultatoRitenuta registra_ritenuta(core::Contesto& ctx, const DatiRitenuta& dati);

}  // namespace withholding
