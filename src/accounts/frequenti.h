#pragma once
// The most-used accounts of the year (file "ff", key the account's local code, with the times it was picked):
// the list the F9 pop-up shows, the pick that counts, and the insertion and removal of the list window.
// Accounts are named by their chart description; "ff" keeps only codes, so an entry whose account left the
// chart stays in the file and is shown nowhere. Every call opens "ff" and closes it before returning.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace accounts {

// A pop-up line: the description padded to this width, then the five-digit code.
inline constexpr int LARGHEZZA_DESCRIZIONE_FREQUENTE = 40;

struct ContoFrequente {
    std::string codice;       // the account's local code, the key of "ff"
    std::string descrizione;  // as the chart holds it
    double numero_utilizzi = 0;
};

// The entries whose account is in the chart, in code order. A file that cannot be opened or read to its end, or
// a chart read that fails other than "not found", is reported and gives an empty list.
std::vector<ContoFrequente> elenca_conti_frequenti(core::Contesto& ctx);

// The entry the pop-up selects first: the earliest of the highest count above 0; -1 while every count is 0.
int conto_preselezionato(const std::vector<ContoFrequente>& conti);

// The pop-up's line of an entry, and back from a line: its code (the last five characters) and the
// description it hands to the calling field (the first 30 characters without surrounding blanks).
std::string riga_conto_frequente(const ContoFrequente& conto);
std::string codice_riga_frequente(const std::string& riga);
std::string descrizione_riga_frequente(const std::string& riga);

// A pick: adds 1 to the count of `codice`, reading and writing it in one unit of work so that picks made at the
// same time by other instances all count. An entry that is no longer there is left alone (status 1). Nothing is
// reported; the status is returned.
int conta_utilizzo(core::Contesto& ctx, const std::string& codice);

// The check of the list window's field: empty, or a chart entry that is not a mastro or a conto.
bool conto_frequente_ammesso(core::Contesto& ctx, const std::string& testo);

enum class EsitoFrequente {
    Fatto,
    NonTrovato,  // empty text, or no chart entry of that description: nothing happens and nothing is said
    Fallito,     // a store failure: reported
};

struct InserimentoFrequente {
    EsitoFrequente esito = EsitoFrequente::NonTrovato;
    std::string descrizione;  // of the entry put on the list, as the chart holds it
};

// "&Inserisci": puts the chart entry of description `testo` on the list. A new entry starts at count 0; an entry
// already on the list keeps its count.
InserimentoFrequente inserisci_conto_frequente(core::Contesto& ctx, const std::string& testo);

// "&Elimina": takes the entry of the chart description `descrizione` off the list. A failed deletion is reported.
EsitoFrequente elimina_conto_frequente(core::Contesto& ctx, const std::string& descrizione);

}  // namespace accounts
