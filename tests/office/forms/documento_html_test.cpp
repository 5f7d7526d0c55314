// The word processor's documents through HTML and our own format, as a user opens and saves them with "Apri" and
// "Salva": files made by LibreOffice Writer, tables, tabs, pictures, font names, what is typed and pasted.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <fstream>
#include <regex>
#include <set>

#include "office/documento.h"
#include "office/forms/aqwrite.h"
#include "parole.h"
#include "support/forms/messaggi_veri.h"
#include "support/forms/programma.h"

namespace {

namespace fs = std::filesystem;
using namespace office;
using office::forms::AQWRITE;

const fs::path DATI = fs::path(DATI_DOCUMENTI);
const QColor VERDE(10, 200, 30);

// A paragraph by value: the cell that holds it, its alignment and tab stops, its text, its bold text, the fonts of
// its runs, and its pictures as decoded.
struct Paragrafo {
    int riga = -1, colonna = -1;
    Qt::Alignment allineamento;
    QList<QTextOption::Tab> tabulazioni;
    QString testo, grassetto, caratteri;
    QList<QImage> immagini;
    bool operator==(const Paragrafo&) const = default;
};

void PrintTo(const Paragrafo& p, std::ostream* os) {
    *os << "{cell " << p.riga << "," << p.colonna << " align " << int(p.allineamento) << " tabs "
        << p.tabulazioni.size() << " \"" << p.testo.toStdString() << "\" bold \"" << p.grassetto.toStdString()
        << "\" fonts \"" << p.caratteri.toStdString() << "\" pictures " << p.immagini.size() << "}";
}

std::vector<Paragrafo> modello(const QTextDocument& d) {
    std::vector<Paragrafo> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        Paragrafo p;
        if (QTextTable* t = QTextCursor(b).currentTable()) {
            p.riga = t->cellAt(b.position()).row();
            p.colonna = t->cellAt(b.position()).column();
        }
        p.allineamento = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        p.tabulazioni = b.blockFormat().tabPositions();
        p.testo = b.text();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.isImageFormat())
                p.immagini.append(d.resource(QTextDocument::ImageResource, QUrl(cf.toImageFormat().name())).value<QImage>());
            else if (cf.fontWeight() >= QFont::Bold)
                p.grassetto += it.fragment().text();
            // The fonts shown: a run's own, else the document's.
            p.caratteri += (cf.hasProperty(QTextFormat::FontFamilies) ? cf.fontFamilies().toStringList().join('|')
                                                                       : d.defaultFont().family()) + ";";
        }
        r.push_back(p);
    }
    return r;
}

// A paragraph as a list shows it: its level (0 for no list's item), the label the window draws and its text.
struct Voce {
    int livello = 0;
    QString etichetta, testo;
    bool operator==(const Voce&) const = default;
};

void PrintTo(const Voce& v, std::ostream* os) {
    *os << "{" << v.livello << " \"" << v.etichetta.toStdString() << "\" \"" << v.testo.toStdString() << "\"}";
}

std::vector<Voce> voci(const QTextDocument& d) {
    std::vector<Voce> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        r.push_back({b.textList() ? b.textList()->format().indent() : 0, office::forms::etichetta_voce(b), b.text()});
    return r;
}

// What RTF carries of the text, each paragraph's runs joined where their format is the same.
rtf::Documento come_rtf(const QTextDocument& d) {
    rtf::Documento r = office::forms::in_rtf(d, {});
    for (rtf::Paragrafo& p : r.paragrafi) {
        std::vector<rtf::Segmento> uniti;
        for (const rtf::Segmento& s : p.segmenti)
            if (!uniti.empty() && uniti.back().carattere == s.carattere)
                uniti.back().testo += s.testo;
            else if (!s.testo.empty())
                uniti.push_back(s);
        p.segmenti = uniti;
    }
    return r;
}

class DocumentoHtml : public test::ProgrammaAvviato {
protected:
    AQWRITE* f = nullptr;
    std::string cartella;

    void SetUp() override {
        test::ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        cartella = amb.dir.dir() + "w/";
        fs::create_directories(cartella);
        f = apri<AQWRITE>("v4");
        ASSERT_NE(f, nullptr);
    }

    QTextDocument& doc() { return *f->VisualWriter1->document(); }

    // "Apri" on `p`, the text counting as saved (the question before opening is not these tests'); the messages
    // it gave.
    std::string apri_file(const std::string& p) {
        f->testo_variato = 0;
        amb.messaggi.azzera();
        f->dialogo_apri = [p] { return QString::fromStdString(p); };
        QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
        return amb.messaggi.tutto();
    }
    // "Salva" on `p`; the messages it gave.
    std::string salva_file(const std::string& p) {
        attiva();
        amb.messaggi.azzera();
        f->dialogo_salva = [p](QWidget*, const QString&, const QStringList&) {
            return office::forms::SceltaFile{QString::fromStdString(p)};
        };
        QTest::keyClick(f->VisualWriter1, Qt::Key_S, Qt::ControlModifier);
        return amb.messaggi.tutto();
    }

    // `p`, opened, saved in every kind and opened again from each: the same items, and the same paragraphs as
    // `leggi` reads them; `ancora` compares more after each opening. `p` is opened again after each kind.
    void voci_da_ogni_tipo(const std::string& p, std::vector<Paragrafo> (*leggi)(const QTextDocument&) = modello,
                           const std::function<void()>& ancora = {}) {
        ASSERT_EQ(apri_file(p), "");
        const std::vector<Paragrafo> prima = leggi(doc());
        const std::vector<Voce> attese = voci(doc());
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string salvato = cartella + "salvato" + estensione;
            ASSERT_EQ(salva_file(salvato), "");
            ASSERT_EQ(apri_file(salvato), "");
            EXPECT_EQ(voci(doc()), attese);
            EXPECT_EQ(leggi(doc()), prima);
            if (ancora) ancora();
            ASSERT_EQ(apri_file(p), "");
        }
    }

    // Saved in every kind and opened again: the same by value, as far as each kind carries it.
    void riaperto_uguale_in_ogni_tipo(const std::string& nome) {
        const auto prima = modello(doc());
        const auto rtf_prima = come_rtf(doc());
        const QString testo_prima = doc().toPlainText().remove(QChar::ObjectReplacementCharacter);
        for (const char* estensione : {".aqw", ".htm", ".rtf", ".txt"}) {
            SCOPED_TRACE(estensione);
            const std::string p = cartella + nome + estensione;
            ASSERT_EQ(salva_file(p), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(p), "");
            switch (formato_salvataggio(estensione)) {
            case FORMATO_TESTO: EXPECT_EQ(doc().toPlainText(), testo_prima); break;
            case FORMATO_RTF: EXPECT_TRUE(come_rtf(doc()) == rtf_prima); break;
            default: EXPECT_EQ(modello(doc()), prima); break;
            }
            // Back to the document as it was before this kind.
            ASSERT_EQ(apri_file(cartella + nome + ".aqw"), "");
        }
    }
};

Paragrafo paragrafo(QString testo, Qt::Alignment a = Qt::AlignLeft, QString grassetto = {}) {
    Paragrafo p;
    p.allineamento = a;
    p.testo = std::move(testo);
    p.grassetto = std::move(grassetto);
    return p;
}

// Writer's HTML, with the picture beside it in a file and inside it: the title, the tabs, the 2x3 table and the
// picture as Writer wrote them, and back the same from every kind "Salva" writes.
TEST_F(DocumentoHtml, WriterHtmlOpensByValueAndComesBackFromEveryKind) {
    for (const char* nome : {"scheda.html", "scheda_incorporata.html"}) {
        SCOPED_TRACE(nome);
        for (const auto& e : fs::directory_iterator(DATI))
            if (e.path().filename().string().starts_with("scheda"))
                fs::copy_file(e.path(), cartella + e.path().filename().string(), fs::copy_options::overwrite_existing);
        ASSERT_EQ(apri_file(cartella + nome), "");
        std::vector<Paragrafo> attesi = {paragrafo("Scheda cliente", Qt::AlignHCenter, "Scheda cliente"),
                                         paragrafo("Nome\tImporto\tScadenza")};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                attesi.push_back(paragrafo(QString("Cella %1-%2").arg(r + 1).arg(c + 1)));
                attesi.back().riga = r;
                attesi.back().colonna = c;
            }
        QImage logo(8, 6, QImage::Format_RGB32);
        logo.fill(VERDE);
        attesi.push_back(paragrafo(QString("Logo: ") + QChar::ObjectReplacementCharacter));
        attesi.back().immagini = {logo};
        attesi.push_back(paragrafo("Fine"));
        auto letti = modello(doc());
        for (auto& p : letti) {
            p.caratteri.clear();  // the fonts Writer's HTML leaves to the reader
            for (QImage& i : p.immagini) i = i.convertToFormat(QImage::Format_RGB32);
        }
        EXPECT_EQ(letti, attesi);
        riaperto_uguale_in_ogni_tipo("da_writer");
    }
}

// Writer's HTML puts a comment inside the text: it goes, each word keeping its blank, and the user is told; "Salva"
// over the file asks first, and writes the words as they were shown.
TEST_F(DocumentoHtml, WriterCommentsLeaveTheWordsAroundThemAndAreNamed) {
    const std::string p = cartella + "commenti.html";
    fs::copy_file(DATI / "commenti.html", p);
    EXPECT_EQ(apri_file(p), "Il file " + p + " contiene 2 commenti, che BrixoWrite non mostra: salvandolo andranno persi.");
    EXPECT_EQ(doc().toPlainText(), "uno due\nFattura n. 12 del mese");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->dialogo_salva = [p](QWidget*, const QString&, const QStringList&) {
        return office::forms::SceltaFile{QString::fromStdString(p)};
    };
    QTest::mouseClick(f->CSCmdBtn[3], Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("contiene 2 commenti, che BrixoWrite non ha letto"), std::string::npos);
    ASSERT_EQ(apri_file(p), "");
    EXPECT_EQ(doc().toPlainText(), "uno due\nFattura n. 12 del mese");
}

using test::parole;
using test::parole_con_punti;

std::string byte_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QString testo_file(const fs::path& p) { return QString::fromUtf8(byte_file(p)).remove(QChar(0xFEFF)); }

