#pragma once
// The choice of company and working year, without a screen: the company names, the years a company has, the
// default year, and the confirmation that makes a company and year current.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace shell {

inline constexpr const char* TESTO_ARCHIVI_NON_APERTI = "Archivi azienda non aperti";
// Asked when the choice's frame is closed, which ends the program.
inline constexpr const char* TESTO_TERMINA_DALLA_SCELTA =
    "Terminare Brixo? Con No si torna alla scelta dell'azienda, che Esc lascia senza terminare.";

// Where the name reads and the confirmation's opens are reported.
inline constexpr int POSIZIONE_ANNI_SCELTA = 1294;      // years listed after a pick
inline constexpr int POSIZIONE_ANNI_USCITA = 1295;      // years listed when the company list is left
inline constexpr int POSIZIONE_RILEGGI_SCELTA = 1296;   // a year picked
inline constexpr int POSIZIONE_RILEGGI_USCITA = 1299;   // the year list left

// The companies' names in the order of the name index; `stato` as for `elenco_aziende`.
std::vector<std::string> nomi_aziende(core::File<core::RecAzienda>& dataz, int* stato = nullptr);

// The entry of `nomi` equal to `ultima` (the name the last exit wrote), -1 when none is.
int azienda_preselezionata(const std::vector<std::string>& nomi, const std::string& ultima);

// The working years of a company, ascending: every year from 1990 to 2050 whose "ct" exists. Creates nothing.
std::vector<std::string> anni_lavoro(core::RecordStore& store, const std::string& codice);

// `elenca_anni_lavoro`: the years of the named company; a name not in the list is reported and lists nothing.
std::vector<std::string> elenca_anni_lavoro(core::Contesto& ctx, const std::string& nome, int posizione);

// The calendar year of today's date.
std::string anno_corrente(const core::Contesto& ctx);

// The year selected in a fresh list: after a pick the latest, or the current year when listed; when the
// company list is left, the current year or none. -1 for none.
int anno_predefinito(const std::vector<std::string>& anni, const std::string& anno_corrente, bool dopo_scelta);

// `rileggi_azienda`: the named company read again; a failure is reported.
void rileggi_azienda(core::Contesto& ctx, const std::string& nome, const std::string& anno, int posizione);

// Why a company listed cannot be opened for `anno` and what to do: choose one of its years `anni`, or, when it
// has none, another company or "Nuova azienda".
std::string testo_anno_mancante(const std::string& nome, const std::string& anno,
                                const std::vector<std::string>& anni);

// Why the company's year `anno` cannot be opened while it waits for the upgrade that failed on its file `percorso`,
// and what to do: start the program again, which tries again; restore a backup when the file is damaged.
std::string testo_anno_non_aggiornato(const std::string& nome, const std::string& anno, const std::string& percorso);

enum class EsitoConferma {
    Nulla,      // no company
    NonAperti,  // no such company, no year, one without "ct", files of a newer release or of a year not yet
                // upgraded: the message was shown
    InUso,      // another instance works on the whole company's files: the message was shown
    Aperta,
};

// The confirmation up to the password: takes the company's session lock and leaves the previous company's,
// sets company, year, date mask, year start and the company's record, opens "pr", "ct" and "pc" on the
// kept-open handles (failures reported, the confirmation goes on).
EsitoConferma apri_scelta(core::Contesto& ctx, const std::string& nome, const std::string& anno);

// The choice left without a confirmation: the company and year chosen before, if any, stay, and their "pr", "ct"
// and "pc", which the menu closed before showing the choice, open again (failures reported).
void riapri_scelta(core::Contesto& ctx);

// Whether the chosen company asks for its password.
inline bool richiede_password(const core::Contesto& ctx) { return !ctx.rec_dataz_lettura.password.empty(); }

}  // namespace shell
