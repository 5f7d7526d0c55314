// The CSV reader: the bytes as a .csv file opened from the spreadsheet. The sheet read, saved with "Salva" as
// CSV, reads again with the same cells, by value. A sheet read from CSV spans no more rows or columns than the
// bytes had, so every one goes round. The bytes as texts of cells go round a CSV file likewise, and so does a
// sheet the bytes shape: one column, one row, one cell or a block of amounts and texts holding ";" or ",", all
// written by the real writer and read back through the real detection of separator and decimal mark.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file_foglio.h"

namespace {

// The first byte gives the columns (1 to 4); then each cell takes a byte that says what it holds: a number of
// the bytes' own bits, an amount of few digits and decimals, a short text of signs that CSV and numbers use,
// or nothing. Cells fill the rows left to right.
office::FoglioCalcolo foglio_di_forma(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo f;
    if (dimensione == 0) return f;
    const int colonne = 1 + dati[0] % 4;
    std::size_t i = 1;
    for (int k = 0; i < dimensione && k < 64; ++k) {
        const int riga = 1 + k / colonne, colonna = 1 + k % colonne;
        const std::uint8_t tipo = dati[i++];
        switch (tipo % 4) {
            case 0: {
                double n = 0;
                if (dimensione - i < sizeof n) return f;
                std::memcpy(&n, dati + i, sizeof n);
                i += sizeof n;
                if (std::isfinite(n)) f.imposta_numero(riga, colonna, n);
                break;
            }
            case 1: {
                if (dimensione - i < 2) return f;
                const int intero = static_cast<std::int16_t>(dati[i] | dati[i + 1] << 8);
                i += 2;
                const double scale[] = {1, 10, 100, 1000, 10000};
                f.imposta_numero(riga, colonna, intero / scale[tipo / 4 % 5]);
                break;
            }
            case 2: {
                static constexpr char SEGNI[] = "0123456789;,.\t\"=-+E \r\nax";
                std::string t;
                for (std::size_t n = tipo / 4 % 8; n > 0 && i < dimensione; --n)
                    t += SEGNI[dati[i++] % (sizeof SEGNI - 1)];
                if (!t.empty()) f.imposta_testo(riga, colonna, t);  // an empty text is no field of CSV
                break;
            }
            default: break;
        }
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (fuzz::leggi_come_file(dati, dimensione, "dati.csv", foglio) &&
        !fuzz::salva_e_riapri(foglio, office::TipoFile::csv, "scritto.csv"))
        std::abort();
    if (!fuzz::salva_e_riapri(fuzz::testi_di_prova(dati, dimensione, false), office::TipoFile::csv, "testi.csv")) std::abort();
    if (!fuzz::salva_e_riapri(foglio_di_forma(dati, dimensione), office::TipoFile::csv, "forma.csv")) std::abort();
    return 0;
}
