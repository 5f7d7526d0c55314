// The CSV reader: the bytes as a .csv file opened from the spreadsheet. A sheet read shows its cells; a small
// one written back through our own CSV writer reads again with the same texts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "office/cartella.h"
#include "office/foglio.h"

namespace {

namespace fs = std::filesystem;

// Past this many cells nothing is written back: the writer walks the whole used rectangle.
constexpr long MASSIMO_RETTANGOLO = 4096;

std::string provvisorio(const char* nome) {
    return (fs::temp_directory_path() / ("fuzz_csv_" + std::to_string(getpid()) + nome)).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string file = provvisorio(".csv");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(dimensione));
    }
    office::FoglioCalcolo foglio;
    const bool letto = office::leggi_cartella(file, foglio).riuscita;
    fs::remove(file);
    if (!letto) return 0;

    const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
    if (static_cast<long>(righe) * colonne > MASSIMO_RETTANGOLO) return 0;
    const std::string scritto = provvisorio("_scritto.csv");
    if (office::scrivi_csv(foglio, scritto)) {
        office::FoglioCalcolo riletto;
        const bool di_nuovo = office::leggi_csv(scritto, riletto).riuscita;
        fs::remove(scritto);
        if (!di_nuovo) std::abort();  // the reader refuses what the writer wrote
        for (int r = 1; r <= righe; ++r)
            for (int c = 1; c <= colonne; ++c)
                if (foglio.valore(r, c).tipo == office::Valore::Tipo::testo &&
                    riletto.testo(r, c) != foglio.testo(r, c))
                    std::abort();
    }
    fs::remove(scritto);
    return 0;
}
