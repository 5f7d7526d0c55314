#include "core/testo.h"

namespace core {

namespace {
bool inizio_carattere(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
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

std::string primi_caratteri(std::string_view testo, std::size_t n) {
    std::size_t contati = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (!inizio_carattere(testo[i])) continue;
        if (contati == n) return std::string(testo.substr(0, i));
        ++contati;
    }
    return std::string(testo);
}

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

}  // namespace core
