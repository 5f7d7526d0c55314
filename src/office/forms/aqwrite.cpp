#include "office/forms/aqwrite.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTextLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <optional>

#include "accounts/completamento.h"
#include "accounts/forms/campi.h"
#include "accounts/forms/ricerca.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/messagg.h"
#include "core/forms/misure.h"
#include "core/testo.h"
#include "office/forms/dialoghi_testo.h"
#include "office/forms/trova.h"
#include "office/rtf.h"
#include "office/segnaposti.h"

namespace office::forms {

namespace {

constexpr std::size_t DIMENSIONE_MASSIMA_FILE = 20u * 1024 * 1024;
// What a file over DIMENSIONE_MASSIMA_FILE can become: the bytes are mostly its pictures.
const char* const CONSIGLIO_DIMENSIONE =
    "Il file supera i 20 MB, la dimensione più grande che questa finestra apre: salvarlo più piccolo "
    "nell'altro programma (con immagini più piccole), oppure salvarne a parte le immagini e inserirle qui con "
    "\"Inserisci immagine\".";
// When the memory runs out while a file is read.
const char* const CONSIGLIO_MEMORIA =
    "Il file è troppo grande per la memoria disponibile: salvarlo più piccolo nell'altro programma, o in più file.";
const QString PREFISSO_CAMPO = QStringLiteral("campo:");
const QChar VUOTO_CAMPO(0x200B);  // keeps an emptied field in the text, so its text can come back

QString q(const std::string& s) { return QString::fromStdString(s); }

struct PosizioneCampo {
    int inizio = 0, fine = 0;
    QTextCharFormat formato;
};

// The fields of the paragraphs from position `da` to `a` (all by default); a field never spans paragraphs.
std::vector<PosizioneCampo> posizioni_campi(const QTextDocument& doc, int da = 0, int a = -1) {
    std::vector<PosizioneCampo> r;
    QString ultimo;
    QTextBlock primo = da > 0 ? doc.findBlock(da) : doc.begin();
    for (QTextBlock b = primo.isValid() ? primo : doc.begin(); b.isValid() && (a < 0 || b.position() <= a);
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            QString href = cf.anchorHref();
            if (!cf.isAnchor() || !href.startsWith(PREFISSO_CAMPO)) {
                ultimo.clear();
                continue;
            }
            if (href == ultimo && !r.empty() && r.back().fine == f.position()) {
                r.back().fine = f.position() + f.length();
            } else {
                r.push_back({f.position(), f.position() + f.length(), cf});
                ultimo = href;
            }
        }
        ultimo.clear();
    }
    return r;
}

QString testo_campo(const QTextDocument& doc, const PosizioneCampo& p) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(p.inizio);
    c.setPosition(p.fine, QTextCursor::KeepAnchor);
    QString t = c.selectedText();
    return t == QString(VUOTO_CAMPO) ? QString() : t;
}

bool e_campo(const QTextCharFormat& f) { return f.isAnchor() && f.anchorHref().startsWith(PREFISSO_CAMPO); }

// What is typed beside a field: its format without the field.
QTextCharFormat fuori_campo(QTextCharFormat f) {
    f.setAnchor(false);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearBackground();
    return f;
}

// The range [a, b) widened to hold whole fields.
std::pair<int, int> con_campi_interi(const std::vector<PosizioneCampo>& pos, int a, int b) {
    for (const auto& f : pos) {
        if (a > f.inizio && a < f.fine) a = f.inizio;
        if (b > f.inizio && b < f.fine) b = f.fine;
    }
    return {a, b};
}

// A field read back from HTML comes with the underline of a link: fields are never underlined.
void campi_senza_sottolineatura(QTextDocument& doc) {
    QTextCharFormat f;
    f.setFontUnderline(false);
    for (const auto& p : posizioni_campi(doc)) {
        QTextCursor c(&doc);
        c.setPosition(p.inizio);
        c.setPosition(p.fine, QTextCursor::KeepAnchor);
        c.mergeCharFormat(f);
    }
}

// Characters the text's files cannot carry: U+FEFF, which readers take for a byte-order mark and drop, and U+FFFC
// outside a picture, which stands for an object that is not there (Qt's HTML drops the whole run that holds it), and
// the control characters and noncharacters HTML's readers drop or read as U+FFFD, which no text shows.
// They go wherever text comes in, typed, pasted or read from a file, so that what the text holds is what "Salva"
// writes and "Apri" reads back. Earlier versions marked with a U+FEFF, in the HTML they wrote, the empty paragraphs
// Qt would leave out: reading cleans it.
const QChar SEGNO_VUOTO(0xFEFF);
bool carattere_da_togliere(QChar c) {
    const char16_t u = c.unicode();
    return c == SEGNO_VUOTO || (u < 0x20 && u != '\t' && u != '\n' && u != '\f' && u != '\r') ||
           (u >= 0x7F && u <= 0x9F) || (u >= 0xFDD2 && u <= 0xFDEF) || u == 0xFFFE || u == 0xFFFF;
}
bool da_togliere(QChar c, const QTextCharFormat& f) {
    return carattere_da_togliere(c) || (c == QChar::ObjectReplacementCharacter && f.objectType() == QTextFormat::NoObject);
}

// The bytes of a picture the text names by a "data:" URL, as a browser reads the URL; nothing when it refuses it.
// Qt hands the name over as a QUrl, whose encoded form a browser reads as the name itself.
std::optional<QByteArray> dati_immagine(const QUrl& nome) {
    auto u = leggi_url_dati(nome.toEncoded().toStdString());
    if (!u) return std::nullopt;
    return QByteArray::fromStdString(u->dati);
}

// A picture's "data:" URL written again as its data in plain base64, so that Qt, which takes the name apart as a
// URL of its own, HTML's readers and a browser all read the same bytes from it. A URL a browser refuses stays as it
// is, refused by each of them.
QString nome_immagine(const QString& nome) {
    auto u = leggi_url_dati(nome.toStdString());
    if (!u) return nome;
    return "data:" + q(u->tipo) + ";base64," + QString::fromLatin1(QByteArray::fromStdString(u->dati).toBase64());
}

// Takes them out of the text from position `da` to `a` (all of it by default), as part of the edit before, and
// writes the "data:" URLs of its pictures as a browser reads them.
void pulisci_testo(QTextDocument& doc, int da = 0, int a = -1) {
    if (a < 0) a = doc.characterCount();
    struct Immagine {
        int inizio, fine;
        QTextImageFormat formato;
    };
    std::vector<Immagine> immagini;
    std::vector<int> posizioni;
    for (QTextBlock b = doc.findBlock(da); b.isValid() && b.position() < a; b = b.next()) {
        const QString t = b.text();
        if (std::none_of(t.begin(), t.end(), [](QChar c) {
                return carattere_da_togliere(c) || c == QChar::ObjectReplacementCharacter;
            }))
            continue;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString ft = f.text();
            for (int k = 0; k < ft.size(); ++k) {
                const int p = f.position() + k;
                if (p >= da && p < a && da_togliere(ft[k], f.charFormat())) posizioni.push_back(p);
            }
            if (f.charFormat().isImageFormat() && f.position() < a && f.position() + f.length() > da) {
                QTextImageFormat img = f.charFormat().toImageFormat();
                const QString nome = nome_immagine(img.name());
                if (nome == img.name()) continue;
                img.setName(nome);
                immagini.push_back({std::max(da, f.position()), std::min(a, f.position() + f.length()), img});
            }
        }
    }
    if (posizioni.empty() && immagini.empty()) return;
    QTextCursor c(&doc);
    c.joinPreviousEditBlock();
    // Renamed first: the positions hold until characters go.
    for (const Immagine& i : immagini) {
        c.setPosition(i.inizio);
        c.setPosition(i.fine, QTextCursor::KeepAnchor);
        c.setCharFormat(i.formato);
    }
    for (auto p = posizioni.rbegin(); p != posizioni.rend(); ++p) {
        c.setPosition(*p);
        c.deleteChar();
    }
    c.endEditBlock();
}

void ridisegna_inizi_elenchi(QPainter& p, const QTextDocument& doc, const QRectF& area, const QBrush& sfondo,
                             const QBrush& inchiostro);

// The text control: what is pasted or dropped lands beside a field, never inside one; what is typed, pasted or
// dropped is cleaned as a file's text is.
class EditorTesto : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    std::function<void()> prima_di_inserire;
    std::function<void(int, int)> dopo_inserimento;

protected:
    void insertFromMimeData(const QMimeData* m) override {
        if (prima_di_inserire) prima_di_inserire();
        int inizio = textCursor().selectionStart();
        QTextEdit::insertFromMimeData(m);
        pulisci_da(inizio);
        if (dopo_inserimento) dopo_inserimento(inizio, textCursor().position());
    }
    void keyPressEvent(QKeyEvent* e) override {
        int inizio = textCursor().selectionStart();
        QTextEdit::keyPressEvent(e);
        pulisci_da(inizio);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        int inizio = textCursor().selectionStart();
        QTextEdit::inputMethodEvent(e);
        pulisci_da(inizio);
    }
    void paintEvent(QPaintEvent* e) override {
        QTextEdit::paintEvent(e);
        QPainter p(viewport());
        const QPointF scostamento(horizontalScrollBar()->value(), verticalScrollBar()->value());
        p.translate(-scostamento);
        ridisegna_inizi_elenchi(p, *document(), QRectF(e->rect()).translated(scostamento), viewport()->palette().base(),
                                palette().text());
    }

private:
    void pulisci_da(int inizio) {
        if (textCursor().position() > inizio) pulisci_testo(*document(), inizio, textCursor().position());
    }
};

}  // namespace

// ---- Qt document <-> RTF model ----

namespace {

// Pixels to twips, rounded: a measure read in twips and written again is the same measure.
int twips(double pixel) { return static_cast<int>(std::lround(std::clamp(pixel * 15, -1e9, 1e9))); }

QString url_immagine(const rtf::Immagine& im) {
    return QString(im.formato == rtf::FormatoImmagine::Png ? "data:image/png;base64," : "data:image/jpeg;base64,") +
           QString::fromLatin1(QByteArray::fromStdString(im.dati).toBase64());
}

rtf::Posizione posizione(QTextCharFormat::VerticalAlignment a) {
    return a == QTextCharFormat::AlignSuperScript ? rtf::Posizione::Apice
           : a == QTextCharFormat::AlignSubScript ? rtf::Posizione::Pedice
                                                  : rtf::Posizione::Normale;
}

// A picture of the text as RTF carries it: PNG and JPEG bytes as they are, any other kind decoded within the
// document's allowance and written as PNG; nothing when it does not decode.
std::optional<rtf::Immagine> immagine_rtf(const QTextDocument& doc, const QTextImageFormat& f) {
    rtf::Immagine im;
    const QString nome = f.name();
    if (const auto b = dati_immagine(QUrl(nome))) {
        if (b->startsWith("\x89PNG\r\n\x1a\n") || b->startsWith("\xFF\xD8\xFF")) {
            im.formato = b->startsWith("\x89PNG") ? rtf::FormatoImmagine::Png : rtf::FormatoImmagine::Jpeg;
            im.dati = b->toStdString();
        }
    }
    if (im.dati.empty()) {
        const QImage img = doc.resource(QTextDocument::ImageResource, QUrl(nome)).value<QImage>();
        if (img.isNull()) return std::nullopt;
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        im.dati = png.toStdString();
    }
    if (f.width() > 0) im.larghezza = std::min(twips(f.width()), rtf::LATO_IMMAGINE_MASSIMO);
    if (f.height() > 0) im.altezza = std::min(twips(f.height()), rtf::LATO_IMMAGINE_MASSIMO);
    return im;
}

// A table of the text as the model holds it, without cells yet; `bordi` gets the columns' right edges in twips
// (from 0): the fixed widths, else the text's width in equal parts.
rtf::Tabella tabella_rtf(const QTextTable& t, const PaginaDocumento& pg, std::vector<int>& bordi) {
    rtf::Tabella r;
    const QTextTableFormat f = t.format();
    const auto vincoli = f.columnWidthConstraints();
    const int colonne = t.columns();
    r.larghezze_libere = vincoli.size() != colonne ||
                         std::any_of(vincoli.begin(), vincoli.end(),
                                     [](const QTextLength& l) { return l.type() != QTextLength::FixedLength; });
    const int testo = pg.larghezza - pg.margine_sx - pg.margine_dx > 0 ? pg.larghezza - pg.margine_sx - pg.margine_dx
                                                                        : 9638;
    bordi.assign(static_cast<std::size_t>(colonne) + 1, 0);
    double somma = 0;
    for (int k = 0; k < colonne; ++k) {
        somma += r.larghezze_libere ? 0 : vincoli[k].rawValue();
        bordi[static_cast<std::size_t>(k) + 1] =
            r.larghezze_libere ? static_cast<int>(std::lround(double(testo) * (k + 1) / colonne)) : twips(somma);
    }
    r.bordo = f.border() > 0 ? twips(f.border()) : 0;
    r.margine_celle = std::max(0, twips(f.cellPadding()));
    return r;
}

}  // namespace

int inizio_elenco(const QTextListFormat& f) { return f.hasProperty(INIZIO_ELENCO) ? f.intProperty(INIZIO_ELENCO) : 1; }

