/*
 * These tests drive the print control the way a report does, then check the result at two levels:
 * the laid-out pages and the PDF written from them. A document is recorded between
 * inizia_documento and fine_documento, and only after that is it paginated, written or converted.
 * Most of the checks read the finished PDF back through the poppler command-line tools, so they
 * judge what a reader of the file would find. Expected positions and line counts follow from a
 * Courier New of size 10, where a character is 6 points wide and a line about 11.33 points high.
 */
#include "core/forms/renderer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/contesto.h"
#include "support/processi.h"
#include "support/testo_pdf.h"
#include "support/temp_dir.h"

namespace core::forms {
namespace {

using test::testo_pdf;

std::string info_pdf(const std::string& file) { return test::esegui_comando("pdfinfo '" + file + "'"); }

// Gives -1 when the output has no "Pages:" line, as when pdfinfo could not read the file, so a
// failure is not mistaken for a count. The 6 is the length of "Pages:"; atoi skips the blanks that
// follow it.
int pagine_pdf(const std::string& file) {
    std::string info = info_pdf(file);
    std::size_t p = info.find("Pages:");
    return p == std::string::npos ? -1 : std::atoi(info.c_str() + p + 6);
}

// Each test gets its own folder, context and control. The order of the members matters: vsp is
// built from ctx, so ctx has to be declared first.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so the tests can use both
        // tools without checking again.
        if (!test::strumento_presente("pdftotext") || !test::strumento_presente("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    }
    // The name is appended with no separator, so this relies on dir() ending in one.
    std::string pdf(const char* nome) { return dir.dir() + nome; }

    test::TempDir dir;
    Contesto ctx;
    ControlloStampa vsp{ctx};
};

// QFontInfo reports the font actually found, not the one asked for, so this passes only where the
// Liberation families are installed.
TEST(PrintFonts, CourierNewBecomesLiberationMono) {
    EXPECT_EQ(QFontInfo(carattere_stampa({"Courier New", 10})).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(carattere_stampa({"Arial", 10})).family(), "Liberation Sans");
    EXPECT_EQ(QFontInfo(carattere_stampa({"Times New Roman", 10})).family(), "Liberation Serif");
    QFontInfo grassetto(carattere_stampa({"Courier New", 12, true}));
    EXPECT_TRUE(grassetto.bold());
    EXPECT_TRUE(grassetto.fixedPitch());
}

TEST(QtMetrics, CourierNewMeasuresAsAFixedPitchFont) {
    MetricheQt m;
    StileCarattere s{"Courier New", 10};
    EXPECT_NEAR(m.larghezza_testo("0123456789", s), 60, 0.5);  // 0.6 em per character
    EXPECT_NEAR(m.altezza_riga(s), 11.33, 0.2);
    // 50 characters of 6 points take 300; the extra point absorbs rounding. The text has no
    // blanks, so the 3 lines can come only from breaking inside a word.
    auto righe = m.righe_blocco(std::string(150, 'x'), false, s, 301);  // 50 characters per line
    EXPECT_EQ(righe.size(), 3u);
}

// Prints what a report gives it, keeping the pages for a look afterwards.
class StampanteRegistrata : public Stampante {
public:
    // Holds copies, so what was printed can be examined whatever the control does next.
    std::vector<DocumentoStampa> stampati;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const DocumentoStampa& d) override {
        stampati.push_back(d);
        return true;
    }
    // Unlike stampa, this does the real work, so a PDF asked of this printer is a genuine file.
    bool salva_pdf(const DocumentoStampa& d, const std::string& file) override {
        return scrivi_pdf(d, QString::fromStdString(file));
    }
};

// Sixty lines take about 680 points, less than an A4 page holds, so the page breaks come only from
// the two nuova_pagina calls: 60, 60 and 10 lines.
TEST_F(RendererTest, AHundredAndThirtyLineReportOnThreePages) {
    StampanteRegistrata stampante;
    vsp.imposta_stampante(&stampante);
    vsp.margine_sinistro("15mm");
    vsp.margine_superiore("10mm");
    vsp.orientamento(0);
    // With the preview off, fine_documento sends the document straight to the printer; hence
    // exactly one recorded print and no visible window.
    vsp.anteprima(false);
    vsp.inizia_documento();
    vsp.carattere("Courier New");
    vsp.dimensione_carattere(10);
    for (int i = 1; i <= 130; ++i) {
        vsp.stampa_riga("Riga " + std::to_string(i));
        if (i == 60 || i == 120) vsp.nuova_pagina();
    }
    vsp.fine_documento();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << "no window shows";

    ASSERT_TRUE(vsp.converti_pdf(pdf("report.pdf")));
    ASSERT_EQ(pagine_pdf(pdf("report.pdf")), 3);
    const int prima[] = {1, 61, 121};
    const int ultima[] = {60, 120, 130};
    for (int p = 0; p < 3; ++p) {
        std::string testo = testo_pdf(pdf("report.pdf"), p + 1);
        std::string atteso;
        for (int i = prima[p]; i <= ultima[p]; ++i) atteso += "Riga " + std::to_string(i) + "\n";
        // Blanks are dropped on both sides because pdftotext may space the text differently. Line
        // ends stay, so the comparison still proves one printed line for each report line.
        testo.erase(std::remove(testo.begin(), testo.end(), ' '), testo.end());
        atteso.erase(std::remove(atteso.begin(), atteso.end(), ' '), atteso.end());
        // pdftotext ends a page with a form feed. The trailing line ends and form feed are cut and
        // one line end is put back to match atteso; an empty page gives npos + 1 = 0, hence an
        // empty text that fails the comparison.
        EXPECT_EQ(testo.substr(0, testo.find_last_not_of("\n\f") + 1) + "\n", atteso) << "page " << p + 1;
    }
}

// 65 lines of 11.33 points need about 736, and A4 less the 15 mm on top leaves about 799. A third
// page would mean that the lines had overflowed before the explicit break.
TEST_F(RendererTest, SixtyFiveLinesFitOnAnA4Page) {
    vsp.margine_sinistro("15mm");
    vsp.margine_superiore("15mm");
    vsp.inizia_documento();
    for (int i = 1; i <= 65; ++i) vsp.stampa_riga("riga " + std::to_string(i));
    vsp.nuova_pagina();
    vsp.stampa_riga("pagina due");
    vsp.fine_documento();
    ASSERT_EQ(impagina_documento(vsp.documento()).size(), 2u);
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("a.pdf"))));
    EXPECT_EQ(pagine_pdf(pdf("a.pdf")), 2);
    std::string info = info_pdf(pdf("a.pdf"));
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    std::string prima = test::parole(testo_pdf(pdf("a.pdf"), 1));
    // The line end is part of the search, otherwise "riga 10" would satisfy it too.
    EXPECT_NE(prima.find("riga 1\n"), std::string::npos);
    EXPECT_NE(prima.find("riga 65"), std::string::npos);
    EXPECT_NE(testo_pdf(pdf("a.pdf"), 2).find("pagina due"), std::string::npos);
}

