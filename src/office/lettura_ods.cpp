#include "office/lettura_ods.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "office/formato.h"
#include "office/giorni.h"
#include "office/lettura_celle.h"

namespace office::lettura {

namespace {

bool vero(const std::string& t) { return t == "true"; }

long long intero(const std::string& t, long long predefinito) {
    long long v = 0;
    auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && fine == t.data() + t.size() ? v : predefinito;
}

// A literal text of a format: as it is when it cannot be taken for a part of the format, else in quotes.
std::string letterale(const std::string& t, bool data) {
    if (t.empty()) return t;
    bool semplice = true;
    for (char c : t)
        semplice = semplice && (std::string_view(" /-:()").find(c) != std::string_view::npos ||
                                (data && (c == '.' || c == ',')));
    if (semplice) return t;
    std::string q;
    for (char c : t) q += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "\"" + q + "\"";
}

// The digits of a number element: "#,##0.00".
std::string cifre(const Attributi& a) {
    const long long interi = std::min(intero(attributo(a, "min-integer-digits"), 1), 30LL);
    const long long decimali = std::min(intero(attributo(a, "decimal-places"), 0), 30LL);
    const long long minimi = std::min(intero(attributo(a, "min-decimal-places"), decimali), decimali);
    std::string t(static_cast<std::size_t>(interi), '0');
    if (t.empty()) t = "#";
    if (vero(attributo(a, "grouping"))) {
        while (t.size() < 4) t.insert(t.begin(), '#');
        t.insert(t.size() - 3, ",");
    }
    if (decimali > 0)
        t += "." + std::string(static_cast<std::size_t>(minimi), '0') +
             std::string(static_cast<std::size_t>(decimali - minimi), '#');
    // Shown in thousands, millions...: a separator after the digits for each thousand it divides by.
    const std::string& fattore = attributo(a, "display-factor");
    if (!fattore.empty() && fattore != "1") {
        std::size_t migliaia = 0;
        if (fattore.size() > 1 && fattore.size() <= 31 && fattore[0] == '1' && (fattore.size() - 1) % 3 == 0 &&
            fattore.find_first_not_of('0', 1) == std::string::npos)
            migliaia = (fattore.size() - 1) / 3;
        // A factor that is no power of a thousand has no notation: a part no format reads, so that the cell
        // shows its value in general notation rather than so many times too large.
        if (migliaia == 0) return "[?]";
        t.append(migliaia, ',');
    }
    return t;
}

// "0.00E+00": the digits, the exponent's least digits, "+" unless the style shows only a minus; an exponent in
// steps ("##0.00E+00" for three) as the style says.
std::string esponenziale(const Attributi& a) {
    std::string t = cifre(a);
    const auto passo = static_cast<std::size_t>(std::clamp(intero(attributo(a, "exponent-interval"), 1), 1LL, 9LL));
    const std::size_t interi = std::min(t.find('.'), t.size());
    if (passo > interi) t.insert(0, passo - interi, '#');
    const long long esponente = std::clamp(intero(attributo(a, "min-exponent-digits"), 2), 1LL, 9LL);
    const std::string& segno = attributo(a, "forced-exponent-sign");
    return t + (segno.empty() || vero(segno) ? "E+" : "E-") + std::string(static_cast<std::size_t>(esponente), '0');
}

// "# ?/?", "?/??", "# ?/4": a whole part when the style gives its digits, then the numerator's digits and the
// denominator's, or its fixed value.
std::string frazione(const Attributi& a) {
    std::string t;
    if (!attributo(a, "min-integer-digits").empty()) {
        const long long interi = std::clamp(intero(attributo(a, "min-integer-digits"), 0), 0LL, 30LL);
        t = (interi == 0 ? std::string("#") : std::string(static_cast<std::size_t>(interi), '0')) + " ";
    }
    const long long numeratore = std::clamp(intero(attributo(a, "min-numerator-digits"), 1), 1LL, 6LL);
    t += std::string(static_cast<std::size_t>(numeratore), '?') + "/";
    if (const long long fisso = intero(attributo(a, "denominator-value"), 0); fisso > 0 && fisso < 1000000000)
        return t + std::to_string(fisso);
    long long denominatore = std::clamp(intero(attributo(a, "min-denominator-digits"), 1), 1LL, 6LL);
    if (const long long massimo = intero(attributo(a, "max-denominator-value"), 0); massimo > 0)
        denominatore = std::clamp(static_cast<long long>(std::to_string(massimo).size()), denominatore, 6LL);
    return t + std::string(static_cast<std::size_t>(denominatore), '?');
}

// A component of a duration: digits with a fraction, and a sign after any zeros of padding ("0-1", as Calc
// pads a minute of -1 to two digits).
bool componente(std::string_view t, double& n) {
    while (t.size() > 1 && t[0] == '0' && (t[1] == '-' || t[1] == '0')) t.remove_prefix(1);
    const bool meno = !t.empty() && t[0] == '-';
    if (meno) t.remove_prefix(1);
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string_view::npos || t[0] == '.' ||
        t.find('.') != t.rfind('.'))
        return false;
    auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), n, std::chars_format::fixed);
    if (ec != std::errc() || fine != t.data() + t.size()) return false;
    if (meno) n = -n;
    return true;
}

