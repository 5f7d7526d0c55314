/*
 * Finds the customers or suppliers with a field that fits a wildcard pattern, and offers the same
 * test for single texts. Text and pattern are first turned into code points, so an accented letter
 * counts as one character. The pattern is then parsed into elements, which the matcher runs
 * against the text. The search parses its pattern once and reuses it for the fields of the entries
 * it reads. A malformed pattern fits nothing.
 */
#include "accounts/trova.h"

#include <optional>

#include "accounts/piano_conti.h"
#include "accounts/ricerca.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/store.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

// UTF-8 to code points; a byte that does not start a valid sequence stands for itself.
std::u32string punti(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of bytes that must follow the first, or -1 when this byte cannot start a
        // sequence.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t v = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        // Keeps a sequence cut off by the end of the text from being read past it.
        bool ok = n >= 0 && i + static_cast<std::size_t>(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d >> 6) != 2) ok = false;
            // Six bits are added for a following byte: C3 A8 gives 3, then 3 * 64 + 40 = 232, the
            // letter "è".
            v = (v << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            // Moves on by one byte only, so the bytes after a bad one are tried afresh.
            ++i;
            continue;
        }
        out.push_back(v);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

// One element of a pattern. All but Stella take exactly one character; the matcher handles Stella
// itself, so accetta refuses it.
struct Elemento {
    enum Tipo { Stella, Uno, Cifra, Insieme, Carattere } tipo = Carattere;
    char32_t carattere = 0;
    std::vector<std::pair<char32_t, char32_t>> intervalli;  // of a set
    bool negato = false;

    bool accetta(char32_t c) const {
        switch (tipo) {
            case Uno: return true;
            case Cifra: return c >= U'0' && c <= U'9';
            case Carattere: return c == carattere;
            case Insieme: {
                bool dentro = false;
                for (auto [da, a] : intervalli)
                    if (c >= da && c <= a) dentro = true;
                // Negation turns the result round. "[!]" has no ranges, so it accepts any one
                // character.
                return dentro != negato;
            }
            case Stella: return false;
        }
        return false;
    }
};

// The pattern as elements; nothing when it is malformed.
std::optional<std::vector<Elemento>> analizza(const std::u32string& m) {
    std::vector<Elemento> out;
    for (std::size_t i = 0; i < m.size(); ++i) {
        Elemento e;
        switch (m[i]) {
            case U'*': e.tipo = Elemento::Stella; break;
            case U'?': e.tipo = Elemento::Uno; break;
            case U'#': e.tipo = Elemento::Cifra; break;
            case U'[': {
                std::size_t j = i + 1;
                e.tipo = Elemento::Insieme;
                if (j < m.size() && m[j] == U'!') {
                    e.negato = true;
                    ++j;
                }
                std::size_t inizio = j;
                while (j < m.size() && m[j] != U']') {
                    char32_t da = m[j];
                    // A "-" between two characters makes a range; first or last it stands for itself.
                    if (j + 2 < m.size() && m[j + 1] == U'-' && m[j + 2] != U']') {
                        char32_t a = m[j + 2];
                        // A range written backwards, such as "[c-a]", makes the whole pattern
                        // malformed.
                        if (a < da) return std::nullopt;
                        e.intervalli.emplace_back(da, a);
                        j += 3;
                    } else {
                        e.intervalli.emplace_back(da, da);
                        ++j;
                    }
                }
                if (j >= m.size()) return std::nullopt;  // "[" never closed
                // Leaves i on the closing bracket, which the loop's own step then passes.
                i = j;
                // No element is added, so "a[]b" fits "ab".
                if (j == inizio && !e.negato) continue;  // "[]" stands for no character at all
                break;
            }
            default: e.carattere = m[i]; break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

bool corrisponde_elementi(const std::u32string& t, const std::vector<Elemento>& m) {
    // Greedy with backtracking to the last star: every other element takes exactly one character.
    std::size_t ti = 0, mi = 0;
    std::size_t stella = std::string::npos, ripresa = 0;
    while (ti < t.size()) {
        if (mi < m.size() && m[mi].tipo == Elemento::Stella) {
            // The star takes nothing at first; `ripresa` marks where the text after it is tried.
            stella = mi++;
            ripresa = ti;
        } else if (mi < m.size() && m[mi].accetta(t[ti])) {
            ++mi;
            ++ti;
        } else if (stella != std::string::npos) {
            // On a mismatch the last star takes one more character. For "aab" against "*ab", the
            // try at position 0 fails on the second "a", and the one at position 1 fits.
            mi = stella + 1;
            ti = ++ripresa;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi].tipo == Elemento::Stella) ++mi;
    // The text is used up, so the pattern must be too; trailing stars may stand for nothing.
    return mi == m.size();
}

}  // namespace

bool modello_valido(const std::string& modello) { return analizza(punti(modello)).has_value(); }

// Upper and lower case differ here, unlike in trova_parti, which raises both sides to capitals.
bool corrisponde(const std::string& testo, const std::string& modello) {
    auto m = analizza(punti(modello));
    return m && corrisponde_elementi(punti(testo), *m);
}

std::string riga_trova(const RecPianoConti& v) {
    // 31 + 31 + 26 = 88 characters, more when a field is wider. The description must stay first,
    // as nominativo_della_riga takes it from the start of the line.
    return riempi(v.descrizione, 31) + riempi(v.indirizzo, 31) + riempi(v.citta, 26);
}

std::string nominativo_della_riga(const std::string& riga) { return primi_caratteri(riga, LUNGHEZZA_DESCRIZIONE); }

std::vector<std::string> trova_parti(Contesto& ctx, TipoParte tipo, const std::string& modello) {
    std::vector<std::string> out;
    // An empty pattern would fit any empty field and so list parties at random.
    if (modello.empty()) return out;
    auto m = analizza(punti(maiuscolo(modello)));
    // Gives the same empty list as a search without hits; modello_valido tells the two apart.
    if (!m) return out;
    auto adatto = [&](const std::string& campo) { return corrisponde_elementi(punti(maiuscolo(campo)), *m); };
    const std::string tipo_conto = tipo_conto_di(tipo);
    auto voci = ctx.hnd_pc.scorri_da(tipo_conto, IndicePianoConti::TipoConto);
    for (const RecPianoConti& r : voci) {
        // The index keeps a kind together, so the first entry of another kind ends the search.
        if (r.tipo_conto != tipo_conto) break;
        // The pattern must cover a whole field: "VIA*" finds fields that begin with VIA, "*VIA*"
        // those that contain it. An entry is listed once however many fields fit.
        if (adatto(r.descrizione) || adatto(r.ragione_sociale_2) || adatto(r.indirizzo) || adatto(r.citta))
            out.push_back(riga_trova(r));
    }
    constexpr int POSIZIONE_LETTURA_TROVA = 2113;
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POSIZIONE_LETTURA_TROVA) != STATO_OK)
        return {};  // some parties that fit would be missing
    return out;
}

}  // namespace accounts
