#pragma once
// The rules of the plan grid: which cells take what text, the rebalance after a change of reduction or
// anticipated percentage, the manual plan's own-row recalculation and its row buttons. All of it works on a
// Piano in memory; a refused change leaves the plan as it was, and the form beeps.
#include <optional>
#include <string_view>
#include <vector>

#include "assets/calcolo.h"
#include "assets/piano.h"
#include "core/valuta.h"

namespace assets {

inline constexpr const char* MSG_TOTALE_QUOTE_MAGGIORE =
    "Il totale delle quote annuali è maggiore all'importo da ammortizzare";

// Which form the grid belongs to: registration and change (reduction, anticipated percentage and note open),
// the manual plan (cost base and ordinary percentage open as well), the view (nothing open).
enum class VarianteGriglia { Calcolata, Manuale, Visualizzazione };

bool colonna_modificabile(VarianteGriglia variante, int colonna);
// Characters a cell of the column takes (0: no limit).
int lunghezza_massima(VarianteGriglia variante, int colonna);

// Whether a cell of the column may hold `testo`, as the text would come out of typing it key by key: the note
// takes anything; the number cells digits and one comma, the reduction a leading minus, and the percentages
// (reduction, anticipated, and the ordinary one of the manual plan) stay below 100 in their whole part. In an
// open column an empty text always passes, and so does whatever removing the last character of an accepted
// text leaves. A locked column takes nothing.
bool filtra_tasto_piano(VarianteGriglia variante, int colonna, std::string_view testo);

// A number cell's value: digits with a decimal comma, a leading minus; empty counts as 0. Nothing for a
// text the cells do not take.
std::optional<double> valore_cella(std::string_view testo);

// Whether editing a cell of the row may start: a booked row keeps its numbers, and in the manual plan its
// note too.
bool modifica_consentita(VarianteGriglia variante, const RigaPiano& riga, int colonna);

struct EsitoModifica {
    bool accettata = false;           // false: beep, the plan is unchanged
    std::vector<int> righe_cambiate;  // rows there before and after whose values changed
    int righe_aggiunte = 0;           // at the end
    int righe_tolte = 0;              // from the end
    core::Valuta totale_quote;        // the total instalments over the plan, four decimals

    bool operator==(const EsitoModifica&) const = default;
};

// Registration and change forms: the cell (riga, colonna) takes `testo`. A new reduction (column 4) or
// anticipated percentage (column 7) rebalances the plan so that its percentages add up to 100: the last row is
// set back to the rate, then the plan is cut at the row where the running sum reaches 100 (that row keeps what
// is left) or extended by rows at the rate and a last one with the rest; every row's instalments become exact
// products. The note (column 10) recomputes nothing. Refused: a locked column or booked row, a text the cell
// does not take, a rate outside 2-100, a plan that would pass 61 rows.
EsitoModifica ricalcola_piano(Piano& piano, int riga, int colonna, std::string_view testo, core::Valuta aliquota);

// The registration form's warning after a change, when the instalments total more than the amount to
// depreciate.
std::optional<Rifiuto> avviso_totale_quote(core::Valuta totale_quote, core::Valuta importo_da_ammortizzare);

// Manual plan: the cell takes `testo` and only its own row is recomputed, nothing rounded: total percentage =
// ordinary + reduction (a negative result stays), instalments = cost base × percentage / 100. Refused: a locked
// column, a booked row, a text the cell does not take.
EsitoModifica ricalcola_riga(Piano& piano, int riga, int colonna, std::string_view testo);

// "&Inserisci riga": a row after the last, with the next year, the last row's cost base and zeros; not a 62nd.
bool inserisci_riga(Piano& piano);
// "&Elimina riga": drops the last row, booked or not; never the only one.
bool elimina_riga(Piano& piano);

// The total instalments of the plan, each brought to four decimals.
core::Valuta totale_quote(const Piano& piano);

}  // namespace assets
