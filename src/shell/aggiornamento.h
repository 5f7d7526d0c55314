#pragma once
// Brings the files of a chosen company and year, and the shared VAT codes, up to the current layout. The
// version of a year's files is the text of the counter "versione" in its "pr".
#include <functional>
#include <string>
#include <string_view>

#include "core/contesto.h"

namespace shell {

inline constexpr const char* VERSIONE_ARCHIVI = "7.0.14";
inline constexpr const char* CHIAVE_CONTATORE_VERSIONE = "versione";
inline constexpr int POSIZIONE_AGGIORNAMENTO = 9999;

// The value of the first character when it is a digit, else 0.
int numero_principale(std::string_view versione);
// The leading decimal number of the last two characters ("7.0.14" 14, "7.0.9" 0.9, "" 0).
double numero_finale(std::string_view versione);

// The steps a stored version calls for; the other steps run every time.
struct PassiAggiornamento {
    bool giornale = false;        // journal re-layout: before version 7
    bool date_fornitori = false;  // registration dates of supplier deferred VAT: before 7.0.12
    // The journal re-layout was due but left for a later choice: another instance uses the company.
    bool giornale_rinviato = false;
    bool operator==(const PassiAggiornamento&) const = default;
};
PassiAggiornamento passi_aggiornamento(std::string_view versione);

// The stored version of the current year, empty when the record is missing or cannot be read.
std::string leggi_versione(core::Contesto& ctx);

// What the choice window shows while the journal is being rebuilt.
struct AvvisiAggiornamento {
    std::function<void()> inizio_giornale;  // wait label and hourglass
    std::function<void()> fine_giornale;    // normal pointer, the label stays
    std::function<void()> errore_giornale;  // label hidden, normal pointer
};

enum class EsitoGiornale { Rifatto, InUso, Fallito };

// Rebuilds the journal of the current year under the current layout, with the same lines under the same keys.
// The lines go first into "tempMC" (left in the data directory); the journal is replaced in one unit of work
// only once that copy is complete. Otherwise the journal stays as it was. While another instance uses the
// company nothing is done or shown (InUso): the rebuild waits for a choice made with the company free.
EsitoGiornale aggiorna_mc(core::Contesto& ctx, const AvvisiAggiornamento& avvisi = {});

// Completes a VAT code table that lacks slot "25" with empty slots "25".."35".
void aggiungi_codici_iva(core::Contesto& ctx);

// Supplier deferred-VAT items without a registration date take their document date.
void aggiorna_iva_sospesa_fornitori(core::Contesto& ctx);

// Every step due before the information windows, in order; "pr", "ct" and "pc" of the choice are open.
// Returns the conditional steps that ran, and whether the journal's was left for later.
PassiAggiornamento aggiorna_archivi(core::Contesto& ctx, const AvvisiAggiornamento& avvisi = {});

// Stores the current version: the last step of a confirmation. The confirmation leaves it out when the journal
// re-layout was left for later, so that the version still calls for it.
void scrivi_versione(core::Contesto& ctx);

}  // namespace shell
