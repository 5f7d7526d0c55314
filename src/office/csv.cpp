#include "office/csv.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/testo.h"
#include "office/formato.h"

#include <uchardet/uchardet.h>

namespace office {

namespace {

EsitoLettura rifiuto(const std::string& perche) { return {false, perche}; }

// The records the separator is told from; the decimal mark is told from every number of the file.
constexpr int RECORD_ESAMINATI = 1000;

// The file's text as UTF-8, its byte-order mark left out; nothing when the set is unknown or the text would
// pass the bound.
std::optional<std::string> in_utf8(std::string_view dati, const Codifica& codifica, std::size_t* sostituiti = nullptr) {
    return decodifica(dati, codifica.nome, sostituiti);
}

struct Campo {
    std::string testo;
    bool citato = false;
    bool dopo_virgolette = false;  // text after the closing quote: a sign of the wrong separator
};

// Each field of each record, in order: `campo(riga, colonna, campo)` until it returns false. A double quote
// opens a quoted field only at the field's start; inside, "" is one quote. A line break ends a record: "\r\n",
// "\n" or "\r". False when a quoted field is not closed.
template <class F>
bool per_campi(std::string_view s, char separatore, F campo) {
    int riga = 1, colonna = 1;
    Campo c;
    bool virgolette = false;
    auto chiudi = [&] {
        const bool avanti = campo(riga, colonna, c);
        c = Campo{};
        return avanti;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (virgolette) {
            if (ch != '"') {
                c.testo += ch;
            } else if (i + 1 < s.size() && s[i + 1] == '"') {
                c.testo += '"';
                ++i;
            } else {
                virgolette = false;
            }
        } else if (ch == '"' && c.testo.empty() && !c.citato) {
            virgolette = c.citato = true;
        } else if (ch == separatore) {
            if (!chiudi()) return true;
            ++colonna;
        } else if (ch == '\n' || ch == '\r') {
            if (!chiudi()) return true;
            if (ch == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            ++riga;
            colonna = 1;
        } else {
            c.dopo_virgolette = c.citato;
            c.testo += ch;
        }
    }
    if (virgolette) return false;
    if (!c.testo.empty() || c.citato || colonna > 1) chiudi();
    return true;
}

// ="..." holds a text that would read otherwise: the text, quotes inside doubled. Nothing for any other field.
std::optional<std::string> testo_marcato(const std::string& t) {
    if (t.size() < 3 || t[0] != '=' || t[1] != '"' || t.back() != '"') return std::nullopt;
    std::string dentro;
    for (std::size_t i = 2; i + 1 < t.size(); ++i) {
        if (t[i] == '"') {
            if (i + 2 >= t.size() || t[i + 1] != '"') return std::nullopt;
            ++i;
        }
        dentro += t[i];
    }
    return dentro;
}

// The value of a field: the marked text, a number in the file's notation, else the text.
Valore valore_campo(const Campo& c, char decimale) {
    if (auto t = testo_marcato(c.testo)) return Valore::di_testo(*t);
    if (auto n = leggi_numero_file(c.testo, decimale)) return Valore::di_numero(*n);
    return Valore::di_testo(c.testo);
}

// Which decimal mark a field's number tells: one that reads only one way tells it; "1.125" reads both.
enum class Indizio { nessuno, virgola, punto, ambiguo };
Indizio indizio_decimale(const std::string& t) {
    const auto virgola = leggi_numero_file(t, ','), punto = leggi_numero_file(t, '.');
    if (virgola && punto) return *virgola == *punto ? Indizio::nessuno : Indizio::ambiguo;
    if (virgola) return Indizio::virgola;
    if (punto) return Indizio::punto;
    return Indizio::nessuno;
}

// Separators outside quotes in each of the first records, empty lines left out. Nothing when a quoted field
// goes on after its closing quote: the separator would be wrong. `taglia` tells whether a field that is not
// quoted holds a quote: the separator cuts through a quoted field (";\"1,5\"" split at ",").
std::vector<int> separatori_per_record(std::string_view s, char separatore, bool& taglia) {
    std::vector<int> conti;
    taglia = false;
    int ultima = 0;
    bool pulito = true;
    per_campi(s, separatore, [&](int riga, int colonna, const Campo& c) {
        if (riga > RECORD_ESAMINATI) return false;
        if (c.dopo_virgolette) {
            pulito = false;
            return false;
        }
        if (!c.citato && c.testo.find('"') != std::string::npos) taglia = true;
        if (colonna == 1 && c.testo.empty() && !c.citato) return true;  // the line may go on
        if (riga != ultima) conti.push_back(0);
        ultima = riga;
        conti.back() = colonna - 1;
        return true;
    });
    if (!pulito) conti.clear();
    return conti;
}

// Every record split alike, in two fields at least.
bool regolare(const std::vector<int>& conti) {
    return conti.size() >= 2 && conti[0] > 0 && std::all_of(conti.begin(), conti.end(), [&](int n) { return n == conti[0]; });
}

void trova_separatore(std::string_view s, AnalisiCsv& a) {
    const char candidati[] = {';', '\t', ','};
    std::vector<int> conti[3];
    bool taglia[3] = {};
    for (int i = 0; i < 3; ++i) conti[i] = separatori_per_record(s, candidati[i], taglia[i]);
    auto nel_primo = [&](int i) { return !conti[i].empty() && conti[i][0] > 0; };
    // The first in the first record, unless it cuts through a quoted field where a later one does not (a ";"
    // inside the quotes of a field that follows a tab).
    int primo = -1;
    for (int i = 0; i < 3 && primo < 0; ++i)
        if (nel_primo(i) && !taglia[i]) primo = i;
    for (int i = 0; i < 3 && primo < 0; ++i)
        if (nel_primo(i)) primo = i;
    if (primo < 0) {
        // A first record of one field: a later record shows the separator, if one alone does.
        int visti = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::any_of(conti[i].begin(), conti[i].end(), [](int n) { return n > 0; })) {
                if (visti++ == 0) a.opzioni.separatore = candidati[i];
            }
        }
        a.separatore_certo = visti <= 1;
        return;
    }
    a.opzioni.separatore = candidati[primo];
    // Another that splits every record alike while the first one does not: the first record's one was a sign
    // of a text. Not one that splits quoted fields, as "," splits our own amounts.
    for (int i = primo + 1; i < 3; ++i) {
        if (nel_primo(i) && regolare(conti[i]) && !regolare(conti[primo]) && !taglia[i]) {
            a.opzioni.separatore = candidati[i];
            a.separatore_certo = false;
            return;
        }
    }
    if (candidati[primo] == ',') {
        // Each record a lone unquoted "1,5": a column of decimals as well as two columns of whole numbers.
        bool decimali = true;
        per_campi(s, ';', [&](int riga, int colonna, const Campo& c) {
            if (riga > RECORD_ESAMINATI) return false;
            decimali = colonna == 1 && !c.citato && c.testo.find(',') != std::string::npos &&
                       leggi_numero_file(c.testo, ',').has_value();
            return decimali;
        });
        if (decimali) {
            a.opzioni.separatore = ';';
            a.separatore_certo = false;
        }
    }
}

void trova_decimale(std::string_view s, AnalisiCsv& a) {
    std::size_t virgola = 0, punto = 0, ambiguo = 0;
    per_campi(s, a.opzioni.separatore, [&](int, int, const Campo& c) {
        switch (indizio_decimale(c.testo)) {
            case Indizio::virgola: ++virgola; break;
            case Indizio::punto: ++punto; break;
            case Indizio::ambiguo: ++ambiguo; break;
            case Indizio::nessuno: break;
        }
        return true;
    });
    a.opzioni.decimale = punto > virgola ? '.' : ',';
    a.decimale_certo = (virgola == 0) != (punto == 0) || (virgola == 0 && punto == 0 && ambiguo == 0);
}

}  // namespace

