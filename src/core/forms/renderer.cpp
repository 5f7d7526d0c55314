/*
 * Turns a print document into pages and paints them with Qt, on a printer or into a PDF.
 * impagina_documento measures the text through MetricheQt and gets back pages of positioned
 * elements; disegna_documento then has a Pittore paint them one page at a time. Measuring and
 * painting both lay text out on the same 1200 dpi reference image, so lines break alike whatever
 * the output device. Positions are in points and become reference pixels through K. The device's
 * page layout must be set before painting begins, as stampa_su and scrivi_pdf do.
 */
#include "core/forms/renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace core::forms {

namespace {

constexpr double DPI_RIFERIMENTO = 1200;
constexpr double K = DPI_RIFERIMENTO / 72;  // reference pixels per point

QImage dispositivo_riferimento() {
    QImage immagine(1, 1, QImage::Format_RGB32);
    // QImage takes whole dots per metre: 1200 / 0.0254 = 47244.09, rounded to 47244.
    int punti_per_metro = static_cast<int>(std::lround(DPI_RIFERIMENTO / 0.0254));
    immagine.setDotsPerMeterX(punti_per_metro);
    immagine.setDotsPerMeterY(punti_per_metro);
    return immagine;
}

QString testo_qt(const std::string& s) { return QString::fromStdString(s); }

// A text laid out as wrapped paragraphs on the reference device, `larghezza` in points.
std::unique_ptr<QTextDocument> documento_testo(QImage& riferimento, const std::string& testo, bool ricco,
                                               const StileCarattere& stile, double larghezza) {
    auto doc = std::make_unique<QTextDocument>();
    // Set before the font and the text, so that the layout is measured at the reference
    // resolution. The layout keeps this pointer, so the image must outlive the document.
    doc->documentLayout()->setPaintDevice(&riferimento);
    doc->setDefaultFont(carattere_stampa(stile));
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    // A word wider than the page (a rule, a long code) breaks where it must rather than run past the clip.
    QTextOption opzioni = doc->defaultTextOption();
    opzioni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(opzioni);
    if (ricco) {
        doc->setHtml(testo_qt(testo));
    } else {
        QString semplice = testo_qt(testo);
        // The pair goes first: replacing '\r' alone before it would turn one Windows line end into
        // two breaks.
        semplice.replace("\r\n", "\n").replace('\r', '\n');
        doc->setPlainText(semplice);
    }
    doc->setTextWidth(larghezza * K);
    return doc;
}

// The tops of the layout lines of a laid-out text, in reference pixels, and its full height last.
std::vector<double> limiti_righe(QTextDocument& doc) {
    // A line's y is relative to its block, so the block's top is added. A text of n lines gives n
    // + 1 values, the last closing the last line.
    std::vector<double> limiti;
    auto* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextLayout* l = b.layout();
        double cima_blocco = layout->blockBoundingRect(b).top();
        for (int i = 0; l && i < l->lineCount(); ++i) limiti.push_back(cima_blocco + l->lineAt(i).y());
    }
    limiti.push_back(layout->documentSize().height());
    return limiti;
}

class Pittore {
public:
    // On a 600 dpi device the painter is scaled by 0.5 and fonts by 2: a 10 point font is set at
    // 20 points, 166.7 units, which is 10 * K, and the painter's scale brings it back to 83.3
    // device pixels, 10 points at 600 dpi. The document is held by reference and must outlive the
    // painter.
    Pittore(QPainter& p, QPaintDevice& dispositivo, const DocumentoStampa& documento)
        : p_(p), documento_(documento), riferimento_(dispositivo_riferimento()) {
        // Painter units are reference pixels whatever the device's resolution; fonts are sized to match.
        scala_font_ = DPI_RIFERIMENTO / dispositivo.logicalDpiY();
        p_.scale(dispositivo.logicalDpiX() / DPI_RIFERIMENTO, dispositivo.logicalDpiY() / DPI_RIFERIMENTO);
        p_.setPen(Qt::black);
    }

    // An element names its operation by index, so the pages must come from this same document. The
    // operation's type picks the disegna overload.
    void pagina(const PaginaImpaginata& pagina) {
        for (const Elemento& e : pagina.elementi) {
            std::visit([&](const auto& op) { disegna(e, op); }, documento_.operazioni[e.operazione]);
        }
    }

private:
    QFont font(const StileCarattere& stile) const {
        QFont f = carattere_stampa(stile);
        f.setPointSizeF(stile.dimensione * scala_font_);
        return f;
    }

    void disegna(const Elemento& e, const OpRiga& op) {
        if (op.testo.empty()) return;
        StileCarattere stile = op.stile;
        // The element's scale is applied before the split below, so wrapped and single-line text
        // both shrink or grow by it.
        stile.dimensione *= e.scala;
        if (e.a_capo) {
            disegna_testo(e, op.testo, false, stile);
            return;
        }
        QFontMetricsF metriche(carattere_stampa(stile), &riferimento_);
        p_.setFont(font(stile));
        // drawText wants the baseline while e.y is the top of the line, hence the ascent. The
        // metrics use the unenlarged font on the reference image, so the ascent is already in
        // reference pixels.
        p_.drawText(QPointF(e.x * K, e.y * K + metriche.ascent()), testo_qt(op.testo));
    }