// A duration as Calc writes it ("PT10H30M00S", "-PT1H", "P1DT2H"): the fraction of a day. Each component is
// summed with its sign, as Calc takes a time it wrote just under a minute ("PT1081444H0-1M59.999999162S").
// False for any other text.
bool ora_seriale(const std::string& t, double& v) {
    std::size_t i = t.compare(0, 1, "-") == 0 ? 1 : 0;
    const double segno = i == 1 ? -1 : 1;
    if (t.compare(i, 1, "P") != 0) return false;
    ++i;
    bool ore = false, letta = false;
    double totale = 0;
    while (i < t.size()) {
        if (t[i] == 'T' && !ore) {
            ore = true;
            ++i;
            continue;
        }
        const std::size_t unita = t.find_first_not_of("0123456789.-", i);
        if (unita == std::string::npos || unita == i) return false;
        double n = 0;
        if (!componente(std::string_view(t).substr(i, unita - i), n)) return false;
        const char u = t[unita];
        if (!ore && u == 'D') totale += n * 86400;
        else if (ore && (u == 'H' || u == 'M' || u == 'S')) totale += n * (u == 'H' ? 3600 : u == 'M' ? 60 : 1);
        else return false;
        letta = true;
        i = unita + 1;
    }
    v = segno * totale / 86400;
    return letta && std::isfinite(v);
}

// The first section of a format, up to its first ";" outside quotes.
std::string prima_sezione(const std::string& formato) {
    bool virgolette = false;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        if (formato[i] == '"') virgolette = !virgolette;
        else if (formato[i] == '\\' && !virgolette) ++i;
        else if (formato[i] == ';' && !virgolette) return formato.substr(0, i);
    }
    return formato;
}

}  // namespace

