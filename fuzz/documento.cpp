// The word processor's "Apri": the bytes go through the window's own reading into a text document of the kind
// their content shows (an ".aqw" header, an RTF opening, HTML, else plain text), then the document is laid out
// as the window lays it out for its page count.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "office/documento.h"
#include "office/forms/aqwrite.h"

namespace {

int tipo(std::string_view d) {
    if (office::leggi_intestazione_aqw(d)) return office::FORMATO_AQW;
    std::size_t i = d.find_first_not_of(" \r\n\t");
    if (i == std::string_view::npos) return office::FORMATO_TESTO;
    if (d.substr(i, 5) == "{\\rtf") return office::FORMATO_RTF;
    if (d[i] == '<') return office::FORMATO_HTML;
    return office::FORMATO_TESTO;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "fuzz_documento";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication applicazione(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string_view d(reinterpret_cast<const char*>(dati), dimensione);
    office::forms::DocumentoTesto doc;
    office::PaginaDocumento pagina = office::pagina_vecchio_tipo();
    const int formato = tipo(d);
    if (office::forms::carica_dati(d, formato, doc, pagina).errore) return 0;
    // RTF and text keep to the paragraphs the reading allows (HTML is bounded by its tags instead).
    if ((formato == office::FORMATO_RTF || formato == office::FORMATO_TESTO) &&
        static_cast<std::size_t>(doc.blockCount()) > office::PARAGRAFI_MASSIMI)
        std::abort();
    office::forms::conta_pagine(doc, pagina);
    return 0;
}