namespace {

// UTF-32 or UTF-16 without its mark, little or big endian, by where the NULs fall, as they do where the text is
// mostly Latin letters, digits and separators. UTF-32: the two high bytes of nine units in ten NUL, and few of
// the low ones (little endian: places 2 and 3 of each four; big endian: 0 and 1). UTF-16: NULs fill a quarter
// of the odd places (little endian) or of the even ones, and few of the others. Nothing for other bytes.
const char* sembra_utf_senza_bom(std::string_view dati) {
    std::size_t nul[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < dati.size(); ++i)
        if (dati[i] == '\0') ++nul[i % 4];
    const std::size_t unita = dati.size() / 4;
    auto quasi_tutte = [&](std::size_t n) { return unita > 0 && n * 10 >= unita * 9; };
    if (quasi_tutte(nul[2]) && quasi_tutte(nul[3]) && nul[0] * 10 <= unita) return "UTF-32LE";
    if (quasi_tutte(nul[0]) && quasi_tutte(nul[1]) && nul[3] * 10 <= unita) return "UTF-32BE";
    const std::size_t pari = nul[0] + nul[2], dispari = nul[1] + nul[3];
    const bool le = dispari >= pari;
    const std::size_t nei_posti = le ? dispari : pari, negli_altri = le ? pari : dispari;
    if (nei_posti == 0 || nei_posti * 4 < dati.size() / 2 || negli_altri * 10 > nei_posti) return nullptr;
    return le ? UTF16LE : UTF16BE;
}

// The sets a file is proposed in where no mark settles it, the first preferred where the bytes speak for several
// alike: UTF-8, the Windows of a Western PC, its ISO cousin with the euro, DOS's (Calc's "IBM850"), the Mac's,
// the Windows sets of Central Europe and of the Baltic, whose letters share bytes with the Western accented
// ones, and the sets Calc writes Cyrillic, Greek and Turkish text in, whose letters take those same bytes.
constexpr const char* PESATE[] = {UTF8,           WINDOWS1252,    "ISO-8859-15", CP858,          MAC_ROMAN,
                                  "WINDOWS-1250", "WINDOWS-1257", "WINDOWS-1251", "KOI8-R", "WINDOWS-1253",
                                  "WINDOWS-1254"};
constexpr std::size_t CANDIDATI = std::size(PESATE);

// The languages each set is read for; UTF-8 is for every script as well. Windows-1254 reads the Western letters
// as Windows-1252 does but for six bytes, its Turkish ones.
enum Gruppo : unsigned {
    OCCIDENTE = 1, EUROPA_CENTRALE = 2, BALTICO = 4, OGNI_SCRITTURA = 8, CIRILLICO = 16, GRECO = 32, TURCO = 64
};
constexpr unsigned GRUPPI[CANDIDATI] = {~0u,      OCCIDENTE, OCCIDENTE, OCCIDENTE, OCCIDENTE,        EUROPA_CENTRALE,
                                        BALTICO,  CIRILLICO, CIRILLICO, GRECO,     OCCIDENTE | TURCO};

// What each single-byte set of PESATE reads each byte from 0x80 up as; U+FFFD where it has no character.
using Tabelle = std::array<std::array<char32_t, 128>, CANDIDATI>;
const Tabelle& tabelle() {
    static const Tabelle tab = [] {
        Tabelle tab{};
        std::string alti;
        for (int b = 0x80; b <= 0xFF; ++b) alti += static_cast<char>(b);
        for (std::size_t k = 1; k < CANDIDATI; ++k) {
            const std::string t = decodifica(alti, PESATE[k]).value_or(std::string());
            std::size_t b = 0;
            for (std::size_t i = 0; i < t.size() && b < 128; ++b) tab[k][b] = leggi_utf8(t, i);
            for (; b < 128; ++b) tab[k][b] = 0xFFFD;
        }
        return tab;
    }();
    return tab;
}

// The character set `k` reads at byte `i`, `i` moved past it.
char32_t leggi(std::string_view dati, std::size_t& i, std::size_t k) {
    const auto b = static_cast<unsigned char>(dati[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    if (k == 0) return leggi_utf8(dati, i);
    ++i;
    return tabelle()[k][b - 0x80];
}

bool tra(std::u32string_view s, char32_t u) { return s.find(u) != std::u32string_view::npos; }

// Letters of every script, as far as telling words apart needs: not signs, marks, modifiers or punctuation.
bool lettera(char32_t u) {
    if (u < 0x80) return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (u < 0x250) return u >= 0xC0 && u != 0xD7 && u != 0xF7;
    if (u < 0x370 || (u >= 0x2000 && u <= 0x2BFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xD800 && u <= 0xF8FF) ||
        (u >= 0xFE00 && u <= 0xFE6F) || (u >= 0xFF00 && u <= 0xFF20) || u >= 0xFFF0)
        return false;
    return !tra(U"\u0375\u037E\u0384\u0385\u0387", u) && !(u >= 0x482 && u <= 0x489);
}

// Which script a letter is of: one word keeps to one.
enum Scrittura : char32_t { LATINA, GRECA, CIRILLICA, ASIATICA, ALTRE };
char32_t scrittura(char32_t u) {
    if (u < 0x250 || (u >= 0x1E00 && u <= 0x1EFF) || (u >= 0xFB00 && u <= 0xFB06)) return LATINA;
    if ((u >= 0x370 && u <= 0x3FF) || (u >= 0x1F00 && u <= 0x1FFF)) return GRECA;
    if (u >= 0x400 && u <= 0x52F) return CIRILLICA;
    return u >= 0x2E80 ? ASIATICA : ALTRE + (u >> 8);
}

// The small letter of a Latin, Greek or Cyrillic capital; any other letter itself.
char32_t minuscola_di(char32_t u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return u + 0x20;
    if (u >= 0x100 && u <= 0x17F) {
        if (u == 0x178) return 0xFF;
        if (tra(U"\u0130\u0131\u0138\u0149\u017F", u)) return u;
        // Pairs, the capital first: on even code points, but on odd ones from Ĺ to Ň and from Ź to Ž.
        const bool dispari = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        return (u % 2 == 1) == dispari ? u + 1 : u;
    }
    if (u >= 0x218 && u <= 0x21B) return u | 1;
    if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return u + 0x20;
    if (u == 0x386) return 0x3AC;
    if (u >= 0x388 && u <= 0x38A) return u + 0x25;
    if (u == 0x38C) return 0x3CC;
    if (u == 0x38E || u == 0x38F) return u + 0x3F;
    if (u >= 0x410 && u <= 0x42F) return u + 0x20;
    if (u >= 0x400 && u <= 0x40F) return u + 0x50;
    if (u >= 0x490 && u <= 0x4BF && u % 2 == 0) return u + 1;
    return u;
}
// Turkish "İ" is the capital of ASCII "i", and its own letter to the languages.
bool maiuscola(char32_t u) { return u == 0x130 || minuscola_di(u) != u; }
bool minuscola(char32_t u) { return lettera(u) && !maiuscola(u) && scrittura(u) <= CIRILLICA; }

// The letters beyond ASCII of a language whose words a file of ours may hold, and where the language puts them.
struct Lingua {
    std::u32string_view lettere;  // small letters beyond ASCII
    std::u32string_view sole;     // those that are a word alone
    std::u32string_view in_fine;  // those only at a word's end...
    std::u32string_view non_dopo; // ...and never after these
    std::u32string_view dentro;   // those never at a word's start or end, and always before a consonant
    unsigned gruppi;
    int peso;                     // for each letter beyond ASCII where the language puts it
};
// Italian, our users' own, counts most: an accented vowel at a word's end, "è" alone. After "a", "e", "o" ("Noè")
// less, as it is as likely as Croatian's "Kovač" read in Windows-1252.
constexpr Lingua LINGUE[] = {
    {U"àèéìòù", U"è", U"àèéìòù", U"aeo", U"", OCCIDENTE, 4},
    {U"àèéìòù", U"è", U"àèéìòù", U"", U"", OCCIDENTE, 2},
    {U"àâæçéèêëîïôœùûüÿ", U"à", U"àù", U"aei", U"è", OCCIDENTE, 2},  // French
    {U"áéíñóúü", U"", U"", U"", U"", OCCIDENTE, 2},                   // Spanish
    {U"áâãçéêíóôõú", U"àé", U"", U"", U"", OCCIDENTE, 2},             // Portuguese
    {U"äöüß", U"", U"", U"", U"", OCCIDENTE | EUROPA_CENTRALE | BALTICO, 2},
    {U"åäöæøé", U"", U"", U"", U"", OCCIDENTE | BALTICO, 2},          // Nordic
    {U"äöõüšž", U"", U"", U"", U"", OCCIDENTE | BALTICO, 2},          // Finnish, Estonian
    {U"áčďéěíňóřšťúůýž", U"", U"", U"", U"", EUROPA_CENTRALE, 2},     // Czech
    {U"áäčďéíĺľňóôŕšťúýž", U"", U"", U"", U"", EUROPA_CENTRALE, 2},   // Slovak
    {U"ąćęłńóśźż", U"", U"", U"", U"", EUROPA_CENTRALE | BALTICO, 2}, // Polish
    {U"áéíóöőúüű", U"", U"", U"", U"", EUROPA_CENTRALE, 2},           // Hungarian
    {U"čćđšž", U"", U"", U"", U"", EUROPA_CENTRALE, 2},               // Slovenian, Croatian
    {U"ăâîșşțţ", U"", U"", U"", U"", EUROPA_CENTRALE, 2},             // Romanian
    {U"ąčęėįšųūž", U"į", U"", U"", U"", BALTICO, 2},                  // Lithuanian
    {U"āčēģīķļņšūž", U"", U"", U"", U"", BALTICO, 2},                 // Latvian
    {U"âçğıîöşûü\u0130", U"", U"", U"", U"", TURCO, 2},              // Turkish
};

bool vocale(char32_t u) { return tra(U"aeiouyàâäéèêëîïôöùûüœæ", minuscola_di(u)); }

// Whether the word's letters beyond ASCII are all the language's, where it puts them.
bool della_lingua(std::u32string_view p, const Lingua& l) {
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (p[k] < 0x80) continue;
        const char32_t c = minuscola_di(p[k]);
        if (p.size() == 1) return tra(l.sole, c);
        if (!tra(l.lettere, c)) return false;
        const bool ultima = k + 1 == p.size();
        if (tra(l.in_fine, c) && (!ultima || tra(l.non_dopo, minuscola_di(p[k - 1])))) return false;
        if (tra(l.dentro, c) && (k == 0 || ultima || vocale(p[k + 1]))) return false;
    }
    return true;
}

// Whether a Cyrillic or Greek word read in a set of single bytes looks like one: those sets read the Western
// accented letters, and one another's, as letters of the script too. Such a word has two letters at least, a small
// one among them (a word of capitals reads as small letters in KOI8-R and back), a vowel; a Cyrillic one starts with
// no "ъ", "ь", "ы"; a Greek one has at most one accent, "ς" at its end alone and "σ" never there.
bool parola_plausibile(std::u32string_view p, char32_t s) {
    if (p.size() < 2 || std::none_of(p.begin(), p.end(), minuscola)) return false;
    const std::u32string_view vocali = s == CIRILLICA ? U"аеёиоуыэюяіїє" : U"αεηιουωάέήίόύώϊϋ";
    if (std::none_of(p.begin(), p.end(), [&](char32_t u) { return tra(vocali, minuscola_di(u)); })) return false;
    if (s == CIRILLICA) return !tra(U"ъьы", minuscola_di(p[0]));
    const auto accenti = std::count_if(p.begin(), p.end(), [](char32_t u) {
        return tra(U"άέήίόύώΐΰ", minuscola_di(u));
    });
    const std::u32string_view corpo = p.substr(0, p.size() - 1);
    return accenti <= 1 && !tra(corpo, U'ς') && p.back() != U'σ';
}

// How much a word of letters speaks for the sets of `gruppi` that read it so. For, by each letter beyond ASCII:
// a word of a language written in those sets, its letters where the language puts them; in UTF-8, a word of
// one script. Against, by each such letter: any other word, and one that mixes scripts, has a capital after a
// small letter or a small one after capitals. Nothing for a run of letters beyond ASCII alone ("ÀÈÉ"), which is
// no language's word in any set.
long long peso_parola(std::u32string_view p, unsigned gruppi) {
    const auto alte = static_cast<long long>(std::count_if(p.begin(), p.end(), [](char32_t u) { return u >= 0x80; }));
    if (alte == 0) return 0;
    const char32_t s = scrittura(p[0]);
    for (std::size_t k = 0; k < p.size(); ++k) {
        if (scrittura(p[k]) != s) return -alte;
        const bool alta = p[k] >= 0x80 || (k > 0 && p[k - 1] >= 0x80);
        if (k > 0 && alta && maiuscola(p[k]) && minuscola(p[k - 1])) return -alte;
        if (k > 1 && (alta || p[k - 2] >= 0x80) && minuscola(p[k]) && maiuscola(p[k - 1]) && maiuscola(p[k - 2]))
            return -alte;
    }
    if (s != LATINA) {
        const unsigned sua = s == CIRILLICA ? unsigned{CIRILLICO} : s == GRECA ? unsigned{GRECO} : 0u;
        if (!(gruppi & (OGNI_SCRITTURA | sua))) return -alte;
        if (!(gruppi & OGNI_SCRITTURA) && !parola_plausibile(p, s)) return 0;
        return 2 * alte;
    }
    if (p.size() > 1 && alte == static_cast<long long>(p.size())) return 0;
    long long peso = -alte;
    for (const Lingua& l : LINGUE)
        if ((l.gruppi & gruppi) && della_lingua(p, l)) peso = std::max(peso, l.peso * alte);
    return peso;
}

bool cifra(char32_t u) { return u >= '0' && u <= '9'; }
bool spazio(char32_t u) { return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == 0xA0; }
bool linee(char32_t u) { return u >= 0x2500 && u <= 0x259F; }

// How much a sign read beyond ASCII speaks for the set that reads it so, by the characters beside it. For: the
// euro beside no letter, the punctuation of a word processor where it stands in a text (a dash between blanks,
// an ellipsis after a word, a bullet alone, quotes around a word, "»" closing a "«"), DOS's lines beside each other
// and no letter. Against: any other sign, and most of all a byte that is no character of the set or a control.
int peso_segno(char32_t u, char32_t prima, char32_t dopo, bool virgolette_aperte) {
    if (u == 0xFFFD || u < 0xA0) return -10;
    const bool l = lettera(prima), r = lettera(dopo);
    switch (u) {
        case U'€': return l || r ? -1 : 3;
        case U'–': case U'—': return spazio(prima) || spazio(dopo) || cifra(prima) ? 3 : 1;
        case U'…': return l ? (maiuscola(prima) ? 1 : 4) : r ? 0 : 1;  // after a word: as likely as DOS's final "à"
        case U'•': return !l && !r ? 3 : 0;
        case U'“': case U'‘': case U'„': return !l && (r || cifra(dopo)) ? 3 : 0;
        case U'”': return (l || cifra(prima)) && !r ? 3 : 0;
        case U'’': return l ? 3 : 0;  // a closing quote, or an apostrophe ("l’anno")
        case U'«': return r || cifra(dopo) ? 2 : 0;
        case U'»': return (l || cifra(prima)) && virgolette_aperte ? 2 : 0;
        case U'°': return cifra(prima) || prima == 'N' || prima == 'n' ? 2 : 0;
        // Signs of figures: "30 × 40", "10 ÷ 2", "12 m²", "½ kg", "1½".
        case U'×': case U'÷': return (cifra(prima) || spazio(prima)) && (cifra(dopo) || spazio(dopo)) ? 2 : 0;
        case U'²': case U'³': return (cifra(prima) || prima == 'm') && !r ? 2 : 0;
        case U'½': case U'¼': case U'¾': return !l && !r ? 2 : 0;
        case 0xA0: return spazio(prima) || cifra(prima) ? 1 : 0;
        case U'£': case U'§': case U'ª': case U'º': return 1;
        default: break;
    }
    if (linee(u)) return !l && !r && (linee(prima) || linee(dopo)) ? 2 : -1;
    return -1;
}

constexpr int PAROLE_DI_SCRITTURA = 3;

// The points the bytes give set `k` of PESATE: its signs beyond ASCII, and its words that hold letters beyond it.
long long punti_insieme(std::string_view dati, std::size_t k) {
    constexpr std::size_t LUNGA = 64;  // letters of a word weighed; a longer run is no word anyway
    char32_t parola[LUNGA];
    std::size_t lettere = 0;
    long long punti = 0;
    // A Cyrillic or Greek set's words of its script: a word or two tell too little, as the same bytes are Western
    // accented letters side by side.
    long long punti_scrittura = 0;
    int parole_scrittura = 0;
    auto pesa = [&](std::u32string_view p) {
        const long long peso = peso_parola(p, GRUPPI[k]);
        if (peso > 0 && (GRUPPI[k] & (CIRILLICO | GRECO)) && scrittura(p[0]) != LATINA) {
            punti_scrittura += peso;
            ++parole_scrittura;
        } else {
            punti += peso;
        }
    };
    bool virgolette = false;  // a "«" open on the line
    char32_t prima = U' ';
    std::size_t i = 0, dopo_i = 0;
    char32_t u = dati.empty() ? U' ' : leggi(dati, dopo_i, k);
    while (i < dati.size()) {
        if (lettere == 0 && u < 0x80) {
            // ASCII weighs nothing: on to the word before the next byte beyond it.
            std::size_t alto = i;
            while (alto < dati.size() && static_cast<unsigned char>(dati[alto]) < 0x80) ++alto;
            std::size_t inizio = alto;
            while (inizio > i && lettera(static_cast<unsigned char>(dati[inizio - 1]))) --inizio;
            if (inizio > i + 1) {
                if (dati.substr(i, inizio - i).find_first_of("\r\n") != std::string_view::npos) virgolette = false;
                prima = static_cast<unsigned char>(dati[inizio - 1]);
                i = dopo_i = inizio;
                if (i == dati.size()) break;
                u = leggi(dati, dopo_i, k);
            }
        }
        std::size_t poi = dopo_i;
        const char32_t dopo = poi < dati.size() ? leggi(dati, poi, k) : U' ';
        if (lettera(u)) {
            if (lettere < LUNGA) parola[lettere++] = u;
        } else {
            if (lettere > 0) pesa({parola, lettere});
            lettere = 0;
            // Lines are DOS's: KOI8-R holds them as well, at the bytes of Western quotes and letters.
            if (u >= 0x80) punti += linee(u) && PESATE[k] != CP858 ? -1 : peso_segno(u, prima, dopo, virgolette);
            if (u == U'«') virgolette = true;
            else if (u == U'»' || u == '\n' || u == '\r') virgolette = false;
        }
        prima = u;
        u = dopo;
        i = dopo_i;
        dopo_i = poi;
    }
    if (lettere > 0) pesa({parola, lettere});
    return punti + (parole_scrittura >= PAROLE_DI_SCRITTURA ? punti_scrittura : 0);
}

// The bytes a character set is weighed on. A file is of one set all through: the lines from its first byte
// beyond ASCII on, within BYTE_PESATI, say as much as the rest, wherever in the file that byte falls.
constexpr std::size_t BYTE_PESATI = 1 << 20;
std::string_view pesati(std::string_view dati) {
    const auto alto = std::find_if(dati.begin(), dati.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const auto primo = static_cast<std::size_t>(alto - dati.begin());
    std::size_t inizio = dati.find_last_of("\r\n", primo);
    inizio = inizio == std::string_view::npos ? 0 : inizio + 1;
    if (primo - inizio > 256) inizio = primo - 256;
    const std::string_view parte = dati.substr(inizio);
    if (parte.size() <= BYTE_PESATI) return parte;
    const std::size_t a_capo = parte.find_last_of("\r\n", BYTE_PESATI);
    return parte.substr(0, a_capo == std::string_view::npos ? BYTE_PESATI : a_capo + 1);
}

// The points the bytes give each set of PESATE.
std::array<long long, CANDIDATI> punti_pesate(std::string_view dati) {
    const std::string_view p = pesati(dati);
    std::array<long long, CANDIDATI> punti{};
    for (std::size_t k = 0; k < CANDIDATI; ++k) punti[k] = punti_insieme(p, k);
    return punti;
}

bool solo_ascii(std::string_view dati) {
    return std::all_of(dati.begin(), dati.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The control characters U+0080 to U+009F of UTF-8 text (C2 80 to C2 9F).
std::size_t controlli_c1(std::string_view testo) {
    std::size_t n = 0;
    for (std::size_t i = testo.find('\xC2'); i != std::string_view::npos; i = testo.find('\xC2', i + 1))
        if (i + 1 < testo.size() && static_cast<unsigned char>(testo[i + 1]) <= 0x9F) ++n;
    return n;
}

// The set uchardet names for the bytes, as iconv names it; "" where it names none.
std::string rilevata(std::string_view dati) {
    uchardet_t u = uchardet_new();
    if (u == nullptr) return {};
    std::string nome;
    if (uchardet_handle_data(u, dati.data(), dati.size()) == 0) {
        uchardet_data_end(u);
        nome = uchardet_get_charset(u);
    }
    uchardet_delete(u);
    return nome;
}

// The Windows set of the script an ISO set is written for (what Calc and Windows programs write); nullptr for
// other sets.
const char* windows_di(const std::string& iso) {
    static constexpr std::pair<std::string_view, const char*> COPPIE[] = {
        {"ISO-8859-6", "WINDOWS-1256"}, {"ISO-8859-7", "WINDOWS-1253"}, {"ISO-8859-8", "WINDOWS-1255"},
        {"ISO-8859-9", "WINDOWS-1254"}};
    for (const auto& [i, w] : COPPIE)
        if (iso == i) return w;
    return nullptr;
}

// Whether the bytes read in `nome`, none of them lacking there, hold Cyrillic or Greek letters, all of them
// capitals (`maiuscole`) or all small.
bool di_un_caso(std::string_view dati, const std::string& nome, bool maiuscole) {
    std::size_t sostituiti = 0;
    const auto t = decodifica(dati, nome, &sostituiti);
    if (!t || sostituiti > 0) return false;
    bool lettere = false;
    for (std::size_t i = 0; i < t->size();) {
        const char32_t u = leggi_utf8(*t, i);
        if (!lettera(u) || (scrittura(u) != CIRILLICA && scrittura(u) != GRECA)) continue;
        if (maiuscola(u) != maiuscole) return false;
        lettere = true;
    }
    return lettere;
}

// The bytes in set `nome` with their letters made small; nothing where the set cannot write them so.
std::optional<std::string> in_minuscole(std::string_view dati, const std::string& nome) {
    const auto t = decodifica(dati, nome);
    if (!t) return std::nullopt;
    std::string piccole;
    for (std::size_t i = 0; i < t->size();) core::aggiungi_utf8(piccole, minuscola_di(leggi_utf8(*t, i)));
    return codifica(piccole, {nome, false});
}

// The sets that write Cyrillic and Greek with capitals at the bytes of the others' small letters.
constexpr const char* CON_MAIUSCOLE[] = {"WINDOWS-1251", "KOI8-R", "WINDOWS-1253"};

// Whether set `k` of PESATE is one of Cyrillic or Greek alone.
bool cirillico_o_greco(std::size_t k) { return (GRUPPI[k] & (CIRILLICO | GRECO)) && !(GRUPPI[k] & OGNI_SCRITTURA); }

struct Proposta {
    std::string nome;
    bool dal_rilevatore = false;  // uchardet's, not the weights'
    bool solo_latine = false;     // the weights' among UTF-8 and the Latin sets alone
};
// The set proposed for 8-bit bytes. uchardet, from the frequencies of letters and their pairs in each language,
// names the set of the non-Latin scripts and of Turkish (an ISO set as the Windows one of its script where that
// reads the bytes alike, or the ISO set reads some of them as controls or not at all). A text of capitals alone
// reads as small letters in another of those sets, which uchardet takes: where it names a Cyrillic or Greek set
// that reads only small letters, a set that reads them all as capitals is taken if uchardet names it for the
// same text in small letters. Where uchardet names a Latin set, our weights choose among UTF-8 (a file of it with
// a stray byte) and the Latin sets (see `AnalisiCsv`): a bookkeeper's Western and DOS's letters, signs and
// punctuation tell them apart better; and among them all where uchardet names none.
Proposta proposta(std::string_view dati) {
    std::string nome = rilevata(dati);
    if (const char* w = windows_di(nome)) {
        std::size_t sost_iso = 0, sost_win = 0;
        const auto iso = decodifica(dati, nome, &sost_iso), win = decodifica(dati, w, &sost_win);
        if (iso && win && sost_win == 0 && (iso == win || sost_iso > 0 || controlli_c1(*iso) > 0)) nome = w;
    }
    static constexpr std::string_view NON_LATINE[] = {
        "WINDOWS-1251", "KOI8-R", "KOI8-U", "ISO-8859-5", "IBM866", "IBM855", "MAC-CYRILLIC", "WINDOWS-1253",
        "ISO-8859-7", "WINDOWS-1254", "ISO-8859-9", "WINDOWS-1255", "ISO-8859-8", "WINDOWS-1256", "ISO-8859-6"};
    const bool non_latina = std::find(std::begin(NON_LATINE), std::end(NON_LATINE), nome) != std::end(NON_LATINE);
    if (non_latina && di_un_caso(dati, nome, false)) {
        for (const char* altra : CON_MAIUSCOLE) {
            if (nome == altra || !di_un_caso(dati, altra, true)) continue;
            const auto piccole = in_minuscole(dati, altra);
            if (!piccole) continue;
            std::string r = rilevata(*piccole);
            if (const char* w = windows_di(r)) r = w;
            if (r == altra) return {altra, true};
        }
    }
    if (non_latina) return {nome, true};
    Proposta p;
    p.solo_latine = !nome.empty() && codifica_nota(nome);
    const auto punti = punti_pesate(dati);
    std::size_t migliore = 0;
    for (std::size_t k = 1; k < CANDIDATI; ++k) {
        if (p.solo_latine && cirillico_o_greco(k)) continue;
        if (punti[k] > punti[migliore]) migliore = k;
    }
    p.nome = PESATE[migliore];
    return p;
}

// What the bytes settle of their character set, see `AnalisiCsv`.
void trova_codifica(std::string_view dati, AnalisiCsv& a) {
    using namespace std::string_view_literals;
    auto inizia = [&](std::string_view p) { return dati.substr(0, p.size()) == p; };
    Codifica& c = a.opzioni.codifica;
    // UTF-32LE's mark before UTF-16LE's, which starts it.
    if (inizia("\xFF\xFE\0\0"sv) || inizia("\0\0\xFE\xFF"sv)) {
        c = codifica_del_file(dati, "UTF-32");
        return;
    }
    if (inizia("\xEF\xBB\xBF"sv) || inizia("\xFF\xFE"sv) || inizia("\xFE\xFF"sv)) {
        c = codifica_del_file(dati, inizia("\xEF"sv) ? UTF8 : "UTF-16");
        return;
    }
    if (const char* largo = sembra_utf_senza_bom(dati)) {
        c.nome = largo;
        a.codifica_certa = false;
        return;
    }
    if (solo_ascii(dati) || core::utf8_valido(dati)) return;
    a.codifica_certa = false;
    c.nome = proposta(pesati(dati)).nome;
}

// The word of `dati` around byte `i`: the bytes between blanks, separators and quotes.
std::string_view parola_a(std::string_view dati, std::size_t i) {
    static constexpr std::string_view FINE = " \t\r\n;,\"";
    std::size_t inizio = i, fine = i;
    while (inizio > 0 && FINE.find(dati[inizio - 1]) == std::string_view::npos && i - inizio < 40) --inizio;
    while (fine < dati.size() && FINE.find(dati[fine]) == std::string_view::npos && fine - i < 40) ++fine;
    return dati.substr(inizio, fine - inizio);
}

// Bytes as set `k` of PESATE reads them, in UTF-8.
std::string letto_in(std::string_view byte, std::size_t k) {
    std::string t;
    for (std::size_t i = 0; i < byte.size();) core::aggiungi_utf8(t, leggi(byte, i, k));
    return t;
}

// The first word set `j` reads otherwise than set `k`: its bytes, empty when there is none.
std::string_view parola_diversa(std::string_view dati, std::size_t j, std::size_t k) {
    for (std::size_t i = 0; i < dati.size(); ++i) {
        if (static_cast<unsigned char>(dati[i]) < 0x80) continue;
        const std::string_view p = parola_a(dati, i);
        if (letto_in(p, j) != letto_in(p, k)) return p;
        i = static_cast<std::size_t>(p.data() + p.size() - dati.data());
        if (i > 0) --i;
    }
    return {};
}

}  // namespace

std::optional<LetturaVicina> lettura_vicina(std::string_view dati, const std::string& nome) {
    const auto scelta = std::find(std::begin(PESATE), std::end(PESATE), nome);
    if (scelta == std::end(PESATE)) return std::nullopt;
    const auto k = static_cast<std::size_t>(scelta - std::begin(PESATE));
    // What uchardet proposes the weights do not weigh against; where it named a Latin set, neither do the
    // Cyrillic and Greek ones, as in the proposal.
    const Proposta proposto = solo_ascii(dati) ? Proposta{} : proposta(pesati(dati));
    if (proposto.dal_rilevatore && proposto.nome == nome) return std::nullopt;
    const auto punti = punti_pesate(dati);
    // Bytes that are UTF-8 read in another set are a close call whatever the points.
    const bool utf8 = k != 0 && !solo_ascii(dati) && core::utf8_valido(dati);
    std::optional<std::size_t> vicina;
    std::string_view parola;
    for (std::size_t j = 0; j < CANDIDATI; ++j) {
        // Where the set's own reading makes no likely word, every other reading is as close.
        if (j == k || (punti[j] < punti[k] - MARGINE_LETTURA && punti[k] > 0 && !(j == 0 && utf8))) continue;
        if (proposto.solo_latine && cirillico_o_greco(j)) continue;
        if (vicina && ((*vicina == 0 && utf8) || punti[j] <= punti[*vicina])) continue;
        // Only a set that reads some word of the file otherwise.
        if (const std::string_view p = parola_diversa(pesati(dati), j, k); !p.empty()) {
            vicina = j;
            parola = p;
        }
    }
    if (!vicina) return std::nullopt;
    return LetturaVicina{PESATE[*vicina], letto_in(parola, k), letto_in(parola, *vicina)};
}

AnalisiCsv analizza_csv(std::string_view dati) {
    AnalisiCsv a;
    trova_codifica(dati, a);
    const std::string s = in_utf8(dati, a.opzioni.codifica).value_or(std::string());
    trova_separatore(s, a);
    trova_decimale(s, a);
    return a;
}

EsitoLettura carica_csv(const std::string& file, std::string& dati) {
    std::error_code ec;
    const auto dimensione = std::filesystem::file_size(file, ec);
    if (ec) return rifiuto(FILE_ILLEGGIBILE);
    if (dimensione > MASSIMO_BYTE_SCOMPATTATI) return rifiuto(FILE_TROPPO_GRANDE);
    // In one read: byte by byte, 50 MB took a second of the wait before the import window.
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return rifiuto(FILE_ILLEGGIBILE);
    dati.resize(static_cast<std::size_t>(dimensione));
    in.read(dati.data(), static_cast<std::streamsize>(dati.size()));
    if (in.bad()) return rifiuto(FILE_ILLEGGIBILE);
    dati.resize(static_cast<std::size_t>(in.gcount()));  // shorter, if the file shrank meanwhile
    return {true, {}};
}

bool file_csv(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char firma[4] = {};
    in.read(firma, 4);
    if (in.gcount() == 4 && std::string_view(firma, 4) == std::string_view("PK\3\4", 4)) return false;
    std::string estensione = std::filesystem::path(file).extension().string();
    for (char& ch : estensione) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return estensione == ".csv" || estensione == ".txt";
}

std::vector<std::vector<std::string>> anteprima_csv(std::string_view dati, const OpzioniCsv& opzioni, int righe,
                                                    bool intero) {
    std::vector<std::vector<std::string>> v;
    std::string s = in_utf8(dati, opzioni.codifica).value_or(std::string());
    if (const std::size_t a_capo = s.find_last_of("\r\n"); !intero && a_capo != std::string::npos) s.erase(a_capo + 1);
    per_campi(s, opzioni.separatore, [&](int riga, int colonna, const Campo& c) {
        if (riga > righe) return false;
        v.resize(static_cast<std::size_t>(riga));
        auto& r = v.back();
        r.resize(static_cast<std::size_t>(colonna));
        r.back() = testo_valore(valore_campo(c, opzioni.decimale));
        return true;
    });
    return v;
}

namespace {

// What the bytes and the text read from them say against the set, see `dubbi_codifica`.
std::vector<std::string> dubbi_lettura(std::string_view dati, std::string_view testo, std::size_t sostituiti,
                                       const std::string& nome) {
    std::vector<std::string> d;
    // In the UTFs a character takes several bytes, and so does one that is not read.
    const bool sequenze = nome.rfind("UTF", 0) == 0 || nome.rfind("UCS", 0) == 0;
    const std::string segno = " come \u00ab\uFFFD\u00bb)";
    if (sostituiti == 1)
        d.push_back(sequenze ? "una sequenza di byte che non è un carattere di " + nome + " (mostrata" + segno
                             : "un byte che non è un carattere di " + nome + " (mostrato" + segno);
    else if (sostituiti > 1)
        d.push_back(std::to_string(sostituiti) + (sequenze ? " sequenze di byte" : " byte") + " che non sono caratteri di " +
                    nome + (sequenze ? " (mostrate" : " (mostrati") + segno);
    const std::size_t controlli = controlli_c1(testo);
    if (controlli > 0)
        d.push_back(controlli == 1 ? "un byte che in " + nome + " è un carattere di controllo (non mostrato)"
                                   : std::to_string(controlli) + " byte che in " + nome +
                                         " sono caratteri di controllo (non mostrati)");
    if (dati.find_first_of("\r\n") != std::string_view::npos && testo.find_first_of("\r\n") == std::string_view::npos)
        d.push_back("righe che in " + nome + " non si leggono (il file non è scritto in questa codifica)");
    return d;
}

// The cells of a file as the sheet takes them, counted field by field: false past its cells, rows or columns.
struct ContaCelle {
    std::size_t celle = 0;
    bool prendi(int riga, int colonna) {
        return ++celle <= MASSIMO_CELLE_LETTE && riga <= MASSIMO_RIGHE && colonna <= MASSIMO_COLONNE;
    }
};

}  // namespace

bool csv_oltre_limiti(std::string_view dati, const OpzioniCsv& opzioni) {
    if (!codifica_nota(opzioni.codifica.nome)) return false;
    const std::optional<std::string> testo = in_utf8(dati, opzioni.codifica);
    if (!testo) return true;
    ContaCelle conta;
    bool oltre = false;
    per_campi(*testo, opzioni.separatore, [&](int riga, int colonna, const Campo& c) {
        if (c.testo.empty()) return true;
        oltre = !conta.prendi(riga, colonna);
        return !oltre;
    });
    return oltre;
}

EsitoLettura leggi_dati_csv(std::string_view dati, const OpzioniCsv& opzioni, FoglioCalcolo& foglio,
                            std::vector<std::string>* non_lette) {
    if (!codifica_nota(opzioni.codifica.nome))
        return rifiuto("la codifica dei caratteri " + opzioni.codifica.nome + " non è conosciuta");
    std::size_t sostituiti = 0;
    const std::optional<std::string> testo = in_utf8(dati, opzioni.codifica, &sostituiti);
    if (!testo) return rifiuto(FILE_TROPPO_GRANDE);
    const std::string& s = *testo;
    FoglioCalcolo nuovo;
    ContaCelle conta;
    bool troppe = false;
    const bool chiuso = per_campi(s, opzioni.separatore, [&](int riga, int colonna, const Campo& c) {
        if (c.testo.empty()) return true;
        if (!conta.prendi(riga, colonna)) {
            troppe = true;
            return false;
        }
        const Valore v = valore_campo(c, opzioni.decimale);
        if (v.tipo == Valore::Tipo::numero) nuovo.imposta_numero(riga, colonna, v.numero);
        else nuovo.imposta_testo(riga, colonna, v.testo);
        return true;
    });
    if (troppe) return rifiuto(FILE_TROPPO_GRANDE);
    if (!chiuso)
        return rifiuto(
            "virgolette non chiuse nel file: aprirlo con un editor di testo, chiudere le virgolette del "
            "campo che le apre (un campo tra virgolette finisce con le virgolette) e salvarlo");
    nuovo.imposta_cella_attiva(1, 1);
    sostituisci_foglio(foglio, nuovo);
    if (non_lette)
        for (std::string& d : dubbi_lettura(dati, s, sostituiti, opzioni.codifica.nome)) non_lette->push_back(std::move(d));
    return {true, {}};
}

std::vector<std::string> dubbi_codifica(std::string_view dati, const Codifica& codifica) {
    std::size_t sostituiti = 0;
    const std::optional<std::string> testo = in_utf8(dati, codifica, &sostituiti);
    if (!testo) return {};
    return dubbi_lettura(dati, *testo, sostituiti, codifica.nome);
}

EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio) {
    std::string dati;
    if (EsitoLettura e = carica_csv(file, dati); !e.riuscita) return e;
    return leggi_dati_csv(dati, analizza_csv(dati).opzioni, foglio);
}

namespace {

// A number as `leggi_numero_file` reads it back with `decimale`: every digit, never grouped nor in exponent form.
// Three decimals after one to three digits get a zero more ("1,1250"), so that they cannot pass for thousands.
std::string numero_csv(double n, char decimale) {
    std::string t = testo_numero_esatto(n);
    const std::size_t virgola = t.find(','), cifre = t[0] == '-' ? 1 : 0;
    if (virgola != std::string::npos && t.size() - virgola == 4 && virgola - cifre <= 3 && t[cifre] != '0') t += '0';
    if (virgola != std::string::npos) t[virgola] = decimale;
    return t;
}

// A value as a CSV field: numbers as above, texts quoted (as ="..." when they would read as something else),
// "" for nothing. A number holding "," is quoted too: outside quotes the file then holds no "," at all, and
// "1,5;" over "1234,75" cannot pass for two columns split by ",". Between "," fields every number is quoted: a
// record "1,2" would pass for one decimal.
std::string campo_csv(const Valore& v, const OpzioniCsv& o) {
    if (v.tipo == Valore::Tipo::numero) {
        const std::string n = numero_csv(v.numero, o.decimale);
        return n.find(',') == std::string::npos && o.separatore != ',' ? n : "\"" + n + "\"";
    }
    std::string t = core::testo_da_file(v.testo);
    if (v.tipo == Valore::Tipo::testo && t.empty()) return t;
    if (v.tipo == Valore::Tipo::testo &&
        (leggi_numero_file(t, ',') || leggi_numero_file(t, '.') || t.rfind("=\"", 0) == 0)) {
        std::string m = "=\"";
        for (char ch : t) m += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        t = m + "\"";
    }
    if (t.find_first_of(std::string("\"\r\n") + o.separatore) == std::string::npos && v.tipo != Valore::Tipo::testo)
        return t;
    std::string q = "\"";
    for (char ch : t) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

// The file's text, in UTF-8. Only the kept cells are visited: a row ends at its last field that says
// something, an empty row is an empty line. The first row keeps all its fields, and two at least: the reader
// takes the separator from it, and a lone "1,5" would read as two fields.
std::string testo_csv(const FoglioCalcolo& foglio, const OpzioniCsv& o) {
    std::string out;
    const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
    int riga = 1, scritta = 0;  // the row being written and its last field written
    auto separatori = [&](int fino_a) { out.append(static_cast<std::size_t>(fino_a - std::max(scritta, 1)), o.separatore); };
    auto a_capo = [&] {
        if (riga == 1) separatori(std::max(colonne, 2));
        out += "\r\n";
        ++riga;
        scritta = 0;
    };
    foglio.per_celle({1, 1, righe, colonne}, [&](int r, int c) {
        while (riga < r) a_capo();
        std::string t = campo_csv(foglio.valore(r, c), o);
        if (t.empty()) return true;
        separatori(c);
        out += t;
        scritta = c;
        return true;
    });
    while (riga <= righe) a_capo();
    return out;
}

}  // namespace

std::string carattere_mancante_csv(const FoglioCalcolo& foglio, const OpzioniCsv& opzioni) {
    std::string manca;
    if (codifica(testo_csv(foglio, opzioni), opzioni.codifica, &manca)) return {};
    if (manca.empty()) return "la codifica dei caratteri " + opzioni.codifica.nome + " non è conosciuta";
    std::string cella;
    foglio.per_celle([&](int r, int c) {
        const Valore v = foglio.valore(r, c);
        if (v.tipo != Valore::Tipo::numero && v.testo.find(manca) != std::string::npos) cella = nome_cella(r, c);
        return cella.empty();
    });
    return "il carattere \u00ab" + manca + "\u00bb" + (cella.empty() ? "" : " (cella " + cella + ")");
}

bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file, const OpzioniCsv& opzioni) {
    const std::string testo = testo_csv(foglio, opzioni);
    Codifica codifica_file = opzioni.codifica;
    // Text the reader would not settle as UTF-8 (texts of NULs that look like UTF-16 or UTF-32): the mark settles it.
    if (codifica_file.nome == UTF8 && !codifica_file.bom) {
        AnalisiCsv a;
        trova_codifica(testo, a);
        codifica_file.bom = !a.codifica_certa || a.opzioni.codifica.nome != UTF8;
    }
    const std::optional<std::string> byte = codifica(testo, codifica_file);
    if (!byte) return false;
    std::string provvisorio = file + ".scrittura";
    {
        std::ofstream out(provvisorio, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(byte->data(), static_cast<std::streamsize>(byte->size()));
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