// HTML's own short comments ("<!-->", "<!--->", one closed by "--!>") end where they stand, and "<!--" in a style
// is no comment: every word and amount as Writer reads the page, up to a comment that never ends, whose hiding
// the rest is named from its line. "Salva" over the file asks first; "No" leaves it as it was.
TEST_F(DocumentoHtml, ShortCommentsEndWhereTheyStandAndOneThatNeverEndsIsNamed) {
    const std::string p = cartella + "commenti_html.html";
    fs::copy_file(DATI / "commenti_html.html", p);
    const std::string resto = "3 commenti e il resto del documento, dalla riga 16";
    EXPECT_EQ(apri_file(p), "Il file " + p + " contiene " + resto + ", che BrixoWrite non mostra: salvandolo andranno persi.");
    auto di_writer = parole(testo_file(DATI / "commenti_html.txt"));
    ASSERT_EQ(di_writer.size(), 5u);
    EXPECT_EQ(di_writer.back(), (QStringList{"Ultima", "riga", "99,00"}));  // Writer shows what the comment hides
    di_writer.pop_back();
    EXPECT_EQ(parole(doc().toPlainText()), di_writer);

    const std::string prima = testo_file(p).toStdString();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->dialogo_salva = [p](QWidget*, const QString&, const QStringList&) {
        return office::forms::SceltaFile{QString::fromStdString(p)};
    };
    QTest::mouseClick(f->CSCmdBtn[3], Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("contiene " + resto + ", che BrixoWrite non ha letto"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(testo_file(p).toStdString(), prima);
}

// A title attribute holding "a > b <!-- c" is its value's text, and a line numbered in Word's manner keeps the blank
// after its number: every line and amount as Writer reads the page. Opened, saved over and opened again by the
// window's keys, every line is still there.
TEST_F(DocumentoHtml, AnAttributeHoldingCommentSignsHidesNoLine) {
    const std::string p = cartella + "attributi.html";
    fs::copy_file(DATI / "attributi.html", p);
    const auto di_writer = parole(testo_file(DATI / "attributi.txt"));
    ASSERT_EQ(di_writer.size(), 9u);
    ASSERT_EQ(di_writer.back(), (QStringList{"1.", "Primo"}));
    f->dialogo_apri = [p] { return QString::fromStdString(p); };
    auto apri = [&] {
        attiva();
        amb.messaggi.azzera();
        QTest::keyClick(f->VisualWriter1, Qt::Key_O, Qt::ControlModifier);
        return amb.messaggi.tutto();
    };
    EXPECT_EQ(apri(), "");
    EXPECT_EQ(parole(doc().toPlainText()), di_writer);
    EXPECT_EQ(salva_file(p), "");
    EXPECT_NE(testo_file(p).indexOf("Riga otto 800,00"), -1);
    EXPECT_EQ(apri(), "");
    EXPECT_EQ(parole(doc().toPlainText()), di_writer);
}

// A letter typed here and saved as HTML, opened and saved again by Writer, which keeps Qt's mark and wraps the long
// lines of the source: every word as Writer reads it, none run into the next ("Totale fattura 1.234,56 euro"), as
// our own file reads.
TEST_F(DocumentoHtml, OurHtmlSavedAgainByWriterKeepsTheBlanksOfItsWrappedLines) {
    const auto di_writer = parole(testo_file(DATI / "lettera_writer.txt"));
    ASSERT_EQ(di_writer.size(), 3u);
    for (const char* nome : {"lettera_writer.html", "lettera.htm"}) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        fs::copy_file(DATI / nome, p, fs::copy_options::overwrite_existing);
        f->dialogo_apri = [p] { return QString::fromStdString(p); };
        attiva();
        amb.messaggi.azzera();
        QTest::keyClick(f->VisualWriter1, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(amb.messaggi.tutto(), "");
        EXPECT_EQ(parole(doc().toPlainText()), di_writer);
        EXPECT_NE(doc().toPlainText().indexOf("Totale fattura 1.234,56 euro"), -1);
    }
}

// A "<" that opens no tag is text, amounts after it kept ("<100,00", "<= 500,00", "<- 30,00", "a < b"); an end tag's
// attributes are read as a browser reads them; "</ x>", "</>" and "<?x?>" are nothing: every line as Writer reads
// it. A tag whose quote never closes is named from its line, where Writer shows it as text, and "Salva" over the
// file asks first.
TEST_F(DocumentoHtml, BareLessThanIsTextAndAnUnclosedQuoteIsNamed) {
    const std::string p = cartella + "minore.html";
    fs::copy_file(DATI / "minore.html", p);
    auto di_writer = parole(testo_file(DATI / "minore.txt"));
    ASSERT_EQ(di_writer.size(), 12u);
    ASSERT_EQ(di_writer[10].front(), "<p");  // Writer shows the tag whose quote never closes, and what follows
    di_writer.resize(10);
    f->dialogo_apri = [p] { return QString::fromStdString(p); };
    attiva();
    amb.messaggi.azzera();
    QTest::keyClick(f->VisualWriter1, Qt::Key_O, Qt::ControlModifier);
    const std::string resto = "il resto del documento, dalla riga 17";
    EXPECT_EQ(amb.messaggi.tutto(), "Il file " + p + " contiene " + resto + ", che BrixoWrite non mostra: salvandolo andranno persi.");
    EXPECT_EQ(parole(doc().toPlainText()), di_writer);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->dialogo_salva = [p](QWidget*, const QString&, const QStringList&) {
        return office::forms::SceltaFile{QString::fromStdString(p)};
    };
    QTest::mouseClick(f->CSCmdBtn[3], Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("contiene " + resto + ", che BrixoWrite non ha letto"), std::string::npos)
        << amb.messaggi.tutto();
}

// An HTML made by Writer (a path ending in a backslash before an apostrophe of the text, "<", "&", "©", a bulleted
// list, a table, amounts on every line) reads as Writer reads it, word by word, the items with their bullets.
TEST_F(DocumentoHtml, WriterHtmlReadsWordByWordAsWriterReadsIt) {
    const std::string p = cartella + "conti.html";
    fs::copy_file(DATI / "conti.html", p);
    EXPECT_EQ(apri_file(p), "");
    const auto di_writer = parole(testo_file(DATI / "conti_html.txt"));
    ASSERT_EQ(di_writer.size(), 9u);
    EXPECT_EQ(parole_con_punti(doc()), di_writer);
}

// Writer's lists (one nested 1-2-3-2 and back, one from 3 after a paragraph, a bulleted one), from its HTML and its
// RTF: every item with the label Writer shows in its reading of the text and at its level; and so again from every
// kind "Salva" writes, with no paragraph added.
TEST_F(DocumentoHtml, WriterListsKeepTheirNumbersAndLevelsInEveryKind) {
    const std::vector<Voce> attese = {
        {0, "", "Spese dell'anno"}, {1, "1.", "Voce uno 100,00"},  {2, "a.", "Dettaglio 60,00"},
        {3, "i.", "Sotto 10,00"},   {2, "b.", "Altro 40,00"},      {1, "2.", "Voce due 200,00"},
        {0, "", "Seguono"},         {1, "3.", "Terza 300,00"},     {1, "4.", "Quarta 400,00"},
        {1, "\u2022", "Luce 85,50"}, {0, "", "Totale 1.085,50"}};
    const auto di_writer = parole(testo_file(DATI / "elenchi.txt"));
    for (const char* nome : {"elenchi.html", "elenchi.rtf"}) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        fs::copy_file(DATI / nome, p, fs::copy_options::overwrite_existing);
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(voci(doc()), attese);
        EXPECT_EQ(parole_con_punti(doc()), di_writer);
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string salvato = cartella + "elenchi_salvati" + estensione;
            ASSERT_EQ(salva_file(salvato), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(salvato), "");
            EXPECT_EQ(voci(doc()), attese);
            ASSERT_EQ(apri_file(p), "");
        }
    }
}

// How many random documents a test of lists runs: `suite` unless BRIXO_DOCUMENTI_CASUALI gives another count (a
// long run by hand).
int documenti_casuali(int suite) {
    const QByteArray n = qgetenv("BRIXO_DOCUMENTI_CASUALI");
    return n.isEmpty() ? suite : n.toInt();
}

