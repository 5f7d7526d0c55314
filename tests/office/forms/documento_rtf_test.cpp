// RTF files of the word processor by value: LibreOffice Writer's tables, pictures and tab stops opened, saved in
// every kind and opened again the same; what Writer's files hold that the text does not (header, footer, notes,
// a metafile picture) named at opening and asked about before saving over the file; cells across rows
// in their columns; our own tables, nested ones and pictures through RTF; Writer's letter with tracked changes,
// superscript, a link and a comment, and word processors' letters of many fonts and code pages; and, with
// BRIXO_SOFFICE set, a round trip through Writer itself.
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "office/documento.h"
#include "office/forms/aqwrite.h"
#include "parole.h"
#include "support/forms/programma.h"
#include "support/processi.h"

namespace {

using namespace office;
using office::forms::AQWRITE;
namespace fs = std::filesystem;

// The files made by LibreOffice Writer (see crea.sh beside them).
const fs::path DATI = fs::path(DATI_DOCUMENTI) / "rtf";

std::vector<QTextTable*> tabelle(QTextDocument& d) {
    std::vector<QTextTable*> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        QTextTable* t = QTextCursor(b).currentTable();
        if (t && std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
    }
    return r;
}

struct Figura {
    QTextImageFormat formato;
    QImage immagine;
};

std::vector<Figura> figure(QTextDocument& d) {
    std::vector<Figura> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                r.push_back({f, d.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>()});
            }
    return r;
}

QString cella(QTextTable* t, int r, int c) {
    QTextCursor k = t->cellAt(r, c).firstCursorPosition();
    k.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return k.selectedText().replace(QChar::ParagraphSeparator, '\n');
}

