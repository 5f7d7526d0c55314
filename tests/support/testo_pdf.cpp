/*
 * Extracts a PDF's text with pdftotext and reduces text to words and lines for comparison.
 */
#include "support/testo_pdf.h"

#include "support/processi.h"

namespace test {

std::string testo_pdf(const std::string& file, int pagina) {
    // Page 3 gives "-f 3 -l 3 "; zero or less passes no range.
    std::string pagine =
        pagina > 0 ? "-f " + std::to_string(pagina) + " -l " + std::to_string(pagina) + " " : std::string();
    return esegui_comando("pdftotext -layout " + pagine + "'" + file + "' -");
}

std::string parole(const std::string& testo) {
    std::string out, riga;
    auto chiudi_riga = [&] {
        // Runs are already collapsed, so one trailing blank at most is left.
        if (!riga.empty() && riga.back() == ' ') riga.pop_back();
        if (!riga.empty()) out += (out.empty() ? "" : "\n") + riga;
        riga.clear();
    };
    for (char c : testo) {
        if (c == '\n' || c == '\f') {
            chiudi_riga();
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (!riga.empty() && riga.back() != ' ') riga += ' ';
        } else {
            riga += c;
        }
    }
    // The last line may end without a newline.
    chiudi_riga();
    return out;
}

}  // namespace test
