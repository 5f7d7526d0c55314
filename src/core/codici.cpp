/*
 * Lists the company codes as pairs of letters, finds a code's position by arithmetic instead of a
 * search of the list, and checks the text of a working year.
 */
#include "core/codici.h"

namespace core {

const std::array<std::string, NUMERO_CODICI_AZIENDA>& codici_azienda() {
    static const auto codici = [] {
        std::array<std::string, NUMERO_CODICI_AZIENDA> c;
        std::size_t i = 0;
        for (char a : LETTERE_AZIENDA_PRIMA)
            for (char b : LETTERE_AZIENDA_SECONDA) c[i++] = std::string{a, b};
        return c;
    }();
    return codici;
}

int indice_codice_azienda(std::string_view codice) {
    if (codice.size() != 2) return -1;
    auto a = LETTERE_AZIENDA_PRIMA.find(codice[0]);
    auto b = LETTERE_AZIENDA_SECONDA.find(codice[1]);
    if (a == std::string_view::npos || b == std::string_view::npos) return -1;
    // Same order as the loops in codici_azienda: "BC" is 1 * 20 + 1 = 21.
    return static_cast<int>(a * LETTERE_AZIENDA_SECONDA.size() + b);
}

bool anno_valido(std::string_view anno) {
    if (anno.size() != 4) return false;
    int v = 0;
    for (char c : anno) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= ANNO_MINIMO && v <= ANNO_MASSIMO;
}

}  // namespace core