// Each paragraph's page break before it.
std::vector<bool> pagine_prima(const QTextDocument& d) {
    std::vector<bool> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        r.push_back(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    return r;
}

// Lists nested at random (levels going up and down, a list going on after a deeper one or after the list around it
// ended, bullets, numbers and letters, lists from another number than 1, empty items, paragraphs of no list between,
// page breaks) written as "Salva" writes each kind and read as "Apri" reads it: every paragraph at its level with
// its label and page break, none added, none out of its list.
TEST_F(DocumentoHtml, RandomNestedListsComeBackFromEveryKindAsTheyWere) {
    std::mt19937 caso(148);
    constexpr QTextListFormat::Style stili[] = {QTextListFormat::ListDisc, QTextListFormat::ListDecimal,
                                                QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperRoman};
    constexpr int inizi[] = {0, 2, 5, 20, 32760, 65525};
    for (int n = 0, documenti = documenti_casuali(1000); n < documenti; ++n) {
        office::forms::DocumentoTesto d;
        QTextCursor c(&d);
        std::map<int, QTextList*> aperti;  // the list last used at each level
        int livello = 0;
        const int paragrafi = 2 + static_cast<int>(caso() % 9);
        for (int k = 0; k < paragrafi; ++k) {
            QTextBlockFormat bf;
            if (caso() % 8 == 0) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            if (k) c.insertBlock(bf, QTextCharFormat());
            else c.setBlockFormat(bf);
            if (caso() % 4) c.insertText(QString("p%1").arg(k));
            livello = caso() % 5 == 0 ? static_cast<int>(caso() % 4) : std::clamp(livello + static_cast<int>(caso() % 3) - 1, 0, 4);
            if (livello == 0) continue;
            std::erase_if(aperti, [&](const auto& a) { return a.first > livello; });
            if (aperti.count(livello) && caso() % 4) {
                aperti[livello]->add(c.block());
            } else {
                QTextListFormat f;
                f.setStyle(stili[caso() % std::size(stili)]);
                f.setIndent(livello);
                if (caso() % 3 == 0) f.setProperty(office::forms::INIZIO_ELENCO, inizi[caso() % std::size(inizi)]);
                aperti[livello] = c.createList(f);
            }
        }
        const std::vector<Voce> prima = voci(d);
        const std::vector<bool> pagine = pagine_prima(d);
        for (int formato : {FORMATO_AQW, FORMATO_HTML, FORMATO_RTF}) {
            PaginaDocumento pagina = pagina_vecchio_tipo();
            const std::string scritto = office::forms::dati_documento(d, pagina, formato);
            office::forms::DocumentoTesto riletto;
            const auto letto = office::forms::carica_dati(scritto, formato, riletto, pagina);
            ASSERT_EQ(letto.errore, nullptr);
            EXPECT_TRUE(letto.non_letti.empty());
            ASSERT_EQ(voci(riletto), prima) << "documento " << n << ", tipo " << formato << "\n" << scritto;
            ASSERT_EQ(pagine_prima(riletto), pagine) << "documento " << n << ", tipo " << formato << "\n" << scritto;
        }
    }
}

// Pages of lists nested at random, as another program writes them: <ol> and <ul>, a list's "start", an item's
// "value" (on a bulleted one too, where it numbers nothing), empty items (a line break, nothing, a blank, an empty
// element), some with Qt's mark of an empty paragraph, some holding a list. The window shows each item at its level
// with the number a browser gives it, and every kind "Salva" writes reads back the same.
TEST_F(DocumentoHtml, RandomHtmlListsNumberAsInABrowserAndComeBackFromEveryKind) {
    std::mt19937 caso(1482);
    constexpr long numeri[] = {0, 1, 3, 9, 40, 32766};
    for (int n = 0, documenti = documenti_casuali(300); n < documenti; ++n) {
        std::string html;
        std::vector<Voce> attese;
        int voce = 0;
        std::function<void(int)> elenco = [&](int livello) {
            const bool numerato = caso() % 3 != 0;
            html += numerato ? "<ol" : "<ul";
            long numero = 1;
            if (caso() % 4 == 0) {
                const long inizio = numeri[caso() % std::size(numeri)];
                html += " start=\"" + std::to_string(inizio) + "\"";
                if (numerato) numero = inizio;
            }
            html += ">";
            for (int k = 1 + static_cast<int>(caso() % 4); k > 0; --k) {
                html += "<li";
                if (caso() % 5 == 0) {
                    const long valore = numeri[caso() % std::size(numeri)];
                    html += " value=\"" + std::to_string(valore) + "\"";
                    if (numerato) numero = valore;
                }
                const bool vuota = caso() % 4 == 0;
                if (vuota && caso() % 2) html += " style=\"-qt-paragraph-type:empty;\"";
                const QString testo = vuota ? QString() : QString("v%1").arg(voce++);
                constexpr const char* vuote[] = {"<br />", "", " ", "<b></b>"};
                html += ">" + (vuota ? std::string(vuote[caso() % std::size(vuote)]) : testo.toStdString());
                attese.push_back({livello, numerato ? QString("%1.").arg(numero++) : QString("*"), testo});
                if (livello < 4 && caso() % 3 == 0) elenco(livello + 1);
                html += "</li>";
            }
            html += numerato ? "</ol>" : "</ul>";
        };
        for (int parti = 1 + static_cast<int>(caso() % 3); parti > 0; --parti) {
            if (caso() % 2) {
                html += "<p>p" + std::to_string(parti) + "</p>";
                attese.push_back({0, "", QString("p%1").arg(parti)});
            }
            elenco(1);
        }
        const std::string p = cartella + "casuale.html";
        std::ofstream(p, std::ios::trunc) << html;
        ASSERT_EQ(apri_file(p), "") << html;
        std::vector<Voce> lette = voci(doc());
        for (Voce& v : lette)
            if (v.etichetta == "\u2022" || v.etichetta == "\u25e6" || v.etichetta == "\u25aa") v.etichetta = "*";
        ASSERT_EQ(lette, attese) << html;
        const std::vector<Voce> prima = voci(doc());
        for (int formato : {FORMATO_AQW, FORMATO_HTML, FORMATO_RTF}) {
            PaginaDocumento pagina = pagina_vecchio_tipo();
            office::forms::DocumentoTesto riletto;
            ASSERT_EQ(office::forms::carica_dati(office::forms::dati_documento(doc(), pagina, formato), formato,
                                                 riletto, pagina).errore, nullptr);
            ASSERT_EQ(voci(riletto), prima) << "tipo " << formato << "\n" << html;
        }
    }
}

// Paragraphs put in lists as the window holds them: each with the list it is an item of (-1 for none), a list made at
// its first item with its format.
struct Riga {
    int elenco;
    QString testo;
};

QTextListFormat formato_elenco(QTextListFormat::Style stile, int livello, int inizio = 1) {
    QTextListFormat lf;
    lf.setStyle(stile);
    lf.setIndent(livello);
    if (inizio != 1) lf.setProperty(office::forms::INIZIO_ELENCO, inizio);
    return lf;
}

void componi(QTextDocument& d, const std::vector<QTextListFormat>& formati, const std::vector<Riga>& righe) {
    QTextCursor c(&d);
    std::map<int, QTextList*> elenchi;
    for (std::size_t k = 0; k < righe.size(); ++k) {
        if (k) c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        c.insertText(righe[k].testo);
        const int e = righe[k].elenco;
        if (e < 0) continue;
        if (elenchi.count(e)) elenchi[e]->add(c.block());
        else elenchi[e] = c.createList(formati.at(static_cast<std::size_t>(e)));
    }
}

// Empty list items, written by "Salva" as HTML and .aqw with Qt's mark of an empty paragraph, come back as they
// were in every kind: one holding a list keeps that list a level below and its own numbers, one that starts the
// text stays in its list, alone in it or not, also where the text is copied before it is written (a list going on
// after a paragraph, a line break ending a paragraph). The page "Salva" wrote for such an item reads, as a browser
// reads it, like the same page with a word in the item.
TEST_F(DocumentoHtml, EmptyItemsKeepTheirListsAndLevelsInEveryKind) {
    const std::vector<QTextListFormat> formati = {formato_elenco(QTextListFormat::ListDisc, 1),
                                                  formato_elenco(QTextListFormat::ListCircle, 2),
                                                  formato_elenco(QTextListFormat::ListDecimal, 1),
                                                  formato_elenco(QTextListFormat::ListLowerAlpha, 2),
                                                  formato_elenco(QTextListFormat::ListLowerRoman, 3)};
    const QString a_capo(QChar::LineSeparator);
    const std::map<std::string, std::vector<Riga>> casi = {
        {"vuota con sottoelenco", {{0, ""}, {1, "b"}, {-1, "dopo"}}},
        {"vuota con sottoelenco e voci dopo", {{-1, "prima"}, {2, ""}, {3, "b"}, {3, "c"}, {2, "d"}, {-1, "dopo"}}},
        {"vuote a ogni livello", {{-1, "prima"}, {2, "a"}, {3, ""}, {4, ""}, {4, "c"}, {3, "d"}, {2, ""}}},
        {"prima vuota, elenco dopo un paragrafo", {{2, ""}, {-1, "x"}, {2, "y"}}},
        {"prima vuota e sola, a capo finale", {{2, ""}, {-1, "fine" + a_capo}}},
        {"prima vuota con sottoelenco, a capo finale", {{2, ""}, {3, "b"}, {2, "c" + a_capo}}},
    };
    for (const auto& [nome, righe] : casi) {
        SCOPED_TRACE(nome);
        f->VisualWriter1->clear();
        componi(doc(), formati, righe);
        const std::vector<Voce> prima = voci(doc());
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string p = cartella + "vuote" + estensione;
            ASSERT_EQ(salva_file(p), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(p), "");
            EXPECT_EQ(voci(doc()), prima);
            f->VisualWriter1->clear();
            componi(doc(), formati, righe);
        }
    }
    const std::string vuota = cartella + "vuota.html", piena = cartella + "piena.html";
    std::ofstream(vuota) << "<ul><li style=\"-qt-paragraph-type:empty;\"><br /><ul><li>b</li></ul></li></ul><p>dopo</p>";
    std::ofstream(piena) << "<ul><li>a<ul><li>b</li></ul></li></ul><p>dopo</p>";
    ASSERT_EQ(apri_file(piena), "");
    std::vector<Voce> attese = voci(doc());
    ASSERT_EQ(attese.size(), 3u);
    attese[0].testo.clear();
    ASSERT_EQ(apri_file(vuota), "");
    EXPECT_EQ(voci(doc()), attese);
}

// Empty items as other programs write them, with nothing in them, a blank, an empty element or a list alone: each
// is an item with its label, as a browser shows it, the numbers after it go on from it, and its format stays its
// own; so again from every kind "Salva" writes.
TEST_F(DocumentoHtml, ItemsWithNothingInThemShowAsInABrowser) {
    struct Caso {
        const char* html;
        std::vector<Voce> attese;
    } casi[] = {
        {"<ol><li>a</li><li></li><li>c</li></ol>", {{1, "1.", "a"}, {1, "2.", ""}, {1, "3.", "c"}}},
        {"<ol><li> </li><li><span></span></li><li><p></p></li><li>d</li></ol>",
         {{1, "1.", ""}, {1, "2.", ""}, {1, "3.", ""}, {1, "4.", "d"}}},
        {"<ol><li><ol type=\"a\"><li>b</li></ol></li><li>c</li></ol>", {{1, "1.", ""}, {2, "a.", "b"}, {1, "2.", "c"}}},
        {"<ol><li>a</li><li></li></ol><p>x</p>", {{1, "1.", "a"}, {1, "2.", ""}, {0, "", "x"}}},
        {"<ul><li style=\"font-size:15pt\"><li>L</li></ul>", {{1, "\u2022", ""}, {1, "\u2022", "L"}}},
        {"<ul><li style=\"font-size:15pt\"><p></p><li>L</li></ul>", {{1, "\u2022", ""}, {1, "\u2022", "L"}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.html);
        const std::string p = cartella + "vuote.html";
        std::ofstream(p, std::ios::trunc) << c.html;
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(voci(doc()), c.attese);
        const std::vector<Paragrafo> prima = modello(doc());
        const rtf::Documento formati = come_rtf(doc());
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string salvato = cartella + "vuote_salvate" + estensione;
            ASSERT_EQ(salva_file(salvato), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(salvato), "");
            EXPECT_EQ(voci(doc()), c.attese);
            EXPECT_EQ(modello(doc()), prima);
            EXPECT_TRUE(come_rtf(doc()) == formati);
            ASSERT_EQ(apri_file(p), "");
        }
    }
}

// Each paragraph as the window draws it: its text, then its label's size and colour, then each run's.
std::vector<std::string> come_si_vede(const QTextDocument& d) {
    auto formato = [&d](const QTextCharFormat& cf) {
        const QString colore = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().name() : "-";
        return QString(" %1pt %2").arg(cf.font().resolve(d.defaultFont()).pointSizeF()).arg(colore).toStdString();
    };
    std::vector<std::string> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        std::string p = b.text().toStdString() + " |" + (b.textList() ? formato(b.charFormat()) : "") + " |";
        for (auto it = b.begin(); !it.atEnd(); ++it) p += formato(it.fragment().charFormat());
        r.push_back(p);
    }
    return r;
}

// An item whose text is not its own, an empty item's before it or a paragraph running into it: Qt's HTML gave the
// empty item's size or colour to the item, and wrote it on the item's tag, where the text that sets none of its own
// took it on opening again (9 to 15 points). The text shows in its own format, its label as a browser draws it, and
// so again from every kind "Salva" writes.
TEST_F(DocumentoHtml, AnItemsTextKeepsItsOwnFormatInEveryKind) {
    struct Caso {
        const char* html;
        const char* voce;  // the item whose text sets no format of its own
    } casi[] = {
        {"<ul><li style=\"font-size:15pt\"><meta></li><li>b</li></ul>", "b"},
        {"<table><tr><td>x</td><td><ul><li style=\"font-size:15pt\"><meta></li><li>b</li></ul></td></tr></table>", "b"},
        {"<ul><li style=\"font-size:15pt\">a<p b</li><li>c</p></li></ul>", "c"},
        {"<ul><li style=\"color:#ff0000\"><meta></li><li>b</li></ul>", "b"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.html);
        const std::string p = cartella + "altro_formato.html";
        std::ofstream(p, std::ios::trunc) << c.html;
        ASSERT_EQ(apri_file(p), "");
        const std::vector<std::string> prima = come_si_vede(doc());
        const std::string semplice = QString(" %1pt -").arg(doc().defaultFont().pointSizeF()).toStdString();
        EXPECT_EQ(std::count(prima.begin(), prima.end(), c.voce + (" |" + semplice + " |" + semplice)), 1)
            << ::testing::PrintToString(prima);
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string salvato = cartella + "altro_formato_salvato" + estensione;
            ASSERT_EQ(salva_file(salvato), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(salvato), "");
            EXPECT_EQ(come_si_vede(doc()), prima);
            ASSERT_EQ(apri_file(p), "");
        }
    }
}

