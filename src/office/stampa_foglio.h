#pragma once
// The sheet on paper: the used area as lines of fixed-width columns, the print header at the top of each page
// and the footer at the bottom, with "&A" standing for the sheet's name and "&P" for the page number.
#include <string>

#include "core/print/stampa.h"
#include "office/foglio.h"

namespace office {

// "&A" -> sheet name, "&P" -> page, "&&" -> "&".
std::string testo_intestazione(const std::string& modello, const std::string& nome_foglio, int pagina);
core::DocumentoStampa documento_foglio(const FoglioCalcolo& foglio);

}  // namespace office
