#pragma once
// Payment terms kept by hand in the global file "cpag" (their list in description order is
// accounts::condizioni_pagamento): one entry shown by its description, new terms registered under the first free
// number (never an update) and terms deleted; and the mapping between a record and the choices of the
// payment-terms forms, which both forms share.
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/store/records/condizione_pagamento.h"

namespace duedates {

inline constexpr int NUMERO_MASSIMO_CONDIZIONI = 2000;
inline constexpr int LUNGHEZZA_DESCRIZIONE_CONDIZIONE = 30;

inline constexpr const char* MSG_DESCRIZIONE_MANCANTE = "Non è stata inserita la descrizione";
inline constexpr const char* MSG_DESCRIZIONE_REGISTRATA = "Descrizione già registrata";
inline constexpr const char* MSG_UNA_CONDIZIONE_AGOSTO =
    "Per il mese di Agosto può essere selezionata solo una condizione";
inline constexpr const char* MSG_NESSUN_PAGAMENTO = "Non è stato selezionato nessun pagamento";

// The due days of the day options, in their order.
inline constexpr int GIORNI_SCADENZA[] = {0, 10, 15, 20, 30};

// What a payment-terms form shows: the option chosen in each group, by its place in the group, and the boxes.
struct SceltaCondizione {
    int tipo = 0;    // tipord, tiporb
    int rate = 1;    // rate0 .. rate4
    int salto = 0;   // salto30 .. salto150
    int giorno = 0;  // giornodf, giorno10, giorno15, giorno20, giornofm
    bool agosto_fine_mese = false;    // Check1
    bool salta_agosto = false;        // Check2
    bool solo_descrizione = false;    // Check3
    bool agosto_dicembre_15 = false;  // Check4

    bool operator==(const SceltaCondizione&) const = default;
};

// The record the forms write: "description only" wins over every option; "Agosto e Dicembre al 15" wins over
// "Agosto a fine mese". Options and boxes count whether enabled or not.
core::RecCondizionePagamento condizione_da_scelta(const std::string& descrizione, const SceltaCondizione& s);

// What the forms show for `rec`, starting from what they showed before: a value outside a group's list leaves
// that group as it was; terms at sight show "data fattura".
SceltaCondizione scelta_da_condizione(const core::RecCondizionePagamento& rec, SceltaCondizione prima);

// More than one August rule ticked.
bool regole_agosto_in_conflitto(const SceltaCondizione& s);

// The terms registered under `descrizione` (as the index compares it); a failed read is reported and gives
// nothing.
std::optional<core::RecCondizionePagamento> leggi_condizione(core::Contesto& ctx, const std::string& descrizione);

enum class EsitoCondizione {
    Registrata,
    DescrizioneMancante,   // message shown, nothing written
    DescrizioneRegistrata, // message shown, nothing written
    AgostoDoppio,          // message shown, nothing written
    Fallita,               // store failure (the 2000 numbers all taken among them) reported, nothing written
};

// Registers new terms under the first free number "0001".."2000". The duplicate check, the number search and the
// insert are one unit of work, so two PCs can neither register one description twice nor take one number twice.
// Messages and reports are shown once the unit is over.
EsitoCondizione registra_condizione(core::Contesto& ctx, const std::string& descrizione, const SceltaCondizione& s);

// Deletes the terms registered under `descrizione` without asking. Terms no longer there delete nothing and are
// reported as a failed deletion. True when something was deleted.
bool elimina_condizione(core::Contesto& ctx, const std::string& descrizione);

}  // namespace duedates
