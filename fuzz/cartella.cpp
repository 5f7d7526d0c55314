// The workbook reader: the bytes as an .xlsx or .ods file opened from the spreadsheet. Bytes that start as a
// zip go as they are; otherwise they are the archive's parts, each after a line "==> name" (the seeds *.parti),
// zipped here, so that mutations reach the XML readers instead of breaking the zip (an .ods seed starts with
// its "mimetype" part). A workbook read, written back through our own writer, reads again with every sheet
// the same: its name, its visibility, its protection, its merged areas and its cells, by value with their
// links; so do the bytes as texts of cells.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <tuple>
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
bool leggi_cartella_di_prova(std::string_view dati, const std::string& nome, office::Cartella& cartella) {
    const auto membri = parti(dati);
    const fuzz::FileProvvisorio file(nome);
    if (membri.empty()) {
        {
            std::ofstream out(file.percorso(), std::ios::binary | std::ios::trunc);
            out.write(dati.data(), static_cast<std::streamsize>(dati.size()));
        }
        return office::leggi_cartella(file.percorso(), cartella).riuscita;
    }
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
    return office::leggi_cartella(file.percorso(), cartella).riuscita;
}

bool stesse_unioni(const office::FoglioCalcolo& a, const office::FoglioCalcolo& b) {
    auto x = a.celle_unite(), y = b.celle_unite();
    auto ordine = [](const core::Area& p, const core::Area& q) {
        return std::tie(p.prima_riga, p.prima_colonna) < std::tie(q.prima_riga, q.prima_colonna);
    };
    std::sort(x.begin(), x.end(), ordine);
    std::sort(y.begin(), y.end(), ordine);
    return x == y;
}

// A workbook read, written back through our own writer, reads again with every sheet the same.
void riletta_uguale(const office::Cartella& cartella) {
    const fuzz::FileProvvisorio scritto("scritto.xlsx");
    std::vector<const office::FoglioCalcolo*> fogli;
    for (const auto& f : cartella.fogli) fogli.push_back(&f);
    if (!office::scrivi_cartella(fogli, scritto.percorso(), office::TipoFile::xlsx)) std::abort();
    office::Cartella riletta;
    if (!office::leggi_cartella(scritto.percorso(), riletta).riuscita) std::abort();  // refuses what we wrote
    if (riletta.fogli.size() != cartella.fogli.size()) std::abort();
    for (std::size_t i = 0; i < fogli.size(); ++i) {
        const office::FoglioCalcolo &a = cartella.fogli[i], &b = riletta.fogli[i];
        if (a.nome() != b.nome() || !stesse_unioni(a, b) || a.nascosto() != b.nascosto() ||
            a.protetto() != b.protetto()) {
            std::fprintf(stderr, "sheet %zu reads back with another name, visibility, protection or merged cells\n",
                         i + 1);
            std::abort();
        }
        if (!fuzz::stesse_celle(a, b)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::Cartella cartella;
    if (leggi_cartella_di_prova({reinterpret_cast<const char*>(dati), dimensione}, "cartella.xlsx", cartella))
        riletta_uguale(cartella);
    // The bytes as texts of cells: a workbook holds every one of them.
    if (!fuzz::salva_e_riapri(fuzz::testi_di_prova(dati, dimensione, true), office::TipoFile::xlsx, "testi.xlsx"))
        std::abort();
    return 0;
}
