#include "office/formato.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "office/giorni.h"

namespace office {

namespace {

bool generale(const std::string& f) {
    if (f.size() != 7) return false;
    for (std::size_t i = 0; i < 7; ++i)
        if (std::tolower(static_cast<unsigned char>(f[i])) != FORMATO_GENERALE[i]) return false;
    return true;
}

// A piece of a date or time section, in order: a literal text or a part of the date ("dd", "mmmm", "hh"...).
struct PezzoData {
    enum class Tipo { letterale, giorno, mese, anno, ora, minuto, secondo, am_pm } tipo = Tipo::letterale;
    int lunghezza = 0;  // letters of the part: "dd" 2, "mmm" 3
    std::string testo;  // the literal, or the AM/PM pair as written ("AM/PM", "A/P")
    // "[h]", "[mm]", "[ss]": the hours, minutes or seconds elapsed in all, past a day or an hour.
    bool trascorso = false;
};

struct Sezione {
    std::string prima, dopo;  // literal texts before and after the digits
    int zeri_interi = 0;      // "0" placeholders before the decimal comma
    bool migliaia = false;
    std::string decimali;     // the placeholders after the comma ("00", "0#")
    bool percento = false;
    bool cifre = false;       // the section has placeholders
    bool testo = false;       // "@" or "General": the value itself, in general notation
    bool chiocciola = false;  // "@": a section for texts when the format has no other
    std::vector<PezzoData> data;  // a date or time section: its pieces (no digit placeholders then)
    int posti_interi = 0;     // placeholders before the decimal comma ("#", "0", "?")
    int spazi_interi = 0;     // of them "?": a blank where the number has no digit
    // Thousands separators after the last placeholder ("#.##0.." in the grid's notation): the number shown in
    // thousands, in millions.
    int scala = 0;
    // "E+00", "E-0": the exponent's least digits, -1 without one; "+" shows the sign of a positive exponent.
    int esponente = -1;
    bool esponente_segno = false;
    // A fraction ("# ?/?", "?/??", "# ?/4"): with or without a whole part, the literal text between that and the
    // numerator, the denominator's most digits or its fixed value.
    bool frazione = false, intera = false;
    std::string tra;
    int cifre_denominatore = 0;
    long long denominatore_fisso = 0;
};

bool letterale_ammesso(unsigned char c) {
    if (c >= 0x80) return true;  // any non-ASCII sign, "€" included
    return std::string_view(" -+()$/:'!&~{}<>=^").find(static_cast<char>(c)) != std::string_view::npos;
}

// A part in square brackets, from the workbooks of other programs: "[$€-410]" a currency sign with its locale
// (the sign shows), "[$-410]" a locale alone (Italian or not, the sheet shows Italian notation), a colour
// ("[Red]", "[Color 10]": the grid does not colour numbers). False for what it cannot show: conditions
// ("[<0]"); elapsed times ("[h]") are a time section's own (`trascorso`).
bool leggi_parentesi(const std::string& dentro, std::string& letterale) {
    if (!dentro.empty() && dentro[0] == '$') {
        letterale = dentro.substr(1, dentro.find('-') == std::string::npos ? std::string::npos : dentro.find('-') - 1);
        return true;
    }
    std::string parola;
    for (char c : dentro) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ' ') continue;
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
        parola += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* colore : {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow", "color", "nero",
                               "blu", "ciano", "verde", "rosso", "bianco", "giallo", "colore"})
        if (parola == colore) return true;
    return false;
}

// The literal parts every kind of section has at s[i]: "text", \c, [...] (see above), _c (the room of a
// character: a blank), *c (a fill: nothing). 1 when one was read (i then at its last character, its text in
// `testo`), 0 when none starts there, -1 when it is unreadable.
int leggi_letterale(const std::string& s, std::size_t& i, std::string& testo) {
    const char c = s[i];
    testo.clear();
    if (c == '"') {
        const std::size_t fine = s.find('"', i + 1);
        if (fine == std::string::npos) return -1;
        testo = s.substr(i + 1, fine - i - 1);
        i = fine;
    } else if (c == '\\' || c == '_' || c == '*') {
        if (i + 1 >= s.size()) return -1;
        ++i;
        // The character whole, "€" of "_€" included: its bytes are no literal texts of their own.
        std::size_t fine = i + 1;
        while (fine < s.size() && (static_cast<unsigned char>(s[fine]) & 0xC0) == 0x80) ++fine;
        if (c == '\\') testo = s.substr(i, fine - i);
        else if (c == '_') testo = " ";
        i = fine - 1;
    } else if (c == '[') {
        const std::size_t fine = s.find(']', i);
        if (fine == std::string::npos || !leggi_parentesi(s.substr(i + 1, fine - i - 1), testo)) return -1;
        i = fine;
    } else {
        return 0;
    }
    return 1;
}

