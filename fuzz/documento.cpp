// The word processor's "Apri": the bytes go through the window's own reading into a text document of the kind
// their content shows (an ".aqw" header, an RTF opening, HTML, else plain text), then the document is laid out
// as the window lays it out for its page count. What opens, "Salva" writes in each of the four kinds, and "Apri"
// reads each back with the same paragraphs and page, unless "Salva" refuses it before writing.
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "office/documento.h"
#include "office/forms/aqwrite.h"
#include "office/rtf.h"

namespace {

using namespace office;

int tipo(std::string_view d) {
    if (leggi_intestazione_aqw(d)) return FORMATO_AQW;
    std::size_t i = d.find_first_not_of(" \r\n\t");
    if (i == std::string_view::npos) return FORMATO_TESTO;
    if (d.substr(i, 5) == "{\\rtf") return FORMATO_RTF;
    if (d[i] == '<') return FORMATO_HTML;
    return FORMATO_TESTO;
}

// The paragraphs by value: settings and runs of text with their format, a run joined to the next of the same
// format (two readers may cut a text into runs differently); with `interi`, also each paragraph's whole text,
// pictures and fields included, which HTML carries and RTF does not.
struct Paragrafo {
    rtf::Impostazioni impostazioni;
    bool pagina_prima = false;
    std::vector<rtf::Segmento> segmenti;
    QString testo;
    bool operator==(const Paragrafo&) const = default;
};

std::vector<Paragrafo> paragrafi(const QTextDocument& doc, bool interi) {
    std::vector<Paragrafo> r;
    QTextBlock b = doc.begin();
    for (const rtf::Paragrafo& p : forms::in_rtf(doc, {}).paragrafi) {
        Paragrafo n{p.imp(), p.pagina_prima, {}, interi ? b.text() : QString()};
        for (const rtf::Segmento& s : p.segmenti) {
            if (s.testo.empty()) continue;
            if (!n.segmenti.empty() && n.segmenti.back().carattere == s.carattere)
                n.segmenti.back().testo += s.testo;
            else
                n.segmenti.push_back(s);
        }
        r.push_back(std::move(n));
        b = b.next();
    }
    return r;
}

// The six measures a file carries (the paper-size index is written as 0 whatever it was).
bool stessa_pagina(const PaginaDocumento& a, const PaginaDocumento& b) {
    return a.margine_sx == b.margine_sx && a.margine_alto == b.margine_alto && a.margine_dx == b.margine_dx &&
           a.margine_basso == b.margine_basso && a.altezza == b.altezza && a.larghezza == b.larghezza;
}

void riletto_male(int formato, const char* cosa) {
    std::fprintf(stderr, "fuzz_documento: saved as kind %d and opened again, %s differs\n", formato, cosa);
    std::abort();
}

// The first paragraph that differs, both ways, to see what was lost.
void mostra_differenza(const std::vector<Paragrafo>& a, const std::vector<Paragrafo>& b) {
    auto mostra = [](const char* quale, const Paragrafo& p) {
        const rtf::Impostazioni& i = p.impostazioni;
        std::fprintf(stderr, "%s: align %d indents %d %d %d, %zu tabs, page %d, text \"%s\"\n", quale,
                     static_cast<int>(i.allineamento), i.rientro_sx, i.rientro_dx, i.prima_riga, i.tabulazioni.size(),
                     p.pagina_prima, p.testo.toUtf8().constData());
        for (const rtf::Segmento& s : p.segmenti) {
            const rtf::Carattere& c = s.carattere;
            std::fprintf(stderr, "  run \"%s\" b%d i%d u%d s%d size %d font \"%s\" colour %d\n", s.testo.c_str(),
                         c.grassetto, c.corsivo, c.sottolineato, c.barrato, c.mezzi_punti, c.font.c_str(),
                         c.colore ? static_cast<int>(*c.colore) : -1);
        }
    };
    std::fprintf(stderr, "paragraphs: %zu before, %zu after\n", a.size(), b.size());
    for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
        if (!(a[k] == b[k])) {
            std::fprintf(stderr, "paragraph %zu\n", k);
            mostra("before", a[k]);
            mostra("after", b[k]);
            return;
        }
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
    forms::DocumentoTesto doc;
    PaginaDocumento pagina = pagina_vecchio_tipo();
    const int formato = tipo(d);
    if (forms::carica_dati(d, formato, doc, pagina).errore) return 0;
    // RTF and text keep to the paragraphs the reading allows (HTML is bounded by its tags instead).
    if ((formato == FORMATO_RTF || formato == FORMATO_TESTO) &&
        static_cast<std::size_t>(doc.blockCount()) > PARAGRAFI_MASSIMI)
        std::abort();
    forms::conta_pagine(doc, pagina);

    for (int scritto : {FORMATO_AQW, FORMATO_RTF, FORMATO_HTML, FORMATO_TESTO}) {
        const std::string salvato = forms::dati_documento(doc, pagina, scritto);
        forms::DocumentoTesto riaperto;
        PaginaDocumento pagina_riaperta = pagina;
        if (forms::carica_dati(salvato, scritto, riaperto, pagina_riaperta).errore) {
            // Only what passes a bound, which "Salva" names before writing anything: never bytes that do not read.
            const auto perche = forms::non_riapribile(salvato, scritto);
            if (!perche || perche->find("non si leggerebbe") != std::string::npos) riletto_male(scritto, "opening");
            continue;
        }
        if (!stessa_pagina(pagina_riaperta, pagina)) riletto_male(scritto, "the page");
        if (scritto == FORMATO_TESTO) {
            // Plain text keeps the text alone, less the pictures and the marks of emptied fields.
            const QString prima = doc.toPlainText().remove(QChar(0x200B)).remove(QChar::ObjectReplacementCharacter);
            const QString dopo = riaperto.toPlainText();
            if (dopo != prima) {
                qsizetype k = 0;
                while (k < prima.size() && k < dopo.size() && prima[k] == dopo[k]) ++k;
                std::fprintf(stderr, "at character %lld: U+%04X before, U+%04X after\n", static_cast<long long>(k),
                             k < prima.size() ? prima[k].unicode() : 0, k < dopo.size() ? dopo[k].unicode() : 0);
                riletto_male(scritto, "the text");
            }
        } else {
            const bool interi = scritto != FORMATO_RTF;
            const auto prima = paragrafi(doc, interi), dopo = paragrafi(riaperto, interi);
            if (dopo != prima) {
                mostra_differenza(prima, dopo);
                riletto_male(scritto, "a paragraph");
            }
        }
    }
    return 0;
}
