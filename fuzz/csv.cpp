// The CSV reader: the bytes as a .csv file opened from the spreadsheet. The sheet read, saved with "Salva" as
// CSV, reads again with the same cells, by value. A sheet read from CSV spans no more rows or columns than the
// bytes had, so every one goes round. The bytes as texts of cells go round a CSV file likewise.
#include <cstdint>
#include <cstdlib>

#include "file_foglio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (fuzz::leggi_come_file(dati, dimensione, "dati.csv", foglio) &&
        !fuzz::salva_e_riapri(foglio, office::TipoFile::csv, "scritto.csv"))
        std::abort();
    if (!fuzz::salva_e_riapri(fuzz::testi_di_prova(dati, dimensione, false), office::TipoFile::csv, "testi.csv")) std::abort();
    return 0;
}