bool leggi_stili_ods(const std::string& xml, std::map<std::string, std::string>& formati,
                     std::map<std::string, std::string>& celle, std::string& errore) {
    std::string nome, codice, testo, positivo, maggiore, minore, uguale;
    bool in_stile = false, in_testo = false, data = false, percento = false;
    // A time style with `truncate-on-overflow` false shows its largest unit elapsed ("[hh]:mm"): where that
    // unit's letters are in the code, and how large it is (3 hours, 2 minutes, 1 seconds).
    bool trascorso = false;
    std::size_t posto = 0, lettere = 0;
    int unita = 0;
    auto unita_tempo = [&](int u, const char* codice_unita) {
        if (u > unita) {
            unita = u;
            posto = codice.size();
            lettere = std::char_traits<char>::length(codice_unita);
        }
        codice += codice_unita;
    };
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "number-style" || n == "currency-style" || n == "percentage-style" || n == "date-style" ||
            n == "time-style" || n == "boolean-style" || n == "text-style") {
            in_stile = true;
            nome = attributo(a, "name");
            codice.clear();
            positivo.clear();
            maggiore.clear();
            minore.clear();
            uguale.clear();
            data = n == "date-style" || n == "time-style";
            percento = n == "percentage-style";
            trascorso = attributo(a, "truncate-on-overflow") == "false";
            unita = 0;
            return;
        }
        if (n == "style" && attributo(a, "family") == "table-cell") {
            const std::string& dati = attributo(a, "data-style-name");
            if (!dati.empty()) celle[attributo(a, "name")] = dati;
            else if (!attributo(a, "parent-style-name").empty())
                celle[attributo(a, "name")] = "^" + attributo(a, "parent-style-name");
            return;
        }
        if (!in_stile) return;
        const bool lungo = attributo(a, "style") == "long";
        if (n == "number") codice += cifre(a);
        else if (n == "text" || n == "currency-symbol") {
            in_testo = true;
            testo.clear();
        } else if (n == "text-content") codice += "@";
        else if (n == "day") codice += lungo ? "dd" : "d";
        else if (n == "month") codice += vero(attributo(a, "textual")) ? (lungo ? "mmmm" : "mmm") : (lungo ? "mm" : "m");
        else if (n == "year") codice += lungo ? "yyyy" : "yy";
        else if (n == "day-of-week") codice += lungo ? "dddd" : "ddd";
        else if (n == "hours") unita_tempo(3, lungo ? "hh" : "h");
        else if (n == "minutes") unita_tempo(2, lungo ? "mm" : "m");
        else if (n == "seconds") unita_tempo(1, lungo ? "ss" : "s");
        else if (n == "am-pm") codice += "AM/PM";
        else if (n == "boolean") codice += FORMATO_VERO_FALSO;
        else if (n == "scientific-number") codice += esponenziale(a);
        else if (n == "fraction") codice += frazione(a);
        else if (n == "map" && attributo(a, "condition") == "value()>=0") positivo = attributo(a, "apply-style-name");
        else if (n == "map" && attributo(a, "condition") == "value()>0") maggiore = attributo(a, "apply-style-name");
        else if (n == "map" && attributo(a, "condition") == "value()<0") minore = attributo(a, "apply-style-name");
        else if (n == "map" && attributo(a, "condition") == "value()=0") uguale = attributo(a, "apply-style-name");
    };
    x.testo = [&](const char* s, int k) {
        if (in_testo) testo.append(s, static_cast<std::size_t>(k));
    };
    x.chiusura = [&](const std::string& n) {
        if (n == "text" && in_testo) {
            in_testo = false;
            // "%" of a percentage is the format's own sign; any other text a literal.
            const std::size_t p = percento ? testo.find('%') : std::string::npos;
            if (p == std::string::npos) codice += letterale(testo, data);
            else codice += letterale(testo.substr(0, p), data) + "%" + letterale(testo.substr(p + 1), data);
        } else if (n == "currency-symbol" && in_testo) {
            in_testo = false;
            codice += "[$" + testo + "]";
        } else if (in_stile && (n == "number-style" || n == "currency-style" || n == "percentage-style" ||
                                n == "date-style" || n == "time-style" || n == "boolean-style" || n == "text-style")) {
            in_stile = false;
            if (trascorso && unita > 0) {
                codice.insert(posto + lettere, "]");
                codice.insert(posto, "[");
            }
            // Three or four sections (Calc's accounting formats, true/false): a style for positive numbers, one
            // for negative ones, the zero's or the style itself, and the style itself for texts after them.
            if (!maggiore.empty() && !minore.empty()) {
                auto sezione = [&](const std::string& s) {
                    auto f = formati.find(s);
                    return f == formati.end() || f->second.size() > MASSIMA_LUNGHEZZA_FORMATO ? std::string("General")
                                                                                              : prima_sezione(f->second);
                };
                std::string sezioni = sezione(maggiore) + ";" + sezione(minore) + ";";
                sezioni += uguale.empty() ? codice : sezione(uguale) + ";" + codice;
                codice = std::move(sezioni);
            }
            // A style that shows negative numbers its own way names the style of the others: that style's
            // first section. Past what the grid shows a format is refused whole, so no more is kept of it: a
            // chain of styles each naming the one before costs each its own length.
            auto p = formati.find(positivo);
            std::string formato = p != formati.end() ? prima_sezione(p->second) + ";" + codice : codice;
            formato.resize(std::min(formato.size(), MASSIMA_LUNGHEZZA_FORMATO + 1));
            formati[nome] = std::move(formato);
        }
    };
    return x.leggi(xml, errore);
}

