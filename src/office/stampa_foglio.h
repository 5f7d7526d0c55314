#pragma once
// The sheet on paper: the used area as lines of fixed-width columns, the print header at the top of each page
// and the footer at the bottom, with "&A" standing for the sheet's name and "&P" for the page number.
#include <string>

#include "core/print/stampa.h"
#include "office/foglio.h"

namespace office {

// Every row prints as wide as the used columns; past this many characters (a few thousand pages) the print
// is refused.
inline constexpr double MASSIMO_CARATTERI_STAMPA = 10'000'000;
inline constexpr const char* STAMPA_TROPPO_GRANDE =
    "Il foglio è troppo grande per la stampa (oltre 10.000.000 di caratteri)";

// "&A" -> sheet name, "&P" -> page, "&&" -> "&".
std::string testo_intestazione(const std::string& modello, const std::string& nome_foglio, int pagina);
// Refused past MASSIMO_CARATTERI_STAMPA: std::length_error with STAMPA_TROPPO_GRANDE.
core::DocumentoStampa documento_foglio(const FoglioCalcolo& foglio);

}  // namespace office
