#include "core/print/foglio_export.h"

#include <locale.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <utility>

#include "core/contesto.h"
#include "core/testo.h"

extern char** environ;

namespace core {

namespace {

bool usa_excel(const Contesto& ctx) { return ctx.rec_param_lettura.usa_excel == 1.0; }

// A sheet name the workbook accepts: none of []:*?/\, at most 31 characters, not framed by apostrophes.
std::string nome_foglio_xlsx(const std::string& nome) {
    std::string s;
    for (char c : nome) {
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) s += c;
    }
    s = primi_caratteri(senza_spazi(s), 31);
    while (!s.empty() && s.front() == '\'') s.erase(s.begin());
    while (!s.empty() && s.back() == '\'') s.pop_back();
    return s.empty() ? NOME_FILE_ESPORTAZIONE : s;
}

// A formula as the workbook keeps it: without "=", letters outside quotes in upper case ("Sum(" -> "SUM(").
std::string formula_xlsx(const std::string& formula) {
    std::string s = formula;
    if (!s.empty() && s.front() == '=') s.erase(s.begin());
    char virgolette = 0;
    for (char& c : s) {
        if (virgolette) {
            if (c == virgolette) virgolette = 0;
        } else if (c == '"' || c == '\'') {
            virgolette = c;
        } else {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return s;
}

// Whether "_xHHHH" (four hexadecimal digits) starts at `i`: with a "_" after it, the escape by which the format
// writes a character XML cannot hold.
bool inizio_escape(std::string_view t, std::size_t i) {
    if (i + 6 > t.size() || t[i] != '_' || t[i + 1] != 'x') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(t[k]))) return false;
    return true;
}

// The code of the escape "_xHHHH_" starting at `i`; -1 when none starts there.
int codice_escape(std::string_view t, std::size_t i) {
    if (!inizio_escape(t, i) || i + 7 > t.size() || t[i + 6] != '_') return -1;
    int codice = 0;
    std::from_chars(t.data() + i + 2, t.data() + i + 6, codice, 16);
    return codice;
}

// A text, or a formula, as the workbook keeps it: every character XML cannot hold (control characters but tab
// and line feed, U+FFFE, U+FFFF), the carriage return (which XML reads as a line feed) and a "_" that could start
// an escape are written as escapes "_xHHHH_", which `testo_da_xlsx` undoes. Bytes that are not UTF-8 are read
// as Windows-1252 first, so that the file stays well-formed.
std::string testo_xlsx(std::string_view testo) {
    const std::string t = testo_da_file(testo);
    std::string s;
    s.reserve(t.size());
    char escape[8];
    auto scrivi_escape = [&](unsigned codice) {
        std::snprintf(escape, sizeof escape, "_x%04X_", codice);
        s += escape;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        // A "_xHHHH" is escaped whatever follows it: the "_" that follows may be an escape's own.
        if ((c < 0x20 && c != '\t' && c != '\n') || inizio_escape(t, i)) {
            scrivi_escape(c);
        } else if (c == 0xEF && i + 2 < t.size() && t[i + 1] == '\xBF' && (t[i + 2] == '\xBE' || t[i + 2] == '\xBF')) {
            scrivi_escape(t[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF);
            i += 2;
        } else {
            s += t[i];
        }
    }
    return s;
}

// The workbook library writes numbers with printf, which follows LC_NUMERIC: under an Italian locale
// 1.5 would reach the file as "1,5", which no spreadsheet reads. While this lives, the thread formats
// numbers as "C" does; other threads and the process locale are left alone.
class NumeriComeC {
public:
    NumeriComeC() {
        locale_t base = duplocale(uselocale(locale_t(0)));
        if (!base) return;
        numeri_c_ = newlocale(LC_NUMERIC_MASK, "C", base);
        if (!numeri_c_) {
            freelocale(base);
            return;
        }
        precedente_ = uselocale(numeri_c_);
    }
    ~NumeriComeC() {
        if (!numeri_c_) return;
        uselocale(precedente_);
        freelocale(numeri_c_);
    }
    NumeriComeC(const NumeriComeC&) = delete;
    NumeriComeC& operator=(const NumeriComeC&) = delete;

private:
    locale_t numeri_c_ = locale_t(0);
    locale_t precedente_ = locale_t(0);
};

class ScrittoreXlsx {
public:
    explicit ScrittoreXlsx(const std::string& file) : cartella_(workbook_new(file.c_str())) {
        // The library finds each new format among those made in a table of 128 lists: a workbook of tens of
        // thousands of formats would take it minutes. A table as large as the formats a workbook holds.
        lxw_hash_table* piccola = cartella_ ? cartella_->used_xf_formats : nullptr;
        lxw_hash_table* grande = piccola ? lxw_hash_new(1u << 16, piccola->free_key, piccola->free_value) : nullptr;
        if (!grande) return;
        // The formats made so far (the default one) move over, each key copied: the old table frees its own.
        lxw_hash_element* e = nullptr;
        bool mossi = true;
        LXW_FOREACH_ORDERED(e, piccola) {
            void* chiave = piccola->free_key ? std::malloc(sizeof(lxw_format)) : e->key;
            if (chiave && chiave != e->key) std::memcpy(chiave, e->key, sizeof(lxw_format));
            if (!chiave || !lxw_insert_hash_element(grande, chiave, e->value, sizeof(lxw_format))) {
                if (chiave != e->key) std::free(chiave);
                mossi = false;
                break;
            }
        }
        if (!mossi) {
            lxw_hash_free(grande);
            return;
        }
        lxw_hash_free(piccola);
        cartella_->used_xf_formats = grande;
    }
    ~ScrittoreXlsx() {
        if (cartella_) workbook_close(cartella_);
    }
    ScrittoreXlsx(const ScrittoreXlsx&) = delete;
    ScrittoreXlsx& operator=(const ScrittoreXlsx&) = delete;

    bool scrivi(const Foglio& foglio) {
        if (!cartella_) return false;
        lxw_worksheet* ws = workbook_add_worksheet(cartella_, nome_foglio_xlsx(foglio.nome()).c_str());
        if (!ws) return false;
        if (const auto chiave = foglio.protezione()) {
            worksheet_protect(ws, nullptr, nullptr);
            // The workbook's short hash of the password, kept as it was read.
            if (chiave->size() == 4 && std::all_of(chiave->begin(), chiave->end(), [](char c) {
                    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                }))
                std::snprintf(ws->protection.hash, sizeof ws->protection.hash, "%s", chiave->c_str());
        }
        if (foglio.nascosto() && nascondi_) {
            worksheet_hide(ws);
        } else if (!attivo_) {
            worksheet_activate(ws);  // a hidden sheet cannot be the one shown on opening
            attivo_ = true;
        }
        in_linea_.emplace_back();
        // Merged first: the library writes a blank into each merged area, which the cells then overwrite.
        for (const Area& a : foglio.celle_unite())
            if (!unisci(ws, a)) return false;
        int righe = foglio.ultima_riga();
        int colonne = foglio.ultima_colonna();
        if (righe > LXW_ROW_MAX || colonne > LXW_COL_MAX) return false;
        for (int c = 1; c <= colonne; ++c) {
            double larghezza = foglio.larghezza_colonna(c);
            auto col = static_cast<lxw_col_t>(c - 1);
            if (larghezza > 0 && worksheet_set_column(ws, col, col, larghezza, nullptr) != LXW_NO_ERROR) return false;
        }
        bool scritte = true;
        foglio.per_celle([&](int r, int c) {
            if (avanzamento && ++scritte_ % 4096 == 0)
                avanzamento(0.9 * std::min(1.0, static_cast<double>(scritte_) / celle_));
            return scritte = scrivi_cella(ws, r, c, foglio.cella(r, c));
        });
        return scritte;
    }

    // What is heard as cells are written: `celle` the cells of every sheet.
    Avanzamento avanzamento;
    double celle_ = 1;

    bool chiudi() {
        lxw_error esito = workbook_close(cartella_);
        cartella_ = nullptr;
        return esito == LXW_NO_ERROR;
    }

    // Texts whose escapes take them past what the library writes, for each sheet in order: cell reference and
    // text, escaped.
    std::vector<std::vector<std::pair<std::string, std::string>>> in_linea_;
    // Sheets are hidden only when one at least stays shown.
    bool nascondi_ = true;

private:
    // A merged area written as its range. The library's call visits every cell of the area to write a blank
    // (a whole sheet's 17 billion): it is made on the area's first two cells, and the range it keeps widened.
    static bool unisci(lxw_worksheet* ws, const Area& a) {
        if (a.ultima_riga > LXW_ROW_MAX || a.ultima_colonna > LXW_COL_MAX) return false;
        const auto r1 = static_cast<lxw_row_t>(a.prima_riga - 1), r2 = static_cast<lxw_row_t>(a.ultima_riga - 1);
        const auto c1 = static_cast<lxw_col_t>(a.prima_colonna - 1), c2 = static_cast<lxw_col_t>(a.ultima_colonna - 1);
        lxw_merged_range** nuova = ws->merged_ranges->stqh_last;  // where the library puts the next range
        // The used extent as the library's call on the whole area leaves it: widened to the area's last cell.
        const lxw_row_t riga_minima = std::min(ws->dim_rowmin, r2), riga_massima = std::max(ws->dim_rowmax, r2);
        const lxw_col_t colonna_minima = std::min(ws->dim_colmin, c2), colonna_massima = std::max(ws->dim_colmax, c2);
        if (worksheet_merge_range(ws, r1, c1, c2 > c1 ? r1 : r1 + 1, c2 > c1 ? c1 + 1 : c1, "", nullptr) !=
                LXW_NO_ERROR ||
            !*nuova)
            return false;
        (*nuova)->last_row = r2;
        (*nuova)->last_col = c2;
        ws->dim_rowmin = riga_minima;
        ws->dim_rowmax = riga_massima;
        ws->dim_colmin = colonna_minima;
        ws->dim_colmax = colonna_massima;
        return true;
    }

    bool scrivi_cella(lxw_worksheet* ws, int riga, int colonna, const Cella& cella) {
        auto r = static_cast<lxw_row_t>(riga - 1);
        auto c = static_cast<lxw_col_t>(colonna - 1);
        lxw_format* f = formato(cella);
        lxw_error esito = LXW_NO_ERROR;
        // A link is the cell's string to the library: written first, the cell's own value then over it. One the
        // library refuses (its schemes, its length) is left out, not the workbook.
        if (!cella.collegamento.empty() && cella.tipo != Cella::Tipo::vuota) {
            const std::string url = cella.collegamento[0] == '#' ? "internal:" + cella.collegamento.substr(1)
                                                                 : cella.collegamento;
            worksheet_write_url_opt(ws, r, c, url.c_str(), f, nullptr, nullptr);
        }
        switch (cella.tipo) {
            case Cella::Tipo::vuota:
                if (f) esito = worksheet_write_blank(ws, r, c, f);
                break;
            case Cella::Tipo::testo:
                if (cella.testo.empty()) {
                    if (f) esito = worksheet_write_blank(ws, r, c, f);
                } else if (!entro_il_limite(cella.testo)) {
                    esito = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                } else if (std::string t = testo_xlsx(cella.testo); lunghezza_utf8(t) > MASSIMO_TESTO_CELLA) {
                    // The library counts the escapes against the cell's limit: a mark now, the text afterwards.
                    in_linea_.back().push_back({lettere_colonna(colonna) + std::to_string(riga), std::move(t)});
                    esito = worksheet_write_string(ws, r, c, "#", f);
                } else {
                    esito = worksheet_write_string(ws, r, c, t.c_str(), f);
                }
                break;
            case Cella::Tipo::numero:
                if (std::isfinite(cella.numero)) esito = worksheet_write_number(ws, r, c, cella.numero, f);
                break;
            case Cella::Tipo::formula: {
                std::string testo_formula = testo_xlsx(formula_xlsx(cella.formula));
                if (cella.risultato_testo && !entro_il_limite(cella.testo)) {
                    esito = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
                } else if (cella.risultato_testo) {
                    esito = worksheet_write_formula_str(ws, r, c, testo_formula.c_str(), f,
                                                        testo_xlsx(cella.testo).c_str());
                } else {
                    double valore = std::isfinite(cella.numero) ? cella.numero : 0;
                    esito = worksheet_write_formula_num(ws, r, c, testo_formula.c_str(), f, valore);
                }
                break;
            }
        }
        return esito == LXW_NO_ERROR;
    }

    lxw_format* formato(const Cella& cella) {
        std::string numero = formato_numero_xlsx(cella.formato);
        if (numero.empty() && !cella.grassetto && cella.carattere.empty() && !(cella.dimensione > 0) &&
            !cella.bordo_superiore)
            return nullptr;
        auto chiave = std::make_tuple(numero, cella.grassetto, cella.carattere, cella.dimensione, cella.bordo_superiore);
        auto it = formati_.find(chiave);
        if (it != formati_.end()) return it->second;
        lxw_format* f = workbook_add_format(cartella_);
        if (!numero.empty()) format_set_num_format(f, numero.c_str());
        if (cella.grassetto) format_set_bold(f);
        if (!cella.carattere.empty()) format_set_font_name(f, cella.carattere.c_str());
        if (cella.dimensione > 0) format_set_font_size(f, cella.dimensione);
        if (cella.bordo_superiore) format_set_top(f, LXW_BORDER_MEDIUM);
        // Its place among the workbook's formats found now, as cells are written and heard, not at the end.
        lxw_format_get_xf_index(f);
        formati_.emplace(chiave, f);
        return f;
    }

    lxw_workbook* cartella_;
    bool attivo_ = false;
    std::size_t scritte_ = 0;
    std::map<std::tuple<std::string, bool, std::string, double, bool>, lxw_format*> formati_;
};

}  // namespace

namespace {
FornitoreFinestraFoglio& fornitore_finestra() {
    static FornitoreFinestraFoglio f;
    return f;
}
}  // namespace

bool entro_il_limite(std::string_view testo) { return lunghezza_utf8(testo_da_file(testo)) <= MASSIMO_TESTO_CELLA; }

std::string testo_da_xlsx(const std::string& testo) {
    if (testo.find("_x") == std::string::npos) return testo;
    std::string s;
    for (std::size_t i = 0; i < testo.size();) {
        const int u = codice_escape(testo, i);
        const int basso = u >= 0xD800 && u < 0xDC00 ? codice_escape(testo, i + 7) : -1;
        if (basso >= 0xDC00 && basso < 0xE000) {
            aggiungi_utf8(s, static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (basso - 0xDC00)));
            i += 14;
        } else if (u >= 0 && (u < 0xD800 || u >= 0xE000)) {
            aggiungi_utf8(s, static_cast<char32_t>(u));
            i += 7;
        } else {
            s += testo[i++];  // no escape, or a lone surrogate: as written
        }
    }
    return s;
}

