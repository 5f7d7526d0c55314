// The workbook reader: the bytes as an .xlsx file opened from the spreadsheet. Bytes that start as a zip go as
// they are; otherwise they are the archive's parts, each after a line "==> name" (the seeds *.parti), zipped
// here, so that mutations reach the XML readers instead of breaking the zip. A workbook read, saved with
// "Salva", reads again with the same cells, by value; so do the bytes as texts of cells.
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "file_foglio.h"

namespace {

// The parts: "==> name" and a line break, then the part up to the line break before the next "==> ".
std::vector<std::pair<std::string, std::string_view>> parti(std::string_view dati) {
    constexpr std::string_view INIZIO = "==> ";
    std::vector<std::pair<std::string, std::string_view>> v;
    for (std::size_t i = 0; i < dati.size() && dati.substr(i, INIZIO.size()) == INIZIO;) {
        std::size_t a_capo = dati.find('\n', i);
        if (a_capo == std::string_view::npos) a_capo = dati.size();
        std::size_t prossima = dati.find("\n==> ", a_capo);
        if (prossima == std::string_view::npos) prossima = dati.size();
        v.emplace_back(std::string(dati.substr(i + INIZIO.size(), a_capo - i - INIZIO.size())),
                       prossima > a_capo ? dati.substr(a_capo + 1, prossima - a_capo - 1) : std::string_view{});
        i = prossima + 1;
    }
    return v;
}

// The workbook as the file `nome`: the parts stored uncompressed, or the bytes themselves.
bool leggi_cartella_di_prova(std::string_view dati, const std::string& nome, office::FoglioCalcolo& foglio) {
    const auto membri = parti(dati);
    if (membri.empty())
        return fuzz::leggi_come_file(reinterpret_cast<const std::uint8_t*>(dati.data()), dati.size(), nome, foglio);
    const fuzz::FileProvvisorio file(nome);
    int errore = 0;
    zip_t* z = zip_open(file.percorso().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z) return false;
    for (const auto& [membro, contenuto] : membri) {
        zip_source_t* s = zip_source_buffer(z, contenuto.data(), contenuto.size(), 0);
        const zip_int64_t i = s ? zip_file_add(z, membro.c_str(), s, ZIP_FL_OVERWRITE) : -1;
        if (i < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return office::leggi_cartella(file.percorso(), foglio).riuscita;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (leggi_cartella_di_prova({reinterpret_cast<const char*>(dati), dimensione}, "cartella.xlsx", foglio) &&
        !fuzz::salva_e_riapri(foglio, office::TipoFile::xlsx, "scritto.xlsx"))
        std::abort();
    // The bytes as texts of cells: a workbook holds every one of them.
    if (!fuzz::salva_e_riapri(fuzz::testi_di_prova(dati, dimensione, true), office::TipoFile::xlsx, "testi.xlsx"))
        std::abort();
    return 0;
}