bool colore_vicino(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

// The model in words, so that a failure shows what differs.
std::string descritto(const rtf::Documento& d) {
    std::ostringstream o;
    for (std::size_t k = 0; k < d.paragrafi.size(); ++k) {
        const auto& p = d.paragrafi[k];
        const auto& i = p.imp();
        o << k << ": al" << int(i.allineamento) << " ri" << i.rientro_sx << "," << i.rientro_dx << "," << i.prima_riga
          << " tab";
        for (int t : i.tabulazioni) o << " " << t;
        o << (p.pagina_prima ? " pagina" : "") << "\n";
        for (const auto& s : p.segmenti) {
            const auto& c = s.carattere;
            o << "  [" << s.testo << "] b" << c.grassetto << c.corsivo << c.sottolineato << c.barrato << " "
              << c.mezzi_punti << " " << c.font << " " << (c.colore ? int(*c.colore) : -1);
            if (s.immagine)
                o << " immagine " << int(s.immagine->formato) << " " << s.immagine->dati.size() << " "
                  << std::hash<std::string>{}(s.immagine->dati) << " " << s.immagine->larghezza << "x"
                  << s.immagine->altezza;
            o << "\n";
        }
    }
    for (const auto& t : d.tabelle) {
        o << "tabella " << t.livello << " libere " << t.larghezze_libere << " bordo " << t.bordo << " margine "
          << t.margine_celle << "\n";
        for (const auto& r : t.righe) {
            for (const auto& c : r)
                o << " " << c.primo << "-" << c.fine << "|" << c.bordo_destro
                  << (c.unione == rtf::Unione::Prima ? " v" : c.unione == rtf::Unione::Sotto ? " ^" : "");
            o << "\n";
        }
    }
    return o.str();
}

using test::parole;
using test::parole_con_punti;

class DocumentoRtf : public test::ProgrammaAvviato {
protected:
    AQWRITE* f = nullptr;
    std::string cartella;

    void SetUp() override {
        test::ProgrammaAvviato::SetUp();
        cartella = amb.dir.dir() + "w/";
        fs::create_directories(cartella);
        f = apri<AQWRITE>("v4");
        ASSERT_NE(f, nullptr);
    }

    QTextDocument& doc() { return *f->VisualWriter1->document(); }
    rtf::Documento modello() { return forms::in_rtf(doc(), f->pagina()); }

    void apri_file(std::string percorso) {
        f->VisualWriter1->clear();
        f->apri_documento(percorso);
    }

    // The text saved as `nome` and opened again.
    void salva_e_riapri(const std::string& nome) {
        ASSERT_TRUE(f->salva_in(cartella + nome)) << nome;
        apri_file(cartella + nome);
    }

    // The text saved as RTF and opened again: the same model, as `come` describes it, in as many paragraphs.
    void uguale_dopo_rtf(const std::function<std::string(const rtf::Documento&)>& come = descritto) {
        const std::string prima = come(modello());
        const int blocchi = doc().blockCount();
        salva_e_riapri("t.rtf");
        EXPECT_EQ(come(modello()), prima);
        EXPECT_EQ(doc().blockCount(), blocchi);
    }

    // Writer's file as it opens: the tab stops, the 2x3 table, the PNG and the JPEG in their lines.
    void come_il_file_di_writer() {
        QTextBlock b = doc().begin();
        EXPECT_EQ(b.text(), "Voce\tQuantità\tImporto");
        const auto tab = b.blockFormat().tabPositions();
        ASSERT_EQ(tab.size(), 2);
        EXPECT_EQ(tab[0].position * 15, 1134);
        EXPECT_EQ(tab[1].position * 15, 3118);
        EXPECT_EQ(modello().paragrafi[0].segmenti.back().testo, "Importo");
        EXPECT_TRUE(modello().paragrafi[0].segmenti.back().carattere.grassetto);

        const auto t = tabelle(doc());
        ASSERT_EQ(t.size(), 1u);
        ASSERT_EQ(t[0]->rows(), 2);
        ASSERT_EQ(t[0]->columns(), 3);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(cella(t[0], r, c), QString("Cella %1-%2%3").arg(r + 1).arg(c + 1).arg(r == 1 && c == 1 ? "\nseconda riga" : ""))
                    << r << c;
        const auto larghezze = t[0]->format().columnWidthConstraints();
        ASSERT_EQ(larghezze.size(), 3);
        EXPECT_NEAR(larghezze[0].rawValue() * 15, 3213, 1);

        const auto fig = figure(doc());
        ASSERT_EQ(fig.size(), 2u);
        EXPECT_EQ(fig[0].immagine.size(), QSize(4, 3));
        EXPECT_EQ(fig[0].immagine.pixelColor(1, 1), QColor(10, 200, 30));
        EXPECT_NEAR(fig[0].formato.width() * 15, 1134, 2);  // 2 cm
        EXPECT_EQ(fig[1].immagine.size(), QSize(16, 8));
        EXPECT_TRUE(colore_vicino(fig[1].immagine.pixelColor(8, 4), QColor(200, 40, 40)));
        EXPECT_NEAR(fig[1].formato.width() * 15, 2268, 2);  // 4 cm
        QStringList righe = doc().toPlainText().split('\n');
        EXPECT_TRUE(righe.contains(QString("PNG: ") + QChar::ObjectReplacementCharacter + " fine")) << righe.join('|').toStdString();
        EXPECT_EQ(f->pagina().larghezza, 11906);
        EXPECT_EQ(f->pagina().margine_sx, 1134);
    }

    // "Apri" of the toolbar choosing `percorso`.
    void apri_dal_pulsante(const std::string& percorso) {
        f->dialogo_apri = [percorso] { return QString::fromStdString(percorso); };
        QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
    }

    // Each paragraph's runs as text with what a run may hold beyond it: "^" raised, "_" lowered, a link's target
    // after "->", a font other than the document's after "@".
    std::vector<std::vector<std::string>> corse() {
        std::vector<std::vector<std::string>> r;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) {
            auto& p = r.emplace_back();
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat cf = it.fragment().charFormat();
                std::string s = it.fragment().text().toStdString();
                if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript) s = "^" + s;
                if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript) s = "_" + s;
                if (cf.isAnchor()) s += "->" + cf.anchorHref().toStdString();
                if (cf.hasProperty(QTextFormat::FontFamilies) && !cf.fontFamilies().toStringList().isEmpty() &&
                    cf.fontFamilies().toStringList().front() != "Liberation Serif")
                    s += "@" + cf.fontFamilies().toStringList().front().toStdString();
                if (!p.empty() && s.find_first_of("^_@") == std::string::npos && s.find("->") == std::string::npos &&
                    p.back().find_first_of("^_@") == std::string::npos && p.back().find("->") == std::string::npos)
                    p.back() += s;  // runs of plain text, however a reader cut them
                else
                    p.push_back(s);
            }
        }
        return r;
    }

    // Writer's letter as Writer shows it with its changes accepted: the deleted amount gone, the inserted one there,
    // the raised and lowered figures apart from the text's, the link to its target, the comment's text nowhere, the
    // Western word in a Cyrillic line in its font.
    void come_la_lettera_di_writer() {
        const std::vector<std::vector<std::string>> attese = {
            {"Totale: 1.000,00 euro dovuti."},
            {"Superficie 120 m", "^2", ", formula H", "_2", "O, importo 1.234,56", "^3", " netto."},
            {"Vedere ", "il listino->https://www.example.com/listino?anno=2024", " aggiornato."},
            {"Testo commentato qui."},
            {"Привет, ", "caffè@DejaVu Sans", " мир"}};
        EXPECT_EQ(corse(), attese);
    }

    // Each cell's text where it is expected; a position a cell across rows or columns covers expects "". Writer's
    // HTML puts a line break into an empty cell: it counts as empty.
    void celle_al_loro_posto(QTextTable* t, const std::vector<std::vector<QString>>& attese) {
        ASSERT_EQ(t->rows(), static_cast<int>(attese.size()));
        ASSERT_EQ(t->columns(), static_cast<int>(attese[0].size()));
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell k = t->cellAt(r, c);
                const QString atteso = attese[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                const QString testo = k.row() == r && k.column() == c ? cella(t, r, c) : QString();
                EXPECT_EQ(QString(testo).remove(QChar::LineSeparator), atteso) << r << "," << c;
            }
    }

    // Writer's file with a header, a footer, a footnote, Cyrillic text, a cell across two rows and an SVG picture,
    // as the text holds it: the body's text, every cell in its column, no picture.
    void come_le_parti_di_writer() {
        EXPECT_EQ(doc().begin().text(), "Testo con nota e seguito.");
        EXPECT_EQ(doc().begin().next().text(), "Привет, мир");
        const auto t = tabelle(doc());
        ASSERT_EQ(t.size(), 1u);
        celle_al_loro_posto(t[0], {{"A alta", "R1C2", "R1C3"}, {"", "R2C2", "R2C3"}, {"R3C1", "R3C2", "R3C3"}});
        EXPECT_EQ(doc().lastBlock().text(), "SVG:  fine");
        EXPECT_TRUE(figure(doc()).empty());
    }
};

TEST_F(DocumentoRtf, WriterFileOpensByValueAndEveryKindOpensAgainTheSame) {
    apri_file((DATI / "writer.rtf").string());
    come_il_file_di_writer();
    const rtf::Documento letto = modello();
    const QString testo = doc().toPlainText();
    for (const char* nome : {"w.rtf", "w.aqw", "w.htm"}) {
        salva_e_riapri(nome);
        come_il_file_di_writer();
        // RTF keeps every paragraph and run as they were.
        if (std::string(nome) == "w.rtf") {
            EXPECT_EQ(descritto(modello()), descritto(letto));
        }
        apri_file((DATI / "writer.rtf").string());
    }
    salva_e_riapri("w.txt");
    EXPECT_EQ(doc().toPlainText(), QString(testo).remove(QChar::ObjectReplacementCharacter));
}