void imposta_finestra_foglio(FornitoreFinestraFoglio fornitore) { fornitore_finestra() = std::move(fornitore); }

FinestraFoglio* finestra_foglio(Contesto& ctx) { return fornitore_finestra() ? fornitore_finestra()(ctx) : nullptr; }

void Foglio::per_celle(const std::function<bool(int, int)>& visita) const {
    const int righe = ultima_riga(), colonne = ultima_colonna();
    for (int r = 1; r <= righe; ++r)
        for (int c = 1; c <= colonne; ++c)
            if (!visita(r, c)) return;
}

std::string lettere_colonna(int colonna) {
    std::string s;
    for (; colonna > 0; colonna = (colonna - 1) / 26)
        s.insert(s.begin(), static_cast<char>('A' + (colonna - 1) % 26));
    return s;
}

std::string riferimento_area(const Area& a) {
    return lettere_colonna(a.prima_colonna) + std::to_string(a.prima_riga) + ":" + lettere_colonna(a.ultima_colonna) +
           std::to_string(a.ultima_riga);
}

std::string file_esportazione(const Contesto& ctx) {
    return ctx.cartella_dati + CARTELLA_TEMP + NOME_FILE_ESPORTAZIONE + ESTENSIONE_FOGLIO;
}

std::string nome_file_foglio(const std::string& nome_campo) {
    std::string nome = senza_spazi(nome_campo);
    std::string risultato;
    for (std::size_t i = 0; i < nome.size();) {
        auto u = static_cast<unsigned char>(nome[i]);
        if (u < 0x80) {
            char c = nome[i++];
            risultato += std::isalnum(u) || c == '-' || c == '.' ? c : '_';
            continue;
        }
        // A UTF-8 sequence: Latin letters (U+00C0 to U+024F, less the signs of multiplication and division)
        // stay, anything else becomes "_".
        std::size_t lunghezza = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        lunghezza = std::min(lunghezza, nome.size() - i);
        char32_t punto = 0;
        if (lunghezza == 2 && (static_cast<unsigned char>(nome[i + 1]) & 0xC0) == 0x80) {
            punto = ((u & 0x1F) << 6) | (static_cast<unsigned char>(nome[i + 1]) & 0x3F);
        }
        bool lettera = punto >= 0xC0 && punto <= 0x24F && punto != 0xD7 && punto != 0xF7;
        risultato += lettera ? nome.substr(i, lunghezza) : "_";
        i += lunghezza;
    }
    return risultato + ESTENSIONE_FOGLIO;
}

