/*
 * Parses record templates into field descriptors and upper-cases UTF-8 text to build index keys.
 * The parser walks the template once with a single cursor and gives up at the first thing it
 * cannot accept, so callers get a complete field list or nothing. Folding decodes one code point
 * at a time, maps it and re-encodes it; the index fold is that same upper-casing with trailing
 * blanks cut.
 */
#include "core/store/tracciato.h"

#include <cctype>

#include "core/testo.h"

namespace core {

std::optional<std::vector<CampoTracciato>> analizza_tracciato(std::string_view t) {
    std::vector<CampoTracciato> campi;
    std::size_t i = 0;
    // Reads digits at the shared cursor i and leaves it after them. No digits, zero, or anything
    // above 100000 fails; testing inside the loop also keeps v from overflowing on long digit
    // runs.
    auto numero = [&](int& out) {
        std::size_t inizio = i;
        long v = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            v = v * 10 + (t[i] - '0');
            if (v > 100000) return false;
            ++i;
        }
        out = static_cast<int>(v);
        return i > inizio && v > 0;
    };
    while (i < t.size()) {
        CampoTracciato c;
        if (t[i] == 'x' || t[i] == 'X') {
            ++i;
            if (!numero(c.lunghezza_indice)) return std::nullopt;
        }
        if (i < t.size() && t[i] == 'A') {
            ++i;
            if (!numero(c.elementi)) return std::nullopt;
        }
        if (i >= t.size()) return std::nullopt;
        char s = t[i++];
        if (s != '$' && s != '#' && s != '%' && s != '&') return std::nullopt;
        // Both prefixes parse in sequence, but a field cannot be indexed and a table at once:
        // "x30A5$" is rejected here.
        if (c.elementi > 0 && c.lunghezza_indice > 0) return std::nullopt;
        c.simbolo = s;
        campi.push_back(c);
        // The comma is optional, so "$#" and "$,#" give the same two fields, but one that ends the
        // template is refused.
        if (i < t.size() && t[i] == ',') {
            ++i;
            if (i == t.size()) return std::nullopt;
        }
    }
    if (campi.empty()) return std::nullopt;
    return campi;
}

namespace {

// Upper case of one code point: ASCII and the Latin-1 and Latin Extended-A letters used in Italian names.
char32_t maiuscola(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign; shifting it would yield the multiplication sign, 0xD7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Case pairs sit side by side, but which parity is lower case changes by range: 0x101
        // becomes 0x100, while 0x13A becomes 0x139.
        bool dispari_minuscola = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        bool pari_minuscola = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (dispari_minuscola && (c % 2 == 1)) return c - 1;
        if (pari_minuscola && (c % 2 == 0)) return c - 1;
    }
    return c;
}

}  // namespace

std::string piega_indice(std::string_view valore, int n) {
    // Cutting comes before trimming, so "ab  cd" with n = 4 folds to "AB".
    std::string out = maiuscolo(valore, n);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string maiuscolo(std::string_view valore, int n) {
    std::string out;
    std::size_t i = 0;
    int contati = 0;
    while (i < valore.size() && contati < n) {
        unsigned char b = static_cast<unsigned char>(valore[i]);
        char32_t c;
        int len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            c = 0xFFFD;  // stray byte: keep the fold deterministic
            len = 1;
        }
        if (len > 1) {
            // A sequence cut off by the end of the text advances one byte only; each leftover byte
            // then counts as its own character towards n.
            if (i + len > valore.size()) {
                c = 0xFFFD;
                len = 1;
            } else {
                for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(valore[i + k]) & 0x3F);
            }
        }
        aggiungi_utf8(out, maiuscola(c));
        i += len;
        ++contati;
    }
    return out;
}

}  // namespace core