bool lettera_data(char c) {
    return std::string_view("dmyhsDMYHS").find(c) != std::string_view::npos;
}

// "[h]", "[hh]", "[mm]", "[ss]" at s[i] (any case): the letter in lower case, its count in `lunghezza`; 0 when
// none starts there.
char trascorso(const std::string& s, std::size_t i, std::size_t& lunghezza) {
    if (s[i] != '[' || i + 2 >= s.size()) return 0;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + 1])));
    if (c != 'h' && c != 'm' && c != 's') return 0;
    std::size_t fine = i + 1;
    while (fine < s.size() && std::tolower(static_cast<unsigned char>(s[fine])) == c) ++fine;
    if (fine >= s.size() || s[fine] != ']') return 0;
    lunghezza = fine - i - 1;
    return c;
}

// A date or time section: letters of the date's parts, literal texts between them. "m" is the minutes after
// an hour or before the seconds, else the month. Digit placeholders are refused: the grid shows no fractions
// of a second.
bool leggi_sezione_data(const std::string& s, Sezione& sez) {
    auto& v = sez.data;
    auto letterale = [&](const std::string& t) {
        if (v.empty() || v.back().tipo != PezzoData::Tipo::letterale) v.push_back({});
        v.back().testo += t;
    };
    std::string testo;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        std::size_t lettere = 0;
        if (const char t = trascorso(s, i, lettere); t != 0) {
            using T = PezzoData::Tipo;
            const T tipo = t == 'h' ? T::ora : t == 'm' ? T::minuto : T::secondo;
            v.push_back({tipo, static_cast<int>(std::min<std::size_t>(lettere, 9)), {}, true});
            i += lettere + 1;
        } else if (const int l = leggi_letterale(s, i, testo); l != 0) {
            if (l < 0) return false;
            letterale(testo);
        } else if (lettera_data(c)) {
            const char minuscola = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::size_t fine = i;
            while (fine < s.size() && std::tolower(static_cast<unsigned char>(s[fine])) == minuscola) ++fine;
            PezzoData p;
            p.lunghezza = static_cast<int>(std::min<std::size_t>(fine - i, 9));
            switch (minuscola) {
                case 'd': p.tipo = PezzoData::Tipo::giorno; break;
                case 'y': p.tipo = PezzoData::Tipo::anno; break;
                case 'h': p.tipo = PezzoData::Tipo::ora; break;
                case 's': p.tipo = PezzoData::Tipo::secondo; break;
                default: p.tipo = PezzoData::Tipo::mese; break;
            }
            v.push_back(p);
            i = fine - 1;
        } else if (s.compare(i, 5, "AM/PM") == 0 || s.compare(i, 5, "am/pm") == 0 || s.compare(i, 3, "A/P") == 0 ||
                   s.compare(i, 3, "a/p") == 0) {
            const std::size_t n = s[i + 1] == '/' ? 3 : 5;
            v.push_back({PezzoData::Tipo::am_pm, 0, s.substr(i, n)});
            i += n - 1;
        } else if (c == '.' || c == ',') {
            letterale(std::string(1, c == '.' ? ',' : '.'));  // the grid's notation swaps them: shown as written
        } else if (c == '0' || c == '#' || c == '?' || c == '@') {
            return false;
        } else {
            letterale(std::string(1, c));
        }
    }
    // Minutes: an "m" after an hour, or before the seconds, with only literal texts between.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].tipo != PezzoData::Tipo::mese || v[i].lunghezza > 2) continue;
        auto vicino = [&](std::size_t j, int passo) {
            for (auto k = static_cast<long>(j) + passo; k >= 0 && k < static_cast<long>(v.size()); k += passo)
                if (v[static_cast<std::size_t>(k)].tipo != PezzoData::Tipo::letterale)
                    return v[static_cast<std::size_t>(k)].tipo;
            return PezzoData::Tipo::letterale;
        };
        if (vicino(i, -1) == PezzoData::Tipo::ora || vicino(i, 1) == PezzoData::Tipo::secondo)
            v[i].tipo = PezzoData::Tipo::minuto;
    }
    return true;
}

