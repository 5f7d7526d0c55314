#pragma once
// Copy from the current company and year into a year of another company: the chart of accounts (customers and
// suppliers on request) into a year whose chart has no entries of its own yet, and the custom balance-sheet
// schemes.
#include <string>
#include <vector>

#include "companies/comuni.h"
#include "core/contesto.h"
#include "core/store/records/piano_conti.h"

namespace companies {

// The companies offered as targets: every registered one but the current.
std::vector<std::string> aziende_destinazione(core::Contesto& ctx);
// The years of the named target; a name not in the list is reported and lists nothing.
std::vector<std::string> anni_destinazione(core::Contesto& ctx, const std::string& nome);

struct OpzioniCopia {
    bool piano = true;      // "Piano dei conti"
    bool clienti = true;    // "Clienti"
    bool fornitori = true;  // "Fornitori"
    bool schemi = false;    // "Schemi bilancio"
};

enum class EsitoCopia {
    Copiato,
    ArchiviNonPresenti,  // no such company or year: "Archivi non presenti"
    NonEffettuabile,     // the target chart has entries of its own: "Operazione non effettuabile"
    Rifiutato,           // wrong password, or "NO" to the schemes question (a chart copy already made stays)
    Fallito,             // a store failure: reported, that copy left undone
};

// The chart entry as the target receives it: balances, running totals and the reserved work fields cleared.
core::RecPianoConti voce_copiata(const core::RecPianoConti& voce);

// Runs the copy. The chart goes in one unit of work with the target's "conto" (set to the source's); the
// schemes replace the target's whole, in one unit, after the warning.
EsitoCopia copia_archivi(core::Contesto& ctx, const std::string& nome, const std::string& anno,
                         const OpzioniCopia& opzioni, const VerificaPassword& verifica);

}  // namespace companies
