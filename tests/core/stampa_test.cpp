/*
 * Checks how a report becomes a document, how that document is laid out on pages, and when it
 * reaches the printer. The tests drive ControlloStampa, then read the operations kept in
 * documento() or pass them to impagina with fixed measures, so that expected positions can be
 * worked out by hand. A printer and a message box that only record take the place of real ones:
 * flags choose the step that fails, lists show what got through. Reports set the page and the
 * preview mode before inizia_documento and add content up to fine_documento, which prints at once
 * only when preview is off. The last tests cover the zoom and integer format functions.
 */
#include "core/print/stampa.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/contesto.h"

namespace core {
namespace {

// Each flag is the answer to one request and starts as a success, so a test switches off only the
// step it wants to fail.
class StampanteRegistrata : public Stampante {
public:
    bool installata = true;
    bool conferma_dialogo = true;
    bool riesce = true;
    bool pdf_riesce = true;
    std::vector<DocumentoStampa> stampati;
    std::vector<std::string> pdf;

    bool disponibile() override { return installata; }
    bool dialogo() override { return conferma_dialogo; }
    // Keeps a copy only when the print succeeds, so the size of stampati counts printed documents,
    // not attempts, and a copy stays as it was when vsp starts another document.
    bool stampa(const DocumentoStampa& d) override {
        if (riesce) stampati.push_back(d);
        return riesce;
    }
    // Unlike stampa, this records the file name even when it goes on to report failure, so pdf
    // lists the conversions that reached the printer.
    bool salva_pdf(const DocumentoStampa&, const std::string& file) override {
        pdf.push_back(file);
        return pdf_riesce;
    }
};

// Fixed-pitch measures: lines 1.2 x the size, characters 0.6 x the size wide.
class MetricheFisse : public Metriche {
public:
    double altezza_riga(const StileCarattere& s) override { return s.dimensione * 1.2; }
    double larghezza_testo(const std::string& t, const StileCarattere& s) override {
        return static_cast<double>(t.size()) * s.dimensione * 0.6;
    }
    std::vector<double> righe_blocco(const std::string& t, bool, const StileCarattere& s,
                                     double larghezza) override {
        // Only whole characters fit on a line: at size 10 a character is 6 points wide, so 538
        // points hold 89 of them.
        double per_riga = std::floor(larghezza / (s.dimensione * 0.6));
        // An empty text still takes one line. 890 characters at 89 a line give 10, and one more
        // character would give 11.
        auto n = static_cast<std::size_t>(std::max(1.0, std::ceil(static_cast<double>(t.size()) / per_riga)));
        return std::vector<double>(n, s.dimensione * 1.2);
    }
};

class PrintTest : public ::testing::Test {
protected:
    // This runs after vsp has been built on ctx, so vsp has to look up the message box through ctx
    // when it needs it, not at construction.
    PrintTest() { ctx.messaggi = &messaggi; }

    // A report's opening, in the order reports use.
    void apri_report(bool anteprima) {
        // Margins, orientation and preview mode come before the document starts, the font after
        // it.
        vsp.margine_sinistro(ctx.margine_sinistro);
        vsp.margine_superiore(ctx.margine_superiore);
        vsp.orientamento(ctx.rec_param_lettura.orientamento);
        vsp.anteprima(anteprima);
        vsp.inizia_documento();
        vsp.carattere(ctx.carattere_stampa_corrente);
        vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);
    }