namespace {

// The text control's list styles in the order of the model's.
constexpr QTextListFormat::Style STILI_ELENCO[] = {
    QTextListFormat::ListDisc,       QTextListFormat::ListCircle,     QTextListFormat::ListSquare,
    QTextListFormat::ListDecimal,    QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
    QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};

QTextListFormat formato_elenco(const rtf::Elenco& e) {
    QTextListFormat f;
    f.setStyle(STILI_ELENCO[static_cast<int>(e.stile)]);
    f.setIndent(e.livello);
    if (e.inizio != 1) f.setProperty(INIZIO_ELENCO, e.inizio);
    return f;
}

std::optional<rtf::Elenco> elenco_rtf(const QTextListFormat& f) {
    const auto stile = std::find(std::begin(STILI_ELENCO), std::end(STILI_ELENCO), f.style());
    if (stile == std::end(STILI_ELENCO)) return std::nullopt;
    return rtf::Elenco{static_cast<rtf::StileElenco>(stile - std::begin(STILI_ELENCO)),
                       std::clamp(f.indent(), 1, rtf::LIVELLI_ELENCO), inizio_elenco(f)};
}

bool numerato(const QTextListFormat& f) {
    return f.style() <= QTextListFormat::ListDecimal && f.style() >= QTextListFormat::ListUpperRoman;
}

// The text control numbers each list from 1: where a numbered list starts elsewhere, each of its labels is drawn
// again over the control's own, in its place and font.
void ridisegna_inizi_elenchi(QPainter& p, const QTextDocument& doc, const QRectF& area, const QBrush& sfondo,
                             const QBrush& inchiostro) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList* l = b.textList();
        if (!l || !numerato(l->format()) || inizio_elenco(l->format()) == 1) continue;
        const QTextLayout* layout = b.layout();
        const QRectF blocco = doc.documentLayout()->blockBoundingRect(b);
        if (!layout || layout->lineCount() == 0 || !blocco.intersects(area)) continue;
        QPaintDevice* dispositivo = doc.documentLayout()->paintDevice();
        const QTextCharFormat cf = b.charFormat();
        QFont font = cf.font();
        if (dispositivo) font = QFont(font, dispositivo);
        const QFontMetrics m(font);  // whole pixels, as the control places its own
        QPointF pos = blocco.topLeft().toPoint();
        pos += layout->lineAt(0).naturalTextRect().topLeft().toPoint();
        const QString etichetta = etichetta_voce(b);
        const int fine = static_cast<int>(pos.x()) - m.horizontalAdvance(QLatin1Char(' '));
        const int largo = std::max(m.horizontalAdvance(l->itemText(b)), m.horizontalAdvance(etichetta));
        p.fillRect(QRectF(fine - largo - 1, pos.y(), largo + 2, m.lineSpacing()), sfondo);
        QTextLayout testo(etichetta, font, dispositivo);
        testo.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
        testo.beginLayout();
        QTextLine riga = testo.createLine();
        if (riga.isValid()) riga.setLeadingIncluded(true);
        testo.endLayout();
        p.save();
        p.setPen(QPen(cf.foreground().style() != Qt::NoBrush ? cf.foreground() : inchiostro, 0));
        testo.draw(&p, QPointF(fine - m.horizontalAdvance(etichetta), pos.y()));
        p.restore();
    }
}

}  // namespace

QString etichetta_voce(const QTextBlock& b) {
    const QTextList* l = b.textList();
    if (!l) return {};
    const auto e = elenco_rtf(l->format());
    if (!e) return {};
    return q(rtf::etichetta_voce(e->stile, e->inizio + l->itemNumber(b)));
}

rtf::Documento in_rtf(const QTextDocument& doc, const PaginaDocumento& pg) {
    rtf::Documento d;
    QHash<const QTextList*, std::size_t> elenchi;  // each list's place in the model
    d.pagina = {pg.larghezza, pg.altezza, pg.margine_sx, pg.margine_dx, pg.margine_alto, pg.margine_basso};
    // The tables open at the block being read, from the outermost; a cell's end is known at the next cell.
    struct Aperta {
        const QTextTable* tabella;
        std::size_t indice;
        int riga = -1, colonna = -1;
        std::vector<int> bordi;
    };
    std::vector<Aperta> aperte;
    // The positions after the last cell up to row `r`, column `k` (not included), the rows starting on the way: a
    // position that a cell across rows covers gets an empty cell merged into it, so that every cell after it keeps
    // its column.
    auto fino_a = [&](Aperta& a, int r, int k) {
        rtf::Tabella& tab = d.tabelle[a.indice];
        int riga = a.riga, colonna = a.colonna + 1;
        if (riga < 0) {
            riga = colonna = 0;
            tab.righe.emplace_back();
        }
        while (riga < r || (riga == r && colonna < k)) {
            if (colonna >= a.tabella->columns()) {
                ++riga;
                colonna = 0;
                tab.righe.emplace_back();
                continue;
            }
            const QTextTableCell sopra = a.tabella->cellAt(riga, colonna);
            if (sopra.row() < riga && sopra.column() == colonna) {
                const std::size_t i = d.paragrafi.size();
                d.aggiungi(rtf::Impostazioni{});
                const auto bordo = static_cast<std::size_t>(
                    std::clamp(colonna + sopra.columnSpan(), 0, a.tabella->columns()));
                tab.righe.back().push_back({i, i + 1, a.bordi[bordo], rtf::Unione::Sotto});
            }
            ++colonna;
        }
    };
    auto chiudi = [&] {
        Aperta& a = aperte.back();
        d.tabelle[a.indice].righe.back().back().fine = d.paragrafi.size();
        fino_a(a, a.tabella->rows() - 1, a.tabella->columns());
        aperte.pop_back();
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (const QTextTable* t = QTextCursor(b).currentTable()) {
            auto aperta = std::find_if(aperte.begin(), aperte.end(), [t](const Aperta& a) { return a.tabella == t; });
            if (aperta != aperte.end()) {
                while (aperte.back().tabella != t) chiudi();
            } else {
                // A new table: the one around it, if any, is open, its cell's first block being before it.
                const QTextFrame* f = t->parentFrame();
                while (f && !qobject_cast<const QTextTable*>(f)) f = f->parentFrame();
                while (!aperte.empty() && aperte.back().tabella != f) chiudi();
                Aperta a{t, d.tabelle.size(), -1, -1, {}};
                d.tabelle.push_back(tabella_rtf(*t, pg, a.bordi));
                d.tabelle.back().livello = static_cast<int>(aperte.size()) + 1;
                aperte.push_back(std::move(a));
            }
            Aperta& a = aperte.back();
            const QTextTableCell cella = t->cellAt(b.position());
            if (cella.row() != a.riga || cella.column() != a.colonna) {
                rtf::Tabella& tab = d.tabelle[a.indice];
                if (a.riga >= 0) tab.righe.back().back().fine = d.paragrafi.size();
                fino_a(a, cella.row(), cella.column());
                const auto bordo = static_cast<std::size_t>(std::clamp(cella.column() + cella.columnSpan(), 0, t->columns()));
                tab.righe.back().push_back({d.paragrafi.size(), d.paragrafi.size(), a.bordi[bordo],
                                            cella.rowSpan() > 1 ? rtf::Unione::Prima : rtf::Unione::Nessuna});
                a.riga = cella.row();
                a.colonna = cella.column();
            }
        } else {
            while (!aperte.empty()) chiudi();
        }
        rtf::Impostazioni i;
        QTextBlockFormat bf = b.blockFormat();
        Qt::Alignment a = bf.alignment();
        i.allineamento = a & Qt::AlignHCenter  ? rtf::Allineamento::Centro
                         : a & Qt::AlignRight  ? rtf::Allineamento::Destra
                         : a & Qt::AlignJustify ? rtf::Allineamento::Giustificato
                                                : rtf::Allineamento::Sinistra;
        i.rientro_sx = rtf::misura_paragrafo(twips(bf.leftMargin()));
        i.rientro_dx = rtf::misura_paragrafo(twips(bf.rightMargin()));
        i.prima_riga = rtf::misura_paragrafo(twips(bf.textIndent()));
        for (const auto& t : bf.tabPositions()) i.tabulazioni.push_back(rtf::misura_paragrafo(twips(t.position)));
        rtf::Paragrafo& p = d.aggiungi(i);
        p.pagina_prima = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        if (const QTextList* l = b.textList()) {
            auto tenuto = elenchi.find(l);
            if (tenuto == elenchi.end())
                if (auto e = elenco_rtf(l->format())) {
                    tenuto = elenchi.insert(l, d.elenchi.size());
                    d.elenchi.push_back(*e);
                }
            if (tenuto != elenchi.end()) p.elenco = *tenuto;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            rtf::Carattere c;
            c.grassetto = cf.fontWeight() >= QFont::Bold;
            c.corsivo = cf.fontItalic();
            c.sottolineato = cf.fontUnderline();
            c.barrato = cf.fontStrikeOut();
            // The font the text shows, its own or the document's: a reader of the file knows no other.
            const QFont font = cf.font().resolve(doc.defaultFont());
            const double punti = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
            if (punti > 0)
                c.mezzi_punti = static_cast<int>(std::clamp(punti * 2 + 0.5, 1.0, double(rtf::MEZZI_PUNTI_MASSIMI)));
            c.font = rtf::nome_font(font.family().toStdString());
            if (c.font.empty()) c.font = rtf::nome_font(doc.defaultFont().family().toStdString());
            if (cf.hasProperty(QTextFormat::ForegroundBrush)) c.colore = cf.foreground().color().rgb() & 0xFFFFFF;
            c.posizione = posizione(cf.verticalAlignment());
            // A field is written as its text: RTF has no place for it.
            if (cf.isAnchor() && !e_campo(cf)) c.collegamento = cf.anchorHref().toStdString();
            if (cf.isImageFormat()) {
                // One picture for each character of the fragment: equal pictures side by side share one. A
                // picture has no character format.
                if (auto im = immagine_rtf(doc, cf.toImageFormat()))
                    for (int k = 0; k < f.length(); ++k) p.segmenti.push_back({"", {}, im});
                continue;
            }
            QString t = f.text();
            t.replace(QChar::LineSeparator, '\n').replace(QChar::ObjectReplacementCharacter, "").remove(VUOTO_CAMPO);
            p.segmenti.push_back({t.toStdString(), c, {}});
        }
    }
    while (!aperte.empty()) chiudi();
    return d;
}

namespace {

QTextBlockFormat formato_paragrafo(const rtf::Impostazioni& i) {
    QTextBlockFormat bf;
    bf.setAlignment(i.allineamento == rtf::Allineamento::Centro         ? Qt::AlignHCenter
                    : i.allineamento == rtf::Allineamento::Destra       ? Qt::AlignRight
                    : i.allineamento == rtf::Allineamento::Giustificato ? Qt::AlignJustify
                                                                        : Qt::AlignLeft);
    // Whole pixels, as the text control's HTML keeps indents: every kind of file then carries the same.
    bf.setLeftMargin(std::round(i.rientro_sx / 15.0));
    bf.setRightMargin(std::round(i.rientro_dx / 15.0));
    bf.setTextIndent(std::round(i.prima_riga / 15.0));
    QList<QTextOption::Tab> tabs;
    for (int t : i.tabulazioni) tabs.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
    bf.setTabPositions(tabs);
    return bf;
}

// A table of the model placed at the cursor, its cells empty. Its columns are those its cells' edges give, else
// those of its fullest row; a cell spans the columns up to its right edge, a row's last cell reaching the table's
// end, and the rows of the cells below it merged into it that span the same columns. `colonne` gets each cell's
// first column.
QTextTable* apri_tabella(QTextCursor& c, const rtf::Tabella& t, std::vector<std::vector<int>>& colonne) {
    const std::vector<int> bordi = rtf::bordi_colonne(t);
    std::size_t piena = 0;
    for (const auto& r : t.righe) piena = std::max(piena, r.size());
    const int n = static_cast<int>(std::max(piena, bordi.size()));
    const bool per_bordi = static_cast<int>(bordi.size()) == n;
    QTextTableFormat f;
    f.setTopMargin(0);
    f.setBottomMargin(0);
    f.setLeftMargin(0);
    f.setRightMargin(0);
    f.setBorder(t.bordo / 15.0);
    f.setCellPadding(t.margine_celle / 15.0);
    if (per_bordi && !t.larghezze_libere) {
        QList<QTextLength> larghezze;
        for (int k = 0; k < n; ++k)
            larghezze.append(QTextLength(QTextLength::FixedLength, (bordi[k] - (k ? bordi[k - 1] : 0)) / 15.0));
        f.setColumnWidthConstraints(larghezze);
    }
    QTextTable* tabella = c.insertTable(static_cast<int>(t.righe.size()), n, f);
    colonne.assign(t.righe.size(), {});
    std::vector<std::vector<int>> ultime(t.righe.size());  // each cell's last column
    for (std::size_t r = 0; r < t.righe.size(); ++r) {
        const auto& riga = t.righe[r];
        const int m = static_cast<int>(riga.size());
        int inizio = 0;
        for (int k = 0; k < m; ++k) {
            int fine = inizio;
            if (k == m - 1) fine = n - 1;
            else if (per_bordi)
                while (fine + 1 < n - (m - 1 - k) && bordi[fine] + rtf::ARROTONDAMENTO_BORDI < riga[k].bordo_destro)
                    ++fine;
            colonne[r].push_back(inizio);
            ultime[r].push_back(fine);
            inizio = fine + 1;
        }
    }
    std::vector<std::vector<char>> coperte(t.righe.size());
    for (std::size_t r = 0; r < t.righe.size(); ++r) coperte[r].assign(t.righe[r].size(), 0);
    for (std::size_t r = 0; r < t.righe.size(); ++r)
        for (std::size_t k = 0; k < t.righe[r].size(); ++k) {
            if (coperte[r][k]) continue;
            const int inizio = colonne[r][k], fine = ultime[r][k];
            int righe = 1;
            if (t.righe[r][k].unione == rtf::Unione::Prima)
                for (std::size_t sotto = r + 1; sotto < t.righe.size(); ++sotto, ++righe) {
                    const auto& cs = colonne[sotto];
                    const auto j = static_cast<std::size_t>(std::lower_bound(cs.begin(), cs.end(), inizio) - cs.begin());
                    if (j == cs.size() || cs[j] != inizio || ultime[sotto][j] != fine ||
                        t.righe[sotto][j].unione != rtf::Unione::Sotto)
                        break;
                    coperte[sotto][j] = 1;
                }
            if (righe > 1 || fine > inizio)
                tabella->mergeCells(static_cast<int>(r), inizio, righe, fine - inizio + 1);
        }
    return tabella;
}

// The format of a run of text.
QTextCharFormat formato_segmento(const rtf::Carattere& car) {
    QTextCharFormat cf;
    cf.setFontWeight(car.grassetto ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(car.corsivo);
    cf.setFontUnderline(car.sottolineato);
    cf.setFontStrikeOut(car.barrato);
    cf.setFontPointSize(car.mezzi_punti / 2.0);
    if (!car.font.empty()) {
        cf.setFontFamilies({q(car.font)});
        // The single name as well: Qt hashes every list of names alike, and would compare the run's
        // format with those of every other font of the text before placing it.
        cf.setProperty(QTextFormat::FontFamily, q(car.font));
    }
    if (car.colore) cf.setForeground(QColor::fromRgb(*car.colore));
    if (car.posizione == rtf::Posizione::Apice) cf.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (car.posizione == rtf::Posizione::Pedice) cf.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!car.collegamento.empty()) {
        // Shown as the text control shows a link of every other kind, underlined and coloured: its HTML
        // gives a link both unless the run has its own.
        cf.setAnchor(true);
        cf.setAnchorHref(q(car.collegamento));
        cf.setFontUnderline(true);
        if (!car.colore) cf.setForeground(QGuiApplication::palette().link());
    }
    return cf;
}

// Gives the paragraph at `c` the format for what is typed in it. A table cell's first paragraph keeps the cell's
// own format there (rows and columns it spans, lines, padding, background), which Qt stores in the same place. The
// cell is known by the mark that starts it, a table's: inside the edit that made the table, Qt finds no table at
// the cursor, and a span taken away there left the table's other cells pointing into this one.
void formato_testo_paragrafo(QTextCursor& c, QTextCharFormat cf) {
    const QChar INIZIO_CELLA(0xFDD0);
    const QTextCharFormat prima = c.blockCharFormat();
    const int inizio = c.block().position();
    const QTextDocument* doc = c.document();
    if (inizio > 0 && doc->characterAt(inizio - 1) == INIZIO_CELLA &&
        qobject_cast<const QTextTable*>(doc->object(prima.objectIndex()))) {
        const auto proprieta = prima.properties();
        for (auto it = proprieta.cbegin(); it != proprieta.cend(); ++it)
            if ((it.key() >= QTextFormat::TableCellRowSpan && it.key() <= QTextFormat::TableCellRightBorderBrush) ||
                it.key() == QTextFormat::BackgroundBrush)
                cf.setProperty(it.key(), it.value());
    }
    c.setBlockCharFormat(cf);
}

// What two runs of a text share: a list item's own format is its label's, and Qt's HTML gives it to each run that
// sets nothing of its own (no font, no colour), so that a bullet's symbol font would become the text's.
QTextCharFormat formato_comune(QTextCharFormat a, const QTextCharFormat& b) {
    const auto proprieta = a.properties();
    for (auto it = proprieta.cbegin(); it != proprieta.cend(); ++it)
        if (!b.hasProperty(it.key()) || b.property(it.key()) != it.value()) a.clearProperty(it.key());
    return a;
}

// What every run of text of the paragraph shares, pictures apart; nothing when it holds no text.
std::optional<QTextCharFormat> formato_dei_testi(const QTextBlock& b) {
    std::optional<QTextCharFormat> comune;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat cf = it.fragment().charFormat();
        if (cf.isImageFormat()) continue;
        comune = comune ? formato_comune(*comune, cf) : cf;
    }
    return comune;
}