    void disegna(const Elemento& e, const OpBloccoTesto& op) {
        disegna_testo(e, op.testo, op.ricco, op.stile);
    }

    // Lays the text out again exactly as righe_blocco does, so with the same style and width the
    // line numbers in the element point at the same lines.
    void disegna_testo(const Elemento& e, const std::string& testo, bool ricco, const StileCarattere& stile) {
        auto doc = documento_testo(riferimento_, testo, ricco, stile, e.larghezza);
        p_.save();
        // Moves the text up by the part that lies before this element: with e.y 50 and scostamento
        // 200, what stands 200 points down the text lands at 50 on the page.
        p_.translate(e.x * K, (e.y - e.scostamento) * K);
        if (!ricco) {
            // Only this element's lines are drawn: a neighbouring line hidden by a clip would still be in the
            // PDF's text, once on each page of a line split across a page break.
            int k = 0;
            auto* layout = doc->documentLayout();
            for (QTextBlock b = doc->begin(); b.isValid() && k < e.ultima; b = b.next()) {
                QTextLayout* l = b.layout();
                const QPointF origine = layout->blockBoundingRect(b).topLeft();
                for (int i = 0; l && i < l->lineCount(); ++i, ++k)
                    if (k >= e.prima && k < e.ultima) l->lineAt(i).draw(&p_, origine);
            }
            p_.restore();
            return;
        }
        // Rich text is drawn whole through a clip instead of line by line. The layout takes its
        // text colour from this palette, not from the painter's pen. The clip is in the text's own
        // coordinates, hence its top at scostamento.
        QAbstractTextDocumentLayout::PaintContext contesto;
        contesto.palette.setColor(QPalette::Text, Qt::black);
        contesto.clip = QRectF(0, e.scostamento * K, e.larghezza * K, e.altezza * K);
        p_.setClipRect(contesto.clip);
        doc->documentLayout()->draw(&p_, contesto);
        p_.restore();
    }

