#pragma once
// The spreadsheet's file readers under fuzzing: the bytes become a file of the temporary folder, opened as
// the window opens one; a sheet read may go back through our own writer, which must give a file that reads
// again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "office/cartella.h"
#include "office/foglio.h"

namespace fuzz {

// A file of the temporary folder, named for this process, removed when it goes.
class FileProvvisorio {
  public:
    explicit FileProvvisorio(const std::string& nome)
        : percorso_(
              (std::filesystem::temp_directory_path() / ("fuzz_" + std::to_string(getpid()) + "_" + nome))
                  .string()) {}
    ~FileProvvisorio() {
        std::error_code ec;
        std::filesystem::remove(percorso_, ec);
    }
    FileProvvisorio(const FileProvvisorio&) = delete;
    FileProvvisorio& operator=(const FileProvvisorio&) = delete;
    const std::string& percorso() const { return percorso_; }

  private:
    std::string percorso_;
};

// The bytes as the file `nome`, read by the window's reader.
inline bool leggi_come_file(const std::uint8_t* dati, std::size_t dimensione, const std::string& nome,
                            office::FoglioCalcolo& foglio) {
    const FileProvvisorio file(nome);
    {
        std::ofstream out(file.percorso(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(dimensione));
    }
    return office::leggi_cartella(file.percorso(), foglio).riuscita;
}

// The same cells by value, kept ones of either sheet: value (kind, number, text), formula, number format.
inline bool stesse_celle(const office::FoglioCalcolo& a, const office::FoglioCalcolo& b) {
    bool uguali = true;
    auto confronta = [&](int r, int c) {
        const office::Valore x = a.valore(r, c), y = b.valore(r, c);
        uguali = x.tipo == y.tipo && x.numero == y.numero && x.testo == y.testo &&
                 a.formula(r, c) == b.formula(r, c) && a.formato_cella(r, c).formato == b.formato_cella(r, c).formato;
        if (!uguali) std::fprintf(stderr, "the cell at row %d, column %d reads back otherwise\n", r, c);
        return uguali;
    };
    a.per_celle(confronta);
    if (uguali) b.per_celle(confronta);
    return uguali;
}

}  // namespace fuzz