// One edit: the text lays itself out once, and an insertion undoes in one step.
void da_rtf(const rtf::Documento& d, QTextCursor& c) {
    c.beginEditBlock();
    // The tables being filled, from the outermost, with the cell being filled.
    struct Aperta {
        QTextTable* tabella;
        const rtf::Tabella* modello;
        std::vector<std::vector<int>> colonne;
        std::size_t riga = 0, cella = 0;
    };
    std::vector<Aperta> aperte;
    std::size_t prossima = 0;  // the next table of the model
    std::size_t salta = 0;     // the paragraphs before it are left out
    // The cursor's block takes the next paragraph: the first, a cell's first, the one after a table.
    bool pronto = true;
    const rtf::Impostazioni* ultime = nullptr;
    QTextBlockFormat formato;
    std::vector<QTextList*> elenchi(d.elenchi.size(), nullptr);  // made at their first item
    for (std::size_t i = 0; i < d.paragrafi.size(); ++i) {
        // The cells, and tables, that ended before this paragraph.
        while (!aperte.empty()) {
            Aperta& a = aperte.back();
            const auto& righe = a.modello->righe;
            if (i < righe[a.riga][a.cella].fine) break;
            if (++a.cella == righe[a.riga].size()) {
                a.cella = 0;
                ++a.riga;
            }
            pronto = true;
            if (a.riga < righe.size()) {
                const int r = static_cast<int>(a.riga);
                const QTextTableCell cella = a.tabella->cellAt(r, a.colonne[a.riga][a.cella]);
                c = cella.firstCursorPosition();
                if (cella.row() < r) {
                    // A cell merged into the one above: its text, when it has any, goes on after that one's.
                    const rtf::Cella& m = righe[a.riga][a.cella];
                    const std::size_t fine = std::min(m.fine, d.paragrafi.size());
                    const auto primo = d.paragrafi.begin() + static_cast<std::ptrdiff_t>(std::min(m.primo, fine));
                    if (std::all_of(primo, d.paragrafi.begin() + static_cast<std::ptrdiff_t>(fine),
                                    [](const rtf::Paragrafo& p) { return p.segmenti.empty(); }))
                        salta = m.fine;
                    c = cella.lastCursorPosition();
                    pronto = false;
                }
            } else {
                c.setPosition(a.tabella->lastPosition() + 1);
                aperte.pop_back();
            }
        }
        if (i < salta) continue;
        // The tables that start with this paragraph, from the outermost.
        for (; prossima < d.tabelle.size(); ++prossima) {
            const rtf::Tabella& t = d.tabelle[prossima];
            const bool valida = !t.righe.empty() && std::none_of(t.righe.begin(), t.righe.end(),
                                                                 [](const auto& r) { return r.empty(); });
            if (valida && t.righe.front().front().primo > i) break;
            if (!valida || t.righe.front().front().primo < i || t.livello != static_cast<int>(aperte.size()) + 1)
                continue;  // not where the paragraphs put it
            Aperta a{nullptr, &t, {}};
            a.tabella = apri_tabella(c, t, a.colonne);
            c = a.tabella->cellAt(0, 0).firstCursorPosition();
            aperte.push_back(std::move(a));
            pronto = true;
        }
        const rtf::Paragrafo& p = d.paragrafi[i];
        if (p.impostazioni.get() != ultime) {  // a run of paragraphs shares its settings
            ultime = p.impostazioni.get();
            formato = formato_paragrafo(*ultime);
        }
        QTextBlockFormat bf = formato;
        if (p.pagina_prima) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (pronto)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf);
        if (p.elenco && *p.elenco < elenchi.size()) {
            QTextList*& elenco = elenchi[*p.elenco];
            if (elenco) elenco->add(c.block());
            else elenco = c.createList(formato_elenco(d.elenchi[*p.elenco]));
        }
        pronto = false;
        for (const auto& s : p.segmenti) {
            const QTextCharFormat cf = formato_segmento(s.carattere);
            if (s.immagine) {
                // Decoded when first drawn, within the document's allowance for pictures.
                QTextImageFormat f;
                f.setName(url_immagine(*s.immagine));
                if (s.immagine->larghezza > 0) f.setWidth(s.immagine->larghezza / 15.0);
                if (s.immagine->altezza > 0) f.setHeight(s.immagine->altezza / 15.0);
                c.insertImage(f);
                continue;
            }
            QString t = q(s.testo);
            t.replace('\n', QChar::LineSeparator);
            c.insertText(t, cf);
        }
        // An item's label is drawn, and written, in the item's own format: not the one the paragraph before left.
        if (p.elenco)
            if (const auto comune = formato_dei_testi(c.block())) formato_testo_paragrafo(c, *comune);
    }
    if (!aperte.empty()) c.setPosition(aperte.front().tabella->lastPosition() + 1);
    c.endEditBlock();
}

// A font name Qt's HTML cannot carry: its style attribute keeps no backslash, nor a name holding both quotes.
bool nome_non_trasportabile(const QString& nome) {
    return nome.contains('\\') || (nome.contains('\'') && nome.contains('"')) ||
           std::any_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 0x20; });
}

QString nome_sostitutivo(std::size_t n) { return q(std::string(PREFISSO_CARATTERE) + std::to_string(n + 1)); }

// `fai` on each run of the text with a cursor selecting it; the runs are listed first, as a change of format may
// join a run to its neighbour.
void per_ogni_frammento(QTextDocument& doc, const std::function<void(QTextCursor&, const QTextCharFormat&)>& fai) {
    struct Frammento {
        int inizio, fine;
        QTextCharFormat formato;
    };
    std::vector<Frammento> frammenti;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            frammenti.push_back({it.fragment().position(), it.fragment().position() + it.fragment().length(),
                                 it.fragment().charFormat()});
    for (const Frammento& f : frammenti) {
        QTextCursor c(&doc);
        c.setPosition(f.inizio);
        c.setPosition(f.fine, QTextCursor::KeepAnchor);
        fai(c, f.formato);
    }
}

bool ha_nome_non_trasportabile(const QTextCharFormat& cf) {
    const QStringList nomi = cf.fontFamilies().toStringList();
    return nome_non_trasportabile(cf.stringProperty(QTextFormat::FontFamily)) ||
           std::any_of(nomi.cbegin(), nomi.cend(), nome_non_trasportabile);
}

// The font names `sostituisci` changes, in every run and in every paragraph's own format: the one an empty
// paragraph is written with.
void cambia_nomi_font(QTextDocument& doc, const std::function<QString(const QString&)>& sostituisci) {
    // The format that sets the changed names of `cf`; none when no name changed.
    auto cambiati = [&](const QTextCharFormat& cf) -> std::optional<QTextCharFormat> {
        QTextCharFormat nuovo;
        bool cambiato = false;
        if (cf.hasProperty(QTextFormat::FontFamilies)) {
            QStringList nomi = cf.fontFamilies().toStringList();
            for (QString& n : nomi) {
                const QString s = sostituisci(n);
                cambiato |= s != n;
                n = s;
            }
            nuovo.setFontFamilies(nomi);
        }
        if (cf.hasProperty(QTextFormat::FontFamily)) {  // a single name, as older formats give it
            const QString vecchio = cf.stringProperty(QTextFormat::FontFamily), s = sostituisci(vecchio);
            if (s != vecchio) {
                cambiato = true;
                nuovo.setProperty(QTextFormat::FontFamily, s);
            }
        }
        if (!cambiato) return std::nullopt;
        return nuovo;
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (auto f = cambiati(b.charFormat())) QTextCursor(b).mergeBlockCharFormat(*f);
    per_ogni_frammento(doc, [&](QTextCursor& c, const QTextCharFormat& cf) {
        if (auto f = cambiati(cf)) c.mergeCharFormat(*f);
    });
}

// Qt's HTML opens a list's tag at its first item and closes it after its last, inside the item before it when the
// list is deeper: a list that goes on after the list around it ended, after a paragraph of no list or in another
// cell, would be written inside the tags of what ended, where a browser, Writer and our reading take its items out
// of any list. The paragraphs (by number) where a list goes on so.
std::vector<int> elenchi_seguiti(const QTextDocument& doc) {
    std::vector<int> r;
    std::vector<const QTextList*> aperti;  // from the outermost
    QSet<const QTextList*> visti;
    const QTextFrame* cornice = nullptr;
    int cella = -1;  // where the cell holding the paragraph starts; the cells of a table share its frame
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextList* l = b.textList();
        const QTextFrame* qui = QTextCursor(b).currentFrame();
        const auto* tabella = qobject_cast<const QTextTable*>(qui);
        const int questa = tabella ? tabella->cellAt(b.position()).firstPosition() : -1;
        if (!l || qui != cornice || questa != cella) aperti.clear();
        cornice = qui;
        cella = questa;
        if (!l) continue;
        const int livello = l->format().indent();
        if (auto tenuto = std::find(aperti.begin(), aperti.end(), l); tenuto != aperti.end()) {
            aperti.erase(tenuto + 1, aperti.end());
            continue;
        }
        bool fratello = false;
        for (; !aperti.empty() && aperti.back()->format().indent() >= livello; aperti.pop_back())
            fratello = fratello || aperti.back()->format().indent() == livello;
        // After a list ends, Qt closes the item around it: a list beside it is written in no item, and the lists
        // around are ended for a browser.
        if (fratello) aperti.clear();
        if (visti.contains(l)) r.push_back(b.blockNumber());
        visti.insert(l);
        aperti.push_back(l);
    }
    return r;
}

// Qt's clone, and a fragment put into an empty text, leave out the settings, own format and list of an empty first
// paragraph: the copy's first paragraph gets those of `doc`'s, its list being the copy's list of the same items.
void primo_paragrafo_come(QTextDocument& copia, const QTextDocument& doc) {
    const QTextBlock originale = doc.begin();
    const QTextList* l = originale.textList();
    QTextList* uguale = copia.begin().textList();
    if (!uguale && l && l->count() > 1) uguale = copia.findBlockByNumber(l->item(1).blockNumber()).textList();
    // The list is an object of `doc`: its number names another object here, or none.
    QTextBlockFormat bf = originale.blockFormat();
    if (l && uguale) bf.setObjectIndex(uguale->objectIndex());
    else bf.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor prima(copia.begin());
    prima.setBlockFormat(bf);
    prima.setBlockCharFormat(originale.charFormat());
    if (l && !uguale) prima.createList(l->format());
}

// Each list that goes on at the paragraphs `seguiti` made two there, the second starting at the number its item
// had: the same numbers, in tags a reader nests as the text control does.
void dividi_elenchi(QTextDocument& doc, const std::vector<int>& seguiti) {
    for (int n : seguiti) {
        const QTextBlock b = doc.findBlockByNumber(n);
        QTextList* l = b.textList();
        if (!l) continue;
        QTextListFormat f = l->format();
        f.setProperty(INIZIO_ELENCO, inizio_elenco(f) + l->itemNumber(b));
        std::vector<QTextBlock> voci;
        for (int k = l->itemNumber(b); k < l->count(); ++k) voci.push_back(l->item(k));
        QTextList* nuovo = QTextCursor(b).createList(f);
        for (const QTextBlock& v : voci)
            if (v != b) nuovo->add(v);
    }
}

// Qt's HTML numbers each list from 1: a list that starts elsewhere gets its "start". Qt opens each list's tag at its
// first item, in the order of the text.
void con_inizi_elenchi(QString& h, const QTextDocument& doc) {
    std::vector<int> inizi;
    bool altrove = false;
    QSet<const QTextList*> visti;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (const QTextList* l = b.textList(); l && !visti.contains(l)) {
            visti.insert(l);
            inizi.push_back(inizio_elenco(l->format()));
            altrove = altrove || inizi.back() != 1;
        }
    if (!altrove) return;
    static const QRegularExpression apertura(R"(<[ou]l[ >])");
    qsizetype da = h.indexOf("<body");
    for (int inizio : inizi) {
        const QRegularExpressionMatch m = apertura.match(h, da);
        if (!m.hasMatch()) break;
        da = m.capturedEnd();
        if (inizio != 1 && h[m.capturedStart() + 1] == 'o') {
            const QString attributo = QString(" start=\"%1\"").arg(inizio);
            h.insert(m.capturedStart() + 3, attributo);
            da += attributo.size();
        }
    }
}

