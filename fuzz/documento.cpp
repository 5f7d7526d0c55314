// The word processor's "Apri": the bytes go through the window's own reading into a text document of the kind
// their content shows (an ".aqw" header, an RTF opening, HTML, else plain text), then the document is laid out
// as the window lays it out for its page count. What opens, "Salva" writes in each of the four kinds, and "Apri"
// reads each back the same by value (paragraphs, runs, table cells, pictures, tab stops, page, as far as the kind
// carries them), unless "Salva" refuses it before writing or names a list number it would not read back.
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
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

// What RTF carries, by value: the model the writer takes, the page apart. Each paragraph's runs of text are joined
// where their format is the same and empty ones left out (two readers may cut a text into runs differently);
// pictures stay runs of their own. Tables by their cells' paragraphs, in order, and their columns: a row's last
// cell is read back reaching the table's end, so one that a cell across rows cut short comes back as long as the
// table.
rtf::Documento in_rtf(const QTextDocument& doc) {
    rtf::Documento d = forms::in_rtf(doc, {});
    d.pagina = {};
    for (rtf::Paragrafo& p : d.paragrafi) {
        std::vector<rtf::Segmento> uniti;
        for (rtf::Segmento& s : p.segmenti) {
            if (s.testo.empty() && !s.immagine) continue;
            if (!s.immagine && !uniti.empty() && !uniti.back().immagine && uniti.back().carattere == s.carattere)
                uniti.back().testo += s.testo;
            else
                uniti.push_back(std::move(s));
        }
        p.segmenti = std::move(uniti);
    }
    for (rtf::Tabella& t : d.tabelle) {
        int fine = 0;
        for (const auto& r : t.righe)
            for (const rtf::Cella& c : r) fine = std::max(fine, c.bordo_destro);
        for (auto& r : t.righe)
            if (!r.empty()) r.back().bordo_destro = fine;
        // Columns that fit their text have edges in equal parts of their count, and RTF knows no column that no
        // row divides: such a table is the same when its cells line up the same, each edge taken by its rank.
        if (t.larghezze_libere) {
            std::vector<int> bordi;
            for (const auto& r : t.righe)
                for (const rtf::Cella& c : r) bordi.push_back(c.bordo_destro);
            std::sort(bordi.begin(), bordi.end());
            bordi.erase(std::unique(bordi.begin(), bordi.end()), bordi.end());
            for (auto& r : t.righe)
                for (rtf::Cella& c : r)
                    c.bordo_destro =
                        static_cast<int>(std::lower_bound(bordi.begin(), bordi.end(), c.bordo_destro) - bordi.begin()) + 1;
        }
    }
    return d;
}

// What our own format and HTML carry, by value: each paragraph with the table cell that holds it, its settings and
// tab stops, its list's level and the label the window draws for it, its whole text (fields and pictures included)
// and its runs, each with its format, field and picture.
struct Segmento {
    QString testo;
    rtf::Carattere carattere;
    QString campo;  // the field's anchor
    QSize immagine, mostrata;  // a picture: as decoded, and as the text shows it
    bool operator==(const Segmento&) const = default;
};

struct Paragrafo {
    int tabella = -1, riga = -1, colonna = -1;  // the cell (tables numbered in text order); -1 outside tables
    int allineamento = 0;
    double sx = 0, dx = 0, prima = 0;
    bool pagina_prima = false;
    std::vector<double> tabulazioni;
    int livello = 0;  // 0 for no list's item
    QString etichetta;
    QString testo;
    std::vector<Segmento> segmenti;
    bool operator==(const Paragrafo&) const = default;
};

rtf::Carattere carattere(const QTextDocument& doc, const QTextCharFormat& cf) {
    rtf::Carattere c;
    c.grassetto = cf.fontWeight() >= QFont::Bold;
    c.corsivo = cf.fontItalic();
    c.sottolineato = cf.fontUnderline();
    c.barrato = cf.fontStrikeOut();
    const QFont font = cf.font().resolve(doc.defaultFont());
    c.mezzi_punti = static_cast<int>(std::lround((font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75) * 2));
    c.font = font.family().toStdString();
    if (cf.hasProperty(QTextFormat::ForegroundBrush)) c.colore = cf.foreground().color().rgba();
    c.posizione = cf.verticalAlignment() == QTextCharFormat::AlignSuperScript ? rtf::Posizione::Apice
                  : cf.verticalAlignment() == QTextCharFormat::AlignSubScript ? rtf::Posizione::Pedice
                                                                              : rtf::Posizione::Normale;
    return c;
}

