#include "office/cartella.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "office/formato.h"
#include "office/lettura_ods.h"
#include "office/lettura_xlsx.h"
#include "office/lettura_xml.h"

namespace office {

namespace {

// The sheet takes the workbook read; the window's link to it stays.
void sostituisci(FoglioCalcolo& foglio, FoglioCalcolo& nuovo) {
    auto al_cambio = std::move(foglio.al_cambio);
    foglio = std::move(nuovo);
    foglio.al_cambio = std::move(al_cambio);
    if (foglio.al_cambio) foglio.al_cambio();
}

EsitoLettura rifiuto(const std::string& perche) { return {false, perche}; }

using lettura::TROPPO_GRANDE;

// The first sheet of a workbook read whole.
EsitoLettura primo_foglio(const EsitoLettura& e, Cartella& c, FoglioCalcolo& foglio) {
    if (e.riuscita) sostituisci(foglio, c.fogli.front());
    return e;
}

}  // namespace

EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio) {
    Cartella c;
    return primo_foglio(lettura::leggi_cartella_xlsx(file, c), c, foglio);
}

EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio) {
    std::error_code ec;
    auto dimensione = std::filesystem::file_size(file, ec);
    if (ec) return rifiuto("impossibile leggere il file");
    if (dimensione > MASSIMO_BYTE_SCOMPATTATI) return rifiuto(TROPPO_GRANDE);
    std::ifstream in(file, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) return rifiuto("impossibile leggere il file");
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    // The first record decides, read as records are: a line break or a ";" inside quotes does not count.
    char separatore = ',';
    bool tra_virgolette = false;
    for (char ch : s) {
        if (ch == '"') {
            tra_virgolette = !tra_virgolette;
        } else if (!tra_virgolette && ch == ';') {
            separatore = ';';
            break;
        } else if (!tra_virgolette && (ch == '\n' || ch == '\r')) {
            break;
        }
    }

    FoglioCalcolo nuovo;
    int riga = 1, colonna = 1;
    std::size_t celle = 0;
    std::string campo;
    bool virgolette = false, citato = false;
    auto chiudi_campo = [&]() -> bool {
        if (!campo.empty()) {
            if (++celle > MASSIMO_CELLE_LETTE || riga > MASSIMO_RIGHE || colonna > MASSIMO_COLONNE) return false;
            // A field is a number or a text, never a formula.
            auto n = citato ? std::nullopt : leggi_numero_italiano(campo);
            if (n) nuovo.imposta_numero(riga, colonna, *n);
            else nuovo.imposta_testo(riga, colonna, campo);
        }
        campo.clear();
        citato = false;
        return true;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (virgolette) {
            if (ch == '"') {
                if (i + 1 < s.size() && s[i + 1] == '"') {
                    campo += '"';
                    ++i;
                } else {
                    virgolette = false;
                }
            } else {
                campo += ch;
            }
        } else if (ch == '"') {
            virgolette = citato = true;
        } else if (ch == separatore) {
            if (!chiudi_campo()) return rifiuto(TROPPO_GRANDE);
            ++colonna;
        } else if (ch == '\n' || ch == '\r') {
            if (!chiudi_campo()) return rifiuto(TROPPO_GRANDE);
            if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            ++riga;
            colonna = 1;
        } else {
            campo += ch;
        }
    }
    if (virgolette) return rifiuto("virgolette non chiuse nel file");
    if (!chiudi_campo()) return rifiuto(TROPPO_GRANDE);
    nuovo.imposta_cella_attiva(1, 1);
    sostituisci(foglio, nuovo);
    return {true, {}};
}

EsitoLettura leggi_cartella(const std::string& file, Cartella& cartella) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return rifiuto("impossibile aprire il file");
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
            return rifiuto("il file è un documento OpenDocument che non è un foglio di calcolo (" + tipo + ")");
        return lettura::leggi_cartella_xlsx(file, cartella);
    }
    if (letta == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return rifiuto("il file è una cartella di Excel 97-2003 (.xls), che il foglio non legge: salvarla come "
                       ".xlsx o .ods nel programma che l'ha creata (Excel o LibreOffice Calc) e aprire quella");
    std::string estensione = std::filesystem::path(file).extension().string();
    for (char& ch : estensione) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (estensione == ".csv" || estensione == ".txt") {
        Cartella c;
        c.fogli.emplace_back();
        EsitoLettura e = leggi_csv(file, c.fogli.front());
        if (e.riuscita) cartella = std::move(c);
        return e;
    }
    return rifiuto("il file non è una cartella di lavoro che il foglio legga (.xlsx, .ods o .csv)");
}

EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio) {
    Cartella c;
    return primo_foglio(leggi_cartella(file, c), c, foglio);
}

