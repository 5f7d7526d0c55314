// The workbook reader: the bytes as an .xlsx file opened from the spreadsheet. A workbook read shows its
// cells; a small one written back through our own writer reads again, with the same formulas.
#include "office/cartella.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "office/foglio.h"

namespace {

namespace fs = std::filesystem;

// Past this many cells the values are read only where stored cells may be, and nothing is written back: the
// writer walks the whole used rectangle.
constexpr long MASSIMO_RETTANGOLO = 4096;

std::string provvisorio(const char* nome) {
    return (fs::temp_directory_path() / ("fuzz_cartella_" + std::to_string(getpid()) + nome)).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string file = provvisorio(".xlsx");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(dimensione));
    }
    office::FoglioCalcolo foglio;
    const bool letto = office::leggi_cartella(file, foglio).riuscita;
    fs::remove(file);
    if (!letto) return 0;

    const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
    foglio.testo_mostrato(righe > 0 ? righe : 1, colonne > 0 ? colonne : 1);  // every formula computed
    if (static_cast<long>(righe) * colonne > MASSIMO_RETTANGOLO) return 0;
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c) foglio.testo_mostrato(r, c);

    const std::string scritto = provvisorio("_scritto.xlsx");
    if (office::scrivi_cartella(foglio, scritto, office::TipoFile::xlsx)) {
        office::FoglioCalcolo riletto;
        const bool di_nuovo = office::leggi_cartella(scritto, riletto).riuscita;
        fs::remove(scritto);
        if (!di_nuovo) std::abort();  // the reader refuses what the writer wrote
        for (int r = 1; r <= righe; ++r)
            for (int c = 1; c <= colonne; ++c)
                if (riletto.formula(r, c) != foglio.formula(r, c)) std::abort();
    }
    fs::remove(scritto);
    return 0;
}