// Writer's RTF of a bulleted list, a table and amounts opens as Writer reads it, word by word, its items bulleted
// with no sign or tab of their labels in the text; saved as RTF and opened again, the items keep their bullets.
TEST_F(DocumentoRtf, WriterListsOpenAsBulletedItemsAndKeepThemThroughRtf) {
    const fs::path documenti(DATI_DOCUMENTI);
    std::ifstream in(documenti / "conti_rtf.txt", std::ios::binary);
    const QString di_writer = QString::fromUtf8(std::string(std::istreambuf_iterator<char>(in), {})).remove(QChar(0xFEFF));
    apri_file((documenti / "conti.rtf").string());
    EXPECT_EQ(parole_con_punti(doc()), parole(di_writer));
    salva_e_riapri("l.rtf");
    EXPECT_EQ(parole_con_punti(doc()), parole(di_writer));
}

// Tables made in the window, one nested in a cell and one with two cells merged, and a picture in a cell.
TEST_F(DocumentoRtf, OwnTablesNestedAndMergedCellsAndPicturesComeBackFromRtf) {
    QTextEdit* t = f->VisualWriter1;
    t->textCursor().insertText("prima");
    ASSERT_TRUE(f->inserisci_tabella(2, 3));
    ASSERT_EQ(tabelle(doc()).size(), 1u);
    QTextTable* esterna = tabelle(doc())[0];
    esterna->cellAt(0, 0).firstCursorPosition().insertText("a");
    t->setTextCursor(esterna->cellAt(0, 1).firstCursorPosition());
    ASSERT_TRUE(f->inserisci_tabella(2, 2));
    ASSERT_EQ(tabelle(doc()).size(), 2u);
    tabelle(doc())[1]->cellAt(1, 1).firstCursorPosition().insertText("annidata");
    esterna->mergeCells(1, 1, 1, 2);
    esterna->cellAt(1, 1).firstCursorPosition().insertText("unita");
    QImage png(5, 4, QImage::Format_RGB32);
    png.fill(QColor(30, 60, 220));
    const std::string p = cartella + "p.png";
    ASSERT_TRUE(png.save(QString::fromStdString(p)));
    t->setTextCursor(esterna->cellAt(1, 0).firstCursorPosition());
    f->inserisci_immagine(QString::fromStdString(p));
    t->moveCursor(QTextCursor::End);
    t->textCursor().insertText("dopo");
    uguale_dopo_rtf();
    const auto tt = tabelle(doc());
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[0]->rows(), 2);
    EXPECT_EQ(tt[0]->columns(), 3);
    EXPECT_EQ(tt[0]->format().border(), 1);
    EXPECT_EQ(tt[0]->format().cellPadding(), 2);
    EXPECT_TRUE(tt[0]->format().columnWidthConstraints().isEmpty());  // the columns still fit their text
    EXPECT_EQ(tt[0]->cellAt(1, 1).columnSpan(), 2);
    EXPECT_EQ(cella(tt[0], 1, 1), "unita");
    EXPECT_EQ(tt[1]->parentFrame(), tt[0]);
    EXPECT_EQ(cella(tt[1], 1, 1), "annidata");
    const auto fig = figure(doc());
    ASSERT_EQ(fig.size(), 1u);
    EXPECT_EQ(fig[0].immagine.size(), png.size());
    EXPECT_EQ(fig[0].immagine.pixelColor(2, 2), QColor(30, 60, 220));
    EXPECT_EQ(QTextCursor(doc().lastBlock()).block().text(), "dopo");
}

// Tables from HTML, with cells across columns and rows and a GIF picture, which RTF carries as PNG.
TEST_F(DocumentoRtf, HtmlTablesWithSpansAndAGifComeBackFromRtf) {
    const std::string h = cartella + "t.htm";
    std::ofstream(h) << "<html><body><p>prima</p><table border=\"1\"><tr><td colspan=\"2\">a</td>"
                        "<td rowspan=\"2\">r</td></tr><tr><td>b</td><td>c<table><tr><td>n1</td><td>n2</td></tr>"
                        "</table>dopo n</td></tr><tr><td colspan=\"3\"><img src=\"data:image/gif;base64,"
                        "R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=\" width=\"20\" height=\"10\"></td></tr>"
                        "</table><p>fine</p></body></html>";
    apri_file(h);
    uguale_dopo_rtf([](rtf::Documento d) {
        for (auto& t : d.tabelle)
            for (auto& r : t.righe)
                for (auto& c : r) c.bordo_destro = 0;
        return descritto(d);
    });
    const auto tt = tabelle(doc());
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[0]->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(cella(tt[1], 0, 1), "n2");
    const auto fig = figure(doc());
    ASSERT_EQ(fig.size(), 1u);
    EXPECT_EQ(fig[0].immagine.size(), QSize(1, 1));
    EXPECT_EQ(fig[0].formato.width(), 20);
}