TEST_F(RendererTest, ALongReportGoesOnToTheNextPageByItself) {
    vsp.orientamento(1);
    vsp.inizia_documento();
    for (int i = 1; i <= 100; ++i) vsp.stampa_riga("riga " + std::to_string(i));
    vsp.fine_documento();
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("b.pdf"))));
    std::string info = info_pdf(pdf("b.pdf"));
    EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
    // 595 points less two margins of 10 mm leave 538.6, and 538.6 / 11.33 gives 47 whole lines;
    // 100 lines therefore split into 47, 47 and 6.
    EXPECT_EQ(pagine_pdf(pdf("b.pdf")), 3);  // 47 lines a landscape page
    EXPECT_NE(testo_pdf(pdf("b.pdf"), 3).find("riga 100"), std::string::npos);
}

TEST_F(RendererTest, ColumnsMadeOfBlanksStayAligned) {
    vsp.inizia_documento();
    vsp.stampa_riga("Conto        Dare       Avere");
    vsp.grassetto(true);
    vsp.stampa_riga("Cassa      100,00      200,00");
    vsp.fine_documento();
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("c.pdf"))));
    std::string testo = testo_pdf(pdf("c.pdf"), 1);
    // Column of a word within its line: its offset less that of the line's first character. On the
    // first line rfind finds no line end and the offset is counted from 0.
    auto colonna = [&](const std::string& riga, const std::string& parola) {
        std::size_t inizio = testo.find(riga);
        std::size_t a_capo = testo.rfind('\n', inizio);
        return testo.find(parola, inizio) - (a_capo == std::string::npos ? 0 : a_capo + 1);
    };
    // Adding the word lengths compares the right edges, column 29 in both lines. The second line
    // is bold, so this also requires bold characters to be as wide as plain ones.
    EXPECT_EQ(colonna("Conto", "Avere") + 5, colonna("Cassa", "200,00") + 6);
}