// An RTF list whose item is bold, italic and green, its text ending in a blank, over a sub-list of plain items:
// every kind "Salva" writes opens again with each item's own text, format and level (the sub-list written inside the
// item took its format).
TEST_F(DocumentoHtml, SubItemsKeepTheirOwnFormatUnderAFormattedItem) {
    const std::string p = cartella + "formati.rtf";
    std::ofstream(p) << "{\\rtf1\\ansi{\\colortbl;\\red0\\green128\\blue0;}{\\*\\listtable{\\list{\\listlevel\\levelnfc0}"
                        "{\\listlevel\\levelnfc4}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                        "\\pard\\ls1\\ilvl0\\b\\i\\cf1 Affitto 1.200,00 \\par"
                        "\\pard\\ls1\\ilvl1\\plain Acconto 100,00\\par\\pard\\ls1\\ilvl1 Saldo 1.100,00\\par"
                        "\\pard\\ls1\\ilvl0 Luce 85,50\\par}";
    ASSERT_EQ(apri_file(p), "");
    const std::vector<Voce> attese = {
        {1, "1.", "Affitto 1.200,00 "}, {2, "a.", "Acconto 100,00"}, {2, "b.", "Saldo 1.100,00"}, {1, "2.", "Luce 85,50"}};
    ASSERT_EQ(voci(doc()), attese);
    const rtf::Documento prima = come_rtf(doc());
    ASSERT_TRUE(prima.paragrafi[0].segmenti.at(0).carattere.corsivo);
    ASSERT_FALSE(prima.paragrafi[1].segmenti.at(0).carattere.corsivo);
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const std::string salvato = cartella + "formati" + estensione;
        ASSERT_EQ(salva_file(salvato), "");
        ASSERT_EQ(apri_file(salvato), "");
        EXPECT_EQ(voci(doc()), attese);
        EXPECT_TRUE(come_rtf(doc()) == prima);
        ASSERT_EQ(apri_file(p), "");
    }
}

// A bulleted list going on from one cell of a table into the next, as an RTF gives it: Qt wrote its tag open in
// one cell and closed in the other, and the second cell's item came back in no list. Every kind keeps each item
// in its cell and its list.
TEST_F(DocumentoHtml, AListGoingOnIntoTheNextCellKeepsItsItems) {
    const std::string p = cartella + "celle.rtf";
    std::ofstream(p) << "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl{\\pntext\\'b7\\tab}Acconto 100,00\\cell"
                        "\\pard\\intbl{\\pntext\\'b7\\tab}Saldo 200,00\\cell\\row\\pard Fine\\par}";
    ASSERT_EQ(apri_file(p), "");
    const std::vector<Voce> attese = voci(doc());
    ASSERT_EQ(attese.size(), 4u);
    ASSERT_EQ(attese[1].testo, "Acconto 100,00");
    ASSERT_EQ(attese[1].livello, 1);
    ASSERT_EQ(attese[2].testo, "Saldo 200,00");
    ASSERT_EQ(attese[2].livello, 1);
    voci_da_ogni_tipo(p);
}

// A short row of an RTF table (one cell, the other row two) whose cell holds a list item, first or last: the cell
// reaches the table's end, and every kind "Salva" writes opens again with each paragraph in its cell. The item's
// format, set while the reading's edit did not know the table yet, took the cell's span away: laying the text out
// could crash, and .aqw and HTML read the row back with a cell more.
TEST_F(DocumentoHtml, AListItemInAShortRowKeepsItsCellAcrossTheRow) {
    const std::string elenco = "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid1}}"
                               "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    const std::string corta =
        "\\trowd\\cellx2000\\pard\\intbl\\ls1\\ilvl0{\\listtext\\u8226\\'95\\tab}Acconto 100,00\\cell\\row";
    const std::string piena = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Saldo\\cell\\pard\\intbl 200,00\\cell\\row";
    const struct {
        std::string righe;
        int corta;
    } casi[] = {{corta + piena, 0}, {piena + corta, 1}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.corta);
        const std::string p = cartella + "riga_corta.rtf";
        std::ofstream(p, std::ios::trunc) << "{\\rtf1\\ansi" << elenco << c.righe << "\\pard Fine\\par}";
        ASSERT_EQ(apri_file(p), "");
        const auto* t = qobject_cast<const QTextTable*>(doc().rootFrame()->childFrames().value(0));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->cellAt(c.corta, 0).columnSpan(), 2);
        const std::vector<Voce> attese = voci(doc());
        ASSERT_EQ(attese.size(), 5u);
        EXPECT_EQ(attese[1 + 2 * c.corta], (Voce{1, "\u2022", "Acconto 100,00"}));
        voci_da_ogni_tipo(p);
    }
}

// A table under a list item, or a list item in a cell, over a deeper list that starts in a cell or after the table:
// Qt wrote the item open over the table, or over the cell's end, and closed it where the deeper list ends, so the
// table stood in the item and came back split where it closed. Every kind gives back each paragraph in its cell and
// each item at its level and label, and the sub-items of a bold item elsewhere plain.
TEST_F(DocumentoHtml, AListItemOverADeeperListInATableLeavesTheTableWhole) {
    const std::string elenco =
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}{\\listlevel\\levelnfc0{\\leveltext"
        "\\'02\\'01.;}}{\\listlevel\\levelnfc4{\\leveltext\\'02\\'02.;}}\\listid1}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    const std::string voce_grassetto =
        "\\pard\\ls1\\ilvl0\\b Affitto 1.200,00\\par\\pard\\ls1\\ilvl1\\plain Acconto 100,00\\par\\pard Fine\\par";
    const std::vector<Voce> grassetto = {
        {1, "\u2022", "Affitto 1.200,00"}, {2, "1.", "Acconto 100,00"}, {0, "", "Fine"}};
    auto seguite = [](std::vector<Voce> v, const std::vector<Voce>& dopo) {
        v.insert(v.end(), dopo.begin(), dopo.end());
        return v;
    };
    const struct {
        const char* caso;
        std::string testo;
        std::vector<Voce> voci;  // as the window shows them, the cells' in their order
    } casi[] = {
        {"sub-list in both cells under an item before the table",
         "\\pard\\ls1\\ilvl0 Spese\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\ls1\\ilvl1 Luce 85,50\\cell"
         "\\pard\\intbl\\ls1\\ilvl1 Gas 40,00\\cell\\row\\pard Totale\\par",
         {{1, "\u2022", "Spese"}, {2, "1.", "Luce 85,50"}, {2, "2.", "Gas 40,00"}, {0, "", "Totale"}}},
        {"two levels deeper in the first cell",
         "\\pard\\ls1\\ilvl0 Spese\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\ls1\\ilvl1 Luce\\par"
         "\\ls1\\ilvl2 85,50\\cell\\pard\\intbl Gas\\cell\\row\\pard Totale\\par",
         {{1, "\u2022", "Spese"}, {2, "1.", "Luce"}, {3, "a.", "85,50"}, {0, "", "Gas"}, {0, "", "Totale"}}},
        {"an item in a cell over a sub-list in the next cell",
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\ls1\\ilvl0 Spese\\cell\\pard\\intbl\\ls1\\ilvl1 Luce 85,50\\cell"
         "\\row" + voce_grassetto,
         seguite({{0, "", ""}, {1, "\u2022", "Spese"}, {2, "1.", "Luce 85,50"}}, grassetto)},
        {"an item in the last cell over a sub-list after the table",
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Spese\\cell\\pard\\intbl\\ls1\\ilvl0 Luce\\cell\\row"
         "\\pard\\ls1\\ilvl1 85,50\\par" + voce_grassetto,
         seguite({{0, "", ""}, {0, "", "Spese"}, {1, "\u2022", "Luce"}, {2, "1.", "85,50"}}, grassetto)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string p = cartella + "sotto_tabella.rtf";
        std::ofstream(p, std::ios::trunc) << "{\\rtf1\\ansi" << elenco << c.testo << "}";
        ASSERT_EQ(apri_file(p), "");
        ASSERT_EQ(voci(doc()), c.voci);
        voci_da_ogni_tipo(p);
    }
}

// Each paragraph's indents: left, first line, right.
std::vector<std::array<qreal, 3>> rientri(const QTextDocument& d) {
    std::vector<std::array<qreal, 3>> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        r.push_back({b.blockFormat().leftMargin(), b.blockFormat().textIndent(), b.blockFormat().rightMargin()});
    return r;
}

const std::string ELENCO_RTF =
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}{\\listlevel\\levelnfc0{\\leveltext"
    "\\'02\\'01.;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";

// A centred, right-aligned or justified list item with an indent of its own: Qt's HTML gives the indent in a second
// style attribute after the alignment, which a browser and our reading pass over; "Salva" writes one, and every kind
// reads the item back at its alignment and indent.
TEST_F(DocumentoHtml, AnAlignedListItemKeepsItsIndentInEveryKind) {
    const struct {
        const char* caso;
        std::string testo;
    } casi[] = {
        {"centred, with an old-style label", "\\pard{\\pntext\\'b7\\tab}{}\\qc\\li720 Affitto 1.200,00\\par"},
        {"right-aligned with a first line, before a plain item",
         "\\pard\\ls1\\ilvl0\\qr\\li1440\\fi-360 Totale 85,50\\par\\pard\\ls1\\ilvl0 Gas\\par"},
        {"justified and bold, a level down", "\\pard\\ls1\\ilvl1\\qj\\li2880\\ri360\\b Acconto 100,00\\par"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string p = cartella + "allineata.rtf";
        std::ofstream(p, std::ios::trunc) << "{\\rtf1\\ansi" << ELENCO_RTF << c.testo << "}";
        ASSERT_EQ(apri_file(p), "");
        ASSERT_NE(modello(doc())[0].allineamento, Qt::AlignLeft);
        const auto rientri_prima = rientri(doc());
        ASSERT_GT(rientri_prima[0][0], 0);
        // Qt's HTML reads "right" back as right in any direction, the same in a text from the left.
        const auto come_letti = [](const QTextDocument& d) {
            std::vector<Paragrafo> v = modello(d);
            for (Paragrafo& p : v) p.allineamento &= ~Qt::AlignAbsolute;
            return v;
        };
        voci_da_ogni_tipo(p, come_letti, [&] { EXPECT_EQ(rientri(doc()), rientri_prima); });
    }
}

// A list item of blanks or tabs alone keeps them in every kind: "Salva" writes them in the item under Qt's sheet,
// whose white-space keeps blanks, and a browser shows them. From other programs an item of blanks is text where its
// white-space keeps them (its own style, its list's, a sheet's rule for items) and empty, as a browser shows it,
// where it does not.
TEST_F(DocumentoHtml, AListItemOfBlanksKeepsThemWhereItsWhiteSpaceDoes) {
    const struct {
        const char* caso;
        std::string testo;
    } casi[] = {
        {"a blank, with an old-style label", "\\pard{\\pntext\\'b7\\tab} \\par"},
        {"a tab, with an old-style label", "\\pard{\\pntext\\'b7\\tab}\\tab\\par"},
        {"blanks and a tab in bold, before an item",
         "\\pard\\ls1\\ilvl0\\b  \\tab \\par\\pard\\ls1\\ilvl0\\b0 Luce\\par"},
        {"a blank over a deeper item",
         "\\pard\\ls1\\ilvl0  \\par\\pard\\ls1\\ilvl1 Acconto 100,00\\par\\pard Fine\\par"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string p = cartella + "spazi.rtf";
        std::ofstream(p, std::ios::trunc) << "{\\rtf1\\ansi" << ELENCO_RTF << c.testo << "}";
        ASSERT_EQ(apri_file(p), "");
        const std::vector<Voce> attese = voci(doc());
        ASSERT_FALSE(attese[0].testo.isEmpty());
        ASSERT_EQ(attese[0].testo.trimmed(), "");
        voci_da_ogni_tipo(p);
    }
    const struct {
        const char* html;
        std::vector<Voce> attese;
    } altri[] = {
        {"<ul><li> </li><li>b</li></ul>", {{1, "\u2022", ""}, {1, "\u2022", "b"}}},
        {"<style>li { white-space: pre-wrap }</style><ul><li> </li><li>b</li></ul>",
         {{1, "\u2022", " "}, {1, "\u2022", "b"}}},
        {"<ol style=\"white-space:pre\"><li><b>\t</b></li></ol>", {{1, "1.", "\t"}}},
        {"<style>/* li { white-space: normal } */ P, LI { WHITE-SPACE: PRE-WRAP !important }</style>"
         "<ol><li> </li></ol>",
         {{1, "1.", " "}}},
        {"<style><!-- @import url(stampa.css); li { white-space: pre-wrap } --></style><ol><li> </li></ol>",
         {{1, "1.", " "}}},
        {"<style>p, li { white-space: pre-wrap; }</style><ol><li style=\"white-space: normal\"> </li></ol>",
         {{1, "1.", ""}}},
    };
    for (const auto& c : altri) {
        SCOPED_TRACE(c.html);
        const std::string p = cartella + "spazi.html";
        std::ofstream(p, std::ios::trunc) << c.html;
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(voci(doc()), c.attese);
    }
}

// A numbered list from 32760 that goes on after a paragraph of no list, past 32767: "Salva" writes where it goes on
// as a list of its own from the number it reached, which every kind reads back as the window showed it.
TEST_F(DocumentoHtml, AListGoingOnPast32767KeepsItsNumbersInEveryKind) {
    std::vector<Riga> righe;
    for (int k = 0; k < 14; ++k) righe.push_back({k == 9 ? -1 : 0, QString("Fattura %1").arg(k)});
    const std::vector<QTextListFormat> formati = {formato_elenco(QTextListFormat::ListDecimal, 1, 32760)};
    componi(doc(), formati, righe);
    const std::vector<Voce> prima = voci(doc());
    ASSERT_EQ(prima[10].etichetta, "32769.");
    ASSERT_EQ(prima[13].etichetta, "32772.");
    for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
        SCOPED_TRACE(estensione);
        const std::string p = cartella + "lungo" + estensione;
        ASSERT_EQ(salva_file(p), "");
        f->VisualWriter1->clear();
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(voci(doc()), prima);
        f->VisualWriter1->clear();
        componi(doc(), formati, righe);
    }
}

// A numbered list from 65530 going on after a paragraph past 65535, where no file's list can start: RTF keeps its
// numbers asking nothing; "Salva" as HTML or .aqw names the number before writing, and "No" writes nothing. "Sì"
// writes the file, which "Apri" names again.
TEST_F(DocumentoHtml, AListGoingOnPastTheLargestFirstNumberIsNamedBeforeSaving) {
    std::vector<Riga> righe;
    for (int k = 0; k < 14; ++k) righe.push_back({k == 9 ? -1 : 0, QString("Fattura %1").arg(k)});
    componi(doc(), {formato_elenco(QTextListFormat::ListDecimal, 1, 65530)}, righe);
    const std::vector<Voce> prima = voci(doc());
    ASSERT_EQ(prima[10].etichetta, "65539.");
    const std::string rtf = cartella + "lungo.rtf";
    ASSERT_EQ(salva_file(rtf), "");
    ASSERT_EQ(apri_file(rtf), "");
    EXPECT_EQ(voci(doc()), prima);
    const std::string numero = "1 numero di elenco fuori dai limiti (da 0 a 65535)";
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const std::string p = cartella + "lungo" + estensione;
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        EXPECT_FALSE(f->salva_in(p));
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "Il file " + p + " conterrebbe " + numero +
                      ": riaprendolo, i numeri dell'elenco cambierebbero. Salvato come RTF restano gli stessi. "
                      "Salvare comunque?");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
        EXPECT_FALSE(fs::exists(p));
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        EXPECT_TRUE(f->salva_in(p));
        EXPECT_EQ(apri_file(p),
                  "Il file " + p + " contiene " + numero + ", che BrixoWrite non mostra: salvandolo andranno persi.");
        ASSERT_EQ(apri_file(rtf), "");
    }
}

// A list's numbers as a browser reads them, "start" for the list and "value" for an item and those after it: the
// window shows them, and names those it cannot hold (from 0 to 65535), taking the nearer of the two.
TEST_F(DocumentoHtml, ItemValuesNumberAsInABrowserAndNumbersOutsideTheLimitsAreNamed) {
    const std::string nominato = "1 numero di elenco fuori dai limiti (da 0 a 65535)";
    struct Caso {
        const char* html;
        std::vector<const char*> etichette;
        std::string nominati;
    } casi[] = {
        {"<ol><li value=\"5\">a</li><li>b</li><li value=\"20\">c</li><li>d</li></ol>", {"5.", "6.", "20.", "21."}, ""},
        {"<ol start=\"3\"><li>a</li><li value=\" +2x\">b</li><li value=\"x\">c</li></ol>", {"3.", "2.", "3."}, ""},
        {"<ol type=\"a\"><li>a</li><li value=\"4\">b<ol><li value=\"9\">c</li></ol></li><li>d</li></ol>",
         {"a.", "d.", "9.", "e."}, ""},
        {"<ul><li value=\"7\">a</li></ul><ol><li value=\"0\">b</li></ol>", {"\u2022", "0."}, ""},
        {"<ol start=\"65535\"><li>a</li><li>b</li></ol>", {"65535.", "65536."}, ""},
        {"<ol start=\"70000\"><li>a</li></ol>", {"65535."}, nominato},
        {"<ol><li>a</li><li value=\"-2\">b</li></ol>", {"1.", "0."}, nominato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.html);
        const std::string p = cartella + "valori.html";
        std::ofstream(p, std::ios::trunc) << c.html;
        EXPECT_EQ(apri_file(p), c.nominati.empty() ? ""
                                                   : "Il file " + p + " contiene " + c.nominati +
                                                         ", che BrixoWrite non mostra: salvandolo andranno persi.");
        std::vector<std::string> etichette;
        for (const Voce& v : voci(doc())) etichette.push_back(v.etichetta.toStdString());
        EXPECT_EQ(etichette, std::vector<std::string>(c.etichette.begin(), c.etichette.end()));
    }
}

// Writer's list whose items start again from 5 and from 20 (its HTML's <li value>), then a total Writer puts on a
// new page (its RTF's "\pagebb"): each item with the label Writer shows in its reading of the same file, the total
// on a new page, and so again from every kind "Salva" writes. Writer's own RTF keeps no item's number: it reads as
// Writer reads it.
TEST_F(DocumentoHtml, WriterItemNumbersAndPageBreakComeBackFromEveryKind) {
    const std::vector<Voce> attese = {
        {0, "", "Fatture da incassare"}, {1, "5.", "Cinque 500,00"},      {1, "6.", "Sei 600,00"},
        {2, "a.", "Acconto 100,00"},     {1, "7.", "Sette 700,00"},       {1, "20.", "Venti 2.000,00"},
        {1, "21.", "Ventuno 2.100,00"},  {0, "", "Totale 5.900,00"}};
    auto pagine = [this] {
        std::vector<bool> r;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next())
            r.push_back(b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        return r;
    };
    const std::vector<bool> nuova_pagina = {false, false, false, false, false, false, false, true};
    for (const auto& [nome, testo] : {std::pair{"numeri.html", "numeri_html.txt"}, std::pair{"numeri.rtf", "numeri_rtf.txt"}}) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        fs::copy_file(DATI / nome, p, fs::copy_options::overwrite_existing);
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(parole_con_punti(doc()), parole(testo_file(DATI / testo)));
        if (std::string(nome).ends_with(".html")) {
            EXPECT_EQ(voci(doc()), attese);
        }
        EXPECT_EQ(pagine(), nuova_pagina);
        const std::vector<Voce> prima = voci(doc());
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            const std::string salvato = cartella + "numeri_salvati" + estensione;
            ASSERT_EQ(salva_file(salvato), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(salvato), "");
            EXPECT_EQ(voci(doc()), prima);
            EXPECT_EQ(pagine(), nuova_pagina);
            ASSERT_EQ(apri_file(p), "");
        }
    }
}

