#include "core/testo.h"

#include <cstdint>
#include <cstring>

namespace core {

long long valore_cifre(std::string_view t) {
    long long v = 0;
    for (char c : t) {
        if (c < '0' || c > '9' || v > 99'999'999'999LL) break;  // far beyond any number the files hold
        v = v * 10 + (c - '0');
    }
    return v;
}

std::string elenco(const std::vector<std::string>& voci) {
    std::string t;
    for (std::size_t i = 0; i < voci.size(); ++i) t += (i == 0 ? "" : i + 1 == voci.size() ? " e " : ", ") + voci[i];
    return t;
}

namespace {
bool inizio_carattere(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Bytes 0x80-0x9F; 0 where the code page leaves the byte undefined (kept as the same code point).
constexpr char16_t CP1252_ALTI[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178};

// The byte of one code point, or '?' when the code page lacks it.
char byte_cp1252(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
    if (u <= 0x9F) return CP1252_ALTI[u - 0x80] == 0 ? static_cast<char>(u) : '?';
    for (int i = 0; i < 32; ++i)
        if (CP1252_ALTI[i] == u) return static_cast<char>(0x80 + i);
    return '?';
}
}  // namespace

std::string senza_spazi(std::string_view testo, std::string_view togliere) {
    std::size_t inizio = testo.find_first_not_of(togliere);
    if (inizio == std::string_view::npos) return {};
    return std::string(testo.substr(inizio, testo.find_last_not_of(togliere) - inizio + 1));
}

std::size_t lunghezza_utf8(std::string_view testo) {
    std::size_t n = 0;
    for (char c : testo)
        if (inizio_carattere(c)) ++n;
    return n;
}

std::string_view inizio_testo(std::string_view testo, std::size_t n) {
    std::size_t contati = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (!inizio_carattere(testo[i])) continue;
        if (contati == n) return testo.substr(0, i);
        ++contati;
    }
    return testo;
}

std::string primi_caratteri(std::string_view testo, std::size_t n) { return std::string(inizio_testo(testo, n)); }

void aggiungi_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

std::string cp1252_in_utf8_tratto(std::string_view s, std::size_t* non_definiti) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        char32_t u = c;
        if (c >= 0x80 && c <= 0x9F) {
            if (CP1252_ALTI[c - 0x80]) {
                u = CP1252_ALTI[c - 0x80];
            } else if (non_definiti) {
                u = 0xFFFD;
                ++*non_definiti;
            }
        }
        aggiungi_utf8(out, u);
    }
    return out;
}

std::string utf8_in_cp1252_tratto(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int seguono = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t u = seguono == 1 ? (b & 0x1F) : seguono == 2 ? (b & 0x0F) : seguono == 3 ? (b & 0x07) : b;
        bool valido = seguono >= 0 && i + static_cast<std::size_t>(seguono) < s.size();
        for (int k = 1; valido && k <= seguono; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) valido = false;
            u = (u << 6) | (c & 0x3F);
        }
        if (!valido) {
            // A stray byte is one character: the text after it keeps its own.
            out += '?';
            ++i;
            continue;
        }
        out += byte_cp1252(u);
        i += static_cast<std::size_t>(seguono) + 1;
    }
    return out;
}

// `converti` on each run of bytes from 0x80 up, the ASCII between copied as it stands. A run holds whole UTF-8
// sequences (and any stray byte), so the result is what `converti` gives on the whole text, at a fraction of the
// cost on texts that are nearly all ASCII.
template <class Converti>
std::string per_tratti(std::string_view s, Converti converti) {
    std::string out;
    out.reserve(s.size());
    auto alto = [&](std::size_t i) { return static_cast<unsigned char>(s[i]) >= 0x80; };
    for (std::size_t i = 0; i < s.size();) {
        std::size_t j = i;
        // Eight bytes at a time while none has its high bit set.
        for (uint64_t w; j + 8 <= s.size() && (std::memcpy(&w, s.data() + j, 8), (w & 0x8080808080808080ULL) == 0);)
            j += 8;
        while (j < s.size() && !alto(j)) ++j;
        out.append(s, i, j - i);
        for (i = j; j < s.size() && alto(j);) ++j;
        if (j > i) out += converti(s.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

std::string cp1252_in_utf8(std::string_view s, std::size_t* non_definiti) {
    return per_tratti(s, [&](std::string_view t) { return cp1252_in_utf8_tratto(t, non_definiti); });
}
std::string utf8_in_cp1252(std::string_view s) { return per_tratti(s, utf8_in_cp1252_tratto); }

bool utf8_valido(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (n == 0 || i + n >= s.size()) return false;
        // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
        const auto d = static_cast<unsigned char>(s[i + 1]);
        const unsigned char basso = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        const unsigned char alto = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        if (d < basso || d > alto) return false;
        for (std::size_t k = 2; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

std::string testo_da_file(std::string_view dati) {
    return utf8_valido(dati) ? std::string(dati) : cp1252_in_utf8(dati);
}

}  // namespace core
