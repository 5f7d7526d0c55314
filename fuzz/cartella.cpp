// The workbook reader: the bytes as an .xlsx file opened from the spreadsheet. A workbook read shows its
// cells; a small one written back through our own writer reads again, with the same formulas.
#include <cstdint>
#include <cstdlib>

#include "file_foglio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (!fuzz::leggi_come_file(dati, dimensione, "cartella.xlsx", foglio)) return 0;
    const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
    foglio.testo_mostrato(righe > 0 ? righe : 1, colonne > 0 ? colonne : 1);  // every formula computed
    if (!fuzz::rettangolo_piccolo(foglio)) return 0;
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c) foglio.testo_mostrato(r, c);

    const fuzz::FileProvvisorio scritto("scritto.xlsx");
    if (!office::scrivi_cartella(foglio, scritto.percorso(), office::TipoFile::xlsx)) return 0;
    office::FoglioCalcolo riletto;
    if (!office::leggi_cartella(scritto.percorso(), riletto).riuscita) std::abort();  // refuses what we wrote
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c)
            if (riletto.formula(r, c) != foglio.formula(r, c)) std::abort();
    return 0;
}