std::string formula_da_ods(const std::string& formula) {
    std::string f = formula;
    const std::size_t uguale = f.find('=');
    if (uguale != std::string::npos && f.find_first_of("\"[(", 0) > uguale) f.erase(0, uguale + 1);
    std::string t;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"') {
            const std::size_t fine = f.find('"', i + 1);
            const std::size_t n = fine == std::string::npos ? f.size() : fine + 1;
            t.append(f, i, n - i);
            i = n - 1;
        } else if (c == '[') {
            const std::size_t fine = f.find(']', i);
            if (fine == std::string::npos) return t + f.substr(i);
            // "[.A1]", "[.A1:.B2]", "[$Foglio1.A1]", "['Conto economico'.A1]": each end without its "."; an end
            // naming a sheet keeps it, as "Foglio1!A1".
            const std::string dentro = f.substr(i + 1, fine - i - 1);
            std::size_t da = 0;
            for (;;) {
                std::size_t due_punti = dentro.find(':', da);
                // A quoted sheet name may hold ":" or ".".
                for (std::size_t q = dentro.find('\'', da); q != std::string::npos && q < due_punti;) {
                    const std::size_t chiusa = dentro.find('\'', q + 1);
                    if (chiusa == std::string::npos) break;
                    if (chiusa > due_punti) due_punti = dentro.find(':', chiusa);
                    q = dentro.find('\'', chiusa + 1);
                }
                const std::string parte = dentro.substr(da, due_punti == std::string::npos ? due_punti : due_punti - da);
                const std::size_t punto = parte.rfind('.');
                std::string foglio = punto == std::string::npos ? "" : parte.substr(0, punto);
                if (!foglio.empty() && foglio[0] == '$') foglio.erase(0, 1);
                t += (foglio.empty() ? "" : foglio + "!") + parte.substr(punto == std::string::npos ? 0 : punto + 1);
                if (due_punti == std::string::npos) break;
                t += ':';
                da = due_punti + 1;
            }
            i = fine;
        } else {
            t += c == ';' ? ',' : c;
        }
    }
    return t;
}

namespace {

// The tables of content.xml.
class LettoreTabelle {
public:
    LettoreTabelle(const std::map<std::string, std::string>& formati, std::map<std::string, std::string>& stili)
        : formati_(formati), stili_(stili) {}

    bool leggi(const std::string& xml, std::vector<FoglioLetto>& fogli, Dotazione& dotazione,
               std::vector<std::string>& non_lette, std::string& errore);

private:
    // The format of a cell style in the grid's notation ("" none), its parents followed up to a fixed depth.
    const std::string& formato_stile(const std::string& stile) {
        static const std::string nessuno;
        auto trovato = cache_.find(stile);
        if (trovato != cache_.end()) return trovato->second;
        std::string s = stile;
        std::string codice;
        for (int passo = 0; passo < 16; ++passo) {
            auto it = stili_.find(s);
            if (it == stili_.end()) break;
            if (it->second.empty() || it->second[0] != '^') {
                auto f = formati_.find(it->second);
                if (f != formati_.end()) codice = formato_grid(f->second);
                break;
            }
            s = it->second.substr(1);
        }
        if (cache_.size() > 100000) return nessuno;
        return cache_.emplace(stile, codice).first->second;
    }

