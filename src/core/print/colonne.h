#pragma once
// What the text prints share: fixed-width columns that count characters, amounts as their columns show them, and
// the start and the failure of a print.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

struct Contesto;
class ControlloStampa;

// `testo` padded with blanks to `larghezza` characters; a longer text stays whole.
std::string a_sinistra(const std::string& testo, std::size_t larghezza);
// The same, cut to `larghezza` characters when longer.
std::string a_sinistra_tagliato(const std::string& testo, std::size_t larghezza);
// Right-aligned in `larghezza` characters; a longer text stays whole (an amount is never cut).
std::string a_destra(const std::string& testo, std::size_t larghezza);
// The same two added to the end of `riga`: a line made column by column is then one text, not a text per column.
void accoda_a_sinistra_tagliato(std::string& riga, std::string_view testo, std::size_t larghezza);
void accoda_a_destra(std::string& riga, std::string_view testo, std::size_t larghezza);

// "##,###,##0.00" (1.234,50); nothing for 0.
std::string importo_mostrato(double importo);
// "0.00" (1234,50); nothing for 0.
std::string importo_semplice(double importo);

// Page set-up, start of the document (its lines fitted to the page width) and the print font, as every text
// print begins.
void inizia_stampa(Contesto& ctx, ControlloStampa& vsp);
// A print whose read failed (and was reported): the document begun is dropped, neither printed nor previewed.
// Returns false.
bool stampa_non_riuscita(ControlloStampa& vsp);

}  // namespace core