// What the window shows left of a paragraph's first line, where a list item's label stands.
QImage davanti_a(QTextEdit* e, const QString& testo) {
    QTextBlock b = e->document()->begin();
    while (b.isValid() && b.text() != testo) b = b.next();
    EXPECT_TRUE(b.isValid()) << testo.toStdString();
    const QRect r = e->cursorRect(QTextCursor(b));
    return e->viewport()->grab().toImage().copy(QRect(0, r.top(), r.left(), r.height()));
}

// A list an HTML starts at 3 shows "3." and "4." before its items, drawn as the window draws the third and fourth
// items of a list from 1.
TEST_F(DocumentoHtml, AListStartingAtThreeShowsThreeAndFour) {
    const std::string da_tre = cartella + "da_tre.html", da_uno = cartella + "da_uno.html";
    std::ofstream(da_tre) << "<ol start=\"3\"><li>Terza</li><li>Quarta</li></ol>";
    std::ofstream(da_uno) << "<ol><li>Prima</li><li>Seconda</li><li>Terza</li><li>Quarta</li></ol>";
    ASSERT_EQ(apri_file(da_tre), "");
    const QImage terza = davanti_a(f->VisualWriter1, "Terza"), quarta = davanti_a(f->VisualWriter1, "Quarta");
    ASSERT_EQ(apri_file(da_uno), "");
    EXPECT_EQ(terza, davanti_a(f->VisualWriter1, "Terza"));
    EXPECT_EQ(quarta, davanti_a(f->VisualWriter1, "Quarta"));
    EXPECT_NE(terza, davanti_a(f->VisualWriter1, "Prima"));
}

// A list item whose own format differs from the text's gets one style attribute, holding that format and its
// paragraph's settings, which every reader reads: the item comes back with both.
TEST_F(DocumentoHtml, ListItemsWriteOneStyleAndComeBackWithTheirSettings) {
    QTextCursor c = f->VisualWriter1->textCursor();
    c.insertText("Affitto 1.200,00");
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    QTextBlockFormat bf;
    bf.setTopMargin(12);
    bf.setRightMargin(30);
    c.mergeBlockFormat(bf);
    QTextCharFormat cf;
    cf.setFontPointSize(15);
    c.setBlockCharFormat(cf);
    const std::string p = cartella + "elenco.htm";
    ASSERT_EQ(salva_file(p), "");
    const QString html = testo_file(p);
    const qsizetype li = html.indexOf("<li ");
    ASSERT_NE(li, -1);
    EXPECT_EQ(html.mid(li, html.indexOf('>', li) - li).count("style="), 1) << html.toStdString();
    f->VisualWriter1->clear();
    ASSERT_EQ(apri_file(p), "");
    const QTextBlock b = doc().begin();
    ASSERT_NE(b.textList(), nullptr);
    EXPECT_EQ(b.text(), "Affitto 1.200,00");
    EXPECT_EQ(b.blockFormat().topMargin(), 12);
    EXPECT_EQ(b.blockFormat().rightMargin(), 30);
    EXPECT_EQ(b.charFormat().fontPointSize(), 15);
}