// Writer's header, footer, footnote and SVG picture (a metafile in its RTF) are named when the file opens; the
// text, its Cyrillic and its table read and saved in every kind come back the same; "Salva" over that file asks.
TEST_F(DocumentoRtf, WhatWriterFilesHoldBeyondTheTextIsNamedAndSavingOverThemAsks) {
    const std::string r = cartella + "parti.rtf";
    fs::copy_file(DATI / "parti.rtf", r);
    const std::string elenco = "l'intestazione di pagina, il piè di pagina, 1 nota a piè di pagina e 1 immagine WMF";
    amb.messaggi.azzera();
    apri_file(r);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Il file " + r + " contiene " + elenco + ", che BrixoWrite non mostra: salvandolo andranno persi.");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    come_le_parti_di_writer();
    const std::string letto = descritto(modello());
    const QString testo = doc().toPlainText();
    // Saved as other files nothing is asked, and each kind opens again the same, naming nothing.
    for (const char* nome : {"p.rtf", "p.aqw", "p.htm"}) {
        SCOPED_TRACE(nome);
        amb.messaggi.azzera();
        salva_e_riapri(nome);
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        come_le_parti_di_writer();
        if (std::string(nome) == "p.rtf") {
            EXPECT_EQ(descritto(modello()), letto);
        }
        apri_file(r);
    }
    salva_e_riapri("p.txt");
    EXPECT_EQ(doc().toPlainText(), testo);

    // Over the file itself it is asked first: "No" leaves the file as it was.
    apri_file(r);
    const std::string originale = *leggi_file(r, 1 << 20);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(f->salva_in(r));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Il file " + r + " contiene " + elenco +
                                                   ", che BrixoWrite non ha letto: salvandolo sopra andranno persi. "
                                                   "Salvare comunque?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(*leggi_file(r, 1 << 20), originale);
    // "Sì" writes it; the file then holds the text alone, and saving again asks nothing.
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    EXPECT_TRUE(f->salva_in(r));
    EXPECT_NE(*leggi_file(r, 1 << 20), originale);
    amb.messaggi.azzera();
    EXPECT_TRUE(f->salva_in(r));
    apri_file(r);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    come_le_parti_di_writer();
}

// A cell across rows, from Writer's HTML or made in the window, comes back across them from RTF as from our own
// HTML and ".aqw": every other cell keeps its column.
TEST_F(DocumentoRtf, CellsAcrossRowsComeBackAcrossThemAndTheOthersInTheirColumns) {
    for (const char* nome : {"h.rtf", "h.aqw", "h.htm"}) {
        SCOPED_TRACE(nome);
        apri_file((DATI / "parti.html").string());
        ASSERT_EQ(tabelle(doc()).size(), 1u);
        ASSERT_EQ(tabelle(doc())[0]->cellAt(1, 0).row(), 0);
        salva_e_riapri(nome);
        ASSERT_EQ(tabelle(doc()).size(), 1u);
        EXPECT_EQ(tabelle(doc())[0]->cellAt(1, 0).row(), 0);
        celle_al_loro_posto(tabelle(doc())[0],
                            {{"A alta", "R1C2", "R1C3"}, {"", "R2C2", "R2C3"}, {"R3C1", "R3C2", "R3C3"}});
    }

    // Across rows and columns together, and down to the table's last row in its last column.
    f->VisualWriter1->clear();
    ASSERT_TRUE(f->inserisci_tabella(4, 4));
    QTextTable* t = tabelle(doc())[0];
    t->mergeCells(0, 0, 2, 1);
    t->mergeCells(1, 1, 2, 2);
    t->mergeCells(0, 3, 4, 1);
    std::vector<std::vector<QString>> attese(4, std::vector<QString>(4));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (t->cellAt(r, c).row() == r && t->cellAt(r, c).column() == c) {
                attese[r][c] = QString("r%1c%2").arg(r).arg(c);
                t->cellAt(r, c).firstCursorPosition().insertText(attese[r][c]);
            }
    uguale_dopo_rtf();
    celle_al_loro_posto(tabelle(doc())[0], attese);
}

// Tables nest as deep as any kind is read, and no deeper: the deepest are saved in every kind and open again.
TEST_F(DocumentoRtf, TablesNestOnlyAsDeepAsEveryKindReads) {
    for (int l = 0; l < rtf::TABELLE_ANNIDATE_MASSIME; ++l) {
        ASSERT_TRUE(f->inserisci_tabella(2, 2));
        f->VisualWriter1->setTextCursor(tabelle(doc()).back()->cellAt(0, 0).firstCursorPosition());
    }
    amb.messaggi.azzera();
    EXPECT_FALSE(f->inserisci_tabella(2, 2));
    EXPECT_EQ(amb.messaggi.tutto(), "Una tabella si annida in altre al massimo su 8 livelli.");
    ASSERT_EQ(tabelle(doc()).size(), 8u);
    for (const char* nome : {"n.rtf", "n.aqw", "n.htm"}) {
        ASSERT_TRUE(f->salva_in(cartella + nome)) << nome;
        apri_file(cartella + nome);
        EXPECT_EQ(tabelle(doc()).size(), 8u) << nome;
    }
}

// Measures in twips come back the same after any number of saves, and so do font names that RTF must escape.
TEST_F(DocumentoRtf, TabStopsAndFontNamesTheSameAfterEverySave) {
    const std::string r = cartella + "tab.rtf";
    std::ofstream(r) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Fo\"nt;}{\\f1 Back\\\\sl\\}ash;}}"
                        "\\pard\\tx247\\tx1134\\tx3118\\f0 a\\tab b\\f1 c\\par}";
    apri_file(r);
    for (int giro = 0; giro < 3; ++giro) {
        ASSERT_TRUE(f->salva_in(r));
        const std::string scritto = *leggi_file(r, 1 << 20);
        EXPECT_NE(scritto.find("\\tx247\\tx1134\\tx3118 "), std::string::npos) << giro << scritto;
        apri_file(r);
        const auto m = modello();
        ASSERT_EQ(m.paragrafi.size(), 1u);
        ASSERT_EQ(m.paragrafi[0].segmenti.size(), 2u);
        EXPECT_EQ(m.paragrafi[0].segmenti[0].carattere.font, "Fo\"nt");
        EXPECT_EQ(m.paragrafi[0].segmenti[1].carattere.font, "Back\\sl}ash");
    }
}