// Qt writes a deeper list inside the item before it, whose format its items then take, in a browser as in our
// reading, for what they leave at the text's default (the items under an italic item read back italic): each such
// list goes after its item, in the list around it, where every reader nests it alike. Qt also keeps an item open
// over a deeper list that a table or a cell after it starts with, closing the item and its list where that list
// ends: in a cell, where the table was read back split in two, or past the table. A table and each of its cells
// are places of their own: what is open in a place is closed where a table starts in it and where it ends, and
// Qt's own closing tags for it, further on, go.
void elenchi_dopo_le_voci(QString& h) {
    const qsizetype corpo = h.indexOf(QLatin1String("<body"));
    if (corpo < 0) return;
    enum class Aperto { Voce, VoceChiusa, Puntato, Numerato, Cella };
    std::vector<Aperto> aperti;
    std::vector<Aperto> chiusi;  // closed ahead of Qt, the innermost last, as Qt closes them
    QString r;
    r.reserve(h.size() + 256);
    qsizetype copiato = 0;
    auto tag = [&h](qsizetype i, QLatin1StringView nome) {
        const qsizetype fine = i + 1 + nome.size();
        return fine < h.size() && QStringView(h).mid(i + 1, nome.size()) == nome && (h[fine] == ' ' || h[fine] == '>');
    };
    // Up to the tag at `i`, before the line break Qt puts ahead of it: the item's text keeps its last blank.
    auto copia_fino_a = [&](qsizetype i) {
        qsizetype fine = i;
        while (fine > copiato && (h[fine - 1] == '\n' || h[fine - 1] == '\r')) --fine;
        r += QStringView(h).mid(copiato, fine - copiato);
        copiato = fine;
    };
    auto senza_chiusura = [&](qsizetype i) {  // "</li>", "</ul>" or "</ol>"
        r += QStringView(h).mid(copiato, i - copiato);
        copiato = i + 5;
    };
    // What is open in the place, closed before the tag at `i`.
    auto chiudi_luogo = [&](qsizetype i) {
        const std::size_t da = chiusi.size();
        if (!aperti.empty() && aperti.back() != Aperto::Cella) copia_fino_a(i);
        for (; !aperti.empty() && aperti.back() != Aperto::Cella; aperti.pop_back()) {
            switch (aperti.back()) {
            case Aperto::Voce: r += QLatin1String("</li>"); break;
            case Aperto::Puntato: r += QLatin1String("</ul>"); break;
            case Aperto::Numerato: r += QLatin1String("</ol>"); break;
            default: break;  // an item closed before its list
            }
            chiusi.push_back(aperti.back() == Aperto::VoceChiusa ? Aperto::Voce : aperti.back());
        }
        std::reverse(chiusi.begin() + static_cast<std::ptrdiff_t>(da), chiusi.end());
    };
    // The closing tag at `i`, of what was closed ahead of Qt, goes; false if it closes nothing open.
    auto chiuso_prima = [&](qsizetype i, Aperto a) {
        if (chiusi.empty() || chiusi.back() != a) return false;
        chiusi.pop_back();
        senza_chiusura(i);
        return true;
    };
    for (qsizetype i = h.indexOf('<', corpo); i >= 0; i = h.indexOf('<', i + 1)) {
        if (tag(i, QLatin1StringView("li"))) {
            aperti.push_back(Aperto::Voce);
        } else if (tag(i, QLatin1StringView("td"))) {
            aperti.push_back(Aperto::Cella);
        } else if (tag(i, QLatin1StringView("table"))) {
            chiudi_luogo(i);
        } else if (tag(i, QLatin1StringView("ul")) || tag(i, QLatin1StringView("ol"))) {
            if (!aperti.empty() && aperti.back() == Aperto::Voce) {
                copia_fino_a(i);
                r += QLatin1String("</li>");
                aperti.back() = Aperto::VoceChiusa;
            }
            aperti.push_back(h[i + 1] == 'o' ? Aperto::Numerato : Aperto::Puntato);
        } else if (tag(i, QLatin1StringView("/ul")) || tag(i, QLatin1StringView("/ol"))) {
            const Aperto elenco = h[i + 2] == 'o' ? Aperto::Numerato : Aperto::Puntato;
            if (!aperti.empty() && aperti.back() == elenco)
                aperti.pop_back();
            else if (!chiuso_prima(i, elenco))
                return;
        } else if (tag(i, QLatin1StringView("/td"))) {
            chiudi_luogo(i);
            if (aperti.empty()) return;
            aperti.pop_back();
        } else if (tag(i, QLatin1StringView("/li"))) {
            if (!aperti.empty() && (aperti.back() == Aperto::Voce || aperti.back() == Aperto::VoceChiusa)) {
                if (aperti.back() == Aperto::VoceChiusa) senza_chiusura(i);  // closed before its list
                aperti.pop_back();
            } else if (!chiuso_prima(i, Aperto::Voce)) {
                return;
            }
        }
    }
    if (copiato == 0) return;
    r += QStringView(h).mid(copiato);
    h = std::move(r);
}

// The list starts an HTML gives, on the lists the text control made of it; `fuori` counts those the window cannot
// hold.
void applica_inizi_elenchi(QTextDocument& doc, std::string_view html, std::size_t& fuori) {
    const std::vector<int> inizi = inizi_elenchi(html, &fuori);
    if (inizi.empty()) return;
    std::size_t k = 0;
    QSet<const QTextList*> visti;
    for (QTextBlock b = doc.begin(); b.isValid() && k < inizi.size(); b = b.next()) {
        QTextList* l = b.textList();
        if (!l || visti.contains(l)) continue;
        visti.insert(l);
        if (const int inizio = inizi[k++]; inizio != 1) {
            QTextListFormat f = l->format();
            f.setProperty(INIZIO_ELENCO, inizio);
            l->setFormat(f);
        }
    }
}

// A background that is not opaque, on the text, a table or a cell, which Qt writes as a bgcolor attribute
// ("transparent", "rgba(...)") that browsers read as no colour and other programs as one that was not there: a
// transparent one goes, another becomes the colour it shows on white paper. Whether there is any; `correggi` changes
// them.
bool sfondi_non_opachi(QTextFrame* frame, bool correggi) {
    auto corretto = [correggi](auto& formato) {
        if (!formato.hasProperty(QTextFormat::BackgroundBrush) || formato.background().style() != Qt::SolidPattern)
            return false;
        const QColor c = formato.background().color();
        if (c.alpha() == 255) return false;
        if (!correggi) return true;
        if (c.alpha() == 0) {
            formato.clearBackground();
        } else {
            const auto su_bianco = [&c](int v) { return (v * c.alpha() + 255 * (255 - c.alpha()) + 127) / 255; };
            formato.setBackground(QColor(su_bianco(c.red()), su_bianco(c.green()), su_bianco(c.blue())));
        }
        return true;
    };
    bool trovati = false;
    QTextFrameFormat ff = frame->frameFormat();
    if (corretto(ff)) {
        trovati = true;
        if (correggi) frame->setFrameFormat(ff);
    }
    if (auto* t = qobject_cast<QTextTable*>(frame))
        for (int r = 0; r < t->rows() && (correggi || !trovati); ++r)
            for (int k = 0; k < t->columns(); ++k) {
                QTextTableCell cella = t->cellAt(r, k);
                if (cella.row() != r || cella.column() != k) continue;
                QTextCharFormat cf = cella.format();
                if (!corretto(cf)) continue;
                trovati = true;
                if (correggi) cella.setFormat(cf);
            }
    for (QTextFrame* f : frame->childFrames()) trovati = sfondi_non_opachi(f, correggi) || trovati;
    return trovati;
}