bool sezione_data(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            i = s.find('"', i + 1);
            if (i == std::string::npos) return false;
        } else if (s[i] == '\\' || s[i] == '_' || s[i] == '*') {
            ++i;
        } else if (std::size_t n = 0; trascorso(s, i, n) != 0) {
            return true;
        } else if (s[i] == '[') {
            i = s.find(']', i);
            if (i == std::string::npos) return false;
        } else if (lettera_data(s[i])) {
            return true;
        }
    }
    return false;
}

bool posto_cifra(char c) { return c == '#' || c == '0' || c == '?'; }

// A "/" between a digit placeholder and a placeholder or digit, outside literal texts: a fraction.
bool sezione_frazione(const std::string& s) {
    std::string testo;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (const int l = leggi_letterale(s, i, testo); l < 0) return false;
        else if (l == 0 && s[i] == '/' && i > 0 && posto_cifra(s[i - 1]) && i + 1 < s.size() &&
                 (posto_cifra(s[i + 1]) || std::isdigit(static_cast<unsigned char>(s[i + 1]))))
            return true;
    }
    return false;
}

// "# ?/?": placeholders of the whole part, a literal text, those of the numerator, "/", those of the
// denominator or its digits; literal texts before and after.
bool leggi_sezione_frazione(const std::string& s, Sezione& sez) {
    enum class Stato { prima, primo_gruppo, tra, numeratore, denominatore, dopo } stato = Stato::prima;
    sez.frazione = sez.cifre = true;
    std::string primo, testo, fisso;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const int l = leggi_letterale(s, i, testo);
        if (l < 0) return false;
        // A denominator of digits ("/4", "/100") is fixed.
        if (l == 0 && stato == Stato::denominatore && sez.cifre_denominatore == 0 &&
            std::isdigit(static_cast<unsigned char>(c)) && (c != '0' || !fisso.empty())) {
            fisso += c;
            continue;
        }
        const bool cifra = posto_cifra(c) && l == 0;
        const bool barra = c == '/' && l == 0;
        if (l == 0 && !cifra && !barra) {
            if (!letterale_ammesso(static_cast<unsigned char>(c))) return false;
            testo = std::string(1, c);
        }
        const bool letterale = !cifra && !barra;
        switch (stato) {
            case Stato::prima:
                if (letterale) {
                    sez.prima += testo;
                } else if (cifra) {
                    primo += c;
                    stato = Stato::primo_gruppo;
                } else {
                    return false;
                }
                break;
            case Stato::primo_gruppo:
                if (cifra) primo += c;
                else if (barra) stato = Stato::denominatore;  // no whole part: the first group is the numerator
                else {
                    sez.intera = true;
                    sez.tra += testo;
                    stato = Stato::tra;
                }
                break;
            case Stato::tra:
                if (letterale) sez.tra += testo;
                else if (cifra) stato = Stato::numeratore;
                else return false;
                break;
            case Stato::numeratore:
                if (barra) stato = Stato::denominatore;
                else if (!cifra) return false;
                break;
            case Stato::denominatore:
                if (cifra && fisso.empty()) ++sez.cifre_denominatore;
                else if (letterale && (sez.cifre_denominatore > 0 || !fisso.empty())) {
                    sez.dopo += testo;
                    stato = Stato::dopo;
                } else {
                    return false;
                }
                break;
            case Stato::dopo:
                if (!letterale) return false;
                sez.dopo += testo;
                break;
        }
    }
    if (stato != Stato::denominatore && stato != Stato::dopo) return false;
    if (!fisso.empty()) {
        if (fisso.size() > 9) return false;
        sez.denominatore_fisso = std::stoll(fisso);
        if (sez.denominatore_fisso == 0) return false;
    } else if (sez.cifre_denominatore == 0 || sez.cifre_denominatore > 6) {
        return false;
    }
    if (sez.intera) sez.zeri_interi = static_cast<int>(std::count(primo.begin(), primo.end(), '0'));
    return true;
}