// Control characters and noncharacters in a font's name and a link's target, which HTML's readers would read as
// U+FFFD (and a carriage return as a line feed), are blanks in the name and left out of the target: the runs open
// so, and come back the same after "Salva" as HTML and as RTF.
TEST_F(DocumentoRtf, ControlCharactersInFontNamesAndLinkTargetsComeBackTheSame) {
    const std::string r = cartella + "controlli.rtf";
    std::ofstream(r) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Ari\\u133?al\\u127?\\u1?;}}\\f0 "
                        "{\\field{\\*\\fldinst HYPERLINK \"http://a.it/\\u1?b\\u133?c\\u65535?d\\u64976?e\\u13?f\\u9?g\"}"
                        "{\\fldrslt qui}} e {\\f1 font}\\par}";
    apri_file(r);
    const std::vector<std::vector<std::string>> attese = {{"qui->http://a.it/bcdef\tg", " e ", "font@Ari al"}};
    EXPECT_EQ(corse(), attese);
    for (const char* nome : {"controlli.html", "controlli2.rtf"}) {
        SCOPED_TRACE(nome);
        salva_e_riapri(nome);
        EXPECT_EQ(corse(), attese);
    }
}

// A list item after a paragraph ending in the symbol font keeps its own font, and so does each run of an item whose
// first run is in the symbol font: after "Salva" in every kind the text reads as it opened, still in its list.
TEST_F(DocumentoRtf, ListItemsKeepTheirOwnFontAfterARunInTheSymbolFont) {
    const std::string r = cartella + "simbolo.rtf";
    std::ofstream(r) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                        "\\pard Prima {\\f1 a}\\par"
                        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}Voce uno\\par"
                        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}{\\f1 b}Voce due\\par}";
    // Each paragraph's runs with the font they are shown in, and whether it is a list item.
    auto caratteri = [&] {
        std::vector<std::pair<std::vector<std::string>, bool>> v;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) {
            auto& [corse, voce] = v.emplace_back();
            voce = b.textList() != nullptr;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const std::string font = "@" + f.charFormat().font().resolve(doc().defaultFont()).family().toStdString();
                if (!corse.empty() && corse.back().ends_with(font))
                    corse.back().insert(corse.back().size() - font.size(), f.text().toStdString());
                else
                    corse.push_back(f.text().toStdString() + font);
            }
        }
        return v;
    };
    apri_file(r);
    EXPECT_EQ(corse(), (std::vector<std::vector<std::string>>{{"Prima ", "a@Symbol"}, {"Voce uno"}, {"b@Symbol", "Voce due"}}));
    const auto letti = caratteri();
    ASSERT_EQ(letti.size(), 3u);
    EXPECT_TRUE(letti[1].second && letti[2].second);
    for (const char* nome : {"simbolo.aqw", "simbolo.html", "simbolo2.rtf"}) {
        SCOPED_TRACE(nome);
        salva_e_riapri(nome);
        EXPECT_EQ(caratteri(), letti);
    }
}

// Indents and tab stops past the largest page, up to past the 32-bit range, read as the largest measure: saved in
// every kind they read back the same, and the text after them stays text.
TEST_F(DocumentoRtf, MeasuresPastThePageReadAsTheLargestAndComeBackTheSame) {
    const int m = rtf::MISURA_PARAGRAFO_MASSIMA;
    struct Caso {
        const char* rtf;
        std::vector<int> tabulazioni;
        int sx, prima;
    };
    const Caso casi[] = {{"{\\rtf1\\pard\\tx2475555555 a\\par}", {m}, 0, 0},
                         {"{\\rtf1\\pard\\li-2147483648\\fi99999\\tx40000\\tx-5 a\\par}", {m, -5}, -m, m},
                         {"{\\rtf1\\pard\\li31680\\tx31680 a\\par}", {m}, m, 0}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.rtf);
        const std::string r = cartella + "misure.rtf";
        std::ofstream(r) << c.rtf;
        apri_file(r);
        for (const char* nome : {"", "m.rtf", "m.aqw", "m.htm"}) {
            SCOPED_TRACE(nome);
            if (*nome) salva_e_riapri(nome);
            const auto letto = modello();
            ASSERT_EQ(letto.paragrafi.size(), 1u);
            EXPECT_EQ(doc().toPlainText(), "a");
            EXPECT_EQ(letto.paragrafi[0].imp().tabulazioni, c.tabulazioni);
            EXPECT_EQ(letto.paragrafi[0].imp().rientro_sx, c.sx);
            EXPECT_EQ(letto.paragrafi[0].imp().prima_riga, c.prima);
        }
    }
}

// Through LibreOffice Writer itself: our RTF with tab stops, a table and a picture converted by soffice to ODF
// text and back to RTF reads back with the same cells, picture and stops. Run by scripts/libreoffice.sh.
class DocumentoRtfLibreOffice : public DocumentoRtf {
protected:
    // `file` converted by soffice to `tipo` in `uscita`; false when it did not.
    bool converti(const std::string& file, const char* tipo, const std::string& uscita) {
        fs::create_directories(uscita);
        const pid_t p = test::avvia_processo({std::getenv("BRIXO_SOFFICE"), "--headless",
                                              "-env:UserInstallation=file://" + amb.dir.dir() + "profilo",
                                              "--convert-to", tipo, "--outdir", uscita, file});
        return p > 0 && test::attendi_processo(p) == 0;
    }
};