// The document's HTML, with what Qt's HTML leaves out in <meta> elements of ours: the tab stops, the font names it
// cannot carry, and the page when one is given. A line break that ends a paragraph is no line of its own, as
// browsers show it and as reading takes it (senza_a_capo_finali): a paragraph whose text ends in one is written
// with one more. Qt writes no empty paragraph at the start of a table cell or after a table, so their settings would
// be lost and a reader would make paragraphs around the table differently: with tables, each empty paragraph is
// written holding a line break, an empty line to browsers and other programs. For other programs (`per_altri`)
// tabs are written as references, which their readers keep.
QString html_documento(const QTextDocument& doc, const PaginaDocumento* pagina, bool per_altri) {
    std::vector<TabulazioniParagrafi> runs;
    int n = 0;
    bool nomi_da_sostituire = false, a_capo_finali = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n) {
        a_capo_finali = a_capo_finali || b.text().endsWith(QChar::LineSeparator);
        std::vector<double> posizioni;
        for (const auto& t : b.blockFormat().tabPositions()) posizioni.push_back(t.position);
        nomi_da_sostituire = nomi_da_sostituire || ha_nome_non_trasportabile(b.charFormat());
        for (auto it = b.begin(); !it.atEnd() && !nomi_da_sostituire; ++it)
            nomi_da_sostituire = ha_nome_non_trasportabile(it.fragment().charFormat());
        if (posizioni.empty()) continue;
        if (!runs.empty() && runs.back().a == n - 1 && runs.back().posizioni == posizioni)
            runs.back().a = n;
        else
            runs.push_back({n, n, std::move(posizioni)});
    }
    const bool tabelle = !doc.rootFrame()->childFrames().isEmpty();
    const std::vector<int> seguiti = elenchi_seguiti(doc);
    const bool sfondi = sfondi_non_opachi(doc.rootFrame(), false);
    std::unique_ptr<QTextDocument> copia;
    std::vector<std::string> nomi;
    if (tabelle || nomi_da_sostituire || a_capo_finali || !seguiti.empty() || sfondi) {
        copia.reset(doc.clone());
        copia->setUndoRedoEnabled(false);
        if (sfondi) sfondi_non_opachi(copia->rootFrame(), true);
        primo_paragrafo_come(*copia, doc);
        dividi_elenchi(*copia, seguiti);
        if (nomi_da_sostituire) {
            std::vector<QString> visti;
            cambia_nomi_font(*copia, [&](const QString& nome) {
                if (!nome_non_trasportabile(nome)) return nome;
                auto i = std::find(visti.begin(), visti.end(), nome);
                if (i == visti.end()) {
                    visti.push_back(nome);
                    nomi.push_back(nome.toStdString());
                    i = visti.end() - 1;
                }
                return nome_sostitutivo(static_cast<std::size_t>(i - visti.begin()));
            });
        }
        for (QTextBlock b = copia->begin(); b.isValid(); b = b.next()) {
            if (tabelle && b.length() == 1) {
                QTextCursor(b).insertText(QString(QChar::LineSeparator), b.charFormat());
            } else if (b.text().endsWith(QChar::LineSeparator)) {
                QTextCursor c(b);
                c.movePosition(QTextCursor::EndOfBlock);
                c.insertText(QString(QChar::LineSeparator));  // in the format of the break before it
            }
        }
    }
    std::string meta = meta_tabulazioni(runs) + meta_caratteri(nomi) + (pagina ? meta_pagina(*pagina) : std::string());
    QString h = copia ? copia->toHtml() : doc.toHtml();
    // The writer puts the title in as it is: its "<" and "&" would read back as markup ("<!--" as a comment that
    // hides the whole text), and the changes below, made to the markup, would change it. It goes first.
    const QString titolo = doc.metaInformation(QTextDocument::DocumentTitle);
    if (const QString scritto = "<title>" + titolo + "</title>"; !titolo.isEmpty() && h.indexOf(scritto) >= 0)
        h.replace(h.indexOf(scritto), scritto.size(), "<title>" + titolo.toHtmlEscaped() + "</title>");
    con_inizi_elenchi(h, copia ? *copia : doc);
    elenchi_dopo_le_voci(h);
    // Qt gives a list item its own format and its paragraph's settings in two style attributes, of which a browser,
    // and our reading, keeps the first: one holds both, whatever Qt writes between them (a class, an alignment, a
    // direction). Each attribute matches one way only, so a tag is passed over once.
    static const QRegularExpression due_stili(
        R"x(<li style="([^"]*)"((?: [a-z-]+=(?:"[^"]*"|'[^']*'))*?) style="([^"]*)")x");
    h.replace(due_stili, R"x(<li style="\1\3"\2)x");
    // Writer's reader takes nothing of a style past Qt's own settings ("-qt-block-indent"), which Qt writes before a
    // page break: the break goes first.
    if (h.contains(QLatin1String("page-break-"))) {
        static const QRegularExpression pagina(R"x(style="([^"]*?) (page-break-(?:before|after):always;))x");
        for (int volte = 0; volte < 2; ++volte) h.replace(pagina, R"x(style="\2\1)x");
    }
    int i = h.indexOf("<head>");
    if (i >= 0 && !meta.empty()) h.insert(i + 6, q(meta));
    if (per_altri) h = q(tabulazioni_in_entita(h.toStdString()));
    return h;
}

// Qt's reader makes an empty paragraph of its own after a table whose last cell ends in text, before the paragraph
// that follows: it goes, the one that follows keeping its settings.
void senza_paragrafi_aggiunti(QTextDocument& doc) {
    const QChar FINE_TABELLA(0xFDD1), PARAGRAFO(0x2029);
    for (QTextBlock b = doc.begin(); b.isValid();) {
        QTextBlock dopo = b.next();
        if (b.length() == 1 && b.position() > 0 && doc.characterAt(b.position() - 1) == FINE_TABELLA &&
            dopo.isValid() && doc.characterAt(dopo.position() - 1) == PARAGRAFO) {
            const QTextBlockFormat bf = dopo.blockFormat();
            const QTextCharFormat cf = dopo.charFormat();
            QTextCursor c(&doc);
            c.setPosition(b.position());
            c.setPosition(dopo.position(), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.setBlockFormat(bf);
            c.setBlockCharFormat(cf);
            b = c.block();
            continue;
        }
        b = dopo;
    }
}

// A line break that ends a paragraph is no line of its own, as browsers show it: <p>abc<br></p> is one line,
// <p><br></p> an empty one. Qt reads every <br> as a line separator: the last one of each paragraph goes, and an
// emptied paragraph keeps the break's format (a field's apart) for what is typed in it.
void senza_a_capo_finali(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int ultimo = b.position() + b.length() - 2;
        if (b.length() < 2 || doc.characterAt(ultimo) != QChar::LineSeparator) continue;
        QTextCursor c(&doc);
        c.setPosition(ultimo + 1);
        const QTextCharFormat cf = c.charFormat();
        c.deletePreviousChar();
        if (b.length() == 1) formato_testo_paragrafo(c, e_campo(cf) ? fuori_campo(cf) : cf);
    }
}

// A "white-space:pre" paragraph keeps its lines whole, which Qt writes as a <pre> that reads back in a
// fixed-pitch font: what is read is what "Salva" writes, lines wrapped as every other paragraph.
void senza_righe_intere(QTextDocument& doc) {
    QTextBlockFormat f;
    f.setNonBreakableLines(false);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().nonBreakableLines()) QTextCursor(b).mergeBlockFormat(f);
}

// A list item's own format keeps only what each of its runs of text shows as well. Qt's HTML writes the item's format
// on its tag and a run's only where it differs, so a run that sets nothing of its own (the text's size, no colour)
// came back in the item's: as an item reads when its text is not its own, an empty item's before it or a paragraph
// running into it. Its label is then drawn as a browser draws it, in the text's format.
void voci_nel_formato_dei_testi(QTextDocument& doc) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!b.textList()) continue;
        const auto comune = formato_dei_testi(b);
        if (!comune) continue;
        const QTextCharFormat proprio = formato_comune(b.charFormat(), *comune);
        if (proprio == b.charFormat()) continue;
        QTextCursor c(b);
        formato_testo_paragrafo(c, proprio);
    }
}

// The font names our meta lists back in place of the names that stand for them.
void nomi_font_da_meta(QTextDocument& doc, std::string_view html) {
    const std::vector<std::string> nomi = leggi_caratteri(html);
    if (nomi.empty()) return;
    QHash<QString, QString> per_sostitutivo;  // looked up once for each name of every run and paragraph
    for (std::size_t k = 0; k < nomi.size(); ++k) per_sostitutivo.insert(nome_sostitutivo(k), q(nomi[k]));
    cambia_nomi_font(doc, [&](const QString& nome) { return per_sostitutivo.value(nome, nome); });
}

// Pictures that an HTML file names beside it, in its folder or below, read into the text as the pictures a
// document holds; together they read at most a file's bytes, and a picture not read stays empty. A file is
// looked at once whatever the names it has in the text, and only a picture's header tells whether it is read.
void immagini_accanto(QTextDocument& doc, const std::string& cartella) {
    if (cartella.empty()) return;
    QHash<QString, QString> lette;  // name in the file -> "data:" URL, empty when not read
    std::map<std::string, QString> file_letti;  // the same by the file's own path
    std::size_t byte = 0;
    per_ogni_frammento(doc, [&](QTextCursor& c, const QTextCharFormat& cf) {
        if (!cf.isImageFormat()) return;
        QTextImageFormat img = cf.toImageFormat();
        const QString nome = img.name();
        if (nome.startsWith(QLatin1String("data:"))) return;
        auto tenuta = lette.find(nome);
        if (tenuta == lette.end()) {
            QString url;
            if (auto file = file_accanto(cartella, nome.toStdString())) {
                auto [gia, nuovo] = file_letti.try_emplace(*file);
                if (nuovo) {
                    const QByteArray tipo = QImageReader::imageFormat(QString::fromStdString(*file));
                    auto dati = tipo.isEmpty() ? std::nullopt : leggi_file(*file, DIMENSIONE_MASSIMA_FILE - byte);
                    if (dati) {
                        byte += dati->size();
                        gia->second = "data:image/" + QString::fromLatin1(tipo) + ";base64," +
                                      QString::fromLatin1(QByteArray::fromStdString(*dati).toBase64());
                    }
                }
                url = gia->second;
            }
            tenuta = lette.insert(nome, url);
        }
        if (tenuta->isEmpty()) return;
        img.setName(*tenuta);
        c.setCharFormat(img);
    });
}

void applica_tabulazioni(QTextDocument& doc, std::string_view html) {
    leggi_tabulazioni(html, [&doc](const TabulazioniParagrafi& run) {
        QTextBlock da = doc.findBlockByNumber(run.da), a = doc.findBlockByNumber(run.a);
        if (!da.isValid() || !a.isValid()) return false;
        QList<QTextOption::Tab> tabs;
        for (double p : run.posizioni) tabs.append(QTextOption::Tab(p, QTextOption::LeftTab));
        QTextBlockFormat f;
        f.setTabPositions(tabs);
        // Block by block: a selection from one table cell to another would take their whole cells, paragraphs
        // before the run's first among them.
        for (QTextBlock b = da; b.isValid(); b = b.next()) {
            QTextCursor(b).mergeBlockFormat(f);
            if (b == a) break;
        }
        return true;
    });
}

// The page `p` with the measures a file gives (those above 0), when the page they make is one the window lays out.
PaginaDocumento applica_se_positivi(const PaginaDocumento& prima, const rtf::Pagina& r) {
    PaginaDocumento p = prima;
    if (r.larghezza > 0) p.larghezza = r.larghezza;
    if (r.altezza > 0) p.altezza = r.altezza;
    if (r.margine_sx > 0) p.margine_sx = r.margine_sx;
    if (r.margine_alto > 0) p.margine_alto = r.margine_alto;
    if (r.margine_dx > 0) p.margine_dx = r.margine_dx;
    if (r.margine_basso > 0) p.margine_basso = r.margine_basso;
    return pagina_nei_limiti(p) ? p : prima;
}

}  // namespace

PaginaDocumento& pagina_documento() {
    static PaginaDocumento p;
    return p;
}

std::string& nome_documento() {
    static std::string n;
    return n;
}

QVariant DocumentoTesto::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource) return {};
    if (name.scheme() != QLatin1String("data")) {
        // Qt reads a picture that a path names by itself, from wherever it points, when it gets none: it gets an
        // empty one. Pictures beside an HTML file are read into "data:" URLs when it opens.
        static const QImage vuota = [] {
            QImage i(1, 1, QImage::Format_ARGB32);
            i.fill(Qt::transparent);
            return i;
        }();
        return vuota;
    }
    // Qt asks at every layout and drawing: the picture is decoded, and counted, at the first ask alone.
    auto tenuta = immagini_.constFind(name);
    if (tenuta != immagini_.constEnd()) return tenuta->isNull() ? QVariant() : QVariant(*tenuta);
    QImage& img = immagini_[name];
    std::optional<QByteArray> letti = dati_immagine(name);
    if (!letti) return {};
    QByteArray& dati = *letti;
    // The size from the header, before decoding: a few bytes may promise gigabytes of pixels.
    QBuffer b(&dati);
    QImageReader lettore(&b);
    QSize dimensione = lettore.size();
    qint64 pixel = qint64(dimensione.width()) * dimensione.height();
    if (!dimensione.isValid() || pixel > PIXEL_MASSIMI - pixel_ || !lettore.read(&img)) {
        img = QImage();
        return {};
    }
    pixel_ += pixel;
    return img;
}

void DocumentoTesto::clear() {
    QTextDocument::clear();
    immagini_.clear();
    pixel_ = 0;
}

bool DocumentoTesto::aggiungi_immagine(const QUrl& nome, const QImage& img) {
    if (immagini_.contains(nome)) return !immagini_.value(nome).isNull();
    const qint64 pixel = qint64(img.width()) * img.height();
    if (pixel > PIXEL_MASSIMI - pixel_) return false;
    immagini_.insert(nome, img);
    pixel_ += pixel;
    return true;
}

void DocumentoTesto::prendi_immagini(const DocumentoTesto& altro) {
    immagini_ = altro.immagini_;
    pixel_ = altro.pixel_;
}

namespace {

// An edit block over the changes of its life, ended also when a change throws.
class UnaModifica {
public:
    explicit UnaModifica(QTextDocument& doc) : c_(&doc) { c_.beginEditBlock(); }
    ~UnaModifica() { fine(); }
    void fine() {
        if (aperta_) c_.endEditBlock();
        aperta_ = false;
    }
    UnaModifica(const UnaModifica&) = delete;
    UnaModifica& operator=(const UnaModifica&) = delete;

private:
    QTextCursor c_;
    bool aperta_ = true;
};

}  // namespace

std::unique_ptr<DocumentoTesto> copia_documento(const QTextDocument& doc,
                                                const std::function<void(QTextDocument&)>& prepara) {
    auto r = std::make_unique<DocumentoTesto>();
    if (auto* d = qobject_cast<const DocumentoTesto*>(&doc)) r->prendi_immagini(*d);
    r->setDefaultFont(doc.defaultFont());
    r->setUndoRedoEnabled(false);
    r->rootFrame()->setFrameFormat(doc.rootFrame()->frameFormat());
    if (prepara) prepara(*r);
    UnaModifica modifica(*r);
    // Copied as the text control holds it, not through HTML, which costs many times the text; images are named by
    // their "data:" URLs, which the copy reads for itself when the text has not decoded them yet.
    if (!doc.isEmpty()) {
        QTextCursor c(r.get());
        c.insertFragment(QTextDocumentFragment(&doc));
        // The fragment goes into the copy's first paragraph, which keeps its own settings: the first's are set.
        primo_paragrafo_come(*r, doc);
    }
    return r;
}

namespace {

// What keeps a file's bytes from opening.
enum class Ostacolo {
    Nessuno, TipoErrato, Illeggibile, Dimensione, Paragrafi, Elementi, Tabelle, Livelli, Caratteri, Parola,
    AltroProgramma, Memoria
};

// A file's bytes checked against what the reader takes, before the text is touched.
struct Esame {
    Ostacolo ostacolo = Ostacolo::Nessuno;
    std::optional<IntestazioneLetta> intestazione;  // ".aqw"
    std::string testo;                               // the HTML (its blanks as they read) or the plain text
    std::optional<rtf::Documento> rtf;
    std::vector<std::string> non_letti;
};


// What the text control would take for an HTML beyond its tags: tables nested deeper or larger than RTF holds them,
// elements nested deeper than browsers keep them, too many font names, a word of too many runs.
Ostacolo ostacolo_html(std::string_view html) {
    const MisureHtml m = misure_html(html);
    if (m.tabelle_annidate > rtf::TABELLE_ANNIDATE_MASSIME || m.celle > rtf::CELLE_MASSIME) return Ostacolo::Tabelle;
    if (m.livelli > LIVELLI_MASSIMI) return Ostacolo::Livelli;
    if (m.nomi_font > NOMI_FONT_MASSIMI) return Ostacolo::Caratteri;
    if (m.tag_in_parola > 2 * CAMBI_PER_PAROLA) return Ostacolo::Parola;
    return Ostacolo::Nessuno;
}

// 200000 as "200.000".
std::string in_migliaia(std::size_t n) {
    const std::string cifre = std::to_string(n);
    std::string s;
    for (std::size_t k = 0; k < cifre.size(); ++k) {
        if (k > 0 && (cifre.size() - k) % 3 == 0) s += '.';
        s += cifre[k];
    }
    return s;
}

Esame esamina_dati(std::string_view dati, int formato) {
    Esame e;
    if (dati.size() > DIMENSIONE_MASSIMA_FILE) {
        e.ostacolo = Ostacolo::Dimensione;
        return e;
    }
    if (documento_di_altro_programma(dati)) {
        e.ostacolo = Ostacolo::AltroProgramma;
        return e;
    }
    if (formato == FORMATO_AQW) {
        e.intestazione = leggi_intestazione_aqw(dati);
        if (!e.intestazione) {
            e.ostacolo = Ostacolo::TipoErrato;
            return e;
        }
        std::string_view corpo = dati.substr(e.intestazione->inizio_corpo);
        // The page is checked as the store checks a field: a measure out of its range is refused, never cut.
        if (!utf8_valido(corpo) || (e.intestazione->pagina && !pagina_nei_limiti(*e.intestazione->pagina)))
            e.ostacolo = Ostacolo::Illeggibile;
        else if (!html_entro_i_limiti(corpo))
            e.ostacolo = Ostacolo::Elementi;
        else
            e.ostacolo = ostacolo_html(corpo);
        if (e.ostacolo == Ostacolo::Nessuno) e.testo = corpo;
        return e;
    }
    if (formato == FORMATO_RTF) {
        auto l = rtf::leggi(dati);
        if (!l.documento)
            e.ostacolo = l.troppi_paragrafi  ? Ostacolo::Paragrafi
                         : l.tabelle_oltre   ? Ostacolo::Tabelle
                         : l.troppi_segmenti ? Ostacolo::Elementi
                         : l.troppi_font     ? Ostacolo::Caratteri
                         : l.parola_lunga    ? Ostacolo::Parola
                                             : Ostacolo::Illeggibile;
        e.rtf = std::move(l.documento);
        e.non_letti = std::move(l.non_letti);
        return e;
    }
    e.testo = testo_da_file(dati);
    // The tags are counted before a browser's tree of them is built, and again as the text control gets them; so
    // are the levels, which cost building the tree their square as well: well past the bound, the file is refused
    // before.
    if (formato == FORMATO_HTML && html_entro_i_limiti(e.testo)) {
        if (misure_html(e.testo).livelli > 4 * LIVELLI_MASSIMI) {
            e.ostacolo = Ostacolo::Livelli;
            return e;
        }
        e.testo = html_da_leggere(e.testo, &e.non_letti);
    }
    if (formato == FORMATO_HTML ? !html_entro_i_limiti(e.testo) : !testo_entro_i_limiti(e.testo))
        e.ostacolo = formato == FORMATO_HTML ? Ostacolo::Elementi : Ostacolo::Paragrafi;
    else if (formato == FORMATO_HTML)
        e.ostacolo = ostacolo_html(e.testo);
    return e;
}

// The memory running out while the bytes are read makes them too large as well.
Esame esamina(std::string_view dati, int formato) {
    try {
        return esamina_dati(dati, formato);
    } catch (const std::bad_alloc&) {
        Esame e;
        e.ostacolo = Ostacolo::Memoria;
        return e;
    }
}

// The bound a document passes, in words for the user; empty for none of them.
std::string limite_superato(Ostacolo o) {
    switch (o) {
    case Ostacolo::Paragrafi: return "il documento ha più di " + in_migliaia(PARAGRAFI_MASSIMI) + " paragrafi";
    case Ostacolo::Elementi:
        return "il documento ha più di " + in_migliaia(TAG_MASSIMI) +
               " elementi (paragrafi, celle, cambi di carattere)";
    case Ostacolo::Tabelle:
        return "il documento ha tabelle annidate su più di " + std::to_string(rtf::TABELLE_ANNIDATE_MASSIME) +
               " livelli o più di " + in_migliaia(rtf::CELLE_MASSIME) + " celle";
    case Ostacolo::Livelli:
        return "il documento ha elementi annidati su più di " + std::to_string(LIVELLI_MASSIMI) + " livelli";
    case Ostacolo::Caratteri:
        return "il documento usa più di " + std::to_string(NOMI_FONT_MASSIMI) + " tipi di carattere";
    case Ostacolo::Parola:
        return "il documento ha una parola in più di " + in_migliaia(CAMBI_PER_PAROLA) + " cambi di carattere";
    default: return {};
    }
}

}  // namespace

