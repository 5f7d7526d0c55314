#pragma once
// Change of item reference (`VARRIFP`): a customer's, supplier's or agent's journal lines grouped by item reference
// (field 10); "Raggruppa" gives the selected lines the reference of the first of them, "Elimina" empties it.
// Only field 10 changes, each action in one unit of work.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/mov_contabile.h"

namespace journal {

// Journal lines read at most by one listing.
inline constexpr int MASSIMO_RIGHE_PARTITE = 1000;
inline constexpr const char* DOMANDA_ELIMINA_PARTITE = "Eliminare le partite selezionate  ?";
inline constexpr const char* INTESTAZIONE_PARTITE =
    " N.doc.            Data doc.  Descrizione movimento                        Dare         Avere";

// A list row: a line's text and its key (line number), or a separator (a single blank, no key).
struct RigaPartita {
    std::string testo;
    std::string chiave;
};

// The chart code of the customer, supplier or agent whose description is `nome` (case and trailing blanks
// aside); empty when there is none or the entry is of another kind.
std::string codice_parte(core::Contesto& ctx, const std::string& nome);

// The party's lines with an item reference, reference by reference, a separator before each reference.
std::vector<RigaPartita> elenca_partite(core::Contesto& ctx, const std::string& codice);

// A row's text: document number (17), document date (10), description (36), debit and credit (14 each).
std::string riga_partita(const core::RecMovContabile& r);

enum class EsitoRiferimento {
    Fatto,
    Nessuna,       // no selected row carries a line
    PrimaAssente,  // the first selected line is gone: nothing changed, the user told
    Rifiutato,     // a line of a paid document's item: the refusal shown, nothing changed
    Fallito,       // a write failed, reported: nothing changed
};

// Why the references of `chiavi` cannot change (`raggruppa`: to the first one's, else emptied): a line whose item
// names a document while a collection or payment of it stands (journal::cancello_documento), the payment's own
// lines included, would take the payment away from the document. The refusal, empty when none; asked before the
// question, and again by the change in its unit of work. A failed read is reported and returned in `stato`.
std::string rifiuto_riferimenti(core::Contesto& ctx, const std::vector<std::string>& chiavi, bool raggruppa,
                                int& stato);

// Gives every line of `chiavi` (in list order; empty keys skipped) the reference of the first one; both refused, with
// nothing changed, as `rifiuto_riferimenti` says.
EsitoRiferimento raggruppa(core::Contesto& ctx, const std::vector<std::string>& chiavi);
// Empties the reference of every line of `chiavi`.
EsitoRiferimento elimina_riferimenti(core::Contesto& ctx, const std::vector<std::string>& chiavi);

}  // namespace journal