// Tags written otherwise than a browser expects are read as a browser reads them, hiding no amount and showing
// nothing a browser hides: a stray quote, "/", "<" or "=" where an attribute's name goes, a value ending in a
// backslash before an apostrophe of the text, character references without their ";". Nothing is named: a browser
// reads them all.
TEST_F(DocumentoHtml, TagsAndReferencesReadAsABrowserReadsThem) {
    struct Caso {
        const char* corpo;
        QString testo;
    } casi[] = {
        {"<p \"nota>Riga A 52,00</p><p>Riga B 53,00</p><p>Riga C 54,00</p>", "Riga A 52,00\nRiga B 53,00\nRiga C 54,00"},
        {"<p title='C:\\Fatture\\'>Riga 91,00</p><p>Dell'anno 92,00</p><p>Riga 93,00</p><p>Riga 94,00</p>",
         "Riga 91,00\nDell'anno 92,00\nRiga 93,00\nRiga 94,00"},
        {"<p>&copy 2024 &lt100 &amp &euro;5 &notit; &#8364 &#x41</p>", "\u00a9 2024 <100 & \u20ac5 \u00acit; \u20ac A"},
        {"<p/title=\"x\">uno</p><p <=\"a\">due</p><p =x>tre</p><p 'a' b>quattro</p><p a\"b=\"c>d\">cinque</p>",
         "uno\ndue\ntre\nquattro\ncinque"},
        {"<p>Totale<b/>100,00</b> <i a=b/>euro</p>", "Totale100,00 euro"},
        {"<p>a</p><p>b<tr>c</tr></p><tabella>d</tabella>", "a\nbc\nd"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.corpo);
        const std::string p = cartella + "browser.html";
        std::ofstream(p, std::ios::trunc) << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>" << c.corpo
                                          << "</body></html>\n";
        EXPECT_EQ(apri_file(p), "");
        EXPECT_EQ(doc().toPlainText(), c.testo);
    }
}

// "<!--" in a title, a style and a script is their text, never a comment that swallows the page (Writer reads no
// word of this one): every word and amount read, nothing named, the title as it stands; saved in every kind, the
// title and the text come back.
TEST_F(DocumentoHtml, CommentSignsInsideTitleStyleAndScriptAreTheirText) {
    const std::string p = cartella + "testi_grezzi.html";
    fs::copy_file(DATI / "testi_grezzi.html", p);
    EXPECT_EQ(apri_file(p), "");
    EXPECT_EQ(doc().toPlainText(), "uno due\nTotale 7,00");
    EXPECT_EQ(doc().metaInformation(QTextDocument::DocumentTitle), "Conti & note <!-- bozza");
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const std::string q = cartella + "grezzi" + estensione;
        ASSERT_EQ(salva_file(q), "");
        f->VisualWriter1->clear();
        ASSERT_EQ(apri_file(q), "");
        EXPECT_EQ(doc().toPlainText(), "uno due\nTotale 7,00");
        EXPECT_EQ(doc().metaInformation(QTextDocument::DocumentTitle), "Conti & note <!-- bozza");
    }
}

// A title whose text looks like lists, over lists the writer reworks (a numbered list from 3, a sub-list): only the
// body's lists are reworked, and every kind gives the title and the lists back as they were.
TEST_F(DocumentoHtml, ATitleThatLooksLikeListsIsTextWhileTheBodysListsAreWritten) {
    const std::string p = cartella + "titolo.html";
    std::ofstream(p) << "<html><head><title>&lt;body&gt;&lt;ol&gt;&lt;li&gt;Affitto&lt;ul&gt;&lt;li&gt;Luce</title>"
                        "</head><body><ol start=\"3\"><li>Affitto 1.200,00<ul><li>Acconto 100,00</li></ul></li>"
                        "<li>Luce 85,50</li></ol><p>fine</p></body></html>";
    ASSERT_EQ(apri_file(p), "");
    const QString titolo = "<body><ol><li>Affitto<ul><li>Luce";
    ASSERT_EQ(doc().metaInformation(QTextDocument::DocumentTitle), titolo);
    const std::vector<Voce> attese = {{1, "3.", "Affitto 1.200,00"}, {2, "\u2022", "Acconto 100,00"}, {1, "4.", "Luce 85,50"},
                                      {0, "", "fine"}};
    ASSERT_EQ(voci(doc()), attese);
    const auto prima = modello(doc());
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const std::string q = cartella + "titolo" + estensione;
        ASSERT_EQ(salva_file(q), "");
        f->VisualWriter1->clear();
        ASSERT_EQ(apri_file(q), "");
        EXPECT_EQ(doc().metaInformation(QTextDocument::DocumentTitle), titolo);
        EXPECT_EQ(voci(doc()), attese);
        EXPECT_EQ(modello(doc()), prima);
    }
}

// A picture beside the HTML is read from the HTML's folder or below it only: never from outside it, whatever the
// address says, never from a URL.
TEST_F(DocumentoHtml, PictureBesideReadOnlyFromTheFolderOrBelow) {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(VERDE);
    const std::string fuori = amb.dir.dir() + "fuori.png";
    ASSERT_TRUE(img.save(QString::fromStdString(fuori)));
    fs::create_directories(cartella + "foto");
    ASSERT_TRUE(img.save(QString::fromStdString(cartella + "foto/dentro 1.png")));
    fs::create_symlink(fuori, cartella + "collegamento.png");
    struct Caso {
        std::string indirizzo;
        bool letta;
    } casi[] = {{"foto/dentro%201.png", true}, {"./foto/../foto/dentro 1.png", true}, {"../fuori.png", false},
                {fuori, false}, {"file://" + fuori, false}, {"http://localhost/fuori.png", false},
                {"collegamento.png", false}, {"foto/manca.png", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indirizzo);
        const std::string p = cartella + "pagina.htm";
        std::ofstream(p) << "<html><body><p>x<img src=\"" << c.indirizzo << "\"></p></body></html>";
        ASSERT_EQ(apri_file(p), "");
        QImage letta;
        for (auto it = doc().begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                letta = doc().resource(QTextDocument::ImageResource,
                                       QUrl(it.fragment().charFormat().toImageFormat().name())).value<QImage>();
        EXPECT_EQ(letta.size(), c.letta ? img.size() : QSize(1, 1));  // else the empty picture
    }
}

// A picture held in a "data:" URL shows as a browser shows it, opened from HTML or our own format and back from
// every kind: blanks around the URL and in its base64 are no part of it, its data is percent-decoded first, and a
// control character in the base64 makes a broken picture, which stays broken.
TEST_F(DocumentoHtml, PictureInADataUrlReadsAsABrowserReadsItFromEveryKind) {
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, VERDE);
    img.setPixelColor(1, 0, Qt::red);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&b, "PNG"));
    const std::string base64 = png.toBase64().toStdString();
    ASSERT_EQ(base64.substr(0, 2), "iV");
    const std::string meta = base64.substr(0, 20), resto = base64.substr(20);
    struct Caso {
        std::string src;
        bool mostrata;
    } casi[] = {
        {"data:image/png;base64," + meta + "\v" + resto, false},
        {" DATA:image/png;base64,%69" + base64.substr(1, 19) + "\n  " + resto + " ", true},
        {"data:image/png;base64," + meta + "\x01" + resto, false},
        {"data:image/png;base64," + meta + "\t" + resto, true},
    };
    std::string html = "<html><body><p>prima";
    for (const Caso& c : casi) html += "<img src=\"" + c.src + "\">";
    html += "dopo</p></body></html>";
    for (const std::string nome : {"immagini.htm", "immagini.aqw"}) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        std::ofstream(p, std::ios::binary) << (nome.ends_with(".aqw") ? intestazione_aqw(pagina_vecchio_tipo()) : "")
                                           << html;
        ASSERT_EQ(apri_file(p), "");
        const auto letto = modello(doc());
        ASSERT_EQ(letto.size(), 1u);
        ASSERT_EQ(letto[0].immagini.size(), std::size(casi));
        for (std::size_t k = 0; k < std::size(casi); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(letto[0].immagini[k].convertToFormat(QImage::Format_RGB32),
                      casi[k].mostrata ? img : QImage());
        }
        riaperto_uguale_in_ogni_tipo("immagini");
    }
}

// Documents of another program's own kind are refused with their name and what to do, the text left as it was.
TEST_F(DocumentoHtml, DocxAndOtherZipsRefusedWithTheirNameAndWhatToDo) {
    f->VisualWriter1->textCursor().insertText("resta");
    for (const char* nome : {"scheda.docx", "scheda.odt", "scheda.aqw", "scheda.txt"}) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        fs::copy_file(DATI / "scheda.docx", p, fs::copy_options::overwrite_existing);
        EXPECT_EQ(apri_file(p), "Impossibile aprire il file: " + p +
                                    "\nÈ un documento di un altro programma (come .docx, .odt o .doc), che questa "
                                    "finestra non legge: salvarlo come RTF o HTML nell'altro programma e aprire quel "
                                    "file.");
        EXPECT_EQ(doc().toPlainText(), "resta");
    }
}

// The refusal of a .docx, a long message, shows whole in the program's message box on a 1366x768 screen: every
// line of it above the buttons, the box within the screen.
TEST_F(DocumentoHtml, DocxRefusalShowsWholeInTheMessageBox) {
    const std::string p = cartella + "Lettera al fornitore per il rinnovo del contratto di manutenzione.docx";
    fs::copy_file(DATI / "scheda.docx", p);
    test::MessaggiVeri veri(ctx);
    bool visto = false;
    test::quando_modale(qApp, [&](QWidget* w) {
        auto* m = qobject_cast<core::forms::MESSAGG*>(w);
        ASSERT_NE(m, nullptr);
        visto = true;
        const QLabel* l = m->Label1;
        const int serve = l->heightForWidth(l->width());
        const auto a = core::forms::altezze_messaggio(l->y(), serve, 768);
        EXPECT_FALSE(a.scorre);
        EXPECT_EQ(m->scorrimento, nullptr);
        EXPECT_EQ(m->height(), a.finestra);
        EXPECT_GE(l->height(), serve);
        EXPECT_LT(l->y() + serve, m->command1->y());
        EXPECT_TRUE(m->rect().contains(l->geometry()));
        EXPECT_LE(m->frameGeometry().height(), 768);
        QTest::keyClick(m->focusWidget(), Qt::Key_Return);
    });
    f->dialogo_apri = [p] { return QString::fromStdString(p); };
    QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
    EXPECT_TRUE(visto);
    ASSERT_EQ(veri.visti.size(), 1u);
    EXPECT_NE(veri.visti[0].find("salvarlo come RTF o HTML nell'altro programma e aprire quel file."),
              std::string::npos);
}

// A table changes no paragraph around it, and an empty cell or paragraph keeps its settings, through our format and
// HTML; so does a line break that ends a paragraph (Shift+Enter), in a cell too. The files mark an empty paragraph
// as browsers show one, never with an invisible character.
TEST_F(DocumentoHtml, TableKeepsTheParagraphsAroundItAndEmptyCellsTheirSettings) {
    const QString a_capo(QChar::LineSeparator);
    QTextCursor c = f->VisualWriter1->textCursor();
    c.insertText("prima" + a_capo);
    f->VisualWriter1->setTextCursor(c);
    ASSERT_TRUE(f->inserisci_tabella(2, 2));
    ASSERT_EQ(doc().rootFrame()->childFrames().size(), 1);
    auto* t = qobject_cast<QTextTable*>(doc().rootFrame()->childFrames()[0]);
    ASSERT_NE(t, nullptr);
    QTextBlockFormat centro;
    centro.setAlignment(Qt::AlignHCenter);
    QTextCharFormat grande;
    grande.setFontPointSize(15);
    QTextCursor vuota = t->cellAt(0, 0).firstCursorPosition();
    vuota.setBlockFormat(centro);  // empty, centred, what is typed in it large
    vuota.setBlockCharFormat(grande);
    t->cellAt(0, 1).firstCursorPosition().insertText("x" + a_capo);
    t->cellAt(1, 1).firstCursorPosition().insertText("r");  // the last cell ends in text
    c.movePosition(QTextCursor::End);
    c.insertText("l");
    f->VisualWriter1->setTextCursor(c);
    ASSERT_TRUE(f->inserisci_tabella(2, 2));  // then an empty paragraph, centred, right after a table
    c.movePosition(QTextCursor::End);
    c.setBlockFormat(centro);
    c.insertBlock(QTextBlockFormat());
    c.insertText("fine");
    ASSERT_EQ(doc().blockCount(), 12);
    const auto prima = modello(doc());
    ASSERT_EQ(prima[10].testo, "");
    ASSERT_EQ(prima[10].allineamento, Qt::AlignHCenter);
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const std::string p = cartella + "tabella" + estensione;
        ASSERT_EQ(salva_file(p), "");
        EXPECT_EQ(byte_file(p).find("\xEF\xBB\xBF"), std::string::npos);
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(modello(doc()), prima);
        t = qobject_cast<QTextTable*>(doc().rootFrame()->childFrames().value(0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->cellAt(0, 0).firstCursorPosition().blockCharFormat().fontPointSize(), 15);
    }
    // Also a table as another file gives it, a paragraph's text right after it.
    const std::string p = cartella + "altrui.aqw";
    std::ofstream(p, std::ios::binary) << intestazione_aqw(pagina_vecchio_tipo()) << "<td>r</table>l";
    ASSERT_EQ(apri_file(p), "");
    ASSERT_EQ(doc().blockCount(), 3);
    riaperto_uguale_in_ogni_tipo("altrui");
}