namespace {

// A number in Italian notation with every digit the reader needs to get the same number back, never in
// exponent form (which reads as a text): 1234,75, 0,30000000000000004, 100000000000000000000.
std::string numero_csv(double n) {
    if (n == 0 || !std::isfinite(n)) return testo_valore(Valore::di_numero(n));
    char buf[400];  // the longest: the smallest subnormal, some 330 characters
    auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    if (ec != std::errc()) return testo_valore(Valore::di_numero(n));
    std::string t(buf, fine);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

// A value as a CSV field: numbers as above, texts quoted, "" for nothing.
std::string campo_csv(const Valore& v) {
    if (v.tipo == Valore::Tipo::numero) return numero_csv(v.numero);
    const std::string& t = v.testo;
    if (v.tipo == Valore::Tipo::testo && t.empty()) return t;
    if (t.find_first_of(";\"\r\n") == std::string::npos && v.tipo != Valore::Tipo::testo) return t;
    std::string q = "\"";
    for (char ch : t) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

}  // namespace

bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file) {
    std::string provvisorio = file + ".scrittura";
    {
        std::ofstream out(provvisorio, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // Only the kept cells are visited: a row ends at its last field that says something, an empty row is
        // an empty line. The first row keeps all its fields, and two at least: the reader takes the separator
        // from it, and a lone "1,5" would read as two fields.
        const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
        int riga = 1, scritta = 0;  // the row being written and its last field written
        auto separatori = [&](int fino_a) {
            out << std::string(static_cast<std::size_t>(fino_a - std::max(scritta, 1)), ';');
        };
        auto a_capo = [&] {
            if (riga == 1) separatori(std::max(colonne, 2));
            out << "\r\n";
            ++riga;
            scritta = 0;
        };
        foglio.per_celle({1, 1, righe, colonne}, [&](int r, int c) {
            while (riga < r) a_capo();
            std::string t = campo_csv(foglio.valore(r, c));
            if (t.empty()) return true;
            separatori(c);
            out << t;
            scritta = c;
            return true;
        });
        while (riga <= righe) a_capo();
        if (!out.flush()) {
            std::remove(provvisorio.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(provvisorio, file, ec);
    if (ec) std::remove(provvisorio.c_str());
    return !ec;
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
    const std::string nome_membro = "xl/worksheets/sheet" + std::to_string(numero) + ".xml";
    const char* const MEMBRO = nome_membro.c_str();
    int errore = 0;
    zip_t* z = zip_open(file.c_str(), 0, &errore);
    if (!z) return false;
    std::string xml, nuovo;
    bool riuscita = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, MEMBRO, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(z, MEMBRO, 0)) {
            xml.assign(static_cast<std::size_t>(st.size), '\0');
            riuscita = zip_fread(f, xml.data(), st.size) == static_cast<zip_int64_t>(st.size);
            zip_fclose(f);
        }
    }
    // The cells come in the sheet's order, each number as the only <v> of its <c>.
    std::size_t da = 0;
    for (const auto& [riferimento, testo] : numeri) {
        if (!riuscita) break;
        const std::size_t cella = xml.find("<c r=\"" + riferimento + "\"", da);
        const std::size_t v = cella == std::string::npos ? cella : xml.find("<v>", cella);
        const std::size_t fine = v == std::string::npos ? v : xml.find("</v>", v);
        if (fine == std::string::npos) {
            riuscita = false;
        } else {
            nuovo.append(xml, da, v + 3 - da).append(testo);
            da = fine;
        }
    }
    if (riuscita) {
        nuovo.append(xml, da);
        zip_source_t* s = zip_source_buffer(z, nuovo.data(), nuovo.size(), 0);
        riuscita = s && zip_file_add(z, MEMBRO, s, ZIP_FL_OVERWRITE) >= 0;
        if (s && !riuscita) zip_source_free(s);
        if (riuscita && zip_close(z) == 0) return true;
    }
    zip_discard(z);
    return false;
}

}  // namespace

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo) {
    return scrivi_cartella(std::vector<const FoglioCalcolo*>{&foglio}, file, tipo);
}

bool scrivi_cartella(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo) {
    if (fogli.empty()) return false;
    if (tipo == TipoFile::csv) return fogli.size() == 1 && scrivi_csv(*fogli.front(), file);
    std::vector<std::vector<NumeroEsatto>> numeri;
    bool da_correggere = false;
    for (const FoglioCalcolo* f : fogli) {
        numeri.push_back(numeri_oltre_sedici_cifre(*f));
        da_correggere |= !numeri.back().empty();
    }
    const std::vector<const core::Foglio*> come_core(fogli.begin(), fogli.end());
    if (!da_correggere) return core::scrivi_cartella_xlsx(come_core, file);
    // Put right before it takes the place of the previous file.
    const std::string provvisorio = file + ".numeri";
    std::error_code ec;
    bool riuscita = core::scrivi_cartella_xlsx(come_core, provvisorio);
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
