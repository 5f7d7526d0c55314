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

#include "core/testo.h"
#include "office/cartella.h"
#include "office/foglio.h"
#include "office/salvataggio.h"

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
                 a.formula(r, c) == b.formula(r, c) && a.formato_cella(r, c).formato == b.formato_cella(r, c).formato &&
                 a.collegamento(r, c) == b.collegamento(r, c);
        if (!uguali) std::fprintf(stderr, "the cell at row %d, column %d reads back otherwise\n", r, c);
        return uguali;
    };
    a.per_celle(confronta);
    if (uguali) b.per_celle(confronta);
    return uguali;
}

// The sheet saved as "Salva" saves it and opened again: false when it is refused or reopens otherwise.
inline bool salva_e_riapri(const office::FoglioCalcolo& foglio, office::TipoFile tipo, const std::string& nome) {
    const FileProvvisorio scritto(nome);
    const office::EsitoScrittura e = office::salva_foglio(foglio, scritto.percorso(), tipo);
    if (!e.riuscita) {
        std::fprintf(stderr, "refused: %s\n", e.errore.c_str());
        return false;
    }
    office::FoglioCalcolo riletto;
    const office::EsitoLettura l = office::leggi_cartella(scritto.percorso(), riletto);
    if (!l.riuscita) {
        std::fprintf(stderr, "refuses what it wrote: %s\n", l.errore.c_str());
        return false;
    }
    return stesse_celle(foglio, riletto);
}

// The bytes as texts a user can put in cells: whole, repeated to the longest text a workbook's cell holds, and
// where the file keeps formulas as a formula's string and as the value of a formula.
inline office::FoglioCalcolo testi_di_prova(const std::uint8_t* dati, std::size_t dimensione, bool formule) {
    const std::string testo(reinterpret_cast<const char*>(dati), dimensione);
    office::FoglioCalcolo f;
    f.imposta_testo(1, 1, testo);
    if (formule) {
        std::string stringa = "\"";
        for (char c : testo) stringa += c == '"' ? std::string("\"\"") : std::string(1, c);
        try {
            f.imposta_formula(1, 2, stringa + "\"");
        } catch (const std::exception&) {
        }
        f.imposta_formula(1, 3, "A1");
    }
    if (!f.testo(1, 1).empty()) {
        const std::string t = f.testo(1, 1);
        std::string lungo;
        for (std::size_t n = 0; n < core::MASSIMO_TESTO_CELLA; n += core::lunghezza_utf8(t)) lungo += t;
        f.imposta_testo(2, 1, core::primi_caratteri(lungo, core::MASSIMO_TESTO_CELLA));
    }
    return f;
}

}  // namespace fuzz