TEST_F(RendererTest, LinesWiderThanThePageWrapWithoutLosingACharacterAcrossAPageBreak) {
    vsp.inizia_documento();
    std::string attese;
    auto riga = [&](const std::string& t) {
        vsp.stampa_riga(t);
        attese += t;
    };
    // Short lines bring the wide ones to the foot of the first page, so that their wrapped parts go on.
    for (int i = 1; i <= 64; ++i) riga("riga " + std::to_string(i));
    std::string parole, cifre;
    for (int k = 0; k < 30; ++k) parole += "parola" + std::to_string(k) + " ";
    // 200 digits need 1200 points against 538.6 available, so they must be cut into three lines.
    for (int k = 0; k < 20; ++k) cifre += "0123456789";
    riga(parole);
    riga(cifre);  // no place to break between words
    riga(std::string(120, '-'));
    riga("fine");
    vsp.fine_documento();
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("e.pdf"))));
    ASSERT_EQ(pagine_pdf(pdf("e.pdf")), 2);
    std::string testo = testo_pdf(pdf("e.pdf"), 1) + testo_pdf(pdf("e.pdf"), 2);
    // Wrapping adds line ends and may drop blanks, so all white space is ignored; any other
    // character lost, doubled or moved still shows. The cast is needed because isspace is
    // undefined for negative char values.
    auto senza_spazi = [](std::string t) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                t.end());
        return t;
    };
    EXPECT_EQ(senza_spazi(testo), senza_spazi(attese));
}

TEST_F(RendererTest, FittedLinesShrinkTogetherToTheWidestAndStayWhole) {
    vsp.inizia_documento();
    vsp.adatta_righe(true);
    const std::string larga = "Conto" + std::string(89, ' ') + "Avere";  // 99 columns: 594 points at 10
    vsp.stampa_riga(larga);
    vsp.stampa_riga("Cassa");
    vsp.fine_documento();
    auto pagine = impagina_documento(vsp.documento());
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_EQ(pagine[0].elementi.size(), 2u);
    // "Cassa" would fit at full size, yet it must take the scale of the widest line, 538.6 / 594 =
    // 0.907.
    for (const Elemento& e : pagine[0].elementi) {
        EXPECT_FALSE(e.a_capo);
        EXPECT_NEAR(e.scala, 538.6 / 594, 0.005);  // A4 less two margins of 10 mm
    }
    // The line step shrinks with the text, from 11.33 to about 10.27 points.
    EXPECT_NEAR(pagine[0].elementi[1].y - pagine[0].elementi[0].y, 11.33 * 538.6 / 594, 0.2);
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("f.pdf"))));
    std::string testo = testo_pdf(pdf("f.pdf"), 1);
    std::size_t conto = testo.find("Conto"), avere = testo.find("Avere");
    ASSERT_NE(conto, std::string::npos);
    ASSERT_NE(avere, std::string::npos);
    // Both searches reach the same line end only if none lies between the two words, which shows
    // that the wide line was not wrapped.
    EXPECT_EQ(testo.find('\n', conto), testo.find('\n', avere)) << "one line:\n" << testo;

    // Lines that already fit keep their size.
    vsp.inizia_documento();
    vsp.adatta_righe(true);
    vsp.stampa_riga("Cassa");
    vsp.fine_documento();
    // Fitting only ever shrinks: a short line is not enlarged to fill the width.
    EXPECT_EQ(impagina_documento(vsp.documento())[0].elementi[0].scala, 1);
}

TEST_F(RendererTest, TextBlockTableAndPicture) {
    QImage immagine(40, 20, QImage::Format_RGB32);
    immagine.fill(Qt::red);
    std::string file_immagine = dir.dir() + "pagina.png";
    ASSERT_TRUE(immagine.save(QString::fromStdString(file_immagine)));

    // 15840 twips at 20 to the point are 792 points; the width stays that of A4, hence 595 x 792
    // below.
    vsp.altezza_pagina(15840 / TWIP_PER_PUNTO);  // "11 pollici"
    vsp.inizia_documento();
    vsp.stampa_testo("<p><b>Data:</b> 01/02/2013</p><p>Appunto della giornata</p>", true);
    vsp.inizia_tabella(2, 2, 150, 60, 7);
    // The carriage return starts a new line inside the cell. Rows and columns count from 1, and
    // the two cells left unset stay empty.
    vsp.cella(1, 1, "Rossi Mario\rVia Roma 1");
    vsp.cella(2, 2, "Bianchi");
    vsp.fine_tabella();
    vsp.disegna_immagine(file_immagine, 300, 600);
    vsp.fine_documento();
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("d.pdf"))));
    std::string info = info_pdf(pdf("d.pdf"));
    EXPECT_NE(info.find("595 x 792 pts"), std::string::npos) << info;
    std::string testo = test::parole(testo_pdf(pdf("d.pdf"), 1));
    for (const char* atteso :
         {"Data: 01/02/2013", "Appunto della giornata", "Rossi Mario", "Via Roma 1", "Bianchi"}) {
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso << "\n" << testo;
    }
    // pdfimages lists the width and height in pixels, so the picture must be embedded at its own
    // 40 x 20, not resampled.
    EXPECT_NE(test::esegui_comando("pdfimages -list '" + pdf("d.pdf") + "'").find("40    20"), std::string::npos);
}