TEST_F(DocumentoRtfLibreOffice, TableAndPictureComeBackThroughWriter) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    const std::string r = cartella + "lo.rtf";
    std::ofstream(r) << "{\\rtf1\\ansi\\pard\\tx1134\\tx3118 Voce\\tab Quantit\\'e0\\tab Importo\\par}";
    apri_file(r);
    QTextEdit* t = f->VisualWriter1;
    t->moveCursor(QTextCursor::End);
    ASSERT_TRUE(f->inserisci_tabella(2, 3));
    QTextTable* tabella = tabelle(doc()).at(0);
    for (int riga = 0; riga < 2; ++riga)
        for (int c = 0; c < 3; ++c)
            tabella->cellAt(riga, c).firstCursorPosition().insertText(QString("Cella %1-%2").arg(riga + 1).arg(c + 1));
    t->moveCursor(QTextCursor::End);
    t->textCursor().insertText("PNG: ");
    QImage png(4, 3, QImage::Format_RGB32);
    png.fill(QColor(10, 200, 30));
    ASSERT_TRUE(png.save(QString::fromStdString(cartella + "p.png")));
    f->inserisci_immagine(QString::fromStdString(cartella + "p.png"));
    ASSERT_TRUE(f->salva_in(r));

    ASSERT_TRUE(converti(r, "odt", cartella + "odt"));
    ASSERT_TRUE(converti(cartella + "odt/lo.odt", "rtf", cartella + "ritorno"));
    apri_file(cartella + "ritorno/lo.rtf");
    const auto tab = doc().begin().blockFormat().tabPositions();
    ASSERT_EQ(tab.size(), 2);
    EXPECT_EQ(tab[0].position * 15, 1134);
    EXPECT_EQ(tab[1].position * 15, 3118);
    EXPECT_EQ(doc().begin().text(), "Voce\tQuantità\tImporto");
    const auto tt = tabelle(doc());
    ASSERT_EQ(tt.size(), 1u);
    ASSERT_EQ(tt[0]->rows(), 2);
    ASSERT_EQ(tt[0]->columns(), 3);
    for (int riga = 0; riga < 2; ++riga)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cella(tt[0], riga, c), QString("Cella %1-%2").arg(riga + 1).arg(c + 1));
    const auto fig = figure(doc());
    ASSERT_EQ(fig.size(), 1u);
    EXPECT_EQ(fig[0].immagine.size(), png.size());
    EXPECT_EQ(fig[0].immagine.pixelColor(1, 1), QColor(10, 200, 30));
    EXPECT_NEAR(fig[0].formato.width(), 4, 0.5);
}

// Our lists saved as RTF and as HTML show in Writer as in the window: bullets, numbers nested 1-2-1, a list
// starting at 3, each item's label before its words.
TEST_F(DocumentoRtfLibreOffice, ListsReachWriterWithTheirLabels) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    QTextCursor c = f->VisualWriter1->textCursor();
    auto formato = [](QTextListFormat::Style stile, int livello, int inizio = 1) {
        QTextListFormat lf;
        lf.setStyle(stile);
        lf.setIndent(livello);
        if (inizio != 1) lf.setProperty(office::forms::INIZIO_ELENCO, inizio);
        return lf;
    };
    c.insertText("Spese 1.285,50");
    c.insertBlock(QTextBlockFormat());
    c.insertText("Affitto 1.200,00");
    c.createList(formato(QTextListFormat::ListDisc, 1));
    c.insertBlock(QTextBlockFormat());
    c.insertText("Voce uno 100,00");
    QTextList* numeri = c.createList(formato(QTextListFormat::ListDecimal, 1));
    c.insertBlock(QTextBlockFormat());
    c.insertText("Dettaglio 60,00");
    c.createList(formato(QTextListFormat::ListLowerAlpha, 2));
    c.insertBlock(QTextBlockFormat());
    c.insertText("Voce due 200,00");
    numeri->add(c.block());
    c.insertBlock(QTextBlockFormat());
    c.insertText("Seguono");
    c.insertBlock(QTextBlockFormat());
    c.insertText("Terza 300,00");
    c.createList(formato(QTextListFormat::ListDecimal, 1, 3));
    const auto nostre = parole_con_punti(doc());
    ASSERT_EQ(nostre[4], (QStringList{"2.", "Voce", "due", "200,00"}));
    for (const char* nome : {"elenchi.rtf", "elenchi.htm"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(f->salva_in(cartella + nome));
        ASSERT_TRUE(converti(cartella + nome, "txt:Text (encoded):UTF8", cartella + "testo"));
        std::ifstream in(cartella + "testo/elenchi.txt", std::ios::binary);
        const QString di_writer = QString::fromUtf8(std::string(std::istreambuf_iterator<char>(in), {})).remove(QChar(0xFEFF));
        EXPECT_EQ(parole(di_writer), nostre);
    }
}