std::vector<Paragrafo> paragrafi(const QTextDocument& doc) {
    std::vector<Paragrafo> r;
    std::vector<const QTextTable*> tabelle;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        Paragrafo p;
        if (const QTextTable* t = QTextCursor(b).currentTable()) {
            auto i = std::find(tabelle.begin(), tabelle.end(), t);
            if (i == tabelle.end()) i = tabelle.insert(i, t);
            p.tabella = static_cast<int>(i - tabelle.begin());
            const QTextTableCell cella = t->cellAt(b.position());
            p.riga = cella.row();
            p.colonna = cella.column();
        }
        const QTextBlockFormat bf = b.blockFormat();
        // Qt's HTML reads "right" back as absolute: the same for text written left to right.
        p.allineamento = static_cast<int>(bf.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
        p.sx = bf.leftMargin();
        p.dx = bf.rightMargin();
        p.prima = bf.textIndent();
        p.pagina_prima = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (const auto& t : bf.tabPositions()) p.tabulazioni.push_back(t.position);
        if (const QTextList* l = b.textList()) {
            p.livello = l->format().indent();
            p.etichetta = forms::etichetta_voce(b);
        }
        p.testo = b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            Segmento s{f.text(), carattere(doc, cf), cf.isAnchor() ? cf.anchorHref() : QString(), {}, {}};
            if (cf.isImageFormat()) {
                s.carattere = {};  // a picture shows no font nor colour, and HTML writes none for it
                const QTextImageFormat img = cf.toImageFormat();
                s.immagine = doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>().size();
                s.mostrata = QSize(qRound(img.width()), qRound(img.height()));
            }
            if (!p.segmenti.empty() && !cf.isImageFormat() && p.segmenti.back().immagine.isEmpty() &&
                p.segmenti.back().carattere == s.carattere && p.segmenti.back().campo == s.campo)
                p.segmenti.back().testo += s.testo;
            else
                p.segmenti.push_back(s);
        }
        r.push_back(std::move(p));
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
        std::fprintf(stderr, "%s: cell %d %d %d, align %d indents %g %g %g, %zu tabs, page %d, list %d \"%s\", text \"%s\"\n",
                     quale, p.tabella, p.riga, p.colonna, p.allineamento, p.sx, p.dx, p.prima, p.tabulazioni.size(),
                     p.pagina_prima, p.livello, p.etichetta.toUtf8().constData(), p.testo.toUtf8().constData());
        for (const Segmento& s : p.segmenti) {
            const rtf::Carattere& c = s.carattere;
            std::fprintf(stderr, "  run \"%s\" b%d i%d u%d s%d size %d font \"%s\" colour %lld field \"%s\" picture %dx%d\n",
                         s.testo.toUtf8().constData(), c.grassetto, c.corsivo, c.sottolineato, c.barrato,
                         c.mezzi_punti, c.font.c_str(), c.colore ? static_cast<long long>(*c.colore) : -1LL,
                         s.campo.toUtf8().constData(), s.immagine.width(), s.immagine.height());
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

// The same for what RTF carries: the first paragraph that differs, then the tables.
void mostra_differenza(const rtf::Documento& a, const rtf::Documento& b) {
    auto mostra = [](const char* quale, const rtf::Paragrafo& p) {
        std::fprintf(stderr, "%s: align %d indents %d %d %d, %zu tabs, page %d\n", quale,
                     static_cast<int>(p.imp().allineamento), p.imp().rientro_sx, p.imp().rientro_dx,
                     p.imp().prima_riga, p.imp().tabulazioni.size(), p.pagina_prima);
        for (const rtf::Segmento& s : p.segmenti)
            std::fprintf(stderr, "  run \"%s\" size %d font \"%s\" picture %d\n", s.testo.c_str(),
                         s.carattere.mezzi_punti, s.carattere.font.c_str(), s.immagine.has_value());
    };
    std::fprintf(stderr, "paragraphs: %zu before, %zu after\n", a.paragrafi.size(), b.paragrafi.size());
    for (std::size_t k = 0; k < a.paragrafi.size() && k < b.paragrafi.size(); ++k)
        if (!(a.paragrafi[k] == b.paragrafi[k])) {
            std::fprintf(stderr, "paragraph %zu\n", k);
            mostra("before", a.paragrafi[k]);
            mostra("after", b.paragrafi[k]);
            break;
        }
    auto tabelle = [](const char* quale, const rtf::Documento& d) {
        for (const rtf::Tabella& t : d.tabelle) {
            std::fprintf(stderr, "%s: table level %d, border %d, padding %d, free widths %d:", quale, t.livello,
                         t.bordo, t.margine_celle, t.larghezze_libere);
            for (const auto& r : t.righe) {
                std::fprintf(stderr, " |");
                for (const rtf::Cella& c : r) std::fprintf(stderr, " [%zu,%zu) %d", c.primo, c.fine, c.bordo_destro);
            }
            std::fprintf(stderr, "\n");
        }
    };
    if (!(a.tabelle == b.tabelle)) {
        tabelle("before", a);
        tabelle("after", b);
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
        if (forms::numeri_elenco_non_riapribili(salvato, scritto)) continue;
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
        } else if (scritto == FORMATO_RTF) {
            const rtf::Documento prima = in_rtf(doc), dopo = in_rtf(riaperto);
            if (!(dopo == prima)) {
                mostra_differenza(prima, dopo);
                riletto_male(scritto, "a paragraph");
            }
        } else {
            const auto prima = paragrafi(doc), dopo = paragrafi(riaperto);
            if (dopo != prima) {
                mostra_differenza(prima, dopo);
                riletto_male(scritto, "a paragraph");
            }
        }
    }
    return 0;
}
