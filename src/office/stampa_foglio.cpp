/*
 * Turns a sheet's used area into a print document of text lines. The column widths are fixed first
 * and the total size checked against the limit; then the kept cells are joined into body lines,
 * with blanks for the gaps between them. Last, the body is cut into pages of equal height, each
 * with its own header and footer line.
 */
#include "office/stampa_foglio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/testo.h"

namespace office {

namespace {

// The text fitted to `larghezza` characters: numbers to the right, texts to the left.
std::string colonna(const std::string& t, std::size_t larghezza, bool a_destra) {
    std::size_t n = core::lunghezza_utf8(t);
    // A number wider than its column is left whole, since cutting its digits would show another
    // number; only left-aligned text is cut.
    if (n >= larghezza) return n > larghezza && !a_destra ? core::primi_caratteri(t, larghezza) : t;
    std::string spazi(larghezza - n, ' ');
    return a_destra ? spazi + t : t + spazi;
}

}  // namespace

std::string testo_intestazione(const std::string& modello, const std::string& nome_foglio, int pagina) {
    std::string s;
    for (std::size_t i = 0; i < modello.size(); ++i) {
        // A recognised pair is consumed whole, so "&&P" gives "&P" and not the page number. An
        // unknown pair, or an "&" at the very end, is copied as it stands.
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
    // The line height is 9 * 1.2 = 10.8, so a usable height of 756 gives 70 lines, 66 of them for
    // the body. The minimum of 5 leaves at least one body line, which the page division below
    // needs.
    int righe_pagina = std::max(5, static_cast<int>(utile / interlinea));
    int righe_corpo = righe_pagina - 4;  // header, blank line, blank line, footer

    const int ultima_riga = foglio.ultima_riga(), ultima_colonna = foglio.ultima_colonna();
    const std::string separatore = foglio.griglia_stampa ? "|" : " ";
    std::vector<std::size_t> larghezze;
    double caratteri_riga = 0;
    for (int c = 1; c <= ultima_colonna; ++c) {
        larghezze.push_back(
            static_cast<std::size_t>(std::clamp(std::lround(foglio.larghezza_colonna(c)), 1L, 200L)));
        caratteri_riga += static_cast<double>(larghezze.back()) + (c > 1 ? 1 : 0);
    }
    // Every row prints as wide as the used columns: one far cell would make billions of blanks.
    if (caratteri_riga * ultima_riga > MASSIMO_CARATTERI_STAMPA)
        throw std::length_error(STAMPA_TROPPO_GRANDE);

    // Only the kept cells are looked at; the columns between them print as blanks of their widths.
    int scritta = 0;  // the last column in the line
    // Fills the columns after the last one written up to the given one: with column 1 written and
    // a cell in column 4, columns 2 and 3 become blanks with their separators.
    auto fino_a = [&](std::string& linea, int ultima) {
        for (int c = scritta + 1; c <= ultima; ++c) {
            if (c > 1) linea += separatore;
            linea.append(larghezze[static_cast<std::size_t>(c - 1)], ' ');
        }
        scritta = std::max(scritta, ultima);
    };
    std::string linea;
    auto chiusa = [&] {  // the line to the last column, without the blanks at its end
        fino_a(linea, ultima_colonna);
        while (!linea.empty() && linea.back() == ' ') linea.pop_back();
        scritta = 0;
        return std::exchange(linea, {});
    };
    // Closing a line with nothing in it gives the print of an empty row: the bars when the grid is
    // printed, otherwise an empty string.
    const std::string vuota = chiusa();
    std::vector<std::string> corpo;
    foglio.per_celle({1, 1, ultima_riga, ultima_colonna}, [&](int r, int c) {
        // A new row: the one begun ends, the empty ones between follow.
        if (static_cast<std::size_t>(r) > corpo.size() + 1) {
            // Relies on cells arriving row by row and left to right. With cells in rows 1 and 4
            // only, reaching row 4 stores row 1 here, and the resize then adds rows 2 and 3 as
            // empty ones.
            if (scritta > 0) corpo.push_back(chiusa());
            corpo.resize(static_cast<std::size_t>(r - 1), vuota);
        }
        fino_a(linea, c - 1);
        if (c > 1) linea += separatore;
        linea += colonna(foglio.testo_mostrato(r, c), larghezze[static_cast<std::size_t>(c - 1)],
                         foglio.valore(r, c).tipo == Valore::Tipo::numero);
        scritta = c;
        return true;
    });
    if (scritta > 0) corpo.push_back(chiusa());
    corpo.resize(static_cast<std::size_t>(ultima_riga), vuota);
    // Rounded up: 67 rows at 66 a page take two pages. A sheet with no rows still prints one page
    // with its header and footer.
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
        // The last page is padded to full height so that its footer falls on the same line as on
        // the other pages.
        for (; scritte < righe_corpo; ++scritte) doc.operazioni.emplace_back(core::OpRiga{"", stile});
        doc.operazioni.emplace_back(core::OpRiga{"", stile});
        doc.operazioni.emplace_back(core::OpRiga{testo_intestazione(foglio.pie_pagina, foglio.nome(), p), stile});
    }
    return doc;
}

}  // namespace office