std::string formato_numero_xlsx(const std::string& formato) {
    std::string minuscolo;
    for (char c : formato) minuscolo += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (minuscolo.empty() || minuscolo == "general") return {};
    std::string s = formato;
    bool tra_virgolette = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char& c = s[i];
        if (c == '"') {
            tra_virgolette = !tra_virgolette;
        } else if (tra_virgolette) {
            continue;
        } else if (c == '\\') {
            ++i;  // an escaped character stays as it is
        } else if (c == '.') {
            c = ',';
        } else if (c == ',') {
            c = '.';
        }
    }
    return s;
}

bool riscrivi_foglio_xlsx(const std::string& file, std::size_t numero,
                          const std::function<bool(const std::string& xml, std::string& nuovo)>& riscrivi) {
    // The library names the sheets' members by their place.
    const std::string membro = "xl/worksheets/sheet" + std::to_string(numero) + ".xml";
    const char* const MEMBRO = membro.c_str();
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
    if (riuscita && riscrivi(xml, nuovo)) {
        zip_source_t* s = zip_source_buffer(z, nuovo.data(), nuovo.size(), 0);
        riuscita = s && zip_file_add(z, MEMBRO, s, ZIP_FL_OVERWRITE) >= 0;
        if (s && !riuscita) zip_source_free(s);
        if (riuscita && zip_close(z) == 0) return true;
    }
    zip_discard(z);
    return false;
}