Caricamento carica_dati(std::string_view dati, int formato, QTextDocument& doc, PaginaDocumento& pagina,
                        const std::string& cartella) {
    Esame e = esamina(dati, formato);
    Caricamento esito;
    if (e.ostacolo == Ostacolo::AltroProgramma) {
        esito.errore = "Impossibile aprire il file: ";
        esito.consiglio = "È un documento di un altro programma (come .docx, .odt o .doc), che questa finestra non "
                          "legge: salvarlo come RTF o HTML nell'altro programma e aprire quel file.";
        return esito;
    }
    if (e.ostacolo == Ostacolo::Dimensione || e.ostacolo == Ostacolo::Memoria) {
        esito.errore = "Impossibile aprire il file: ";
        esito.consiglio = e.ostacolo == Ostacolo::Dimensione ? CONSIGLIO_DIMENSIONE : CONSIGLIO_MEMORIA;
        return esito;
    }
    if (e.ostacolo != Ostacolo::Nessuno) {
        esito.errore = e.ostacolo == Ostacolo::TipoErrato ? "Wrong file type: " : "Impossibile caricare il file: ";
        if (std::string perche = limite_superato(e.ostacolo); !perche.empty()) {
            perche[0] = 'I';
            esito.consiglio = perche + ": questa finestra non lo apre.";
            if (e.ostacolo == Ostacolo::Caratteri)
                esito.consiglio += " Nell'altro programma dare uno stesso carattere a più parti del testo (o a tutto: "
                                   "selezionarlo e scegliere un carattere) e salvarlo di nuovo.";
        }
        return esito;
    }
    // Every kind goes into an emptied text, its pictures counted afresh; loading is no edit to undo.
    bool annulla = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // The reading is one edit, and for HTML its mends one more after the text Qt reads (inside an edit, the tables
    // that reading makes are not found until the edit ends): the layout of a window showing the text goes through a
    // table whole on each edit inside it, which a mend in each cell would cost the table's square.
    if (formato != FORMATO_RTF && formato != FORMATO_TESTO) doc.setHtml(q(senza_segni_voci_vuote(e.testo)));
    UnaModifica modifica(doc);
    if (formato == FORMATO_RTF) {
        QTextCursor c(&doc);
        da_rtf(*e.rtf, c);
        pagina = applica_se_positivi(pagina, e.rtf->pagina);
    } else if (formato == FORMATO_TESTO) {
        doc.setPlainText(q(e.testo));
    } else {
        senza_paragrafi_aggiunti(doc);  // first: a paragraph the break alone held is no paragraph Qt added
        senza_a_capo_finali(doc);
        senza_righe_intere(doc);
        nomi_font_da_meta(doc, e.testo);
        campi_senza_sottolineatura(doc);
        voci_nel_formato_dei_testi(doc);
        if (formato == FORMATO_HTML) immagini_accanto(doc, cartella);
        applica_tabulazioni(doc, e.testo);
        std::size_t fuori = 0;
        applica_inizi_elenchi(doc, e.testo, fuori);
        if (fuori) e.non_letti.push_back(nome_numeri_elenco(fuori));
        if (formato == FORMATO_AQW) {
            pagina = e.intestazione->pagina ? *e.intestazione->pagina : pagina_vecchio_tipo();
            esito.pagina_aqw = e.intestazione->pagina.has_value();
        } else if (auto p = pagina_da_html(e.testo)) {
            pagina = applica_se_positivi(pagina, {p->larghezza, p->altezza, p->margine_sx, p->margine_dx,
                                                  p->margine_alto, p->margine_basso});
        }
    }
    pulisci_testo(doc);
    modifica.fine();
    doc.setUndoRedoEnabled(annulla);
    esito.non_letti = std::move(e.non_letti);
    return esito;
}

std::string dati_documento(const QTextDocument& doc, const PaginaDocumento& pagina, int formato) {
    switch (formato) {
    // Text alone: pictures have no place in it.
    case FORMATO_TESTO:
        return doc.toPlainText().remove(VUOTO_CAMPO).remove(QChar::ObjectReplacementCharacter).toStdString();
    case FORMATO_RTF: return rtf::scrivi(in_rtf(doc, pagina));
    case FORMATO_HTML: return html_documento(doc, &pagina, true).toStdString();
    default: return intestazione_aqw(pagina) + html_documento(doc, nullptr, false).toStdString();
    }
}

std::optional<std::string> non_riapribile(std::string_view dati, int formato) {
    const Ostacolo e = esamina(dati, formato).ostacolo;
    switch (e) {
    case Ostacolo::Nessuno: return std::nullopt;
    case Ostacolo::Dimensione:
        return "il file supererebbe i " + std::to_string(DIMENSIONE_MASSIMA_FILE / (1024 * 1024)) + " MB";
    case Ostacolo::Paragrafi:
    case Ostacolo::Elementi:
    case Ostacolo::Tabelle:
    case Ostacolo::Livelli:
    case Ostacolo::Caratteri:
    case Ostacolo::Parola: return limite_superato(e);
    case Ostacolo::AltroProgramma: return "il file comincerebbe come un documento di un altro programma";
    default: return "il file non si leggerebbe";
    }
}

std::size_t numeri_elenco_non_riapribili(std::string_view dati, int formato) {
    if (formato == FORMATO_AQW) {
        const auto intestazione = leggi_intestazione_aqw(dati);
        if (!intestazione) return 0;
        dati.remove_prefix(intestazione->inizio_corpo);
    } else if (formato != FORMATO_HTML) {
        return 0;  // RTF goes on with the same list, from its own first number
    }
    std::size_t fuori = 0;
    inizi_elenchi(dati, &fuori);
    return fuori;
}

// ---- printing ----

namespace {
struct Impaginato {
    std::unique_ptr<DocumentoTesto> doc;
    QSizeF pagina;
};

Impaginato impagina(const QTextDocument& doc, const PaginaDocumento& pg, QPaintDevice* dispositivo, double dpi) {
    Impaginato r;
    double w = std::max<int64_t>(1, int64_t(pg.larghezza) - pg.margine_sx - pg.margine_dx) / 1440.0 * dpi;
    double h = std::max<int64_t>(1, int64_t(pg.altezza) - pg.margine_alto - pg.margine_basso) / 1440.0 * dpi;
    r.pagina = QSizeF(w, h);
    r.doc = copia_documento(doc, [&](QTextDocument& copia) {
        if (dispositivo) copia.documentLayout()->setPaintDevice(dispositivo);
        copia.setDocumentMargin(0);
        copia.setPageSize(r.pagina);
    });
    return r;
}

PaginaDocumento pagina_valida(PaginaDocumento p) {
    if (p.larghezza <= 0 || p.altezza <= 0) p = pagina_vecchio_tipo();
    return p;
}
}  // namespace

int conta_pagine(const QTextDocument& doc, const PaginaDocumento& pagina) {
    QImage riferimento(1, 1, QImage::Format_RGB32);
    riferimento.setDotsPerMeterX(47244);  // 1200 dpi
    riferimento.setDotsPerMeterY(47244);
    auto r = impagina(doc, pagina_valida(pagina), &riferimento, riferimento.logicalDpiY());
    return r.doc->pageCount();
}

bool stampa_pagine(const QTextDocument& doc, const PaginaDocumento& pagina, QPagedPaintDevice& dev,
                   const std::vector<int>& pagine) {
    PaginaDocumento pg = pagina_valida(pagina);
    QPageLayout layout(QPageSize(QSizeF(pg.larghezza / 20.0, pg.altezza / 20.0), QPageSize::Point),
                       QPageLayout::Portrait,
                       QMarginsF(pg.margine_sx / 20.0, pg.margine_alto / 20.0, pg.margine_dx / 20.0,
                                 pg.margine_basso / 20.0),
                       QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    dev.setPageLayout(layout);
    QPainter p;
    if (!p.begin(&dev)) return false;
    double dpi = dev.logicalDpiY();
    auto r = impagina(doc, pg, &dev, dpi);
    QPointF origine(pg.margine_sx / 1440.0 * dpi, pg.margine_alto / 1440.0 * dpi);
    bool primo = true;
    for (int n : pagine) {
        if (!primo) dev.newPage();
        primo = false;
        p.save();
        p.translate(origine.x(), origine.y() - (n - 1) * r.pagina.height());
        QRectF clip(0, (n - 1) * r.pagina.height(), r.pagina.width(), r.pagina.height());
        p.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext c;
        c.clip = clip;
        r.doc->documentLayout()->draw(&p, c);
        ridisegna_inizi_elenchi(p, *r.doc, clip, Qt::white, c.palette.text());
        p.restore();
    }
    return p.end();
}

// ---- the form ----

AQWRITE::AQWRITE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("AQWRITE");
    setWindowTitle("BrixoWrite");
    auto* v = new QVBoxLayout(this);
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    // Two rows of buttons, so that the window fits a small screen.
    auto* righe = new QVBoxLayout(Picture1);
    righe->setContentsMargins(0, 0, 0, 0);
    auto* prima = new QHBoxLayout;
    auto* seconda = new QHBoxLayout;
    righe->addLayout(prima);
    righe->addLayout(seconda);
    const char* testi[] = {"",       "Nuovo testo", "Apri",    "Salva",        "Stampa",
                           "Anteprima", "Taglia",   "Copia",   "Incolla",      "Annulla",
                           "Ripristina", "Colore testo", "Colore sfondo", "Mostra/Nasconde caratteri di controllo",
                           "Inserisce dati nei campi", "Tabella", "Bordi tabella"};
    for (int i = 1; i <= 16; ++i) {
        CSCmdBtn[i] = new QToolButton(Picture1);
        CSCmdBtn[i]->setText(testi[i]);
        CSCmdBtn[i]->setObjectName(QString("CSCmdBtn%1").arg(i));
        CSCmdBtn[i]->setToolTip(testi[i]);
        (i <= 8 ? prima : seconda)->addWidget(CSCmdBtn[i]);
    }
    seconda->addStretch();
    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName("Combo1");
    Combo1->addItems({"20", "30", "40", "50", "60", "70", "80", "90", "100", "125", "150", "200"});
    Combo1->setCurrentText("100");
    prima->addWidget(Combo1);
    Text1 = new core::forms::CampoConto(ctx_, accounts::forms::fonte_campo(accounts::fonte_clienti_fornitori(), 7),
                                        Picture1);
    Text1->setObjectName("Text1");
    Text1->setPlaceholderText("Cliente/Fornitore/Agente");
    prima->addWidget(Text1, 1);
    v->addWidget(Picture1);
    auto* editor = new EditorTesto(this);
    editor->prima_di_inserire = [this] { cursore_fuori_dai_campi(); };
    editor->dopo_inserimento = [this](int inizio, int fine) { campi_nuovi(inizio, fine); };
    VisualWriter1 = editor;
    VisualWriter1->setObjectName("VisualWriter1");
    doc_ = new DocumentoTesto(VisualWriter1);
    VisualWriter1->setDocument(doc_);
    VisualWriter1->setAcceptRichText(true);
    VisualWriter1->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(VisualWriter1, 1);
    VWStatusBar1 = new QLabel(this);
    VWStatusBar1->setObjectName("VWStatusBar1");
    v->addWidget(VWStatusBar1);
    pagina_ = pagina_vecchio_tipo();

    connect(doc_, &QTextDocument::contentsChanged, this, [this] {
        testo_variato = doc_->isEmpty() ? 0 : 1;
    });
    stato_ = new QTimer(this);
    stato_->setSingleShot(true);
    stato_->setInterval(150);  // the page panel lays the text out as printed: not on every keystroke
    connect(stato_, &QTimer::timeout, this, [this] { aggiorna_stato(); });
    connect(doc_, &QTextDocument::contentsChanged, stato_, qOverload<>(&QTimer::start));
    connect(VisualWriter1, &QTextEdit::cursorPositionChanged, this, [this] {
        cursore_fuori_dai_campi();
        stato_->start();
    });
    connect(VisualWriter1, &QTextEdit::selectionChanged, this, [this] { cursore_fuori_dai_campi(); });
    connect(VisualWriter1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_testo(VisualWriter1->mapToGlobal(p)); });
    connect(Combo1, &QComboBox::currentTextChanged, this, [this](const QString& t) { imposta_zoom(t.toInt()); });

    auto testo = [this](auto azione) {
        return [this, azione] {
            VisualWriter1->setFocus();
            azione();
        };
    };
    connect(CSCmdBtn[1], &QToolButton::clicked, this, [this] {
        // As the window opened anew: an empty text, or the notes document when asked for.
        if (!controllo_variazioni()) return;
        doc_->clear();
        pagina_ = pagina_vecchio_tipo();
        testo_variato = 0;
        file_salvato.clear();
        file_.clear();
        non_letti_.clear();
        setWindowTitle("BrixoWrite");
        modo_sovrascrittura = 0;
        VisualWriter1->setOverwriteMode(false);
        Combo1->setCurrentText("100");
        CSCmdBtn[13]->setChecked(false);
        carica_nota_integrativa();
    });
    // "Apri", "Salva" and "Stampa" are the window's actions, so that their keys work from the text too.
    QAction* file[5] = {};
    for (int i = 2; i <= 4; ++i) file[i] = new QAction(testi[i], this);
    tasti_file(this, file[2], file[3], file[4]);
    for (int i = 2; i <= 4; ++i) CSCmdBtn[i]->setDefaultAction(file[i]);
    connect(file[2], &QAction::triggered, this, [this] {
        if (!controllo_variazioni()) return;
        std::string p;
        apri_documento(p);
    });
    connect(file[3], &QAction::triggered, this, [this] { salva(); });
    connect(file[4], &QAction::triggered, this, [this] { stampa(); });
    connect(CSCmdBtn[5], &QToolButton::clicked, this, [this] { mostra_anteprima(*this, ctx_); });
    connect(CSCmdBtn[6], &QToolButton::clicked, this, testo([this] { VisualWriter1->cut(); }));
    connect(CSCmdBtn[7], &QToolButton::clicked, this, testo([this] { VisualWriter1->copy(); }));
    connect(CSCmdBtn[8], &QToolButton::clicked, this, testo([this] { VisualWriter1->paste(); }));
    connect(CSCmdBtn[9], &QToolButton::clicked, this, testo([this] { VisualWriter1->undo(); }));
    connect(CSCmdBtn[10], &QToolButton::clicked, this, testo([this] { VisualWriter1->redo(); }));
    connect(CSCmdBtn[11], &QToolButton::clicked, this, [this] {
        QColor c = QColorDialog::getColor(VisualWriter1->textColor(), this);
        if (c.isValid()) VisualWriter1->setTextColor(c);
        VisualWriter1->setFocus();
    });
    connect(CSCmdBtn[12], &QToolButton::clicked, this, [this] {
        QColor c = QColorDialog::getColor(VisualWriter1->textBackgroundColor(), this);
        if (c.isValid()) VisualWriter1->setTextBackgroundColor(c);
        VisualWriter1->setFocus();
    });
    CSCmdBtn[13]->setCheckable(true);
    connect(CSCmdBtn[13], &QToolButton::toggled, this, testo([this] {
        QTextOption o = doc_->defaultTextOption();
        o.setFlags(CSCmdBtn[13]->isChecked() ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                                             : QTextOption::Flags());
        doc_->setDefaultTextOption(o);
    }));
    connect(CSCmdBtn[14], &QToolButton::clicked, this, [this] { inserisci_dati(); });
    connect(CSCmdBtn[15], &QToolButton::clicked, this, testo([this] { mostra_tabella(*this); }));
    connect(CSCmdBtn[16], &QToolButton::clicked, this, testo([this] {
        if (QTextTable* t = VisualWriter1->textCursor().currentTable()) {
            QTextTableFormat f = t->format();
            f.setBorder(f.border() > 0 ? 0 : 1);
            t->setFormat(f);
        }
    }));

    Text1->installEventFilter(this);
    VisualWriter1->installEventFilter(this);
    core::forms::gestisci_tasti_modulo(this);

    resize(11000 / 15, 500);
    core::forms::cresci_al_minimo(this);
    aggiorna_stato();
    carica_nota_integrativa();
    // Typing goes into the text, not into the zoom or the name above it.
    VisualWriter1->setFocus(Qt::OtherFocusReason);
}