    const std::map<std::string, std::string>& formati_;
    std::map<std::string, std::string>& stili_;
    std::map<std::string, std::string> cache_;
};

bool LettoreTabelle::leggi(const std::string& xml, std::vector<FoglioLetto>& fogli, Dotazione& dotazione,
                           std::vector<std::string>& non_lette, std::string& errore) {
    struct Colonne {
        long long da, a;
        std::string stile;
    };
    std::vector<Colonne> colonne;  // default cell styles of the table's columns
    long long riga = 0, ripeti_riga = 1, colonna = 0;
    // The cells of the row, each once with the columns it repeats across: a repeated cell is made only when
    // the whole row has been counted.
    std::vector<std::pair<CellaLetta, long long>> riga_letta;
    double celle_riga = 0, byte_riga = 0;  // what the row makes, once: every cell read counted as it ends
    std::vector<Area> unioni;  // merged areas starting in the row
    CellaLetta c;
    long long ripeti_cella = 1;
    bool in_cella = false, ha_valore = false, in_p = false, primo_p = true;
    int in_nota = 0;  // inside an annotation: its text is not the cell's
    std::string stringa, collegamento;
    // The text a cell holds, when the file gives it apart from the paragraphs, which then show it formatted
    // ("testo libero" of "libero" under "testo "@).
    std::optional<std::string> valore_testo;
    bool oggetto_cornice = false;  // the frame being read holds an object (a chart)
    auto segnala = [&](const char* cosa) { lettura::segnala(non_lette, cosa); };
    // A value that cannot be read costs its cell, which is named, not the workbook.
    auto illeggibile = [&] {
        fogli.back().illeggibile(riga, colonna);
        c = CellaLetta{};
        ha_valore = false;
    };
    LettoreXml x;
    auto formato_colonna = [&](long long col) -> std::string {
        // The entries follow each other from column 1: the first that reaches the column holds it.
        auto k = std::lower_bound(colonne.begin(), colonne.end(), col,
                                  [](const Colonne& k, long long col) { return k.a < col; });
        return k != colonne.end() && col >= k->da ? k->stile : std::string{};
    };
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (in_nota) {
            ++in_nota;
            return;
        }
        // The workbook's validation rules come before its tables.
        if (n == "content-validation") segnala(CONVALIDE);
        if (n == "table") {
            if (fogli.size() >= MASSIMO_FOGLI) return x.ferma(TROPPI_FOGLI);
            fogli.emplace_back(attributo(a, "name"), dotazione);
            colonne.clear();
            riga = 0;
            if (vero(attributo(a, "protected"))) {
                // Calc keeps a password as a long hash, which has no short one the writer can write.
                fogli.back().foglio.imposta_protezione({true, {}});
                if (!attributo(a, "protection-key").empty()) segnala(PASSWORD_PROTEZIONE);
            }
        } else if (fogli.empty()) {
            return;
        } else if (n == "table-column") {
            const long long k = std::clamp(intero(attributo(a, "number-columns-repeated"), 1), 1LL, MASSIMO_COLONNE + 1LL);
            const long long da = colonne.empty() ? 1 : colonne.back().a + 1;
            if (da > MASSIMO_COLONNE) return;
            colonne.push_back({da, std::min<long long>(da + k - 1, MASSIMO_COLONNE), attributo(a, "default-cell-style-name")});
        } else if (n == "table-row") {
            ripeti_riga = std::clamp(intero(attributo(a, "number-rows-repeated"), 1), 1LL, MASSIMO_RIGHE + 1LL);
            ++riga;
            colonna = 0;
            riga_letta.clear();
            celle_riga = byte_riga = 0;
            unioni.clear();
        } else if (n == "table-cell" || n == "covered-table-cell") {
            ripeti_cella = std::clamp(intero(attributo(a, "number-columns-repeated"), 1), 1LL, MASSIMO_COLONNE + 1LL);
            ++colonna;
            in_cella = true;
            c = CellaLetta{};
            stringa.clear();
            valore_testo.reset();
            collegamento.clear();
            primo_p = true;
            const std::string& tipo = attributo(a, "value-type");
            const std::string& formula = attributo(a, "formula");
            ha_valore = !tipo.empty() || !formula.empty();
            // Calc keeps a true or false of an xlsx file as the formula TRUE() or FALSE(): the value it is.
            const bool logica = formula == "of:=TRUE()" || formula == "of:=FALSE()";
            if (!formula.empty() && !logica) {
                c.tipo = CellaLetta::Tipo::formula;
                c.formula = senza_proprio_foglio(formula_da_ods(formula), fogli.back().nome);
            } else if (tipo == "float" || tipo == "percentage" || tipo == "currency") {
                c.tipo = CellaLetta::Tipo::numero;
                const std::string& v = attributo(a, "value");
                auto [fine, ec] = std::from_chars(v.data(), v.data() + v.size(), c.numero);
                if (ec != std::errc() || fine != v.data() + v.size()) illeggibile();
            } else if (tipo == "date") {
                c.tipo = CellaLetta::Tipo::numero;
                if (!data_seriale(attributo(a, "date-value"), c.numero)) illeggibile();
            } else if (tipo == "time") {
                c.tipo = CellaLetta::Tipo::numero;
                if (!ora_seriale(attributo(a, "time-value"), c.numero)) illeggibile();
            } else if (tipo == "boolean") {
                c.tipo = CellaLetta::Tipo::numero;
                c.numero = vero(attributo(a, "boolean-value")) ? 1 : 0;
            } else if (tipo == "string") {
                c.tipo = CellaLetta::Tipo::testo;
                if (a.count("string-value")) valore_testo = a.at("string-value");
            }
            std::string stile = attributo(a, "style-name");
            if (stile.empty()) stile = formato_colonna(colonna);
            if (ha_valore && !stile.empty()) c.formato = formato_stile(stile);
            if ((tipo == "boolean" || logica) && c.formato.empty()) c.formato = FORMATO_VERO_FALSO;  // as Calc shows it
            const long long unite_c = intero(attributo(a, "number-columns-spanned"), 1);
            const long long unite_r = intero(attributo(a, "number-rows-spanned"), 1);
            if ((unite_c > 1 || unite_r > 1) && riga <= MASSIMO_RIGHE && colonna <= MASSIMO_COLONNE)
                unioni.push_back({static_cast<int>(riga), static_cast<int>(colonna),
                                  static_cast<int>(std::min<long long>(riga + std::max(unite_r, 1LL) - 1, MASSIMO_RIGHE)),
                                  static_cast<int>(std::min<long long>(colonna + std::max(unite_c, 1LL) - 1, MASSIMO_COLONNE))});
        } else if (n == "annotation") {
            in_nota = 1;
            segnala("commenti");
        } else if (in_cella && n == "p") {
            if (!primo_p) stringa += '\n';
            primo_p = false;
            in_p = true;
        } else if (in_p && n == "s") {
            const auto spazi = static_cast<std::size_t>(std::clamp(intero(attributo(a, "c"), 1), 1LL, 1024LL));
            if (!dotazione.basta(celle_riga + 1, byte_riga + static_cast<double>(stringa.size() + spazi)))
                return x.ferma(TROPPO_GRANDE);
            stringa.append(spazi, ' ');
        } else if (in_p && n == "a") {
            // The cell's first link; a place in the workbook ("#Foglio2.A1") as a workbook names it.
            if (collegamento.empty()) {
                collegamento = attributo(a, "href");
                const std::size_t punto = collegamento.rfind('.');
                int r = 0, k = 0;
                if (collegamento.size() > 1 && collegamento[0] == '#' && punto != std::string::npos &&
                    leggi_nome_cella(collegamento.substr(punto + 1), r, k))
                    collegamento[punto] = '!';
            }
        } else if (in_p && n == "tab") {
            stringa += '\t';
        } else if (in_p && n == "line-break") {
            stringa += '\n';
        } else if (n == "frame") {
            oggetto_cornice = false;
        } else if (n == "object" || n == "object-ole") {
            oggetto_cornice = true;
            segnala(GRAFICI);
        } else if (n == "image") {
            // The picture that stands for a chart in its frame, for programs that cannot draw it, is the chart.
            if (!oggetto_cornice) segnala(IMMAGINI);
        } else if (n == "data-pilot-table") {
            segnala("tabelle pivot");
        } else if (n == "database-range" && vero(attributo(a, "display-filter-buttons"))) {
            segnala(FILTRI);
        } else if (n == "filter") {
            segnala(FILTRI);
        } else if (n == "conditional-format") {
            segnala(FORMATI_CONDIZIONALI);
        }
    };
    x.testo = [&](const char* s, int k) {
        if (in_p && !in_nota) stringa.append(s, static_cast<std::size_t>(k));
    };
    x.chiusura = [&](const std::string& n) {
        if (in_nota) {
            --in_nota;
            return;
        }
        if (fogli.empty()) return;
        if (n == "p") {
            in_p = false;
        } else if (n == "table-cell" || n == "covered-table-cell") {
            in_cella = false;
            if (ha_valore) {
                if (c.tipo == CellaLetta::Tipo::testo) c.testo = std::move(valore_testo ? *valore_testo : stringa);
                const auto celle = static_cast<double>(ripeti_cella);
                if (!dotazione.ripeti(celle - 1) || !dotazione.basta(celle_riga + celle, byte_riga + celle * byte_cella(c)))
                    return x.ferma(TROPPO_GRANDE);
                celle_riga += celle;
                byte_riga += celle * byte_cella(c);
                c.colonna = static_cast<int>(std::min<long long>(colonna, MASSIMO_COLONNE + 1LL));
                // A repeated cell or row repeats no link: the link is the first cell's.
                if (!collegamento.empty() && riga <= MASSIMO_RIGHE)
                    fogli.back().collega(static_cast<int>(riga), c.colonna, std::move(collegamento));
                riga_letta.emplace_back(std::move(c), ripeti_cella);
            }
            colonna = std::min(colonna + ripeti_cella - 1, 2LL * MASSIMO_COLONNE);
        } else if (n == "table-row") {
            // A row with cells repeats them; empty rows, however many, only count.
            const long long volte = riga_letta.empty() ? std::min(ripeti_riga, 1LL) : ripeti_riga;
            if (!dotazione.ripeti(static_cast<double>(volte - 1) * celle_riga) ||
                !dotazione.basta(static_cast<double>(volte) * celle_riga, static_cast<double>(volte) * byte_riga))
                return x.ferma(TROPPO_GRANDE);
            for (long long k = 0; k < volte; ++k) {
                const int r = static_cast<int>(std::min<long long>(riga + k, MASSIMO_RIGHE + 1LL));
                for (auto& [l, colonne_l] : riga_letta) {
                    for (long long j = 0; j < colonne_l; ++j) {
                        const int col = static_cast<int>(std::min<long long>(l.colonna + j, MASSIMO_COLONNE + 1LL));
                        // The last one put is the cell itself, not a copy.
                        CellaLetta posta = k + 1 == volte && j + 1 == colonne_l ? std::move(l) : l;
                        posta.riga = r;
                        posta.colonna = col;
                        if (!fogli.back().poni(std::move(posta), errore)) return x.ferma(errore);
                    }
                }
                for (const Area& u : unioni)
                    if (k == 0 && !fogli.back().unisci(u, errore)) return x.ferma(errore);
            }
            riga = std::min(riga + ripeti_riga - 1, 2LL * MASSIMO_RIGHE);
        }
    };
    return x.leggi(xml, errore);
}