TEST_F(RendererTest, PrintedTextComesOutOfThePdfAsWrittenWhateverServesTheFont) {
    // The program's fonts, then families that carry ligatures ("fi", "ff", "ffi", "fl") where they are installed;
    // one that is not installed is served by another font, which must not ligate either.
    const char* famiglie[] = {"Courier New", "Arial",       "Times New Roman", "DejaVu Sans", "DejaVu Serif",
                              "Noto Sans",   "Noto Serif",  "C059",            "P052",        "Nimbus Roman",
                              "URW Bookman", "Nimbus Sans", "Liberation Serif"};
    const std::string parole_legate = "differita fiscale affluenza flotta officina";
    std::vector<std::string> attese;
    vsp.inizia_documento();
    for (const char* famiglia : famiglie) {
        vsp.carattere(famiglia);
        // The family name in front makes each expected text unique, so a failure tells which font
        // and which way of printing (line, block, rich text or cell) caused it.
        const std::string nome = std::string(famiglia) + " ";
        attese.push_back(nome + "riga " + parole_legate);
        vsp.stampa_riga(attese.back());
        attese.push_back(nome + "blocco " + parole_legate);
        vsp.stampa_testo(attese.back());
        attese.push_back(nome + "ricco differita fiscale");
        vsp.stampa_testo("<p>" + nome + "ricco <b>differita</b> <i>fiscale</i></p>", true);
        attese.push_back(nome + "cella " + parole_legate);
        vsp.inizia_tabella(1, 1, 500, 14, 0);
        vsp.cella(1, 1, attese.back());
        vsp.fine_tabella();
    }
    vsp.fine_documento();
    ASSERT_TRUE(scrivi_pdf(vsp.documento(), QString::fromStdString(pdf("legature.pdf"))));
    const std::string testo = test::parole(test::testo_pdf(pdf("legature.pdf")));
    // These are the first two UTF-8 bytes shared by the ligature characters; U+FB01, for example,
    // is EF AC 81.
    EXPECT_EQ(testo.find("\xEF\xAC"), std::string::npos) << "a ligature (U+FB00-U+FB06) in:\n" << testo;
    for (const auto& riga : attese) EXPECT_NE(testo.find(riga), std::string::npos) << riga << "\n" << testo;
}

TEST_F(RendererTest, AnUnwritableFolderGivesNoPdf) {
    vsp.inizia_documento();
    vsp.stampa_riga("x");
    vsp.fine_documento();
    // The folder "manca" is never created, so the file cannot be opened; the writer has to report
    // that instead of making the folder.
    EXPECT_FALSE(scrivi_pdf(vsp.documento(), QString::fromStdString(dir.dir() + "manca/x.pdf")));
}

TEST(QtPrinter, WithoutPrintersItIsUnavailableButMakesThePdf) {
    test::TempDir dir;
    Contesto ctx;
    MessaggiRegistrati messaggi;
    // Set before anything is printed, so that the message about the missing printer is recorded
    // here.
    ctx.messaggi = &messaggi;
    StampanteQt stampante;
    ControlloStampa vsp(ctx, &stampante);
    vsp.inizia_documento();
    vsp.stampa_riga("x");
    vsp.fine_documento();  // no preview: goes to the printer
    if (stampante.disponibile()) GTEST_SKIP() << "this machine has a printer";
    // Equality with the whole record means that this message came once and no other with it.
    EXPECT_EQ(messaggi.tutto(), MSG_NESSUNA_STAMPANTE);
    // The failed print must not lose the document: it can still be converted afterwards.
    EXPECT_TRUE(vsp.converti_pdf(dir.dir() + "x.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "x.pdf"));
}

}  // namespace
}  // namespace core::forms