// The cells of the document's first table in text order, as "row,column rows x columns: text", the paragraphs of a
// cell joined by "|".
std::vector<std::string> griglia(const QTextDocument& d) {
    std::vector<std::string> r;
    const auto* t = qobject_cast<const QTextTable*>(d.rootFrame()->childFrames().value(0));
    if (!t) return r;
    for (int riga = 0; riga < t->rows(); ++riga)
        for (int colonna = 0; colonna < t->columns(); ++colonna) {
            const QTextTableCell c = t->cellAt(riga, colonna);
            if (c.row() != riga || c.column() != colonna) continue;
            QStringList testi;
            for (auto it = c.begin(); !it.atEnd(); ++it) testi << it.currentBlock().text();
            r.push_back(QString("%1,%2 %3x%4: %5")
                            .arg(riga).arg(colonna).arg(c.rowSpan()).arg(c.columnSpan()).arg(testi.join('|'))
                            .toStdString());
        }
    return r;
}

const std::vector<std::string> CELLE_WRITER = {"0,0 2x1: ",    "0,1 1x1: due",   "0,2 2x1: Affitto|1.200,00",
                                               "1,1 1x1: tre", "2,0 1x1: Luce", "2,1 1x1: 85,50",
                                               "2,2 1x1: 93,00"};

// A cell over two rows keeps its place whatever its first paragraph holds, as browsers and Writer show it: read
// from HTML, our own format and Writer's HTML and RTF, and back the same from every kind "Salva" writes.
TEST_F(DocumentoHtml, CellOverTwoRowsKeepsItsPlaceThroughEveryKind) {
    const std::string html =
        R"(<table border="1"><tr><td rowspan="2"><br></td><td>due</td></tr><tr><td>tre</td></tr></table>)";
    std::ofstream(cartella + "breve.htm", std::ios::binary) << html;
    std::ofstream(cartella + "breve.aqw", std::ios::binary) << intestazione_aqw(pagina_vecchio_tipo()) << html;
    for (const char* nome : {"celle.html", "celle.rtf"}) fs::copy_file(DATI / nome, cartella + nome);
    const std::vector<std::string> breve = {"0,0 2x1: ", "0,1 1x1: due", "1,1 1x1: tre"};
    for (const auto& [nome, attese] : {std::pair{"breve.htm", breve}, {"breve.aqw", breve},
                                      {"celle.html", CELLE_WRITER}, {"celle.rtf", CELLE_WRITER}}) {
        SCOPED_TRACE(nome);
        ASSERT_EQ(apri_file(cartella + nome), "");
        EXPECT_EQ(griglia(doc()), attese);
        for (const char* estensione : {".aqw", ".htm", ".rtf"}) {
            SCOPED_TRACE(estensione);
            ASSERT_EQ(salva_file(cartella + "salvato" + estensione), "");
            f->VisualWriter1->clear();
            ASSERT_EQ(apri_file(cartella + "salvato" + estensione), "");
            EXPECT_EQ(griglia(doc()), attese);
            ASSERT_EQ(apri_file(cartella + nome), "");
        }
    }
}

// "Apri" reads a file under the hourglass, which is gone when the text shows with its pages counted: the page
// count lays the text out again, seconds for a large table, and is done under the hourglass too.
TEST_F(DocumentoHtml, OpeningShowsTheHourglassWhileTheTextIsRead) {
    fs::copy_file(DATI / "celle.html", cartella + "celle.html");
    std::vector<Qt::CursorShape> cursori;
    const auto c = QObject::connect(&doc(), &QTextDocument::contentsChanged, [&] {
        cursori.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
    });
    ASSERT_EQ(apri_file(cartella + "celle.html"), "");
    QObject::disconnect(c);
    ASSERT_FALSE(cursori.empty());
    EXPECT_TRUE(std::all_of(cursori.begin(), cursori.end(), [](Qt::CursorShape s) { return s == Qt::WaitCursor; }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    std::string righe;
    for (int k = 0; k < 300; ++k) righe += "<p>riga " + std::to_string(k) + "</p>";
    std::ofstream(cartella + "righe.htm", std::ios::binary) << righe;
    ASSERT_EQ(apri_file(cartella + "righe.htm"), "");
    const int pagine = f->pagine();
    ASSERT_GT(pagine, 1);
    EXPECT_TRUE(f->VWStatusBar1->text().contains(QString("/%1 ").arg(pagine)))
        << f->VWStatusBar1->text().toStdString();
}

// A table read in any kind is at most two changes of the window's text (the text read, then what is mended in it),
// whatever its rows: the layout goes through a table whole on each change inside it, and a mend in each cell (here
// the line break that ends it) cost the table's square.
TEST_F(DocumentoHtml, ATableIsReadInAFewChangesOfTheText) {
    constexpr int RIGHE = 300;
    std::string html = "<table border=\"1\">", rtf = "{\\rtf1 ";
    for (int r = 0; r < RIGHE; ++r) {
        html += "<tr><td>voce " + std::to_string(r) + "<br></td><td>" + std::to_string(r) + ",00<br></td></tr>";
        rtf += "\\trowd\\cellx2000\\cellx4000\\intbl voce " + std::to_string(r) + "\\cell " + std::to_string(r) +
               ",00\\cell\\row ";
    }
    html += "</table>";
    const std::map<std::string, std::string> file = {
        {"tabella.htm", html},
        {"tabella.aqw", intestazione_aqw(pagina_vecchio_tipo()) + html},
        {"tabella.rtf", rtf + "}"}};
    for (const auto& [nome, dati] : file) {
        SCOPED_TRACE(nome);
        std::ofstream(cartella + nome, std::ios::binary) << dati;
        int cambi = 0;  // of a text holding something: the old text emptied is none
        const auto c = QObject::connect(&doc(), &QTextDocument::contentsChange,
                                        [&] { cambi += doc().characterCount() > 1; });
        ASSERT_EQ(apri_file(cartella + nome), "");
        QObject::disconnect(c);
        EXPECT_LE(cambi, 2);
        QTextTable* t = QTextCursor(doc().begin()).currentTable();
        if (!t) t = QTextCursor(doc().begin().next()).currentTable();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rows(), RIGHE);
        EXPECT_EQ(t->cellAt(RIGHE - 1, 1).firstCursorPosition().block().text(), QString("%1,00").arg(RIGHE - 1));
    }
}

// A text taller than the window is laid out at one width as it is read: the scroll bar coming and going with it
// changed the width, and the window laid the text out again whole at each.
TEST_F(DocumentoHtml, ALongTableIsLaidOutAtOneWidthAsItIsRead) {
    std::string html = "<table border=\"1\">";
    for (int r = 0; r < 200; ++r) html += "<tr><td>voce " + std::to_string(r) + "</td><td>1,00</td></tr>";
    std::ofstream(cartella + "lunga.htm", std::ios::binary) << html + "</table>";
    std::set<double> larghezze;
    double altezza = 0;
    const auto c = QObject::connect(doc().documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                                    [&](const QSizeF& s) {
                                        larghezze.insert(s.width());
                                        altezza = s.height();
                                    });
    ASSERT_EQ(apri_file(cartella + "lunga.htm"), "");
    QApplication::processEvents();
    QObject::disconnect(c);
    EXPECT_GT(altezza, f->VisualWriter1->viewport()->height());
    EXPECT_EQ(larghezze.size(), 1u) << ::testing::PrintToString(larghezze);
    EXPECT_TRUE(f->VisualWriter1->verticalScrollBar()->isVisible());
}

// Backgrounds saved by "Salva" as HTML and in our own format as the window shows them on the page: Qt would write a
// transparent or partly transparent one as bgcolor="transparent" or "rgba(...)", which browsers read as no colour and
// Writer as green or another colour. Writer's tables, their cells transparent, get no colour; a coloured cell keeps
// its colour, a partly transparent one becomes the colour it shows on white paper.
TEST_F(DocumentoHtml, BackgroundsSavedAsThePageShowsThem) {
    const std::regex bgcolor(R"x(bgcolor="([^"]*)")x");
    auto colori = [&](const std::string& html) {
        std::vector<std::string> r;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), bgcolor); it != std::sregex_iterator(); ++it)
            r.push_back((*it)[1]);
        return r;
    };
    struct Caso {
        std::string nome, html;
        std::vector<std::string> colori;
    };
    const std::string tabella = R"(<table style="background: transparent"><tr>)";
    const std::vector<Caso> casi = {
        {"conti.html", "", {}},
        {"celle.html", "", {}},
        {"scheda.html", "", {}},
        {"colori.htm",
         "<body style=\"background-color: transparent\">" + tabella +
             R"x(<td style="background: #ffff00">a</td><td style="background-color: rgba(255, 0, 0, 0.5)">b</td>)x"
             R"(<td style="background: transparent">c</td></tr></table>)",
         {"#ffff00", "#ff8080"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.html.empty())
            fs::copy_file(DATI / c.nome, cartella + c.nome, fs::copy_options::overwrite_existing);
        else
            std::ofstream(cartella + c.nome, std::ios::binary) << c.html;
        ASSERT_EQ(apri_file(cartella + c.nome), "");
        for (const char* estensione : {".htm", ".aqw"}) {
            SCOPED_TRACE(estensione);
            ASSERT_EQ(salva_file(cartella + "salvato" + estensione), "");
            EXPECT_EQ(colori(byte_file(cartella + "salvato" + estensione)), c.colori);
        }
    }
}

// HTML read as browsers show it: a <br> that ends a paragraph, a cell, a list item or a heading is no line of its
// own, and one more is a line break; <p><br></p> is an empty paragraph, in a cell too. Files of earlier versions,
// which marked empty paragraphs with a U+FEFF, read as they did.
TEST_F(DocumentoHtml, BreakThatEndsAParagraphIsNoLineOfItsOwn) {
    const QString a_capo(QChar::LineSeparator);
    struct Caso {
        std::string html;
        QStringList paragrafi;
    } casi[] = {
        {"<table><tr><td><p><br></p></td><td>a<br></td></tr></table><p><br></p><p>c</p>", {"", "", "a", "", "c"}},
        {"<p>a<br><br></p><p>b<br>c</p><br><ul><li>d<br></li></ul><h1>e<br></h1><div>f<br></div>",
         {"a" + a_capo, "b" + a_capo + "c", "", "d", "e", "f"}},
        {"<p>g<b>h<br></b> </p><p><span><br></span>i</p><p>j<br><img src=\"x.png\"></p>",
         {"gh", a_capo + "i", "j" + a_capo + QChar::ObjectReplacementCharacter}},
        {"<table><tr><td><p>\xEF\xBB\xBF</p></td><td>a</td></tr></table><p>\xEF\xBB\xBF</p><p>c</p>",
         {"", "", "a", "", "c"}},
    };
    const std::string p = cartella + "pagina.htm";
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.html);
        std::ofstream(p, std::ios::binary) << "<html><body>" << c.html << "</body></html>";
        ASSERT_EQ(apri_file(p), "");
        QStringList letti;
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) letti << b.text();
        EXPECT_EQ(letti, c.paragrafi);
    }
}