// What content.xml holds besides the cells: for each table in order, whether its style hides it; and whether
// the workbook names ranges or expressions, which the sheets do not keep.
bool leggi_proprieta_ods(const std::string& xml, std::vector<bool>& nascoste, bool& nomi, std::string& errore) {
    std::set<std::string> stili_nascosti;
    std::string stile;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "style" && attributo(a, "family") == "table") stile = attributo(a, "name");
        else if (n == "table-properties" && attributo(a, "display") == "false") stili_nascosti.insert(stile);
        else if (n == "table") nascoste.push_back(stili_nascosti.count(attributo(a, "style-name")) > 0);
        else if (n == "named-range" || n == "named-expression") nomi = true;
    };
    return x.leggi(xml, errore);
}

}  // namespace

EsitoLettura leggi_cartella_ods(const std::string& file, Cartella& cartella) {
    ArchivioZip zip(file);
    if (!zip.aperto()) return {false, DANNEGGIATO};
    std::map<std::string, std::string> formati, stili;
    std::string xml, errore;
    if (!zip.leggi("styles.xml", xml, false) || (!xml.empty() && !leggi_stili_ods(xml, formati, stili, errore)))
        return {false, errore.empty() ? zip.errore() : errore};
    if (!zip.leggi("content.xml", xml, true)) return {false, zip.errore()};
    if (!leggi_stili_ods(xml, formati, stili, errore)) return {false, errore};
    Dotazione dotazione;
    std::vector<FoglioLetto> letti;
    Cartella nuova;
    LettoreTabelle tabelle(formati, stili);
    if (!tabelle.leggi(xml, letti, dotazione, nuova.non_lette, errore)) return {false, errore};
    if (letti.empty()) return {false, DANNEGGIATO};
    std::vector<bool> nascoste;
    bool nomi = false;
    if (!leggi_proprieta_ods(xml, nascoste, nomi, errore)) return {false, errore};
    for (std::size_t i = 0; i < letti.size() && i < nascoste.size(); ++i) letti[i].foglio.imposta_nascosto(nascoste[i]);
    if (nomi) nuova.non_lette.push_back(NOMI_DEFINITI);
    for (FoglioLetto& l : letti) {
        if (!l.finisci(errore)) return {false, errore};
        for (const std::string& cosa : l.non_lette) segnala(nuova.non_lette, cosa);
    }
    if (dotazione.formati_oltre()) nuova.non_lette.push_back(FORMATI_OLTRE);
    if (std::string v = valori_illeggibili(letti); !v.empty()) nuova.non_lette.push_back(std::move(v));
    nuova.fogli = fogli_nominati(letti);
    cartella = std::move(nuova);
    return {true, {}};
}

}  // namespace office::lettura
