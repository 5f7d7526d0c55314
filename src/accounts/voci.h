#pragma once
// Chart entries kept by hand: registration of ledgers, accounts and sub-accounts, change of description and
// opening balance, deletion. Each works on the current company's "pc" and "pr" (ctx.hnd_pc, ctx.hnd_pr), shows
// its own messages (never while a write transaction is open) and writes all of its change or nothing.
#include <functional>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/store/records/piano_conti.h"
#include "core/valuta.h"

namespace accounts {

// Longest description the chart takes: what its forms accept and what index 1 keeps whole.
inline constexpr int LUNGHEZZA_DESCRIZIONE = 30;
// Local codes are five digits.
inline constexpr long CODICE_MASSIMO = 99999;

inline constexpr const char* MSG_DESCRIZIONE_GIA_REGISTRATA = "Descrizione già registrata";
inline constexpr const char* MSG_NESSUN_MASTRO = "Non è stato associato nessun mastro";
inline constexpr const char* MSG_NESSUN_CONTO = "Non è stato associato nessun conto";
inline constexpr const char* MSG_NESSUNA_DESCRIZIONE = "Non è stata inserita nessuna descrizione";
inline constexpr const char* MSG_DESCRIZIONE_LUNGA = "La descrizione non può superare i 30 caratteri";
inline constexpr const char* MSG_RISERVATO_CLIENTI = "Il conto selezionato è riservato ai clienti";
inline constexpr const char* MSG_RISERVATO_FORNITORI = "Il conto selezionato è riservato ai fornitori";
inline constexpr const char* MSG_RISERVATO_AGENTI = "Il conto selezionato è riservato agli agenti";
inline constexpr const char* MSG_CODICI_ESAURITI =
    "Il piano dei conti ha raggiunto il codice 99999: non è possibile registrare altre voci.";

// An entry found by its description (index 1, find-equal), with its local code.
struct VoceTrovata {
    std::string codice;
    core::RecPianoConti voce;
};
// Reads `descrizione` on index 1 of ctx.hnd_pc; nothing when it is empty or not in the chart.
std::optional<VoceTrovata> cerca_voce(core::Contesto& ctx, const std::string& descrizione);
// Whether an entry other than `codice` holds `descrizione` (as index 1 compares it: capitals, no trailing blanks).
bool descrizione_di_altri(core::File<core::RecPianoConti>& pc, const std::string& descrizione, const std::string& codice);

// ---- Writing a new entry under a new code: the one place that numbers chart entries ----

// Returned when the counter has no code left (`rifiuto` says why); nothing is written.
inline constexpr int STATO_RIFIUTATO = -1;

// Positions of the numbering's store calls in the reports.
struct PosizioniInserimento {
    int lettura_contatore = 0;
    int scrittura_contatore = 0;
    int inserimento = 0;
};

// Inside a unit of work open on ctx.hnd_pc: raises the counter "conto" of ctx.hnd_pr and inserts `componi(codice)`
// under the new code, passing over codes already in the file. Store failures go to `segnala`; a counter already at
// CODICE_MASSIMO sets `rifiuto` and returns STATO_RIFIUTATO. `codice` receives the code used. The caller commits,
// so the counter moves only with the entry.
int inserisci_con_codice_nuovo(core::Contesto& ctx, core::Segnalazioni& segnala, const PosizioniInserimento& pos,
                               const std::function<core::RecPianoConti(const std::string&)>& componi,
                               std::string& codice, const char*& rifiuto);

// ---- New entry ----

enum class Livello { Mastro, Conto, Sottoconto };

struct DatiNuovaVoce {
    Livello livello = Livello::Sottoconto;
    std::string descrizione;   // as typed; stored trimmed
    std::string proprietario;  // description of the ledger (Conto) or account (Sottoconto) chosen; "" none
    std::string natura;        // ledger only: "p" or "e"
    core::Valuta saldo_iniziale;
};

enum class EsitoNuovaVoce {
    Registrata,
    Rifiutata,  // an input error: its message was shown, nothing was written
    Fallita,    // a store failure: reported, nothing was written
};

struct RisultatoNuovaVoce {
    EsitoNuovaVoce esito = EsitoNuovaVoce::Fallita;
    std::string codice;  // of the entry registered
};

// Checks in this order: description already in the chart, no ledger, no account, empty description, too
// long, then the reserved accounts 00005/00006/00007 as owners. Then, in one unit of work: the owner read
// again, the description checked again, the next code of "conto" taken (codes already in the file are passed
// over) and the entry inserted. The counter moves only when the entry is stored.
RisultatoNuovaVoce registra_nuova_voce(core::Contesto& ctx, const DatiNuovaVoce& dati);

// Descriptions of the entries of one kind in description order (the owner lists of the registration form); none
// when the chart could not be read (reported).
std::vector<std::string> descrizioni_del_tipo(core::Contesto& ctx, const std::string& tipo);

// ---- Change ----

// The description the program gave a predefined code ("" for codes without one).
std::string descrizione_predefinita(const std::string& codice);
// The warning shown when a predefined entry is looked up for a change; "" for codes from 50 up.
std::string avviso_voce_predefinita(const std::string& codice);

inline constexpr const char* MSG_DESCRIZIONE_MANCANTE = "Non è stata inserita la descrizione";
inline constexpr const char* DOMANDA_DESCRIZIONE_CAMBIATA =
    "La descrizione è stata cambiata. Se sono state già effettuate delle registrazioni contabili la nuova "
    "descrizione avrà effetto retroattivo anche su queste. Confermare l'operazione ?";

enum class EsitoVariazione {
    Variata,
    NessunaVoce,     // nothing looked up, or the entry is no longer there: nothing written
    Rifiutata,       // an input error or a duplicate: its message was shown
    NonConfermata,   // the rename was not confirmed
    Fallita,         // a store failure: reported, nothing written
};

// Changes description and opening balance of the entry `codice` looked up as `descrizione_precedente`.
// The entry is read again and rewritten in one unit of work, so running totals posted meanwhile stay and
// enter the new final balance; a rename is checked for duplicates there too. The activity-log line (with the
// search text and the new description as typed) is written only after the update.
EsitoVariazione varia_voce(core::Contesto& ctx, const std::string& codice, const std::string& descrizione_precedente,
                           const std::string& testo_ricerca, const std::string& nuova_descrizione,
                           core::Valuta saldo_iniziale);

// ---- Deletion ----

inline constexpr const char* MSG_CONTO_PREDEFINITO = "Un conto predefinito non può essere annullato";
inline constexpr const char* MSG_VALORI_REGISTRATI = "Non può essere annullato - Valori contabili già registrati";
inline constexpr const char* MSG_CONTI_ASSOCIATI =
    "Non può essere annullato - Risultano registrati conti o sottoconti associati";
inline constexpr const char* DOMANDA_CANCELLAZIONE = "Confermare la cancellazione ?";

enum class EsitoCancellazione {
    Cancellabile,   // the checks passed (only from controlla_cancellazione)
    Cancellata,
    Vuota,          // nothing typed
    NonTrovata,     // a beep only
    Rifiutata,      // predefined, amounts registered, or entries below it: the message was shown
    NonConfermata,
    Fallita,        // a store failure: reported
};

// The checks of a description typed for deletion: not found (beep), predefined, amounts registered.
EsitoCancellazione controlla_cancellazione(core::Contesto& ctx, const std::string& descrizione);
// The checks, the count of the entries below a ledger or account, the question, then in one unit of work the
// checks again and the deletion.
EsitoCancellazione cancella_voce(core::Contesto& ctx, const std::string& descrizione);

}  // namespace accounts
