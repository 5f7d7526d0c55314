#pragma once
// The balance sheet's figures, shared by its print, its load into the spreadsheet and the forecast balance sheet:
// the accounts' amounts collected from the journal lines of a period or from the chart's balances (the line
// table), the totals and result of each statement, and the plan of its four sections (the lines each shows, with
// their conto headings, the result line and the balancing total). Each user lays out the same plan its own way.
//
//   reports::PianoBilancio piano;
//   if (piano.leggi(ctx, POSIZIONE) != core::STATO_OK) return;            // reported
//   journal::SommePeriodo somme;                                            // from the journal ...
//   if (reports::somme_bilancio(ctx, "20250101", "20250331", somme, POS) != core::STATO_OK) return;
//   auto righe = reports::raccogli_movimenti(piano, somme, reports::Prospetto::Patrimoniale);
//   auto righe = reports::raccogli_saldi(piano, reports::Prospetto::Patrimoniale);  // ... or from the chart
//   auto totali = reports::totali_prospetto(righe);
//   auto attivita = reports::piano_sezione(reports::Sezione::Attivita, righe, totali, piano);
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/contesto.h"
#include "core/valuta.h"
#include "journal/somme.h"

namespace reports {

// One line of the table: the account's 5-digit code, its amount (debit positive) and the sort key (its 15-digit
// full code; "0" for the free slot of the income statement's movements pass).
struct RigaBilancio {
    std::string codice;
    core::Valuta importo;
    std::string chiave;
    bool operator==(const RigaBilancio&) const = default;
};
using RigheBilancio = std::vector<RigaBilancio>;

// Ascending by key as text, lines with equal keys in their order, lines without a key last in their order.
void ordina_righe_bilancio(RigheBilancio& righe);

enum class Prospetto { Patrimoniale, Economico };  // SITUAZIONE PATRIMONIALE, PROFITTI E PERDITE

// What the balance sheet reads of a chart entry.
struct VoceBilancio {
    std::string descrizione;
    std::string tipo_conto;
    std::string natura;
    std::string codice_conto;  // the owning conto (a conto's own code)
    std::string codice_completo;
    core::Valuta saldo_finale;
};

// The chart as the balance sheet reads it, in one pass that reads only those fields.
class PianoBilancio {
public:
    // A failed read is reported (operation 5 on the chart, at `posizione`) and leaves the chart empty.
    int leggi(core::Contesto& ctx, int posizione);
    const VoceBilancio* voce(const std::string& codice) const;
    // The entry's description; its code when the chart lacks it, so that no line shows another's name.
    std::string descrizione(const std::string& codice) const;
    // Codes in ascending full code.
    const std::vector<std::string>& per_codice_completo() const { return ordine_; }

private:
    std::unordered_map<std::string, VoceBilancio> voci_;
    std::vector<std::string> ordine_;
};

inline constexpr int POSIZIONE_LETTURA_PIANO = 1028;
inline constexpr int POSIZIONE_LETTURA_GIORNALE = 1036;

// The journal lines from `dalla` to `alla` ("yyyymmdd", both included) that lie in the working year, summed by
// account. A failed read is reported and returned.
int somme_bilancio(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                   journal::SommePeriodo& out, int posizione);

// The line table from the journal's sums, sorted. The balance sheet: all customers in one line of "00005" and all
// suppliers in one of "00006" (slots 1 and 2, whatever their sums), then every "s" sub-account of nature "p". The
// income statement: a free line keyed "0", then every "s" of nature "e". An account the chart lacks, agents and
// every other kind are left out.
RigheBilancio raccogli_movimenti(const PianoBilancio& piano, const journal::SommePeriodo& somme, Prospetto p);
// The line table from the chart's balances, not sorted: the balance sheet's "00005" and "00006" (their conto
// balances, 0 when the chart lacks them), then the "s" entries of the statement's nature in full-code order.
RigheBilancio raccogli_saldi(const PianoBilancio& piano, Prospetto p);

struct TotaliProspetto {
    core::Valuta positivi;
    core::Valuta negativi;    // absolute value
    core::Valuta differenza;  // positivi - negativi
};
TotaliProspetto totali_prospetto(const RigheBilancio& righe);

enum class Sezione { Attivita, Passivita, Costi, Ricavi };
inline constexpr Sezione SEZIONI[] = {Sezione::Attivita, Sezione::Passivita, Sezione::Costi, Sezione::Ricavi};
Prospetto prospetto_di(Sezione s);

// A line of a section: a conto heading (`intestazione`, its code and description) or an account with the amount
// shown (always above 0).
struct VoceSezione {
    bool intestazione = false;
    std::string codice;
    std::string descrizione;
    core::Valuta importo;
};

struct PianoSezione {
    Sezione sezione;
    std::vector<VoceSezione> voci;
    // The result line, when the section has it: true "Utile d'esercizio", false "Perdita d'esercizio".
    std::optional<bool> utile;
    core::Valuta risultato;  // absolute value of the statement's difference
    core::Valuta pareggio;   // the balancing total
};
// The lines of `righe` with the section's sign in table order, each conto heading where the conto changes (none
// above the first line of the balance sheet's sections when its conto is "00005", "00006" or "00007"), the
// result and the balancing total.
PianoSezione piano_sezione(Sezione s, const RigheBilancio& righe, const TotaliProspetto& t, const PianoBilancio& piano);

enum class Origine { PianoConti, Movimenti };

// Both statements of one run: the chart read once, the journal (from the journal) read once.
struct Bilancio {
    PianoBilancio piano;
    RigheBilancio righe[2];  // by Prospetto
    TotaliProspetto totali[2];
    const RigheBilancio& di(Prospetto p) const { return righe[static_cast<int>(p)]; }
    const TotaliProspetto& totali_di(Prospetto p) const { return totali[static_cast<int>(p)]; }
    PianoSezione sezione(Sezione s) const {
        return piano_sezione(s, di(prospetto_di(s)), totali_di(prospetto_di(s)), piano);
    }
};
// `dalla`, `alla` ("yyyymmdd") are read from the journal only. A failed read is reported and returned.
int prepara_bilancio(core::Contesto& ctx, Origine origine, const std::string& dalla, const std::string& alla,
                     Bilancio& out);

}  // namespace reports