// Lists with an empty first item holding a list, a list going on past 32767 after a paragraph inside it, and
// Writer's items from 5 and 20 with its total on a new page, each opened and saved by us as RTF and as HTML: Writer
// shows every item with the window's label, an empty one with its label alone, and the total on a new page; the
// file Writer saves of it in the same kind opens here with each item at its level with its label.
TEST_F(DocumentoRtfLibreOffice, EmptyItemsNumbersAndPageBreaksReachWriterAsTheWindowShowsThem) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    // The window's lines as Writer writes the text: each item's label before its words.
    auto righe = [this] {
        std::vector<std::string> r;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) {
            QStringList w = b.text().split(' ', Qt::SkipEmptyParts);
            if (b.textList()) w.prepend(office::forms::etichetta_voce(b));
            if (!w.isEmpty()) r.push_back(w.join(' ').toStdString());
        }
        return r;
    };
    auto di_writer = [](const QString& testo) {
        std::vector<std::string> r;
        for (const QStringList& w : parole(testo)) r.push_back(w.join(' ').toStdString());
        return r;
    };
    // Each paragraph's level, label and text.
    auto livelli = [this] {
        std::vector<std::string> r;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next())
            r.push_back(b.textList() ? std::to_string(b.textList()->format().indent()) + " " +
                                           office::forms::etichetta_voce(b).toStdString() + " " + b.text().toStdString()
                                     : "0 " + b.text().toStdString());
        return r;
    };
    const std::string vuota = cartella + "vuota.html", lungo = cartella + "lungo.html", numeri = cartella + "numeri.html";
    std::ofstream(vuota) << "<ol><li><br><ol type=\"a\"><li>Acconto 100,00</li></ol></li><li>Saldo 200,00</li></ol>"
                            "<p>Totale 300,00</p>";
    std::ofstream(lungo) << "<ol start=\"32766\"><li>Uno 1,00</li><li>Due 2,00</li><p>Nota</p><li>Tre 3,00</li>"
                            "<li>Quattro 4,00</li></ol>";
    fs::copy_file(fs::path(DATI_DOCUMENTI) / "numeri.html", numeri);
    for (const std::string& p : {numeri, vuota, lungo}) {
        SCOPED_TRACE(p);
        apri_file(p);
        const auto nostre = righe();
        ASSERT_FALSE(nostre.empty());
        for (const char* nome : {"nostro.rtf", "nostro.htm"}) {
            SCOPED_TRACE(nome);
            ASSERT_TRUE(f->salva_in(cartella + nome));
            fs::remove_all(cartella + "testo");
            fs::remove_all(cartella + "pagine");
            ASSERT_TRUE(converti(cartella + nome, "txt:Text (encoded):UTF8", cartella + "testo"));
            std::ifstream in(cartella + "testo/nostro.txt", std::ios::binary);
            EXPECT_EQ(di_writer(QString::fromUtf8(std::string(std::istreambuf_iterator<char>(in), {})).remove(QChar(0xFEFF))),
                      nostre);
            // Writer's own file of the same kind, opened here: each item at its level with its label.
            const bool rtf = std::string(nome).ends_with(".rtf");
            fs::remove_all(cartella + "writer");
            ASSERT_TRUE(converti(cartella + nome, rtf ? "rtf" : "html:HTML (StarWriter)", cartella + "writer"));
            const auto livelli_nostri = livelli();
            apri_file(cartella + (rtf ? "writer/nostro.rtf" : "writer/nostro.html"));
            EXPECT_EQ(livelli(), livelli_nostri);
            apri_file(p);
            if (p != numeri) continue;
            ASSERT_TRUE(converti(cartella + nome, "html:HTML (StarWriter)", cartella + "pagine"));
            std::ifstream h(cartella + "pagine/nostro.html", std::ios::binary);
            const std::string html(std::istreambuf_iterator<char>(h), {});
            std::size_t pagine = 0;
            for (std::size_t k = html.find("page-break-before: always"); k != std::string::npos;
                 k = html.find("page-break-before: always", k + 1))
                ++pagine;
            EXPECT_EQ(pagine, 1u);
        }
    }
}

// Writer reads a cell across rows of our RTF and HTML across them, the cells under it in their columns, though its
// first paragraph is empty; its RTF and HTML of them read back so.
TEST_F(DocumentoRtfLibreOffice, CellsAcrossRowsComeBackAcrossThemThroughWriter) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    ASSERT_TRUE(f->inserisci_tabella(3, 3));
    QTextTable* t = tabelle(doc())[0];
    t->mergeCells(0, 0, 2, 1);
    std::vector<std::vector<QString>> attese(3, std::vector<QString>(3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (t->cellAt(r, c).row() == r && (r > 0 || c > 0)) {
                attese[r][c] = QString("R%1C%2").arg(r + 1).arg(c + 1);
                t->cellAt(r, c).firstCursorPosition().insertText(attese[r][c]);
            }
    auto come_prima = [&](const std::string& file) {
        SCOPED_TRACE(file);
        apri_file(file);
        ASSERT_EQ(tabelle(doc()).size(), 1u);
        EXPECT_EQ(tabelle(doc())[0]->cellAt(0, 0).rowSpan(), 2);
        celle_al_loro_posto(tabelle(doc())[0], attese);
    };
    ASSERT_TRUE(f->salva_in(cartella + "unita.htm"));
    const std::string r = cartella + "unita.rtf";
    ASSERT_TRUE(f->salva_in(r));
    ASSERT_TRUE(converti(cartella + "unita.htm", "html", cartella + "da_html"));
    come_prima(cartella + "da_html/unita.html");
    ASSERT_TRUE(converti(r, "html", cartella + "html"));
    come_prima(cartella + "html/unita.html");
    ASSERT_TRUE(converti(r, "odt", cartella + "odt"));
    ASSERT_TRUE(converti(cartella + "odt/unita.odt", "rtf", cartella + "ritorno"));
    come_prima(cartella + "ritorno/unita.rtf");
}

// Writer's letter with a tracked deletion and insertion, superscript and subscript, a link, a comment and a Western
// word in a Cyrillic line opens through "Apri" as Writer shows it accepted, naming the changes and the comment; saved
// in every kind it opens again the same, and saving over the file asks first.
TEST_F(DocumentoRtf, WritersLetterOpensAsAcceptedWithItsRaisedTextAndLinksAndNamesChangesAndComments) {
    const std::string r = cartella + "lettera.rtf";
    fs::copy_file(DATI / "lettera.rtf", r);
    const std::string elenco = "1 commento e modifiche registrate (il testo è mostrato con le modifiche accettate)";
    amb.messaggi.azzera();
    apri_dal_pulsante(r);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Il file " + r + " contiene " + elenco + ", che BrixoWrite non mostra: salvandolo andranno persi.");
    come_la_lettera_di_writer();
    const std::string letto = descritto(modello());
    for (const char* nome : {"l.rtf", "l.aqw", "l.htm"}) {
        SCOPED_TRACE(nome);
        amb.messaggi.azzera();
        ASSERT_TRUE(f->salva_in(cartella + nome));
        apri_dal_pulsante(cartella + nome);
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        come_la_lettera_di_writer();
        if (std::string(nome) == "l.rtf") {
            EXPECT_EQ(descritto(modello()), letto);
            const std::string scritto = *leggi_file(cartella + nome, 1 << 20);
            EXPECT_NE(scritto.find("{\\field{\\*\\fldinst HYPERLINK \"https://www.example.com/listino?anno=2024\"}"),
                      std::string::npos);
            EXPECT_NE(scritto.find("\\super 3}"), std::string::npos);
            EXPECT_NE(scritto.find("\\sub 2}"), std::string::npos);
        }
        apri_dal_pulsante(r);
    }
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(f->salva_in(r));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Il file " + r + " contiene " + elenco +
                                                   ", che BrixoWrite non ha letto: salvandolo sopra andranno persi. "
                                                   "Salvare comunque?");
}

