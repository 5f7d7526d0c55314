#pragma once
// "Copia nel foglio elettr.": a list into the spreadsheet grid, headings on row 1, one grid row per list row, every
// cell as text. The resident lists leave out their hidden register column and what follows it; the other lists
// give every column and, one grid column further, the cell past the last column.
#include "communication/elenchi.h"
#include "core/print/foglio_export.h"

namespace communication {

struct FormaCopia {
    int intestazioni;   // grid columns with a heading
    int celle;          // cells 1..celle after column 0
    int ultima_larghezza;  // last column whose width is fitted
};
FormaCopia forma_copia(TipoElenco t);

void copia_nel_foglio(const Elenco& elenco, core::Foglio& foglio);

}  // namespace communication
