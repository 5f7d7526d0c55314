#include "office/cartella.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "office/lettura_ods.h"
#include "office/lettura_xlsx.h"
#include "office/lettura_xml.h"

namespace office {

namespace {

EsitoLettura rifiuto(const std::string& perche) { return {false, perche}; }

// The first sheet of a workbook read whole.
EsitoLettura primo_foglio(const EsitoLettura& e, Cartella& c, FoglioCalcolo& foglio) {
    if (e.riuscita) sostituisci_foglio(foglio, c.fogli.front());
    return e;
}

}  // namespace

EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio) {
    Cartella c;
    return primo_foglio(lettura::leggi_cartella_xlsx(file, c), c, foglio);
}

EsitoLettura leggi_cartella(const std::string& file, Cartella& cartella) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return rifiuto(FILE_ILLEGGIBILE);
    char firma[8] = {};
    in.read(firma, 8);
    in.close();
    const std::string_view letta(firma, static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (letta.substr(0, 4) == std::string_view("PK\3\4", 4)) {
        // An OpenDocument archive names its kind in its first member.
        std::string tipo;
        {
            lettura::ArchivioZip zip(file);
            if (zip.aperto() && !zip.leggi("mimetype", tipo, false)) tipo.clear();
        }
        if (tipo.rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0)
            return lettura::leggi_cartella_ods(file, cartella);
        if (!tipo.empty())
            return rifiuto("il file è un documento OpenDocument che non è un foglio di calcolo (" + tipo +
                           "): scegliere un file .xlsx, .ods o .csv, o salvarne i dati come foglio di "
                           "calcolo nel programma che l'ha creato e aprire quello");
        return lettura::leggi_cartella_xlsx(file, cartella);
    }
    if (letta == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return rifiuto("il file è una cartella di Excel 97-2003 (.xls), che il foglio non legge: salvarla come "
                       ".xlsx o .ods nel programma che l'ha creata (Excel o LibreOffice Calc) e aprire quella");
    if (file_csv(file)) {
        Cartella c;
        c.fogli.emplace_back();
        EsitoLettura e = leggi_csv(file, c.fogli.front());
        if (e.riuscita) cartella = std::move(c);
        return e;
    }
    return rifiuto(
        "il file non è una cartella di lavoro che il foglio legga (.xlsx, .ods o .csv): sceglierne una, o "
        "salvarne i dati in uno di questi formati nel programma che l'ha creato e aprire quella");
}

EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio) {
    Cartella c;
    return primo_foglio(leggi_cartella(file, c), c, foglio);
}

namespace {

// The workbook library writes numbers with 16 significant digits, one short of what tells every number apart:
// 0,30000000000000004 would come back as 0,3. The numbers that need more are put right in the sheet's XML once
// it is written: cell reference, the number's shortest exact text.
using NumeroEsatto = std::pair<std::string, std::string>;

std::vector<NumeroEsatto> numeri_oltre_sedici_cifre(const FoglioCalcolo& foglio) {
    std::vector<NumeroEsatto> numeri;
    foglio.per_celle([&](int r, int c) {
        const CellaFoglio* x = foglio.trova(r, c);
        if (!x || x->tipo != CellaFoglio::Tipo::numero) return true;
        char buf[64];
        auto fine = std::to_chars(buf, buf + sizeof buf, x->numero, std::chars_format::general, 16).ptr;
        double letto = 0;
        std::from_chars(buf, fine, letto);
        if (letto != x->numero) {
            fine = std::to_chars(buf, buf + sizeof buf, x->numero).ptr;
            numeri.emplace_back(nome_cella(r, c), std::string(buf, fine));
        }
        return true;
    });
    return numeri;
}

// `numero`: the sheet's place from 1, as the library names the sheets' members.
bool correggi_numeri(const std::string& file, std::size_t numero, const std::vector<NumeroEsatto>& numeri) {
    // The cells come in the sheet's order, each number as the only <v> of its <c>.
    return core::riscrivi_foglio_xlsx(file, numero, [&](const std::string& xml, std::string& nuovo) {
        std::size_t da = 0;
        for (const auto& [riferimento, testo] : numeri) {
            const std::size_t cella = xml.find("<c r=\"" + riferimento + "\"", da);
            const std::size_t v = cella == std::string::npos ? cella : xml.find("<v>", cella);
            const std::size_t fine = v == std::string::npos ? v : xml.find("</v>", v);
            if (fine == std::string::npos) return false;
            nuovo.append(xml, da, v + 3 - da).append(testo);
            da = fine;
        }
        nuovo.append(xml, da);
        return true;
    });
}

}  // namespace

void sostituisci_foglio(FoglioCalcolo& foglio, FoglioCalcolo& nuovo) {
    auto al_cambio = std::move(foglio.al_cambio);
    foglio = std::move(nuovo);
    foglio.al_cambio = std::move(al_cambio);
    if (foglio.al_cambio) foglio.al_cambio();
}

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo) {
    return scrivi_cartella(std::vector<const FoglioCalcolo*>{&foglio}, file, tipo);
}

bool scrivi_cartella(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo,
                     const core::Avanzamento& avanzamento) {
    if (fogli.empty()) return false;
    if (tipo == TipoFile::csv) return fogli.size() == 1 && scrivi_csv(*fogli.front(), file);
    std::vector<std::vector<NumeroEsatto>> numeri;
    bool da_correggere = false;
    for (const FoglioCalcolo* f : fogli) {
        numeri.push_back(numeri_oltre_sedici_cifre(*f));
        da_correggere |= !numeri.back().empty();
    }
    const std::vector<const core::Foglio*> come_core(fogli.begin(), fogli.end());
    if (!da_correggere) return core::scrivi_cartella_xlsx(come_core, file, avanzamento);
    // Put right before it takes the place of the previous file.
    const std::string provvisorio = file + ".numeri";
    std::error_code ec;
    bool riuscita = core::scrivi_cartella_xlsx(come_core, provvisorio, avanzamento);
    for (std::size_t i = 0; riuscita && i < numeri.size(); ++i)
        riuscita = numeri[i].empty() || correggi_numeri(provvisorio, i + 1, numeri[i]);
    if (riuscita) {
        std::filesystem::rename(provvisorio, file, ec);
        if (!ec) return true;
    }
    std::filesystem::remove(provvisorio, ec);
    return false;
}

}  // namespace office