// Word processors' letters in code pages: a Western font's word in a Cyrillic document in its own code page, and a
// Hebrew and a Vietnamese run whole to their last letter, through "Apri" and back from every kind.
TEST_F(DocumentoRtf, LettersInCodePagesKeepEveryLetter) {
    const std::string r = cartella + "codici.rtf";
    std::ofstream(r) << "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman Cyr;}"
                        "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fcharset177 David;}"
                        "{\\f3\\fcharset163 Times New Roman;}}"
                        "\\pard\\f0\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, {\\f1 caff\\'e8} \\'ec\\'e8\\'f0\\par"
                        "{\\f2\\'f9\\'ec\\'e5\\'ed}\\par{\\f3 Vi\\'eat Nam ab}\\par}";
    apri_dal_pulsante(r);
    const QStringList attese = {"Привет, caffè мир", "שלום", "Viêt Nam ab"};
    EXPECT_EQ(doc().toPlainText().split('\n'), attese);
    for (const char* nome : {"c.rtf", "c.aqw", "c.htm", "c.txt"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(f->salva_in(cartella + nome));
        apri_dal_pulsante(cartella + nome);
        EXPECT_EQ(doc().toPlainText().split('\n'), attese);
        apri_dal_pulsante(r);
    }
}

// A word processor's letter lists its fonts in many character sets and for its themes: it opens. A text that uses
// more fonts than the window lays out is refused, saying what to do.
TEST_F(DocumentoRtf, ALetterOfManyListedFontsOpensAndOneUsingTooManyIsRefusedWithAWayOut) {
    std::string tabella = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int k = 0; k < 25 * 9; ++k)
        tabella += "{\\f" + std::to_string(k) + "\\fcharset" + std::to_string(k % 9 ? 160 + k % 9 : 0) + " Font" +
                   std::to_string(k / 9) + ";}";
    for (int k = 0; k < 70; ++k) tabella += "{\\fhimajor\\f" + std::to_string(31500 + k) + " Calibri Light;}";
    const std::string lettera = cartella + "lettera.rtf";
    std::ofstream(lettera) << tabella << "}\\pard\\f0 Egregio {\\f9 signore}, {\\f31502 saluti}.\\par}";
    amb.messaggi.azzera();
    apri_dal_pulsante(lettera);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(doc().toPlainText(), "Egregio signore, saluti.");
    EXPECT_EQ(corse(), (std::vector<std::vector<std::string>>{
                           {"Egregio @Font0", "signore@Font1", ", @Font0", "saluti@Calibri Light", ".@Font0"}}));

    std::string troppi = "{\\rtf1{\\fonttbl";
    std::string testo;
    for (std::size_t k = 0; k <= NOMI_FONT_MASSIMI; ++k) {
        troppi += "{\\f" + std::to_string(k) + " F" + std::to_string(k) + ";}";
        testo += "\\f" + std::to_string(k) + " x";
    }
    const std::string r = cartella + "troppi.rtf";
    std::ofstream(r) << troppi << "}" << testo << "\\par}";
    amb.messaggi.azzera();
    apri_dal_pulsante(r);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Impossibile caricare il file: " + r +
                  "\nIl documento usa più di 256 tipi di carattere: questa finestra non lo apre. Nell'altro programma "
                  "dare uno stesso carattere a più parti del testo (o a tutto: selezionarlo e scegliere un carattere) "
                  "e salvarlo di nuovo.");
    EXPECT_EQ(doc().toPlainText(), "Egregio signore, saluti.");  // the text open stays
}

// Writer reads the superscript, subscript and links of our RTF: converted to ODF text and back, its RTF opens with
// them, and Writer's letter opens the same after going through Writer again.
TEST_F(DocumentoRtfLibreOffice, RaisedTextAndLinksComeBackThroughWriter) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    apri_dal_pulsante((DATI / "lettera.rtf").string());
    come_la_lettera_di_writer();
    const std::string r = cartella + "nostra.rtf";
    ASSERT_TRUE(f->salva_in(r));
    ASSERT_TRUE(converti(r, "odt", cartella + "odt"));
    ASSERT_TRUE(converti(cartella + "odt/nostra.odt", "rtf", cartella + "ritorno"));
    amb.messaggi.azzera();
    apri_dal_pulsante(cartella + "ritorno/nostra.rtf");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    come_la_lettera_di_writer();
}

}  // namespace
