// The CSV reader: the bytes as a .csv file opened from the spreadsheet. A small sheet read, written back
// through our own CSV writer, reads again with the same texts.
#include <cstdint>
#include <cstdlib>

#include "file_foglio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (!fuzz::leggi_come_file(dati, dimensione, "dati.csv", foglio) || !fuzz::rettangolo_piccolo(foglio))
        return 0;
    const fuzz::FileProvvisorio scritto("scritto.csv");
    if (!office::scrivi_csv(foglio, scritto.percorso())) return 0;
    office::FoglioCalcolo riletto;
    if (!office::leggi_csv(scritto.percorso(), riletto).riuscita) std::abort();  // refuses what we wrote
    for (int r = 1; r <= foglio.ultima_riga(); ++r)
        for (int c = 1; c <= foglio.ultima_colonna(); ++c)
            if (foglio.valore(r, c).tipo == office::Valore::Tipo::testo &&
                riletto.testo(r, c) != foglio.testo(r, c))
                std::abort();
    return 0;
}