void AQWRITE::carica_nota_integrativa() {
    if (ctx_.modo_nota_integrativa != 1) return;
    std::string p = ctx_.cartella_dati + "NotaIntegrativa.aqw";
    carica_documento(p, FORMATO_AQW);
    ctx_.modo_nota_integrativa = 0;
}

AQWRITE::~AQWRITE() = default;

void AQWRITE::aggiorna_titolo(const std::string& percorso) { setWindowTitle(q("BrixoWrite (" + percorso + ")")); }

void AQWRITE::apri_documento(std::string& percorso) {
    if (percorso.empty()) {
        QString f = dialogo_apri ? dialogo_apri()
                                 : QFileDialog::getOpenFileName(
                                       this, "Apri", {},
                                       "BrixoWrite (*.aqw);;Rich Text Format (*.rtf);;Hypertext Markup Language "
                                       "(*.htm *.html);;Solo testo (*.txt)");
        if (f.isEmpty()) return;
        percorso = f.toStdString();
    }
    percorso = senza_virgolette(percorso);
    carica_documento(percorso, formato_caricamento(percorso));
}

namespace {

// The vertical scroll bar of `t` shown for its life, then as it was: a bar that comes as the text grows past the
// window narrows the width the text is laid out at, and the text control lays it out again whole.
class BarraFissa {
public:
    explicit BarraFissa(QTextEdit& t) : t_(t), prima_(t.verticalScrollBarPolicy()) {
        t_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    ~BarraFissa() { t_.setVerticalScrollBarPolicy(prima_); }
    BarraFissa(const BarraFissa&) = delete;
    BarraFissa& operator=(const BarraFissa&) = delete;

private:
    QTextEdit& t_;
    Qt::ScrollBarPolicy prima_;
};

}  // namespace

bool AQWRITE::carica_documento(std::string& percorso, int formato) {
    auto stato = testo_variato;
    auto fine = [&](bool ok) {
        testo_variato = stato;
        if (ok) {
            nome_documento() = percorso;
            aggiorna_titolo(percorso);
        }
        return ok;
    };
    auto avviso = [&](const char* testo, const std::string& consiglio = {}) {
        ctx_.messaggio(testo + percorso + (consiglio.empty() ? std::string() : "\n" + consiglio),
                       core::MSG_ATTENZIONE, "");
    };
    std::error_code ec;
    if (formato == FORMATO_AQW && !std::filesystem::exists(percorso, ec)) return false;  // the first save makes it
    if (std::filesystem::is_regular_file(percorso, ec) &&
        std::filesystem::file_size(percorso, ec) > DIMENSIONE_MASSIMA_FILE && !ec) {
        avviso("Impossibile aprire il file: ", CONSIGLIO_DIMENSIONE);
        return false;
    }
    auto dati = leggi_file(percorso, DIMENSIONE_MASSIMA_FILE);
    if (!dati) {
        avviso("Impossibile aprire il file: ");
        return false;
    }
    Caricamento l;
    try {
        // A large file takes seconds to read, the window taking no input meanwhile: the hourglass says it is at work.
        // The page count laid out for the status bar is part of it.
        core::forms::CursoreAttesa attesa;
        BarraFissa barra(*VisualWriter1);
        l = carica_dati(*dati, formato, *doc_, pagina_, std::filesystem::path(percorso).parent_path().string());
        if (!l.errore) {
            stato_->stop();
            aggiorna_stato();
        }
    } catch (const std::bad_alloc&) {
        // The text the memory did not hold goes, and loading, cut short, no longer keeps edits from undo.
        doc_->clear();
        doc_->setUndoRedoEnabled(true);
        avviso("Impossibile aprire il file: ", CONSIGLIO_MEMORIA);
        return false;
    }
    if (l.errore) {
        avviso(l.errore, l.consiglio);
        return false;
    }
    if (l.pagina_aqw) pagina_documento() = pagina_;
    file_ = percorso;
    non_letti_ = std::move(l.non_letti);
    if (!non_letti_.empty())
        ctx_.messaggio("Il file " + percorso + " contiene " + core::elenco(non_letti_) +
                           ", che BrixoWrite non mostra: salvandolo andranno persi.",
                       core::MSG_INFORMAZIONE, "");
    return fine(true);
}

bool AQWRITE::salva() {
    static const QStringList filtri{"BrixoWrite (*.aqw)", "Rich Text Format (*.rtf)",
                                    "Hypertext Markup Language(*.htm, *.html) (*.htm *.html)", "Solo testo (*.txt)"};
    const QString nome = chiedi_file(ctx_, this, q(nome_documento()), dialogo_salva, filtri);
    if (nome.isEmpty()) return false;
    return salva_in(nome.toStdString());
}

bool AQWRITE::salva_in(const std::string& nome) {
    const int formato = formato_salvataggio(nome);
    std::string dati = dati_documento(*doc_, pagina_, formato);
    // What "Apri" would refuse is not written: the old file stays, and the text stays open to be cut.
    if (auto perche = non_riapribile(dati, formato)) {
        ctx_.messaggio("Impossibile salvare il file: " + nome + "\n" + *perche + ": non si potrebbe riaprire.",
                       core::MSG_ATTENZIONE, "");
        return false;
    }
    // A number the file would not give back is named before it is written, with the kind that keeps it.
    if (const std::size_t fuori = numeri_elenco_non_riapribili(dati, formato);
        fuori && ctx_.messaggio("Il file " + nome + " conterrebbe " + nome_numeri_elenco(fuori) +
                                    ": riaprendolo, i numeri dell'elenco cambierebbero. Salvato come RTF restano "
                                    "gli stessi. Salvare comunque?",
                                core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return false;
    const bool sopra = !file_.empty() && QFileInfo(q(nome)) == QFileInfo(q(file_));
    if (sopra && !non_letti_.empty() &&
        ctx_.messaggio("Il file " + nome + " contiene " + core::elenco(non_letti_) +
                           ", che BrixoWrite non ha letto: salvandolo sopra andranno persi. Salvare comunque?",
                       core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return false;
    if (!scrivi_file_intero(nome, dati)) {
        ctx_.messaggio("Impossibile salvare il file: " + nome, core::MSG_ATTENZIONE, "");
        return false;
    }
    non_letti_.clear();  // the file holds all the text has
    file_ = nome;
    testo_variato = 0;
    file_salvato = nome;
    nome_documento() = nome;  // the next "Salva" proposes it
    aggiorna_titolo(nome);
    return true;
}

bool AQWRITE::controllo_variazioni() {
    if (testo_variato != 1) return true;
    // The window may be one of several: the question names the file it would save, or says the text has none.
    const std::string quale = file_.empty() ? "Il testo senza nome" : "Il testo di " + file_;
    const int risposta =
        ctx_.messaggio(quale + " è stato variato.\n\rVuoi salvare?", core::forms::MSG_DOMANDA_ANNULLA, "BrixoWrite");
    switch (risposta) {
        case core::RISPOSTA_SI: return salva();  // a save cancelled or failed keeps the text
        case core::RISPOSTA_NO: return true;
        default: return false;  // Annulla, Esc or the box closed
    }
}

void AQWRITE::closeEvent(QCloseEvent* e) {
    if (controllo_variazioni()) e->accept();
    else e->ignore();
}

bool AQWRITE::eventFilter(QObject* o, QEvent* e) {
    if (o == VisualWriter1 && e->type() == QEvent::KeyPress && tasto_testo(static_cast<QKeyEvent*>(e))) return true;
    if (o == Text1 && e->type() == QEvent::FocusOut) {
        std::string t = Text1->text().toStdString();
        if (!t.empty()) {
            auto v = voce_per_nome(ctx_, t);
            if (!v || v->tipo_conto == "m" || v->tipo_conto == "cc" || v->tipo_conto == "s") {
                ctx_.beep();
                QTimer::singleShot(0, Text1, [this] { Text1->setFocus(); });
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- fields ----

std::vector<QString> AQWRITE::campi() const {
    std::vector<QString> r;
    for (const auto& p : posizioni_campi(*doc_)) r.push_back(testo_campo(*doc_, p));
    return r;
}

bool AQWRITE::scrivi_campo(int n, const QString& testo) {
    auto pos = posizioni_campi(*doc_);
    if (n < 1 || n > static_cast<int>(pos.size())) return false;
    const auto& p = pos[static_cast<std::size_t>(n - 1)];
    QTextCursor c(doc_);
    c.setPosition(p.inizio);
    c.setPosition(p.fine, QTextCursor::KeepAnchor);
    c.insertText(testo.isEmpty() ? QString(VUOTO_CAMPO) : testo, p.formato);
    return true;
}

void AQWRITE::inserisci_campo(const QString& segnaposto) {
    QTextCursor c = VisualWriter1->textCursor();
    QTextCharFormat f = fuori_campo(c.charFormat());
    QTextCharFormat campo = f;
    campo.setAnchor(true);
    campo.setAnchorHref(nuovo_riferimento());
    campo.setBackground(QColor(230, 230, 230));
    // Said outright, so that a reloaded field does not take the look of a link.
    campo.setFontUnderline(false);
    if (f.foreground().style() == Qt::NoBrush) campo.setForeground(VisualWriter1->palette().text());
    c.insertText(segnaposto, campo);
    c.setCharFormat(f);
    VisualWriter1->setTextCursor(c);
    VisualWriter1->setFocus();
}

QString AQWRITE::nuovo_riferimento() const {
    int massimo = 0;
    for (const auto& p : posizioni_campi(*doc_))
        massimo = std::max(massimo, p.formato.anchorHref().mid(PREFISSO_CAMPO.size()).toInt());
    return PREFISSO_CAMPO + QString::number(massimo + 1);
}

void AQWRITE::campi_nuovi(int inizio, int fine) {
    // A pasted field is a field of its own, also right beside the one it was copied from.
    for (const auto& p : posizioni_campi(*doc_, inizio, fine)) {
        int a = std::max(p.inizio, inizio), b = std::min(p.fine, fine);
        if (a >= b) continue;
        QTextCursor c(doc_);
        c.setPosition(a);
        c.setPosition(b, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setAnchorHref(nuovo_riferimento());
        c.mergeCharFormat(f);
    }
}

void AQWRITE::cursore_fuori_dai_campi() {
    if (sistemando_) return;
    QTextCursor c = VisualWriter1->textCursor();
    auto pos = posizioni_campi(*doc_, c.selectionStart(), c.selectionEnd());
    bool cambiato = false;
    if (c.hasSelection()) {
        auto [a, b] = con_campi_interi(pos, c.selectionStart(), c.selectionEnd());
        if (a != c.selectionStart() || b != c.selectionEnd()) {
            bool indietro = c.position() < c.anchor();
            c.setPosition(indietro ? b : a);
            c.setPosition(indietro ? a : b, QTextCursor::KeepAnchor);
            cambiato = true;
        }
    } else {
        int p = c.position();
        for (const auto& f : pos) {
            if (p <= f.inizio || p >= f.fine) continue;
            // Moving forwards the caret passes the field, backwards it stops before it.
            c.setPosition(p > ultima_posizione_ ? f.fine : f.inizio);
            cambiato = true;
            break;
        }
        if (e_campo(c.charFormat())) {
            c.setCharFormat(fuori_campo(c.charFormat()));
            cambiato = true;
        }
    }
    if (cambiato) {
        sistemando_ = true;
        VisualWriter1->setTextCursor(c);
        sistemando_ = false;
    }
    ultima_posizione_ = c.position();
}

bool AQWRITE::tasto_testo(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
        modo_sovrascrittura = modo_sovrascrittura ? 0 : 1;
        VisualWriter1->setOverwriteMode(modo_sovrascrittura == 1);
        return true;
    }
    QTextCursor c = VisualWriter1->textCursor();
    if (c.hasSelection()) return false;  // a selection holds whole fields already
    QTextCursor::MoveOperation verso;
    if (e == QKeySequence::Delete)
        verso = QTextCursor::NextCharacter;
    else if (e->key() == Qt::Key_Backspace && !(e->modifiers() & Qt::ControlModifier))
        verso = QTextCursor::PreviousCharacter;
    else if (e == QKeySequence::DeleteEndOfWord)
        verso = QTextCursor::NextWord;
    else if (e == QKeySequence::DeleteStartOfWord)
        verso = QTextCursor::PreviousWord;
    else if (VisualWriter1->overwriteMode() && !e->text().isEmpty() && e->text().at(0).isPrint())
        verso = QTextCursor::NextCharacter;  // overwriting takes the next character
    else
        return false;
    QTextCursor prova = c;
    prova.movePosition(verso, QTextCursor::KeepAnchor);
    int a = prova.selectionStart(), b = prova.selectionEnd();
    auto pos = posizioni_campi(*doc_, a, b);
    auto [a2, b2] = con_campi_interi(pos, a, b);
    bool tocca = std::any_of(pos.begin(), pos.end(), [&](const PosizioneCampo& f) { return a < f.fine && b > f.inizio; });
    if (!tocca) return false;
    if (!e->text().isEmpty() && e->text().at(0).isPrint() && e->key() != Qt::Key_Backspace &&
        e->key() != Qt::Key_Delete) {
        // Typing over a field goes in front of it: the field keeps its text.
        const int inizio = c.position();
        c.insertText(e->text(), fuori_campo(c.charFormat()));
        pulisci_testo(*doc_, inizio, c.position());
        VisualWriter1->setTextCursor(c);
        return true;
    }
    // Deleting into a field deletes the whole field.
    c.setPosition(a2);
    c.setPosition(b2, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    VisualWriter1->setTextCursor(c);
    return true;
}

bool AQWRITE::unisci(int quanti, const std::string& codice) {
    std::string nome = Text1->text().toStdString();
    if (nome.empty() && codice.empty()) return true;
    auto voce = codice.empty() ? voce_per_nome(ctx_, nome) : voce_per_codice(ctx_, codice);
    if (!voce) {
        ctx_.beep();
        return false;
    }
    auto testi = campi();
    for (std::size_t i = 0; i < testi.size(); ++i)
        if (auto v = valore_segnaposto(testi[i].toStdString(), *voce, quanti))
            scrivi_campo(static_cast<int>(i) + 1, q(*v));
    return true;
}

void AQWRITE::inserisci_dati() { unisci(SEGNAPOSTI_CAMPI); }

bool AQWRITE::stampa_lavoro(const std::vector<int>& pagine) {
    std::unique_ptr<QPagedPaintDevice> dev;
    if (nuovo_lavoro) {
        dev = nuovo_lavoro();
    } else {
        auto pr = std::make_unique<QPrinter>(QPrinter::HighResolution);
        dev = std::move(pr);
    }
    return dev && stampa_pagine(*doc_, pagina_, *dev, pagine);
}

void AQWRITE::stampa() {
    int n = pagine();
    OpzioniStampa o;
    o.a = n;
    bool ok = dialogo_stampa ? dialogo_stampa(n, o) : [&] {
        QPrinter pr;
        pr.setFromTo(1, n);
        QPrintDialog d(&pr, this);
        d.setMinMax(1, n);
        if (d.exec() != QDialog::Accepted) return false;
        o.copie = pr.copyCount();
        if (pr.printRange() == QPrinter::PageRange) {
            o.da = pr.fromPage();
            o.a = pr.toPage();
        }
        return true;
    }();
    if (!ok) return;
    auto stato = testo_variato;
    auto prima = campi();
    unisci(SEGNAPOSTI_STAMPA);
    std::vector<int> elenco;
    for (int c = 0; c < std::max(1, o.copie); ++c)
        for (int p = std::max(1, o.da); p <= std::min(o.a, pagine()); ++p) elenco.push_back(p);
    if (!elenco.empty()) stampa_lavoro(elenco);
    for (std::size_t i = 0; i < prima.size(); ++i) scrivi_campo(static_cast<int>(i) + 1, prima[i]);
    testo_variato = stato;
}

void AQWRITE::Circolare(const std::string& codice) {
    auto stato = testo_variato;
    auto prima = campi();
    unisci(SEGNAPOSTI_CAMPI, codice);
    std::vector<int> elenco;
    for (int p = 1; p <= pagine(); ++p) elenco.push_back(p);
    stampa_lavoro(elenco);
    for (std::size_t i = 0; i < prima.size(); ++i) scrivi_campo(static_cast<int>(i) + 1, prima[i]);
    testo_variato = stato;
}

// ---- insertions ----

void AQWRITE::inserisci_immagine(const QString& file) {
    auto dati = leggi_file(file.toStdString(), DIMENSIONE_MASSIMA_FILE);
    QImage img;
    QByteArray png;
    if (dati) img.loadFromData(QByteArray::fromStdString(*dati));
    if (img.isNull()) {
        // Metafiles among them: only pictures we can read and embed go into a document.
        ctx_.messaggio((dati ? "Formato dell'immagine non gestito, non inserita: " : "Impossibile aprire il file: ") +
                           file.toStdString(),
                       core::MSG_ATTENZIONE, "");
        return;
    }
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    QUrl nome(QString("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    // Within the allowance a reopened document reads its pictures with.
    if (!doc_->aggiungi_immagine(nome, img)) {
        ctx_.messaggio("Immagine troppo grande per il documento, non inserita: " + file.toStdString(),
                       core::MSG_ATTENZIONE, "");
        return;
    }
    QTextImageFormat f;
    f.setName(nome.toString());
    f.setWidth(img.width());
    f.setHeight(img.height());
    VisualWriter1->textCursor().insertImage(f);
}

void AQWRITE::aqwrite_inserisci_immagine() {
    QString f = QFileDialog::getOpenFileName(this, "Inserisci immagine", {},
                                             "Windows Bitmap(.BMP) (*.bmp);;Graphics Interchange Format(.GIF) "
                                             "(*.gif);;Tagged Image Format(.TIF) (*.tif);;Portable Network "
                                             "Graphics(.PNG) (*.png);;Windows Metafile(.WMF) (*.wmf)");
    if (!f.isEmpty()) inserisci_immagine(f);
}

void AQWRITE::inserisci_testo_da(const QString& file) {
    std::string p = file.toStdString();
    auto dati = leggi_file(p, DIMENSIONE_MASSIMA_FILE);
    QTextCursor c = VisualWriter1->textCursor();
    const int inizio = c.selectionStart();
    // Reading is bounded, but the memory may still run out: the file is then too large, the text left as it was.
    try {
        if (dati && p.size() >= 3 && QString::fromStdString(p.substr(p.size() - 3)).toUpper() == "RTF") {
            auto l = rtf::leggi(*dati);
            if (l.documento) {
                try {
                    da_rtf(*l.documento, c);
                } catch (const std::bad_alloc&) {
                    c.endEditBlock();  // the insertion so far, undone in one step
                    doc_->undo();
                    throw;
                }
                pulisci_testo(*doc_, inizio, c.position());
                return;
            }
        } else if (dati && !documento_di_altro_programma(*dati) && testo_entro_i_limiti(*dati)) {
            c.insertText(q(testo_da_file(*dati)));
            pulisci_testo(*doc_, inizio, c.position());
            return;
        }
    } catch (const std::bad_alloc&) {
        ctx_.messaggio("Non è possibile inserire il file: " + p + "\n" + CONSIGLIO_MEMORIA, core::MSG_ATTENZIONE, "");
        return;
    }
    ctx_.messaggio("Non è possibile inserire il file: " + p, core::MSG_ATTENZIONE, "");
}

void AQWRITE::Inserisci_testo() {
    QString f = QFileDialog::getOpenFileName(this, "Inserisci testo", {}, "Text (*.txt);;RTF (*.rtf)");
    if (!f.isEmpty()) inserisci_testo_da(f);
}

bool AQWRITE::inserisci_tabella(int righe, int colonne) {
    if (righe < 2 || righe > 100 || colonne < 2 || colonne > 20) {
        ctx_.messaggio("Una tabella ha da 2 a 100 righe e da 2 a 20 colonne.", core::MSG_ATTENZIONE, "");
        return false;
    }
    // As deep as a file of any kind is read: a document "Salva" could write in no kind is never made.
    int livello = 0;
    for (QTextFrame* c = VisualWriter1->textCursor().currentFrame(); c; c = c->parentFrame())
        livello += qobject_cast<QTextTable*>(c) != nullptr;
    if (livello >= rtf::TABELLE_ANNIDATE_MASSIME) {
        ctx_.messaggio("Una tabella si annida in altre al massimo su " + std::to_string(rtf::TABELLE_ANNIDATE_MASSIME) +
                           " livelli.",
                       core::MSG_ATTENZIONE, "");
        return false;
    }
    QTextTableFormat f;
    // The margins a reloaded table gets, so that the document reads back as it was written.
    f.setTopMargin(0);
    f.setBottomMargin(0);
    f.setLeftMargin(0);
    f.setRightMargin(0);
    f.setBorder(1);
    f.setCellPadding(2);
    return VisualWriter1->textCursor().insertTable(righe, colonne, f) != nullptr;
}

void AQWRITE::aqwrite_dialog1() {
    PaginaDocumento& p = pagina_documento();
    int16_t indice = p.indice_formato;
    p = pagina_;
    p.indice_formato = indice;
    mostra_formato_pagina(*this);
    PaginaDocumento n = pagina_documento();
    pagina_.margine_sx = n.margine_sx;
    pagina_.margine_alto = n.margine_alto;
    pagina_.margine_dx = n.margine_dx;
    pagina_.margine_basso = n.margine_basso;
    pagina_.larghezza = n.larghezza;
    pagina_.altezza = n.altezza;
    stato_->start();
}

void AQWRITE::menu_testo(const QPoint& dove) {
    QMenu m(this);
    m.setObjectName("PopMenu6");
    m.addAction("Inserisci immagine", this, [this] { aqwrite_inserisci_immagine(); });
    m.addAction("Inserisci testo", this, [this] { Inserisci_testo(); });
    QMenu* campi_menu = m.addMenu("Inserisci campo");
    const char* voci[] = {"Ragione sociale 1°", "Ragione sociale 2°", "Indirizzo", "Cap", "Città", "Provincia"};
    for (int i = 0; i < SEGNAPOSTI_CAMPI; ++i) {
        QString s = QString::fromUtf8(SEGNAPOSTI[i]);
        campi_menu->addAction(QString::fromUtf8(voci[i]), this, [this, s] { inserisci_campo(s); });
    }
    m.addSeparator();
    m.addAction("Taglia", this, [this] { VisualWriter1->setFocus(); VisualWriter1->cut(); });
    m.addAction("Copia", this, [this] { VisualWriter1->setFocus(); VisualWriter1->copy(); });
    m.addAction("Incolla", this, [this] { VisualWriter1->setFocus(); VisualWriter1->paste(); });
    m.addAction("Seleziona tutto", this, [this] { VisualWriter1->selectAll(); });
    m.addAction("Trova", this, [this] { trova(false); });
    m.addAction("Sostituisci", this, [this] { trova(true); });
    m.addSeparator();
    m.addAction("Formato foglio", this, [this] { aqwrite_dialog1(); });
    m.addAction("Invia a ...", this, [this] { mostra_circolare(*this, ctx_); });
    m.exec(dove);
}

void AQWRITE::trova(bool sostituisci) {
    if (!trova_)
        trova_ = new TrovaSostituisci(
            ctx_, *VisualWriter1,
            [this](int a, int b) {
                auto pos = posizioni_campi(*doc_, a, b);
                return std::any_of(pos.begin(), pos.end(),
                                   [&](const PosizioneCampo& f) { return a < f.fine && b > f.inizio; });
            },
            this);
    trova_->modo(sostituisci);
    trova_->show();
    trova_->raise();
    trova_->activateWindow();
}

void AQWRITE::imposta_zoom(int percento) {
    if (percento <= 0) return;
    // The layout measures fonts and pictures on a device of the zoomed resolution: the text is drawn larger or
    // smaller while the document, its file and its print stay as they are.
    double dpi = VisualWriter1->logicalDpiY() * percento / 100.0;
    zoom_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    zoom_->setDotsPerMeterX(qRound(dpi / 0.0254));
    zoom_->setDotsPerMeterY(qRound(dpi / 0.0254));
    doc_->documentLayout()->setPaintDevice(percento == 100 ? nullptr : zoom_.get());
    auto stato = testo_variato;
    doc_->markContentsDirty(0, doc_->characterCount());
    testo_variato = stato;
    VisualWriter1->viewport()->update();
}

void AQWRITE::aggiorna_stato() {
    QTextCursor c = VisualWriter1->textCursor();
    QImage riferimento(1, 1, QImage::Format_RGB32);
    riferimento.setDotsPerMeterX(47244);  // 1200 dpi, as the page count
    riferimento.setDotsPerMeterY(47244);
    auto r = impagina(*doc_, pagina_valida(pagina_), &riferimento, riferimento.logicalDpiY());
    int totale = std::max(1, r.doc->pageCount());
    int pagina = 1;
    QTextBlock b = r.doc->findBlockByNumber(c.blockNumber());
    if (b.isValid()) {
        double y = r.doc->documentLayout()->blockBoundingRect(b).top();
        if (QTextLayout* l = b.layout()) {
            QTextLine riga = l->lineForTextPosition(std::min(c.positionInBlock(), std::max(0, b.length() - 1)));
            if (riga.isValid()) y += riga.y() + riga.height() / 2;  // the line's middle: off the page's edge
        }
        pagina = std::clamp(static_cast<int>(y / r.pagina.height()) + 1, 1, totale);
    }
    VWStatusBar1->setText(QString("Pag. %1/%2   Riga %3   Colonna %4")
                              .arg(pagina)
                              .arg(totale)
                              .arg(c.blockNumber() + 1)
                              .arg(c.positionInBlock() + 1));
}

}  // namespace office::forms
