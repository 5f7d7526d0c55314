#pragma once
// The spreadsheet's file readers under fuzzing: the bytes become a file of the temporary folder, opened as
// the window opens one; a sheet read may go back through our own writer, which must give a file that reads
// again.
#include <unistd.h>

#include <cstdint>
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

// Past this many cells a sheet is not written back here: a far cell's CSV holds a line for every row up to it,
// which would slow every run; the sheets with far cells have tests of their own.
inline bool rettangolo_piccolo(const office::FoglioCalcolo& foglio) {
    return static_cast<long>(foglio.ultima_riga()) * foglio.ultima_colonna() <= 4096;
}

}  // namespace fuzz