    Contesto ctx;
    MessaggiRegistrati messaggi;
    StampanteRegistrata stampante;
    // Members are built in the order of declaration and destroyed in reverse, so vsp must stay
    // below the context and the printer it is given.
    ControlloStampa vsp{ctx, &stampante};
    MetricheFisse metriche;
};

// Units may be in upper case or follow a space, and the decimal mark may be a point or a comma. A
// bare number is in twips, 20 to the point, so 1440 gives 72. No text, a unit without a number and
// an unknown unit give no value, which differs from a measure of zero.
TEST(LengthInPoints, ReadsThePrintControlsUnits) {
    struct Caso {
        const char* testo;
        std::optional<double> punti;
    };
    const Caso casi[] = {
        {"15mm", 15 * PUNTI_PER_MM},
        {"10 mm", 10 * PUNTI_PER_MM},
        {"1,5cm", 15 * PUNTI_PER_MM},
        {"2.5MM", 2.5 * PUNTI_PER_MM},
        {"1in", 72.0},
        {"12pt", 12.0},
        {"1440", 72.0},
        {"", std::nullopt},
        {"mm", std::nullopt},
        {"15km", std::nullopt},
    };
    for (const auto& c : casi) {
        auto valore = misura_in_punti(c.testo);
        // Stops here on a mismatch, because the comparison below reads both optionals and needs
        // them both filled.
        ASSERT_EQ(valore.has_value(), c.punti.has_value()) << c.testo;
        if (valore) {
            EXPECT_NEAR(*valore, *c.punti, 1e-9) << c.testo;
        }
    }
}

// A line takes the style in force when it is added, so switching bold on and off later leaves
// earlier lines alone and adds no operation of its own.
TEST_F(PrintTest, AReportBuildsTheDocumentPageByPage) {
    ctx.margine_sinistro = "15mm";
    ctx.margine_superiore = "20mm";
    ctx.rec_param_lettura.orientamento = 1;
    apri_report(true);
    vsp.stampa_riga("Intestazione");
    vsp.grassetto(true);
    vsp.stampa_riga("Totale");
    vsp.grassetto(false);
    vsp.nuova_pagina();
    vsp.stampa_riga("");
    vsp.stampa_testo("Testo libero");
    vsp.fine_documento();

    const DocumentoStampa& d = vsp.documento();
    EXPECT_NEAR(d.pagina.margine_sinistro, 15 * PUNTI_PER_MM, 1e-9);
    EXPECT_NEAR(d.pagina.margine_superiore, 20 * PUNTI_PER_MM, 1e-9);
    EXPECT_TRUE(d.pagina.orizzontale);
    // Landscape swaps the sides of the sheet: its width is the height of an upright A4.
    EXPECT_NEAR(d.pagina.larghezza_carta(), ALTEZZA_A4, 1e-9);
    using Pagine = std::vector<std::vector<std::string>>;
    EXPECT_EQ(d.pagine(), (Pagine{{"Intestazione", "Totale"}, {"", "Testo libero"}}));
    const auto& intestazione = std::get<OpRiga>(d.operazioni[0]);
    const auto& totale = std::get<OpRiga>(d.operazioni[1]);
    EXPECT_EQ(intestazione.stile.nome, "Courier New");
    EXPECT_EQ(intestazione.stile.dimensione, 10);
    EXPECT_FALSE(intestazione.stile.grassetto);
    EXPECT_TRUE(totale.stile.grassetto);
    // Operation 2 is the page break, so 3 is the empty line, which counts as an operation like any
    // other.
    EXPECT_FALSE(std::get<OpRiga>(d.operazioni[3]).stile.grassetto);
    EXPECT_TRUE(stampante.stampati.empty()) << "a previewed document waits for the preview";
}

TEST_F(PrintTest, AHundredAndThirtyLineReportWithTwoNewPages) {
    ctx.margine_sinistro = "15mm";
    ctx.margine_superiore = "10mm";
    apri_report(false);
    std::vector<std::vector<std::string>> attese(1);
    for (int i = 1; i <= 130; ++i) {
        vsp.stampa_riga("Riga " + std::to_string(i));
        attese.back().push_back("Riga " + std::to_string(i));
        // The breaks leave pages of 60, 60 and 10 lines. Sixty lines of 12 points take 720, less
        // than a page holds, so impagina adds no breaks of its own and the count stays at three.
        if (i == 60 || i == 120) {
            vsp.nuova_pagina();
            attese.emplace_back();
        }
    }
    EXPECT_TRUE(stampante.stampati.empty());
    vsp.fine_documento();
    ASSERT_EQ(stampante.stampati.size(), 1u) << "without preview the end of the document prints it";
    EXPECT_EQ(stampante.stampati[0].pagine(), attese);
    EXPECT_EQ(impagina(vsp.documento(), metriche).size(), 3u);
}

TEST_F(PrintTest, StartingADocumentGivesAnEmptyOneOnTheFirstPage) {
    apri_report(true);
    vsp.stampa_riga("vecchio");
    vsp.fine_documento();
    vsp.inizia_documento();
    // One page with no lines, not an empty list: the first page exists as soon as the document
    // starts.
    EXPECT_EQ(vsp.documento().pagine(), std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(vsp.in_corso());
}

TEST_F(PrintTest, WithoutPreviewTheEndOfTheDocumentPrints) {
    apri_report(false);
    vsp.stampa_riga("riga");
    vsp.fine_documento();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    EXPECT_EQ(stampante.stampati[0].pagine(), std::vector<std::vector<std::string>>{{"riga"}});
    EXPECT_TRUE(messaggi.chiamate.empty());
}

// A missing printer costs only the printing: the user is warned once, and the document is kept
// with its lines.
TEST_F(PrintTest, WithoutAPrinterAMessageAndTheDocumentStays) {
    stampante.installata = false;
    apri_report(false);
    vsp.stampa_riga("riga");
    vsp.fine_documento();
    EXPECT_TRUE(stampante.stampati.empty());
    ASSERT_EQ(messaggi.chiamate.size(), 1u);
    EXPECT_EQ(messaggi.chiamate[0].prompt, MSG_NESSUNA_STAMPANTE);
    EXPECT_EQ(messaggi.chiamate[0].stile, MSG_ATTENZIONE);
    EXPECT_EQ(vsp.documento().pagine(), std::vector<std::vector<std::string>>{{"riga"}});
    EXPECT_TRUE(vsp.converti_pdf("/tmp/x.pdf")) << "the kept document can still become a PDF";
    EXPECT_EQ(stampante.pdf.back(), "/tmp/x.pdf");

    // Built with no printer at all, the control behaves as with one that is not available: it
    // returns false and gives one more message.
    ControlloStampa senza_stampante(ctx);
    senza_stampante.stampa_riga("x");
    EXPECT_FALSE(senza_stampante.stampa_documento());
    EXPECT_EQ(messaggi.chiamate.size(), 2u);
}

// Preview mode ends in two ways, by a successful print from the preview or by azzera when it
// closes. Otherwise the next report, meant for the printer, would stop at the preview.
TEST_F(PrintTest, PreviewModeDoesNotCarryOverToTheNextReport) {
    apri_report(true);
    vsp.stampa_riga("anteprima stampata");
    vsp.fine_documento();
    ASSERT_TRUE(vsp.stampa_documento());  // "&Stampa" in the preview
    EXPECT_FALSE(vsp.anteprima());

    vsp.anteprima(true);
    vsp.inizia_documento();
    vsp.fine_documento();
    vsp.azzera();  // the preview closed
    EXPECT_FALSE(vsp.anteprima());
    vsp.inizia_documento();
    vsp.stampa_riga("diretta");
    vsp.fine_documento();
    // The two are the one printed from the preview and the direct one; the document closed with
    // azzera was never printed.
    ASSERT_EQ(stampante.stampati.size(), 2u);
    EXPECT_EQ(stampante.stampati[1].pagine(), std::vector<std::vector<std::string>>{{"diretta"}});

    stampante.installata = false;
    vsp.anteprima(true);
    EXPECT_FALSE(vsp.stampa_documento());
    EXPECT_TRUE(vsp.anteprima()) << "a document not printed stays in the preview";
}

// Here the printer is available but the job fails, which has a message of its own, different from
// the one for a missing printer.
TEST_F(PrintTest, AFailedPrintSaysSo) {
    stampante.riesce = false;
    apri_report(true);
    vsp.stampa_riga("riga");
    vsp.fine_documento();
    EXPECT_FALSE(vsp.stampa_documento());
    EXPECT_EQ(messaggi.tutto(), MSG_STAMPA_NON_RIUSCITA);
}

TEST_F(PrintTest, PrinterDialogAndPdfGoToThePrinter) {
    apri_report(true);
    vsp.fine_documento();
    EXPECT_TRUE(vsp.dialogo_stampante());
    stampante.conferma_dialogo = false;
    // Cancelling the dialog is a choice of the user, not an error, so it returns false without a
    // message.
    EXPECT_FALSE(vsp.dialogo_stampante());
    EXPECT_FALSE(vsp.converti_pdf("")) << "no file name, no conversion";
    EXPECT_TRUE(vsp.converti_pdf("/tmp/a.pdf"));
    EXPECT_EQ(stampante.pdf, std::vector<std::string>{"/tmp/a.pdf"});
    EXPECT_TRUE(messaggi.chiamate.empty());

    stampante.pdf_riesce = false;
    EXPECT_FALSE(vsp.converti_pdf("/sola-lettura/a.pdf"));
    ASSERT_EQ(messaggi.chiamate.size(), 1u);
    EXPECT_EQ(messaggi.chiamate[0].prompt, std::string(MSG_PDF_NON_RIUSCITO) + "/sola-lettura/a.pdf");
    EXPECT_EQ(messaggi.chiamate[0].stile, MSG_ATTENZIONE);
}

// Text that misura_in_punti cannot read leaves the last good margin in place instead of setting it
// to zero.
TEST_F(PrintTest, AnUnreadableMarginChangesNothing) {
    vsp.margine_sinistro("12mm");
    vsp.margine_sinistro("");
    vsp.margine_sinistro("abc");
    EXPECT_NEAR(vsp.impostazione().margine_sinistro, 12 * PUNTI_PER_MM, 1e-9);
}

TEST_F(PrintTest, TablesAndPicturesOfTheLabels) {
    vsp.altezza_pagina(17280 / TWIP_PER_PUNTO);  // "12 pollici"
    vsp.inizia_documento();
    vsp.inizia_tabella(8, 3, 70, 36, 6);
    vsp.cella(1, 1, "Rossi\rVia Roma 1");
    vsp.cella(8, 3, "ultima");
    // Rows and columns count from 1. A cell outside the 8 by 3 table is dropped, and column 4 of
    // row 1 does not run over into row 2.
    vsp.cella(9, 1, "fuori");
    vsp.cella(1, 4, "fuori");
    vsp.fine_tabella();
    vsp.disegna_immagine("/tmp/pagina.jpg", 2.5, 2.5);
    vsp.fine_documento();

    const DocumentoStampa& d = vsp.documento();
    EXPECT_NEAR(d.pagina.altezza_carta(), 864, 1e-9);
    // The table with its cells is one operation and the picture the other; ending the table adds
    // none.
    ASSERT_EQ(d.operazioni.size(), 2u);
    const auto& t = std::get<OpTabella>(d.operazioni[0]);
    EXPECT_EQ(t.righe, 8);
    EXPECT_EQ(t.colonne, 3);
    EXPECT_EQ(t.allineamento, 6);
    EXPECT_EQ(t.cella(1, 1), "Rossi\rVia Roma 1");
    EXPECT_EQ(t.cella(8, 3), "ultima");
    EXPECT_EQ(std::count(t.celle.begin(), t.celle.end(), "fuori"), 0);
    const auto& i = std::get<OpImmagine>(d.operazioni[1]);
    EXPECT_EQ(i.file, "/tmp/pagina.jpg");
}

TEST_F(PrintTest, AFullPageMovesOnToTheNextByItself) {
    // A4 with 10 mm margins leaves 785.2 points: 65 lines of 12 points fit, the 66th goes on.
    apri_report(true);
    for (int i = 1; i <= 66; ++i) vsp.stampa_riga("riga " + std::to_string(i));
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    ASSERT_EQ(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].elementi.size(), 65u);
    ASSERT_EQ(pagine[1].elementi.size(), 1u);
    const Elemento& ultima = pagine[1].elementi[0];
    // The index counts operations from 0, so 65 is the 66th line.
    EXPECT_EQ(ultima.operazione, 65u);
    EXPECT_NEAR(ultima.y, vsp.documento().pagina.margine_superiore, 1e-9);
    EXPECT_NEAR(pagine[0].elementi[1].y - pagine[0].elementi[0].y, 12, 1e-9);
}

TEST_F(PrintTest, NewPageAndEmptyDocument) {
    apri_report(true);
    vsp.fine_documento();
    EXPECT_EQ(impagina(vsp.documento(), metriche).size(), 1u) << "an empty document still has its page 1";

    vsp.inizia_documento();
    vsp.stampa_riga("a");
    vsp.nuova_pagina();
    vsp.nuova_pagina();
    vsp.stampa_riga("b");
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    // Two breaks in a row leave a blank page between "a" and "b"; they are not merged.
    ASSERT_EQ(pagine.size(), 3u);
    EXPECT_TRUE(pagine[1].elementi.empty());
}

TEST_F(PrintTest, ALineTooLongWraps) {
    apri_report(true);
    vsp.stampa_riga(std::string(200, 'x'));  // 1200 points on a 538-point line: three lines
    vsp.stampa_riga("dopo");
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    ASSERT_EQ(pagine[0].elementi.size(), 2u);
    const Elemento& lunga = pagine[0].elementi[0];
    EXPECT_TRUE(lunga.a_capo);
    // A wrapped line remains one element. Its range runs from prima up to but not including
    // ultima, here three lines of 12 points, so the next line starts 36 points lower.
    EXPECT_EQ(lunga.ultima - lunga.prima, 3);
    EXPECT_NEAR(pagine[0].elementi[1].y - lunga.y, 36, 1e-9);
    EXPECT_FALSE(pagine[0].elementi[1].a_capo);
}

// Sixty lines take 720 of the 785.2 points, and the 65.2 left hold five lines of 12. Both parts
// carry the same operation index, with ranges 0 to 5 and 5 to 10.
TEST_F(PrintTest, ATextBlockSplitsAcrossPages) {
    apri_report(true);
    for (int i = 0; i < 60; ++i) vsp.stampa_riga("riga");
    vsp.stampa_testo(std::string(89 * 10, 'x'));  // 10 lines of 89 characters: 5 fit on page 1
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    ASSERT_EQ(pagine.size(), 2u);
    const Elemento& prima = pagine[0].elementi.back();
    const Elemento& seconda = pagine[1].elementi.front();
    EXPECT_EQ(prima.operazione, 60u);
    EXPECT_EQ(prima.prima, 0);
    EXPECT_EQ(prima.ultima, 5);
    EXPECT_EQ(seconda.prima, 5);
    EXPECT_EQ(seconda.ultima, 10);
    // The offset is the height already placed on page 1, five lines of 12 points, so the second
    // part carries on where the first stopped.
    EXPECT_NEAR(seconda.scostamento, 60, 1e-9);
    EXPECT_NEAR(seconda.altezza, 60, 1e-9);
}

TEST_F(PrintTest, TableRowsAreNeverSplit) {
    vsp.margine_superiore("0mm");
    vsp.margine_inferiore("0mm");
    vsp.altezza_pagina(100);
    vsp.inizia_documento();
    vsp.inizia_tabella(5, 2, 50, 30, 0);
    vsp.fine_tabella();
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    ASSERT_EQ(pagine.size(), 2u);
    // Three rows of 30 points take 90 of the 100; a fourth would need 120, so it moves to page 2
    // whole, with the fifth.
    EXPECT_EQ(pagine[0].elementi[0].ultima, 3);
    EXPECT_EQ(pagine[1].elementi[0].prima, 3);
    EXPECT_EQ(pagine[1].elementi[0].ultima, 5);
    EXPECT_NEAR(pagine[0].elementi[0].larghezza, 100, 1e-9);
}

// The last argument of inizia_tabella keeps the table in one piece even when it is taller than the
// page. Split as in the test before, the two sheets would take four pages, and the labels would no
// longer match their places on the sheet.
TEST_F(PrintTest, ASheetOfLabelsStaysWholeOnItsPage) {
    vsp.margine_superiore("0mm");
    vsp.margine_inferiore("0mm");
    vsp.altezza_pagina(100);
    vsp.inizia_documento();
    vsp.inizia_tabella(5, 2, 50, 30, 0, true);  // 150 points of rows on a 100-point page
    vsp.fine_tabella();
    vsp.nuova_pagina();
    vsp.inizia_tabella(5, 2, 50, 30, 0, true);
    vsp.fine_tabella();
    vsp.fine_documento();
    auto pagine = impagina(vsp.documento(), metriche);
    ASSERT_EQ(pagine.size(), 2u);
    for (const auto& p : pagine) {
        ASSERT_EQ(p.elementi.size(), 1u);
        EXPECT_EQ(p.elementi[0].prima, 0);
        EXPECT_EQ(p.elementi[0].ultima, 5);
        EXPECT_NEAR(p.elementi[0].y, 0, 1e-9);
    }
}

// Spaces around the number are ignored. Zero counts as no value and gives the default, while other
// numbers out of range move to the nearest limit.
TEST(PreviewZoom, TheParameterGivesTheInitialZoom) {
    EXPECT_EQ(zoom_iniziale("80"), 80);
    EXPECT_EQ(zoom_iniziale("150"), 150);
    EXPECT_EQ(zoom_iniziale(" 75 "), 75);
    EXPECT_EQ(zoom_iniziale(""), ZOOM_PREDEFINITO);
    EXPECT_EQ(zoom_iniziale("abc"), ZOOM_PREDEFINITO);
    EXPECT_EQ(zoom_iniziale("0"), ZOOM_PREDEFINITO);
    EXPECT_EQ(zoom_iniziale("5000"), ZOOM_MASSIMO);
    EXPECT_EQ(zoom_iniziale("3"), ZOOM_MINIMO);
}

TEST(PreviewZoom, ArrowsStepByFiveWithinTheLimits) {
    EXPECT_EQ(passo_zoom(passo_zoom(80, true), true), 90);
    EXPECT_EQ(passo_zoom(80, false), 75);
    EXPECT_EQ(passo_zoom(ZOOM_MINIMO, false), ZOOM_MINIMO);
    EXPECT_EQ(passo_zoom(ZOOM_MASSIMO, true), ZOOM_MASSIMO);
    // A step that would pass the limit stops on it: 2 above the minimum, minus 5, gives the
    // minimum.
    EXPECT_EQ(passo_zoom(ZOOM_MINIMO + 2, false), ZOOM_MINIMO);
}

TEST(IntegerFormat, LikeTheThreeHashFormat) {
    EXPECT_EQ(formato_intero(90), "90");
    // A half rounds up here, not to the even neighbour 72.
    EXPECT_EQ(formato_intero(72.5), "73");
    EXPECT_EQ(formato_intero(1), "1");
    // Zero leaves the place blank, so callers cannot count on a digit being there.
    EXPECT_EQ(formato_intero(0), "");
}

}  // namespace
}  // namespace core
