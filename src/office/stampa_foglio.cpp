#include "office/stampa_foglio.h"

#include <algorithm>
#include <cmath>

#include "core/testo.h"

namespace office {

namespace {

// The text fitted to `larghezza` characters: numbers to the right, texts to the left.
std::string colonna(const std::string& t, std::size_t larghezza, bool a_destra) {
    std::size_t n = core::lunghezza_utf8(t);
    if (n >= larghezza) return n > larghezza && !a_destra ? core::primi_caratteri(t, larghezza) : t;
    std::string spazi(larghezza - n, ' ');
    return a_destra ? spazi + t : t + spazi;
}

}  // namespace

std::string testo_intestazione(const std::string& modello, const std::string& nome_foglio, int pagina) {
    std::string s;
    for (std::size_t i = 0; i < modello.size(); ++i) {
        if (modello[i] == '&' && i + 1 < modello.size()) {
            char c = modello[i + 1];
            if (c == 'A' || c == 'a') {
                s += nome_foglio;
                ++i;
                continue;
            }
            if (c == 'P' || c == 'p') {
                s += std::to_string(pagina);
                ++i;
                continue;
            }
            if (c == '&') {
                s += '&';
                ++i;
                continue;
            }
        }
        s += modello[i];
    }
    return s;
}

core::DocumentoStampa documento_foglio(const FoglioCalcolo& foglio) {
    core::DocumentoStampa doc;
    doc.pagina.orizzontale = foglio.orizzontale;
    core::StileCarattere stile;
    stile.dimensione = 9;
    double interlinea = stile.dimensione * 1.2;
    double utile = doc.pagina.altezza_carta() - doc.pagina.margine_superiore - doc.pagina.margine_inferiore;
    int righe_pagina = std::max(5, static_cast<int>(utile / interlinea));
    int righe_corpo = righe_pagina - 4;  // header, blank line, blank line, footer

    std::vector<std::string> corpo;
    int ultima_riga = foglio.ultima_riga(), ultima_colonna = foglio.ultima_colonna();
    std::string separatore = foglio.griglia_stampa ? "|" : " ";
    for (int r = 1; r <= ultima_riga; ++r) {
        std::string linea;
        for (int c = 1; c <= ultima_colonna; ++c) {
            auto larghezza = static_cast<std::size_t>(std::clamp(std::lround(foglio.larghezza_colonna(c)), 1L, 200L));
            Valore v = foglio.valore(r, c);
            if (c > 1) linea += separatore;
            linea += colonna(foglio.testo_mostrato(r, c), larghezza, v.tipo == Valore::Tipo::numero);
        }
        while (!linea.empty() && linea.back() == ' ') linea.pop_back();
        corpo.push_back(linea);
    }
    int pagine = std::max(1, static_cast<int>((corpo.size() + static_cast<std::size_t>(righe_corpo) - 1) /
                                              static_cast<std::size_t>(righe_corpo)));
    for (int p = 1; p <= pagine; ++p) {
        if (p > 1) doc.operazioni.emplace_back(core::OpNuovaPagina{});
        doc.operazioni.emplace_back(core::OpRiga{testo_intestazione(foglio.intestazione, foglio.nome(), p), stile});
        doc.operazioni.emplace_back(core::OpRiga{"", stile});
        int scritte = 0;
        for (std::size_t i = static_cast<std::size_t>((p - 1) * righe_corpo);
             i < corpo.size() && scritte < righe_corpo; ++i, ++scritte)
            doc.operazioni.emplace_back(core::OpRiga{corpo[i], stile});
        for (; scritte < righe_corpo; ++scritte) doc.operazioni.emplace_back(core::OpRiga{"", stile});
        doc.operazioni.emplace_back(core::OpRiga{"", stile});
        doc.operazioni.emplace_back(core::OpRiga{testo_intestazione(foglio.pie_pagina, foglio.nome(), p), stile});
    }
    return doc;
}

}  // namespace office