    void disegna(const Elemento& e, const OpTabella& op) {
        static const int verticale[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
        static const int orizzontale[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // Codes 0 to 8 hold the vertical place in the quotient by 3 and the horizontal one in the
        // remainder: 7 gives 2 and 1, centred both ways. A code outside the range becomes 6, left
        // and vertically centred.
        int allineamento = op.allineamento >= 0 && op.allineamento <= 8 ? op.allineamento : 6;
        int flag = verticale[allineamento / 3] | orizzontale[allineamento % 3];
        p_.setFont(font(op.stile));
        // ultima is excluded. Rows are placed relative to prima, so a part starting at row 10 has
        // row 12 two row heights below e.y; cella counts rows and columns from 1.
        for (int r = e.prima; r < e.ultima; ++r) {
            for (int c = 0; c < op.colonne; ++c) {
                QRectF cella((e.x + c * op.larghezza_colonna) * K,
                             (e.y + (r - e.prima) * op.altezza_riga) * K, op.larghezza_colonna * K,
                             op.altezza_riga * K);
                QString testo = testo_qt(op.cella(r + 1, c + 1));
                testo.replace("\r\n", "\n").replace('\r', '\n');
                p_.drawText(cella, flag, testo);
            }
        }
    }

    void disegna(const Elemento& e, const OpImmagine& op) {
        QImage immagine(testo_qt(op.file));
        // A picture that cannot be loaded leaves its place blank and the rest of the page is still
        // painted.
        if (immagine.isNull()) return;
        // Pixels to points by the file's own resolution, or 96 dpi when it states none: 600 pixels
        // at 300 dpi are 2 inches, 144 points.
        auto punti = [](int pixel, int punti_per_metro) {
            double dpi = punti_per_metro > 0 ? punti_per_metro * 0.0254 : 96.0;
            return pixel / dpi * 72;
        };
        QRectF area(e.x * K, e.y * K, punti(immagine.width(), immagine.dotsPerMeterX()) * K,
                    punti(immagine.height(), immagine.dotsPerMeterY()) * K);
        p_.drawImage(area, immagine);
    }

    // Nothing to paint, but std::visit needs an overload for each type of operation; the page
    // change itself is made in disegna_documento.
    void disegna(const Elemento&, const OpNuovaPagina&) {}

    QPainter& p_;
    const DocumentoStampa& documento_;
    QImage riferimento_;
    double scala_font_ = 1;
};

}  // namespace

void registra_sostituzioni_caratteri() {
    // The static's initialiser runs once, so repeated calls do not add the substitutions again.
    static const bool fatto = [] {
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        return true;
    }();
    (void)fatto;
}

QFont carattere_stampa(const StileCarattere& stile) {
    registra_sostituzioni_caratteri();
    QFont f(testo_qt(stile.nome));
    // Qt accepts no point size of zero or less, so such a style gets 10 points here.
    f.setPointSizeF(stile.dimensione > 0 ? stile.dimensione : 10);
    f.setBold(stile.grassetto);
    f.setItalic(stile.corsivo);
    f.setUnderline(stile.sottolineato);
    f.setStrikeOut(stile.barrato);
    // Hinting would fit glyphs to a device's pixel grid and change their widths with the
    // resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Printed text is read and searched: no ligature glyph stands for its letters (one glyph for "fi"), whatever
    // font serves the name. Latin text is not shaped at all (no ligatures, no kerning, on every output alike);
    // scripts that need shaping keep it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

MetricheQt::MetricheQt() : riferimento_(dispositivo_riferimento()) {}

double MetricheQt::altezza_riga(const StileCarattere& stile) {
    return QFontMetricsF(carattere_stampa(stile), &riferimento_).lineSpacing() / K;
}

double MetricheQt::larghezza_testo(const std::string& testo, const StileCarattere& stile) {
    return QFontMetricsF(carattere_stampa(stile), &riferimento_).horizontalAdvance(testo_qt(testo)) / K;
}

std::vector<double> MetricheQt::righe_blocco(const std::string& testo, bool ricco,
                                             const StileCarattere& stile, double larghezza) {
    auto doc = documento_testo(riferimento_, testo, ricco, stile, larghezza);
    std::vector<double> limiti = limiti_righe(*doc);
    std::vector<double> altezze;
    // A line's height runs from its top to the next top, so space between paragraphs is counted
    // with the line above it. Tops 0, 200 and 500 give 12 and 18 points.
    for (std::size_t i = 0; i + 1 < limiti.size(); ++i) altezze.push_back((limiti[i + 1] - limiti[i]) / K);
    return altezze;
}

std::vector<PaginaImpaginata> impagina_documento(const DocumentoStampa& documento) {
    MetricheQt metriche;
    return impagina(documento, metriche);
}

QPageLayout layout_pagina(const ImpostazionePagina& pagina) {
    // Within half a point of A4 the named size is used, so rounded measures still match the
    // standard sheet. Other sizes stay exact rather than snapping to a similar standard one.
    bool a4 = std::abs(pagina.larghezza - LARGHEZZA_A4) < 0.5 && std::abs(pagina.altezza - ALTEZZA_A4) < 0.5;
    QPageSize formato = a4 ? QPageSize(QPageSize::A4)
                           : QPageSize(QSizeF(pagina.larghezza, pagina.altezza), QPageSize::Point, QString(),
                                       QPageSize::ExactMatch);
    QPageLayout layout(formato, pagina.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    // Puts the origin at the corner of the sheet, from which the elements' positions are painted.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool disegna_documento(QPagedPaintDevice& dispositivo, const DocumentoStampa& documento,
                       const std::vector<PaginaImpaginata>& pagine) {
    QPainter p;
    if (!p.begin(&dispositivo)) return false;
    Pittore pittore(p, dispositivo, documento);
    for (std::size_t i = 0; i < pagine.size(); ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for from the
        // second on.
        if (i > 0 && !dispositivo.newPage()) {
            p.end();
            return false;
        }
        pittore.pagina(pagine[i]);
    }
    return p.end();
}

bool stampa_su(QPrinter& stampante, const DocumentoStampa& documento,
               const std::vector<PaginaImpaginata>& pagine) {
    stampante.setFullPage(true);
    stampante.setPageLayout(layout_pagina(documento.pagina));
    return disegna_documento(stampante, documento, pagine);
}

bool scrivi_pdf(const DocumentoStampa& documento, const QString& file) {
    auto pagine = impagina_documento(documento);
    QPdfWriter pdf(file);
    // At the reference resolution the painter's scale and the font scale both come out as 1.
    pdf.setResolution(static_cast<int>(DPI_RIFERIMENTO));
    pdf.setCreator("Brixo 7");
    pdf.setPageLayout(layout_pagina(documento.pagina));
    return disegna_documento(pdf, documento, pagine);
}

StampanteQt::StampanteQt(QWidget* finestra)
    : finestra_(finestra), stampante_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

StampanteQt::~StampanteQt() = default;

// After a confirmed dialog the answer is yes without consulting the system's printer list again.
bool StampanteQt::disponibile() { return scelta_ || !QPrinterInfo::availablePrinters().isEmpty(); }

bool StampanteQt::dialogo() {
    // The dialog writes its choices into stampante_, which stampa then prints on. Cancelling does
    // not undo an earlier confirmation.
    QPrintDialog dialogo(stampante_.get(), finestra_);
    bool confermato = dialogo.exec() == QDialog::Accepted;
    if (confermato) scelta_ = true;
    return confermato;
}

bool StampanteQt::stampa(const DocumentoStampa& documento) {
    // The document's page layout replaces the one the printer had, including a size or orientation
    // picked in the dialog.
    return stampa_su(*stampante_, documento, impagina_documento(documento));
}

bool StampanteQt::salva_pdf(const DocumentoStampa& documento, const std::string& file) {
    return scrivi_pdf(documento, QString::fromStdString(file));
}

}  // namespace core::forms
