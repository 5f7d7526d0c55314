// The CSV reader: the bytes as a .csv file opened from the spreadsheet. The sheet read, written back through
// our own CSV writer, reads again with the same cells, by value. A sheet read from CSV spans no more rows or
// columns than the bytes had, so every one goes round.
#include <cstdint>
#include <cstdlib>

#include "file_foglio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (!fuzz::leggi_come_file(dati, dimensione, "dati.csv", foglio)) return 0;
    const fuzz::FileProvvisorio scritto("scritto.csv");
    if (!office::scrivi_csv(foglio, scritto.percorso())) std::abort();
    office::FoglioCalcolo riletto;
    if (!office::leggi_csv(scritto.percorso(), riletto).riuscita) std::abort();  // refuses what we wrote
    if (!fuzz::stesse_celle(foglio, riletto)) std::abort();
    return 0;
}