bool leggi_sezione(const std::string& s, Sezione& sez) {
    if (sezione_data(s)) return leggi_sezione_data(s, sez);
    if (sezione_frazione(s)) return leggi_sezione_frazione(s, sez);
    bool dopo_cifre = false, in_decimali = false;
    auto letterale = [&](const std::string& t) { (sez.cifre || sez.testo ? sez.dopo : sez.prima) += t; };
    std::string testo;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (const int l = leggi_letterale(s, i, testo); l != 0) {
            if (l < 0) return false;
            letterale(testo);
        } else if (c == '@' || (s.size() - i >= 7 && generale(s.substr(i, 7)))) {
            // The value in general notation, with the section's texts around it ("[$-410]General").
            if (sez.cifre || sez.testo) return false;
            sez.testo = true;
            sez.chiocciola = c == '@';
            if (c != '@') i += 6;
        } else if (posto_cifra(c)) {
            if (dopo_cifre) return false;  // digits split by a literal text
            sez.cifre = true;
            if (in_decimali) {
                sez.decimali += c;
            } else {
                ++sez.posti_interi;
                if (c == '0') ++sez.zeri_interi;
                if (c == '?') ++sez.spazi_interi;
            }
        } else if ((c == 'E' || c == 'e') && sez.cifre && !dopo_cifre && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            // An exponent: "E+" and its placeholders, after which no digit of the number comes.
            sez.esponente_segno = s[++i] == '+';
            sez.esponente = 0;
            std::size_t posti = 0;
            for (; i + 1 < s.size() && posto_cifra(s[i + 1]); ++i, ++posti)
                if (s[i + 1] == '0') ++sez.esponente;
            if (posti == 0) return false;
            dopo_cifre = true;
        } else if (c == '.' && sez.cifre && !dopo_cifre) {
            // Between placeholders of the whole part a grouping; after the last placeholder, each one divides
            // by a thousand.
            std::size_t fine = i;
            while (fine < s.size() && s[fine] == '.') ++fine;
            if (!in_decimali && fine < s.size() && posto_cifra(s[fine])) {
                sez.migliaia = true;
            } else {
                sez.scala += static_cast<int>(fine - i);
                i = fine - 1;
            }
        } else if (c == ',' && !in_decimali && !dopo_cifre) {
            in_decimali = true;
            sez.cifre = true;
        } else if (c == '%') {
            sez.percento = true;
            letterale("%");
            if (sez.cifre) dopo_cifre = true;
        } else if ((c == '.' || c == ',') && dopo_cifre) {
            // After the number's end ("0,0%." here, "0.0%," in a workbook) a separator is a literal text, shown
            // as written, as Calc shows it.
            letterale(c == '.' ? "," : ".");
        } else if (letterale_ammesso(static_cast<unsigned char>(c))) {
            letterale(std::string(1, c));
            if (sez.cifre) dopo_cifre = true;
        } else {
            return false;
        }
    }
    return true;
}

bool leggi_sezioni(const std::string& formato, std::vector<Sezione>& v) {
    std::string corrente;
    bool virgolette = false;
    std::vector<std::string> parti;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        char c = formato[i];
        if (c == '"') virgolette = !virgolette;
        if (c == '\\' && i + 1 < formato.size() && !virgolette) {
            corrente += c;
            corrente += formato[++i];
            continue;
        }
        if (c == ';' && !virgolette) {
            parti.push_back(corrente);
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    parti.push_back(corrente);
    if (parti.size() > 4) return false;
    for (const auto& p : parti) {
        Sezione s;
        if (!leggi_sezione(p, s)) return false;
        v.push_back(s);
    }
    // A fourth section shows texts ("_-@_-" of an accounting format): no digits of its own.
    if (v.size() == 4 && (v[3].cifre || !v[3].data.empty())) return false;
    return !(v.size() == 1 && !v[0].cifre && v[0].prima.empty() && v[0].data.empty() && !v[0].testo);
}

std::string con_migliaia(const std::string& cifre) {
    std::string s;
    int n = static_cast<int>(cifre.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) s += '.';
        s += cifre[static_cast<std::size_t>(i)];
    }
    return s;
}

