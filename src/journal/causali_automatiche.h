#pragma once
// Automated posting schemes (company file "ax"): a code, the description proposed for the posting and up to 14
// rows of account (by chart description), extra description and side. `regxx` keeps them; `MCXX` posts from
// them. Each operation opens "ax" and closes it again: nothing stays open between user actions.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/causale_automatica.h"
#include "journal/movimento_generico.h"

namespace journal {

inline constexpr int RIGHE_CAUSALE = 14;
inline constexpr int LUNGHEZZA_CODICE_CAUSALE = 30;
inline constexpr int LUNGHEZZA_DESCRIZIONE_CAUSALE = 30;
inline constexpr const char* SEGNO_DARE = "d";
inline constexpr const char* SEGNO_AVERE = "a";

inline constexpr const char* MSG_CAUSALE_MANCANTE = "NON E' STATA INSERITA LA CAUSALE";
inline constexpr const char* MSG_SCELTA_DARE_AVERE = "NON E' STATA INSERITA LA SCELTA DARE/AVERE";
inline constexpr const char* MSG_NESSUNA_DARE = "NON E' STATA INSERITA NESSUNA VOCE IN DARE";
inline constexpr const char* MSG_NESSUNA_AVERE = "NON E' STATA INSERITA NESSUNA VOCE IN AVERE";

struct RigaCausale {
    std::string conto;     // chart description; empty: the row is not used
    std::string aggiunta;  // extra description
    std::string segno;     // SEGNO_DARE, SEGNO_AVERE or empty
    bool operator==(const RigaCausale&) const = default;
};

struct CausaleAutomatica {
    std::string descrizione;
    std::array<RigaCausale, RIGHE_CAUSALE> righe{};
    bool operator==(const CausaleAutomatica&) const = default;
};

core::RecCausaleAutomatica in_record(const CausaleAutomatica& c);
CausaleAutomatica da_record(const core::RecCausaleAutomatica& r);

// The scheme stored under `codice` (the code exactly as typed). The status is returned, never reported: a code
// that is no scheme is STATO_NON_TROVATO.
int leggi_causale(core::Contesto& ctx, const std::string& codice, CausaleAutomatica& out);
// Every scheme code in key order; a failed read ends the list.
std::vector<std::string> codici_causali(core::Contesto& ctx);

// Whether a row may name `testo`: an empty text, or a chart entry that is neither a mastro nor a conto.
bool conto_di_causale(core::Contesto& ctx, const std::string& testo);

// The first reason a scheme cannot be saved: the code, a row with an account but no side (`riga` that row), no
// debit row, no credit row. Sides count only on rows with an account.
struct ErroreCausale {
    const char* messaggio = nullptr;
    int riga = -1;
    bool operator==(const ErroreCausale&) const = default;
};
std::optional<ErroreCausale> errore_causale(const std::string& codice, const CausaleAutomatica& c);

enum class EsitoCausale {
    Registrata,
    Rifiutata,  // a check failed and its message was shown (after a beep); nothing written
    Fallita,    // a store failure, reported; nothing written
};
// "&Registra" of regxx: the checks, then the scheme inserted or replaced under `codice` in one unit of work.
// Rows without an account are stored without a side. `errore` receives the refusal, for the form's focus.
EsitoCausale registra_causale(core::Contesto& ctx, const std::string& codice, const CausaleAutomatica& c,
                              ErroreCausale* errore = nullptr);
// "&Elimina" of regxx: the scheme removed; the status is returned, not reported.
int elimina_causale(core::Contesto& ctx, const std::string& codice);

// ---- Posting by scheme (MCXX) ----

// The grid of a scheme's posting: row k of the scheme in row k, only rows with an account kept, the extra
// description proposed, no amounts; the posting's description when the scheme has one.
MovimentoGenerico movimento_da_causale(const CausaleAutomatica& c);

// "&Registra" of MCXX: the document date defaults to the registration date; the registration date must lie in
// the working year and the document date be valid; the registration date not before the document date; every
// row's account still in the chart (by its description); the rows and their balance; then the posting.
RisultatoRegistrazione registra_da_causale(core::Contesto& ctx, MovimentoGenerico& g);

}  // namespace journal