// Font names that Qt's HTML cannot carry come back whole, with their size.
TEST_F(DocumentoHtml, FontNamesWithQuotesAndBackslashComeBack) {
    QTextCursor c = f->VisualWriter1->textCursor();
    for (const QString& nome : {QString("Barra\\Rovescia"), QString("L'\"Apice\""), QString("Solo\"Doppie")}) {
        QTextCharFormat cf;
        cf.setFontFamilies({nome});
        cf.setFontPointSize(14);
        c.insertText(nome, cf);
    }
    for (const char* estensione : {".aqw", ".htm"}) {
        SCOPED_TRACE(estensione);
        const auto prima = modello(doc());
        ASSERT_EQ(prima[0].caratteri, "Barra\\Rovescia;L'\"Apice\";Solo\"Doppie;");
        const std::string p = cartella + "caratteri" + estensione;
        ASSERT_EQ(salva_file(p), "");
        ASSERT_EQ(apri_file(p), "");
        EXPECT_EQ(modello(doc()), prima);
        EXPECT_EQ(doc().lastBlock().begin().fragment().charFormat().fontPointSize(), 14);
    }
}

// The font an empty paragraph holds for what is typed in it comes back as well, such a name included: Qt writes it
// on the paragraph itself, where a name it cannot carry breaks the paragraph into a run of text. Also when no text
// has the name.
TEST_F(DocumentoHtml, EmptyParagraphKeepsAFontNameHtmlCannotCarry) {
    const QString nome = "L'\"Apice\"\\";
    QTextCharFormat cf;
    cf.setFontFamilies({nome});
    for (const QString& testo : {QString("r"), QString()}) {
        SCOPED_TRACE(testo.toStdString());
        f->VisualWriter1->clear();
        QTextCursor c = f->VisualWriter1->textCursor();
        c.setBlockCharFormat(cf);
        c.insertText(testo, cf);
        c.insertBlock(QTextBlockFormat(), cf);
        for (const char* estensione : {".aqw", ".htm"}) {
            SCOPED_TRACE(estensione);
            const std::string p = cartella + "vuoto" + estensione;
            ASSERT_EQ(salva_file(p), "");
            ASSERT_EQ(apri_file(p), "");
            ASSERT_EQ(doc().blockCount(), 2);
            EXPECT_EQ(doc().toPlainText(), testo + "\n");
            for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) {
                if (b.length() > 1) continue;  // Qt writes the paragraph's own format for an empty one only
                EXPECT_EQ(b.charFormat().fontFamilies().toStringList(), QStringList{nome}) << b.blockNumber();
            }
        }
    }
}

// What is typed, pasted or read is cleaned the same way where it comes in, so every kind gives it back: a U+FFFC
// in a pasted run (Qt's HTML would drop the run), a U+FEFF typed or starting a run of an RTF file.
TEST_F(DocumentoHtml, WhatIsTypedPastedOrReadComesBackFromEveryKind) {
    f->VisualWriter1->setFocus();
    for (QChar c : QString("a") + QChar(0xFEFF) + "b ") {
        QKeyEvent tasto(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(f->VisualWriter1, &tasto);
    }
    auto* dati = new QMimeData;
    dati->setHtml(QString("<p>x<b>gra") + QChar::ObjectReplacementCharacter + "ssetto</b></p>");
    QApplication::clipboard()->setMimeData(dati);
    QTest::mouseClick(f->CSCmdBtn[8], Qt::LeftButton);  // "Incolla"
    EXPECT_EQ(doc().toPlainText(), "ab xgrassetto");
    EXPECT_EQ(modello(doc())[0].grassetto, "grassetto");
    riaperto_uguale_in_ogni_tipo("incollato");

    const std::string rtf = cartella + "bom.rtf";
    std::ofstream(rtf, std::ios::binary) << "{\\rtf1 a\\b\\uc0\\u65279 b\\b0 c\\u65279\\par}";
    ASSERT_EQ(apri_file(rtf), "");
    EXPECT_EQ(doc().toPlainText(), "abc");
    riaperto_uguale_in_ogni_tipo("bom");
}

// What Qt's HTML reader would lose or change on the way back is read past: the text after a <link> in the body,
// a "white-space:pre" paragraph, which our own format would give back in a fixed-pitch font.
TEST_F(DocumentoHtml, LinkInTheBodyAndPreformattedParagraphComeBackFromEveryKind) {
    const std::string p = cartella + "link.htm";
    std::ofstream(p) << "<html><body><p>uno</p><link rel=\"stylesheet\" href=\"x.css\"><p>due</p>"
                        "<p style=\"white-space:pre\">tre  quattro</p><p>cinque</p></body></html>";
    ASSERT_EQ(apri_file(p), "");
    EXPECT_EQ(doc().toPlainText(), "uno\ndue\ntre  quattro\ncinque");
    riaperto_uguale_in_ogni_tipo("link");
}

// An ".aqw" whose page lies outside what a page can be is refused, as the store refuses a field out of its range.
TEST_F(DocumentoHtml, AqwHeaderOutsideThePageRangeIsRefused) {
    f->VisualWriter1->textCursor().insertText("resta");
    const PaginaDocumento buona{1, 1, 32767, 32767, 32767, 32767, 0};
    const std::string p = cartella + "pagina.aqw";
    for (PaginaDocumento cattiva : {PaginaDocumento{1440, 2147483000, 1440, 2147483000, 2147483647, 11906, 0},
                                    PaginaDocumento{1440, 1440, 1440, 1440, 32768, 11906, 0},
                                    PaginaDocumento{1440, 1440, 1440, 20000, 16837, 11906, 0},
                                    PaginaDocumento{0, 1440, 1440, 1440, 16837, 11906, 0}}) {
        std::ofstream(p, std::ios::binary) << intestazione_aqw(cattiva) << "<p>x</p>";
        EXPECT_EQ(apri_file(p), "Impossibile caricare il file: " + p) << cattiva.altezza << " " << cattiva.margine_basso;
        EXPECT_EQ(doc().toPlainText(), "resta");
    }
    std::ofstream(p, std::ios::binary) << intestazione_aqw(buona) << "<p>x</p>";
    EXPECT_EQ(apri_file(p), "");
    EXPECT_EQ(f->pagina(), buona);
    EXPECT_GE(f->pagine(), 1);
}

// Through LibreOffice itself (scripts/libreoffice.sh): tabs, a long line, a table and a picture saved by us come
// back from the HTML Writer writes of them, the picture in a file beside it; empty cells and paragraphs come back empty, and
// Writer's file holds no invisible mark of ours.
class DocumentoHtmlLibreOffice : public DocumentoHtml {
protected:
    // The HTML Writer writes of `file`, in the folder `uscita` beside it.
    std::string da_writer(const std::string& file, const std::string& uscita) {
        QTemporaryDir profilo;
        QProcess p;
        p.start(std::getenv("BRIXO_SOFFICE"),
                {"--headless", "-env:UserInstallation=" + QUrl::fromLocalFile(profilo.path()).toString(), "--convert-to",
                 "html:HTML (StarWriter)", "--outdir", QString::fromStdString(cartella + uscita),
                 QString::fromStdString(file)});
        EXPECT_TRUE(p.waitForFinished(300000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const std::string r = cartella + uscita + "/" + fs::path(file).stem().string() + ".html";
        EXPECT_TRUE(fs::exists(r));
        return r;
    }
};

TEST_F(DocumentoHtmlLibreOffice, TabsTableAndPictureComeBackThroughWriter) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    QTextCursor c = f->VisualWriter1->textCursor();
    c.insertText("Nome\tImporto\t12,50");
    c.insertBlock();
    c.insertText("\trientro");
    // A line longer than Writer writes on one line of its source.
    c.insertBlock();
    c.insertText("Vi ricordiamo che la fattura numero 12 risulta ancora da saldare alla data odierna, nonostante il "
                 "sollecito del mese scorso: totale fattura 1.234,56 euro, da versare entro la fine del mese.");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(VERDE);
    ASSERT_TRUE(img.save(QString::fromStdString(cartella + "logo.png")));
    f->VisualWriter1->setTextCursor(c);
    f->inserisci_immagine(QString::fromStdString(cartella + "logo.png"));
    c = f->VisualWriter1->textCursor();
    c.insertBlock();
    ASSERT_TRUE(f->inserisci_tabella(2, 2));
    ASSERT_EQ(doc().rootFrame()->childFrames().size(), 1);
    qobject_cast<QTextTable*>(doc().rootFrame()->childFrames()[0])->cellAt(0, 1).firstCursorPosition().insertText("a\tb");
    const auto prima = modello(doc());
    ASSERT_EQ(salva_file(cartella + "nostro.htm"), "");

    const std::string di_writer = da_writer(cartella + "nostro.htm", "writer");
    EXPECT_EQ(byte_file(di_writer).find("\xEF\xBB\xBF"), std::string::npos);

    f->VisualWriter1->clear();
    ASSERT_EQ(apri_file(di_writer), "");
    auto dopo = modello(doc());
    // Writer keeps text, tabs, cells and the picture; its own paragraph settings are its affair.
    auto essenziale = [](std::vector<Paragrafo> v) {
        for (auto& p : v) {
            p.allineamento = {};
            p.tabulazioni = {};
            p.caratteri = {};
            for (QImage& i : p.immagini) i = i.convertToFormat(QImage::Format_RGB32);
        }
        return v;
    };
    EXPECT_EQ(essenziale(dopo), essenziale(prima));
}

// Writer's table, its cells transparent, saved again by "Salva" as HTML: Writer reads no colour in it, and its
// cells across rows across them.
TEST_F(DocumentoHtmlLibreOffice, WriterTableSavedAgainStaysWithoutColourInWriter) {
    if (!std::getenv("BRIXO_SOFFICE")) GTEST_SKIP() << "BRIXO_SOFFICE not set";
    fs::copy_file(DATI / "celle.html", cartella + "celle.html");
    ASSERT_EQ(apri_file(cartella + "celle.html"), "");
    ASSERT_EQ(salva_file(cartella + "nostro.htm"), "");
    const std::string di_writer = da_writer(cartella + "nostro.htm", "writer");
    const std::string scritto = byte_file(di_writer);
    EXPECT_EQ(scritto.find("background: #"), std::string::npos) << scritto;
    EXPECT_EQ(scritto.find("bgcolor"), std::string::npos) << scritto;
    ASSERT_EQ(apri_file(di_writer), "");
    EXPECT_EQ(griglia(doc()), CELLE_WRITER);
}

}  // namespace