std::string generale_numero(double v) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);  // '.' or ',' by locale: normalised below
    std::string s = buf;
    for (char& c : s)
        if (c == '.' || c == ',') c = ',';
    std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find(',') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == ',') mantissa.pop_back();
    }
    return e == std::string::npos ? mantissa : mantissa + s.substr(e);
}

const char* const MESI[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                             "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
const char* const GIORNI[] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};

// The first n characters of a name (its letters are ASCII up to the accent of the last one).
std::string abbreviato(const char* nome, int n) { return std::string(nome).substr(0, static_cast<std::size_t>(n)); }

std::string con_zeri(long n, int cifre) {
    std::string t = std::to_string(n);
    while (static_cast<int>(t.size()) < cifre) t.insert(t.begin(), '0');
    return t;
}

// A date as a day count from 30 December 1899 (the workbooks' serial), the time as its fraction, shown in the
// section's pieces. Outside years 1900 to 9999: "###", as spreadsheets show a date they cannot. An elapsed time
// ("[h]:mm") shows its size, the sign going before it as before any number.
std::string applica_data(double v, const Sezione& s) {
    bool trascorso = false, data = false, dodici = false;
    for (const PezzoData& p : s.data) {
        trascorso |= p.trascorso;
        data |= p.tipo == PezzoData::Tipo::giorno || p.tipo == PezzoData::Tipo::mese ||
                p.tipo == PezzoData::Tipo::anno;
        dodici |= p.tipo == PezzoData::Tipo::am_pm;
    }
    if (trascorso && !data) v = std::fabs(v);
    if (!(v >= 0) || v >= (trascorso && !data ? 1e11 : 2958466)) return "###";
    long giorni = static_cast<long>(std::floor(v));
    long secondi = std::lround((v - static_cast<double>(giorni)) * 86400);
    if (secondi >= 86400) {
        ++giorni;
        secondi -= 86400;
    }
    const long tutti = giorni * 86400 + secondi;
    int anno = 0, mese = 0, giorno = 0;
    if (data) data_del_giorno(giorni, anno, mese, giorno);
    const long settimana = (giorni + 6) % 7;  // 0 Sunday: 30 December 1899 was a Saturday
    const long ore = secondi / 3600, minuti = secondi / 60 % 60;
    std::string t;
    for (const PezzoData& p : s.data) {
        switch (p.tipo) {
            case PezzoData::Tipo::letterale: t += p.testo; break;
            case PezzoData::Tipo::giorno:
                if (p.lunghezza <= 2) t += con_zeri(giorno, p.lunghezza);
                else t += p.lunghezza == 3 ? abbreviato(GIORNI[settimana], 3) : GIORNI[settimana];
                break;
            case PezzoData::Tipo::mese:
                if (p.lunghezza <= 2) t += con_zeri(mese, p.lunghezza);
                else if (p.lunghezza == 3) t += abbreviato(MESI[mese - 1], 3);
                else if (p.lunghezza == 5) t += abbreviato(MESI[mese - 1], 1);
                else t += MESI[mese - 1];
                break;
            case PezzoData::Tipo::anno: t += p.lunghezza <= 2 ? con_zeri(anno % 100, 2) : con_zeri(anno, 4); break;
            case PezzoData::Tipo::ora:
                if (p.trascorso) t += con_zeri(tutti / 3600, p.lunghezza);
                else t += con_zeri(dodici ? (ore + 11) % 12 + 1 : ore, std::min(p.lunghezza, 2));
                break;
            case PezzoData::Tipo::minuto:
                t += p.trascorso ? con_zeri(tutti / 60, p.lunghezza) : con_zeri(minuti, std::min(p.lunghezza, 2));
                break;
            case PezzoData::Tipo::secondo:
                t += p.trascorso ? con_zeri(tutti, p.lunghezza) : con_zeri(secondi % 60, std::min(p.lunghezza, 2));
                break;
            case PezzoData::Tipo::am_pm: {
                const std::size_t barra = p.testo.find('/');
                t += ore < 12 ? p.testo.substr(0, barra) : p.testo.substr(barra + 1);
                break;
            }
        }
    }
    return t;
}

