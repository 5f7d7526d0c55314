#pragma once
// The generic posting (`MCMG`) and its revision (`MCMG2`): a free double-entry posting of up to 100 rows, each an
// account named by its chart description with an amount in debit or in credit. The forms gather the fields and
// call these; every message is shown here, never while a write transaction is open.
#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"
#include "journal/movimenti.h"

namespace journal {

inline constexpr int RIGHE_GENERICO = 100;  // five pages of twenty
inline constexpr int RIGHE_PAGINA = 20;
inline constexpr int PAGINE_GENERICO = RIGHE_GENERICO / RIGHE_PAGINA;
inline constexpr int LUNGHEZZA_NUMERO_DOCUMENTO = 16;
inline constexpr int LUNGHEZZA_DESCRIZIONE_MOVIMENTO = 25;
inline constexpr int LUNGHEZZA_CONTO = 30;
inline constexpr int LUNGHEZZA_AGGIUNTA = 10;

inline constexpr const char* MSG_IMPORTO_SENZA_CONTO = "E' STATO INSERITO UN IMPORTO MA NON IL CONTO";
inline constexpr const char* MSG_CONTO_SENZA_IMPORTO = "E' STATO INSERITO UN CONTO MA NON L'IMPORTO";
inline constexpr const char* MSG_DARE_E_AVERE = "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE";
inline constexpr const char* TITOLO_SBILANCIO = "SBILANCIO";
inline constexpr const char* MSG_DATA_PRECEDENTE = "La data di registrazione è precedente alla data del documento";
inline constexpr const char* MSG_ANNO_DIVERSO = "L'anno inserito non corrisponde all'anno di lavoro";
inline constexpr const char* DOMANDA_ELIMINAZIONE = "Confermare l'eliminazione della registrazione ?";
inline constexpr const char* MSG_NESSUNA_RIGA = "Non è stata inserita nessuna riga";
inline constexpr const char* MSG_REGISTRAZIONE_ASSENTE = "La registrazione non risulta più presente in archivio";
std::string messaggio_conto_mancante(const std::string& conto);

struct RigaGenerica {
    std::string conto;     // the chart description as typed or chosen; "" or a single blank: no account
    std::string aggiunta;  // extra description
    core::Valuta dare;
    core::Valuta avere;
    bool operator==(const RigaGenerica&) const = default;
};
bool senza_conto(const std::string& conto);

struct MovimentoGenerico {
    std::string data_registrazione;  // "dd/mm/yyyy"
    std::string numero_documento;
    std::string data_documento;      // "dd/mm/yyyy"; empty or a mask: the registration date
    std::string descrizione;
    std::array<RigaGenerica, RIGHE_GENERICO> righe{};
};

// The first failure of the row check, each test over all rows before the next: amount without account, account
// without amount, both sides, then the balance (debits and credits summed in fixed point, the difference rounded
// to the cent, shown "0,01" under "SBILANCIO").
struct ErroreRighe {
    std::string messaggio;
    std::string titolo;
    bool operator==(const ErroreRighe&) const = default;
};
std::optional<ErroreRighe> errore_righe(std::span<const RigaGenerica> righe);
// The same, shown (beep, style 48); ctx.sbilancio -1 on a failure, 0 otherwise. True when the rows may be posted.
bool controlla_righe(core::Contesto& ctx, std::span<const RigaGenerica> righe);

// The registration date as the field is left: an untouched mask becomes today; an invalid date is refused with its
// message; otherwise the journal-print (unless `avvisa_stampe` is false: the save says it) and working-year
// warnings (four digits compared). False when invalid.
bool controlla_data_registrazione(core::Contesto& ctx, std::string& data, bool avvisa_stampe = true);

// The posting of the grid: one line per row with an account, in row order, each looked up in the chart before
// anything is written. Nothing when an account is no longer in the chart: `mancante` receives its text.
std::optional<Movimento> prepara_movimento(core::Contesto& ctx, const MovimentoGenerico& g, std::string& mancante);

enum class EsitoRegistrazione {
    Registrata,
    Rifiutata,   // a check failed and its message was shown: nothing written
    Modificata,  // the posting under revision was changed meanwhile: nothing written
    Fallita,     // a store failure, reported: nothing written
};
struct RisultatoRegistrazione {
    EsitoRegistrazione esito = EsitoRegistrazione::Fallita;
    std::string numero;           // the new posting number; empty when nothing was written
    core::Registrato registrato;  // Registrata: where the stored lines fall in the books
};

// "&Registra" of MCMG: dates (an empty document date takes the registration date), rows, accounts, then the
// posting in one unit of work; afterwards the description is remembered for completion.
RisultatoRegistrazione registra_movimento_generico(core::Contesto& ctx, MovimentoGenerico& g);

// ---- Revision ----

struct RevisioneGenerica {
    MovimentoGenerico dati;
    MovimentoRegistrato originale;
};
// Reads posting `numero` into the revision's fields; writes nothing. The rows come from "tt" in the order they
// were written (packed from row 0); a posting without entry rows is rebuilt from its journal lines. Returns
// STATO_NON_TROVATO when the posting has no line.
int carica_revisione(core::Contesto& ctx, const std::string& numero, RevisioneGenerica& out);

// "&Registra" of MCMG2: the checks of the save (an empty grid is refused), then, in one unit of work, the
// original removed (if unchanged) and the corrected posting written under a new number.
RisultatoRegistrazione registra_revisione(core::Contesto& ctx, const MovimentoRegistrato& originale,
                                          MovimentoGenerico& g);
// "&Elimina" of MCMG2 once confirmed: the posting removed in one unit of work, if unchanged.
EsitoRegistrazione elimina_movimento(core::Contesto& ctx, const MovimentoRegistrato& originale);

}  // namespace journal