namespace {

// Puts each text of `testi` into its cell of sheet `numero` as an inline string, in place of the library's
// mark: the cells come in the sheet's order, each written as <c r="A1" [s="n"] t="s"><v>k</v></c>.
bool metti_testi_in_linea(const std::string& file, std::size_t numero,
                          const std::vector<std::pair<std::string, std::string>>& testi) {
    return riscrivi_foglio_xlsx(file, numero, [&](const std::string& xml, std::string& nuovo) {
        std::size_t da = 0;
        for (const auto& [riferimento, testo] : testi) {
            const std::string apertura = "<c r=\"" + riferimento + "\"";
            const std::size_t cella = xml.find(apertura, da);
            const std::size_t chiusa = cella == std::string::npos ? cella : xml.find('>', cella);
            const std::size_t fine = chiusa == std::string::npos ? chiusa : xml.find("</c>", chiusa);
            if (fine == std::string::npos) return false;
            const std::string attributi = xml.substr(cella + apertura.size(), chiusa - cella - apertura.size());
            const std::size_t stile = attributi.find(" s=\"");
            nuovo.append(xml, da, cella - da).append(apertura);
            if (stile != std::string::npos) nuovo.append(attributi, stile, attributi.find('"', stile + 4) + 1 - stile);
            nuovo.append(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
            for (char ch : testo) {
                if (ch == '&') nuovo += "&amp;";
                else if (ch == '<') nuovo += "&lt;";
                else if (ch == '>') nuovo += "&gt;";
                else nuovo += ch;
            }
            nuovo.append("</t></is></c>");
            da = fine + 4;
        }
        nuovo.append(xml, da);
        return true;
    });
}

}  // namespace

bool scrivi_cartella_xlsx(const Foglio& foglio, const std::string& file) {
    return scrivi_cartella_xlsx(std::vector<const Foglio*>{&foglio}, file);
}

bool scrivi_cartella_xlsx(const std::vector<const Foglio*>& fogli, const std::string& file,
                          const Avanzamento& avanzamento) {
    namespace fs = std::filesystem;
    // Written beside the target and moved over it, so that a failure leaves an earlier file untouched.
    std::string provvisorio = file + ".scrittura";
    std::error_code ec;
    if (FILE* prova = std::fopen(provvisorio.c_str(), "wb")) {
        std::fclose(prova);
    } else {
        return false;  // the folder cannot be written: not even tried, so the library reports nothing
    }
    bool riuscito = false;
    try {
        NumeriComeC numeri_c;
        ScrittoreXlsx scrittore(provvisorio);
        scrittore.nascondi_ = std::any_of(fogli.begin(), fogli.end(), [](const Foglio* f) { return !f->nascosto(); });
        if (avanzamento) {
            scrittore.avanzamento = avanzamento;
            double celle = 0;
            for (const Foglio* f : fogli) f->per_celle([&](int, int) { return ++celle, true; });
            scrittore.celle_ = std::max(celle, 1.0);
        }
        riuscito = !fogli.empty();
        for (const Foglio* f : fogli) riuscito = riuscito && scrittore.scrivi(*f);
        if (avanzamento) {
            // The library puts the file together in one call, which for tens of thousands of number formats
            // takes seconds: made on a thread of its own (numbers as "C" writes them there too), while this
            // one keeps being heard at the last tenth, so that a window showing the progress stays drawn.
            std::atomic<bool> finito = false;
            bool chiuso = false;
            std::thread chiusura([&] {
                NumeriComeC numeri_c_chiusura;
                chiuso = scrittore.chiudi();
                finito = true;
            });
            try {
                while (!finito) {
                    avanzamento(0.9);
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            } catch (...) {
                chiusura.join();
                throw;
            }
            chiusura.join();
            riuscito = chiuso && riuscito;
            avanzamento(1);
        } else {
            riuscito = scrittore.chiudi() && riuscito;
        }
        for (std::size_t i = 0; riuscito && i < scrittore.in_linea_.size(); ++i)
            if (!scrittore.in_linea_[i].empty())
                riuscito = metti_testi_in_linea(provvisorio, i + 1, scrittore.in_linea_[i]);
    } catch (const std::exception&) {
        riuscito = false;
    }
    if (riuscito) fs::rename(provvisorio, file, ec);
    if (!riuscito || ec) {
        fs::remove(provvisorio, ec);
        return false;
    }
    return true;
}

Foglio* inizia_esportazione(const Contesto& ctx, FinestraFoglio& finestra) {
    if (finestra.visibile()) {
        finestra.scarica();
        if (finestra.visibile()) return nullptr;  // the user kept the sheet
    }
    if (usa_excel(ctx)) finestra.nascondi();
    return &finestra.foglio();
}

void concludi_esportazione(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore) {
    if (usa_excel(ctx)) esporta_foglio_excel(ctx, finestra, avviatore);
}

bool esporta_foglio_excel(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore) {
    try {
        std::string file = file_esportazione(ctx);
        std::error_code ec;
        std::filesystem::create_directories(ctx.cartella_dati + CARTELLA_TEMP, ec);
        if (scrivi_cartella_xlsx(finestra.foglio(), file) &&
            avviatore.avvia(ctx.rec_param_lettura.percorso_excel, {file})) {
            finestra.scarica();
            return true;
        }
    } catch (const std::exception&) {
    }
    try {
        finestra.ripristina();
    } catch (const std::exception&) {
    }
    return false;
}

namespace {

// Why `scrivi_cartella_xlsx` could not write the sheet: a cell's text past what a workbook's cell holds, or else
// the file itself.
std::string perche_non_scritto(const Foglio& foglio, const std::string& file) {
    std::string cella;
    try {
        foglio.per_celle([&](int r, int c) {
            const Cella x = foglio.cella(r, c);
            const bool testo = x.tipo == Cella::Tipo::testo || (x.tipo == Cella::Tipo::formula && x.risultato_testo);
            if (!testo || entro_il_limite(x.testo)) return true;
            cella = lettere_colonna(c) + std::to_string(r);
            return false;
        });
    } catch (const std::exception&) {
    }
    if (!cella.empty())
        return "la cella " + cella + " contiene più di 32.767 caratteri, più di quanti una cartella xlsx ne tenga in "
               "una cella: accorciare il testo, o salvare il foglio come CSV con \"Salva con nome\", che li tiene tutti";
    return "impossibile scrivere il file " + file +
           ": controllare che nella cartella Temp dei dati si possa scrivere e che il disco non sia pieno";
}

}  // namespace

std::string salva_foglio_xls(const Contesto& ctx, FinestraFoglio& finestra, Avviatore& avviatore) {
    std::string file = ctx.cartella_dati + CARTELLA_TEMP + nome_file_foglio(finestra.nome());
    bool scritto = false;
    try {
        std::error_code ec;
        std::filesystem::create_directories(ctx.cartella_dati + CARTELLA_TEMP, ec);
        scritto = scrivi_cartella_xlsx(finestra.foglio(), file);
    } catch (const std::exception&) {
    }
    // Started on a file not written, the program would show an earlier sheet of that name as this one.
    if (!scritto) return perche_non_scritto(finestra.foglio(), file);
    try {
        avviatore.avvia(ctx.rec_param_lettura.percorso_excel, {file});
    } catch (const std::exception&) {
    }
    return {};
}

void inserisci_saldi_foglio(const Contesto& ctx, Foglio& foglio, const CercaSaldoConto& saldo_conto) {
    int ultima_riga = 0;
    int ultima_colonna = 0;
    // The cells that may hold a text, in order; the others are empty and skipped, at no cost.
    std::vector<std::pair<int, int>> celle;
    try {
        ultima_riga = foglio.ultima_riga();
        ultima_colonna = foglio.ultima_colonna();
        foglio.per_celle([&](int r, int c) {
            if (r > ultima_riga) return false;
            if (c <= ultima_colonna) celle.emplace_back(r, c);
            return true;
        });
    } catch (const std::exception&) {
        return;
    }
    const char* formato = ctx.modo_euro == 1 ? "###.##0,00" : "###.##0";
    // True when the balance went into the next cell.
    auto saldo_accanto = [&](int r, int c) {
        try {
            std::string testo = foglio.testo(r, c);
            if (testo.empty()) return false;
            auto saldo = saldo_conto(testo);
            if (!saldo) return false;
            foglio.imposta_numero(r, c + 1, *saldo);
            foglio.imposta_cella_attiva(r, c + 1);
            foglio.imposta_formato_selezione(formato);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    for (std::size_t i = 0; i < celle.size(); ++i) {
        auto [r, c] = celle[i];
        // A balance written into a cell that was empty is read in its turn, as every cell of the used area is.
        while (saldo_accanto(r, c) && c < ultima_colonna &&
               (i + 1 == celle.size() || celle[i + 1] != std::pair{r, c + 1}))
            ++c;
    }
}

void somma_automatica_foglio(Contesto& ctx, Foglio& foglio) {
    try {
        Area a = foglio.selezione();
        bool una_riga = a.prima_riga == a.ultima_riga;
        bool una_colonna = a.prima_colonna == a.ultima_colonna;
        if (una_riga && una_colonna) {
            ctx.beep();
        } else if (una_riga) {
            foglio.imposta_formula(a.prima_riga, a.ultima_colonna + 1,
                                   "Sum(" + foglio.riferimento_selezione() + ")");
        } else if (una_colonna) {
            foglio.imposta_formula(a.ultima_riga + 1, a.prima_colonna,
                                   "Sum(" + foglio.riferimento_selezione() + ")");
        }
    } catch (const std::exception&) {
        ctx.beep();
    }
}

bool AvviatoreSistema::avvia(const std::string& programma, const std::vector<std::string>& argomenti) {
    if (programma.empty()) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programma.c_str()));
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributi;
    if (posix_spawnattr_init(&attributi) != 0) return false;
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int esito = posix_spawn(&pid, programma.c_str(), nullptr, &attributi, argv.data(), environ);
    posix_spawnattr_destroy(&attributi);
    if (esito != 0) return false;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace core