// Half away from zero on the value as written (15 significant digits), not on its binary neighbour.
double arrotonda(double v, int decimali) {
    const double scala = std::pow(10.0, decimali);
    char buf[64];
    auto fine = std::to_chars(buf, buf + sizeof buf, std::fabs(v) * scala, std::chars_format::general, 15).ptr;
    double scalato = 0;
    std::from_chars(buf, fine, scalato);
    return std::round(scalato) / scala;
}

// The best fraction of x with a denominator up to `massimo`: the last convergent of its continued fraction
// within it, or the nearer intermediate one after it.
void approssima(double x, long long massimo, long long& numeratore, long long& denominatore) {
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double r = x;
    for (int k = 0; k < 64; ++k) {
        const double a = std::floor(r);
        const auto n = static_cast<long long>(a);
        if (q0 + n * q1 > massimo) {
            const long long m = (massimo - q0) / q1;
            const long long p = p0 + m * p1, q = q0 + m * q1;
            if (std::fabs(x - static_cast<double>(p) / static_cast<double>(q)) <
                std::fabs(x - static_cast<double>(p1) / static_cast<double>(q1)))
                p1 = p, q1 = q;
            break;
        }
        const long long p2 = p0 + n * p1, q2 = q0 + n * q1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        if (r - a < 1e-12) break;
        r = 1 / (r - a);
    }
    numeratore = p1;
    denominatore = q1;
}

std::string intero_testo(double n) {
    char buf[400];
    auto fine = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed, 0).ptr;
    return std::string(buf, fine);
}

std::string applica_frazione(double v, const Sezione& s) {
    if (!(v < 1e15)) return generale_numero(v);
    double intera = s.intera ? std::floor(v) : 0;
    const double parte = v - intera;
    const double massimo = s.denominatore_fisso > 0 ? static_cast<double>(s.denominatore_fisso)
                                                     : std::pow(10.0, s.cifre_denominatore) - 1;
    if (!(parte * massimo < 1e15)) return generale_numero(v);  // a numerator past every digit a number holds
    long long n = 0, d = 1;
    if (s.denominatore_fisso > 0) {
        d = s.denominatore_fisso;
        n = std::llround(parte * static_cast<double>(d));
    } else {
        approssima(parte, static_cast<long long>(massimo), n, d);
    }
    if (s.intera && n == d) {
        intera += 1;
        n = 0;
    }
    std::string t = s.prima;
    if (s.intera) {
        std::string i = intera == 0 ? std::string() : intero_testo(intera);
        while (static_cast<int>(i.size()) < s.zeri_interi) i.insert(i.begin(), '0');
        if (n == 0) return t + (i.empty() ? "0" : i) + s.dopo;
        t += i + s.tra;
    }
    return t + std::to_string(n) + "/" + std::to_string(d) + s.dopo;
}

