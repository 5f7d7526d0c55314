#include "office/csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "office/formato.h"

namespace office {

namespace {

EsitoLettura rifiuto(const std::string& perche) { return {false, perche}; }

}  // namespace

EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio) {
    std::error_code ec;
    auto dimensione = std::filesystem::file_size(file, ec);
    if (ec) return rifiuto("impossibile leggere il file");
    if (dimensione > MASSIMO_BYTE_SCOMPATTATI) return rifiuto(FILE_TROPPO_GRANDE);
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
            if (!chiudi_campo()) return rifiuto(FILE_TROPPO_GRANDE);
            ++colonna;
        } else if (ch == '\n' || ch == '\r') {
            if (!chiudi_campo()) return rifiuto(FILE_TROPPO_GRANDE);
            if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            ++riga;
            colonna = 1;
        } else {
            campo += ch;
        }
    }
    if (virgolette) return rifiuto("virgolette non chiuse nel file");
    if (!chiudi_campo()) return rifiuto(FILE_TROPPO_GRANDE);
    nuovo.imposta_cella_attiva(1, 1);
    sostituisci_foglio(foglio, nuovo);
    return {true, {}};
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

}  // namespace office
