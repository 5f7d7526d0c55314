#pragma once
// Annulment of a single journal line (`annsr`): a maintenance tool that deletes one line of the journal and
// nothing else: running totals, VAT registers and the posting's other lines stay as they are, and the user is
// told to rebuild the running totals afterwards.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"

namespace journal {

inline constexpr int MASSIMO_RIGHE_ANNULLAMENTO = 10000;
// A failed read of the prints that may hold a line.
inline constexpr int POSIZIONE_RIFIUTO_RIGA = 4349;

inline constexpr const char* AVVISO_ANNULLAMENTO_RIGA =
    "L'opzione richiesta annulla solo una riga di registrazione di prima nota senza effettuare l'aggiornamento "
    "dei valori contabili del piano dei conti e senza annullare l'eventuale movimento iva. Per effettuare una "
    "cancellazione completa di un articolo di prima nota si deve scegliere la voce Revisione del menù Prima nota.";
inline constexpr const char* DOMANDA_ANNULLAMENTO_RIGA =
    "Viene cancellato solo una riga di registrazione di prima nota senza effettuare l'aggiornamento dei valori "
    "contabili del piano dei conti e senza annullare l'eventuale movimento iva. Cancellare la registrazione?";
inline constexpr const char* TITOLO_DOMANDA_ANNULLAMENTO =
    "Attenzione - Confermare solo se si è sicuri dell'operazione richiesta";
inline constexpr const char* DOMANDA_RICONFERMA = "Riconfermare la cancellazione ?";
inline constexpr const char* MSG_NESSUNA_REGISTRAZIONE_SCELTA = "Non è stata scelta nessuna registrazione";
inline constexpr const char* INTESTAZIONE_ANNULLAMENTO =
    " Data  N. e Data doc.             Descrizione mov.             Sottoconto                           Dare  "
    "     Avere";

// A list row: the line's text (ending with its key) and its key; a separator is a single blank without key.
struct RigaAnnullamento {
    std::string testo;
    std::string chiave;
};

// The journal lines from `dalla` ("yyyymmdd") on in journal order, a separator before each posting.
std::vector<RigaAnnullamento> elenca_righe_annullabili(core::Contesto& ctx, const std::string& dalla,
                                                       int massimo = MASSIMO_RIGHE_ANNULLAMENTO);

// Whether the line `chiave` is still in the journal.
bool riga_presente(core::Contesto& ctx, const std::string& chiave);
// Why the line `chiave` cannot be deleted: the prints for good that hold its posting (the journal's; a VAT
// document's register and settlement), named, with what to do; empty when none does, or the line is gone. A
// failed read in `stato`, unreported. Asked before the question, and again by the deletion.
std::string rifiuto_annullamento_riga(core::Contesto& ctx, const std::string& chiave, int& stato);
// Deletes the line `chiave` and only it; the status of the deletion (not reported). A line of a posting a
// definitive print holds stays: the refusal goes to `s`, and STATO_SILENZIOSO is returned.
int annulla_riga(core::Contesto& ctx, const std::string& chiave, core::Segnalazioni& s);

}  // namespace journal