std::string applica(double v, const Sezione& s) {
    if (!s.data.empty()) return applica_data(v, s);
    if (s.testo && !s.cifre) return s.prima + generale_numero(v) + s.dopo;
    if (!s.cifre) return s.prima + s.dopo;
    if (s.frazione) return applica_frazione(std::fabs(v), s);
    if (s.percento) v *= 100;
    v /= std::pow(1000.0, std::min(s.scala, 100));
    int decimali = std::min(static_cast<int>(s.decimali.size()), 30);
    std::string esponente;
    if (s.esponente >= 0) {
        // The exponent a multiple of the whole part's placeholders when they are more than one ("##0,0E+0").
        const int passo = std::max(s.posti_interi, 1);
        // Scaled in two steps below 1E-290, where 10 to the exponent alone would be lost under the smallest
        // number.
        auto mantissa = [&](int e) { return e < -290 ? v * 1e300 / std::pow(10.0, e + 300) : v / std::pow(10.0, e); };
        int e = 0;
        if (v != 0) {
            e = static_cast<int>(std::floor(std::floor(std::log10(std::fabs(v))) / passo)) * passo;
            if (arrotonda(mantissa(e), decimali) >= std::pow(10.0, passo)) e += passo;
            v = mantissa(e);
        }
        std::string cifre = std::to_string(std::abs(e));
        while (static_cast<int>(cifre.size()) < s.esponente) cifre.insert(cifre.begin(), '0');
        esponente = std::string("E") + (e < 0 ? "-" : s.esponente_segno ? "+" : "") + cifre;
    }
    char buf[400];
    auto scritto = std::to_chars(buf, buf + sizeof buf, arrotonda(v, decimali), std::chars_format::fixed, decimali);
    if (scritto.ec != std::errc{}) return "#NUM!";
    std::string t(buf, scritto.ptr);
    std::size_t punto = t.find('.');
    std::string intera = t.substr(0, punto);
    std::string frazione = punto == std::string::npos ? "" : t.substr(punto + 1);
    if (intera == "0") intera.clear();
    while (static_cast<int>(intera.size()) < s.zeri_interi) intera.insert(intera.begin(), '0');
    if (s.migliaia) intera = con_migliaia(intera);
    while (static_cast<int>(intera.size()) < s.zeri_interi + s.spazi_interi) intera.insert(intera.begin(), ' ');
    // Optional decimals drop their trailing zeros: "#" shows nothing, "?" a blank.
    for (std::size_t k = frazione.size(); k > 0 && frazione[k - 1] == '0' && s.decimali[k - 1] != '0'; --k) {
        if (s.decimali[k - 1] == '#') frazione.pop_back();
        else frazione[k - 1] = ' ';
    }
    std::string numero = intera + (frazione.empty() ? "" : "," + frazione);
    return s.prima + numero + esponente + s.dopo;
}

}  // namespace

bool formato_valido(const std::string& formato) {
    if (formato.size() > MASSIMA_LUNGHEZZA_FORMATO) return false;
    if (generale(formato)) return true;
    std::vector<Sezione> v;
    return leggi_sezioni(formato, v);
}

bool formato_data(const std::string& formato) {
    // The cells of a column share a format: it is read once.
    thread_local std::string letto;
    thread_local bool data = false;
    if (formato == letto) return data;
    letto = formato;
    data = false;
    std::vector<Sezione> v;
    if (formato.empty() || generale(formato) || !leggi_sezioni(formato, v)) return false;
    for (const Sezione& s : v)
        for (const PezzoData& p : s.data)
            data |= p.tipo == PezzoData::Tipo::giorno || p.tipo == PezzoData::Tipo::mese ||
                    p.tipo == PezzoData::Tipo::anno;
    return data;
}

namespace {

// The sections of a format; nothing for "general" or a format the sheet cannot show. A column's cells share a
// format: it is read once.
const std::vector<Sezione>* sezioni_di(const std::string& formato) {
    thread_local std::string letto;
    thread_local std::vector<Sezione> v;
    thread_local bool valido = false;
    if (formato != letto) {
        letto = formato;
        v.clear();
        valido = !generale(formato) && !formato.empty() && leggi_sezioni(formato, v);
    }
    return valido ? &v : nullptr;
}

}  // namespace

std::string formatta_numero(double valore, const std::string& formato) {
    if (!std::isfinite(valore)) return "#NUM!";
    const std::vector<Sezione>* sezioni = sezioni_di(formato);
    if (!sezioni) return generale_numero(valore);
    const std::vector<Sezione>& v = *sezioni;
    if (valore == 0 && v.size() >= 3) return applica(0, v[2]);
    if (valore < 0 && v.size() >= 2) return applica(-valore, v[1]);
    std::string s = applica(valore, v[0]);
    if (valore < 0) {
        // No minus sign on a value that shows as zero.
        bool cifre_non_zero = false;
        for (char c : s) cifre_non_zero |= c >= '1' && c <= '9';
        if (cifre_non_zero) s = "-" + s;
    }
    return s;
}

std::string formatta_testo(const std::string& testo, const std::string& formato) {
    const std::vector<Sezione>* v = sezioni_di(formato);
    if (!v || (v->size() < 4 && !(v->size() == 1 && v->front().chiocciola))) return testo;
    const Sezione& s = v->back();
    return s.prima + (s.testo ? testo : std::string()) + s.dopo;
}

std::string testo_numero_esatto(double n) {
    if (n == 0 || !std::isfinite(n)) return generale_numero(n);
    char buf[400];  // the longest: the smallest subnormal, some 330 characters
    auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    if (ec != std::errc()) return generale_numero(n);
    std::string t(buf, fine);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::optional<double> leggi_numero_file(std::string_view testo, char decimale) {
    const char migliaia = decimale == ',' ? '.' : ',';
    std::size_t i = 0;
    std::string normale;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) normale += testo[i++];
    auto cifre = [&](std::size_t& k) {
        const std::size_t da = k;
        while (k < testo.size() && std::isdigit(static_cast<unsigned char>(testo[k]))) ++k;
        return k - da;
    };
    std::size_t k = i;
    const std::size_t intere = cifre(k);
    if (intere == 0) return std::nullopt;
    normale.append(testo.substr(i, intere));
    if (k < testo.size() && testo[k] == migliaia) {
        // Groups of three after one to three digits, each after its mark: "1.234.567".
        if (intere > 3 || testo[i] == '0') return std::nullopt;
        while (k < testo.size() && testo[k] == migliaia) {
            const std::size_t inizio = ++k;
            if (cifre(k) != 3) return std::nullopt;
            normale.append(testo.substr(inizio, 3));
        }
    }
    if (k < testo.size() && testo[k] == decimale) {
        const std::size_t inizio = ++k;
        if (cifre(k) == 0) return std::nullopt;
        normale.append(".").append(testo.substr(inizio, k - inizio));
    }
    if (k < testo.size() && (testo[k] == 'E' || testo[k] == 'e')) {
        normale += 'e';
        if (++k < testo.size() && (testo[k] == '-' || testo[k] == '+')) normale += testo[k++];
        const std::size_t inizio = k;
        if (cifre(k) == 0) return std::nullopt;
        normale.append(testo.substr(inizio, k - inizio));
    }
    if (k != testo.size()) return std::nullopt;
    const char* da = normale.data() + (normale[0] == '+' ? 1 : 0);
    double v = 0;
    auto [fine, ec] = std::from_chars(da, normale.data() + normale.size(), v);
    if (ec != std::errc() || fine != normale.data() + normale.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> leggi_numero_italiano(const std::string& testo) {
    std::string s;
    for (char c : testo)
        if (c != ' ') s += c;
    if (s.empty()) return std::nullopt;
    std::size_t p = 0;
    std::string normale;
    if (s[0] == '-' || s[0] == '+') {
        normale += s[0];
        p = 1;
    }
    std::string corpo = s.substr(p);
    if (corpo.empty()) return std::nullopt;
    std::size_t virgola = corpo.find(',');
    if (virgola != corpo.rfind(',')) return std::nullopt;
    std::string intera = virgola == std::string::npos ? corpo : corpo.substr(0, virgola);
    std::string frazione = virgola == std::string::npos ? "" : corpo.substr(virgola + 1);
    if (frazione.find('.') != std::string::npos) return std::nullopt;
    // Dots: thousands when every group after one has three digits (or a comma follows), else a decimal point.
    bool migliaia = true;
    std::size_t punti = 0;
    for (std::size_t i = 0, gruppo = 0; i <= intera.size(); ++i) {
        if (i == intera.size() || intera[i] == '.') {
            if (punti > 0 && gruppo != 3) migliaia = false;
            if (i < intera.size()) {
                if (i == 0) migliaia = false;
                ++punti;
            }
            gruppo = 0;
        } else {
            ++gruppo;
        }
    }
    if (punti > 0 && !migliaia) {
        if (punti > 1 || virgola != std::string::npos) return std::nullopt;
        normale += intera;  // "12.5": a decimal point
    } else {
        for (char c : intera)
            if (c != '.') normale += c;
        if (!frazione.empty() || virgola != std::string::npos) normale += "." + frazione;
    }
    for (std::size_t i = 0; i < normale.size(); ++i) {
        char c = normale[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || (i == 0 && (c == '-' || c == '+'))))
            return std::nullopt;
    }
    const char* inizio = normale.data() + (normale[0] == '+' ? 1 : 0);
    double v = 0;
    auto [fine, ec] = std::from_chars(inizio, normale.data() + normale.size(), v);
    if (ec != std::errc() || fine != normale.data() + normale.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace office
