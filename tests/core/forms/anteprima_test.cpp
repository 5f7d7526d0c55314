#include "core/forms/anteprima.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFileDialog>
#include <QTranslator>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/contesto.h"
#include "core/forms/applicazione.h"
#include "core/forms/renderer.h"
#include "support/temp_dir.h"
#include "support/forms/finestre.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace core::forms {
namespace {

// Records prints; PDFs are really written.
class StampanteProva : public Stampante {
public:
    bool installata = true;
    bool conferma_dialogo = true;
    int dialoghi = 0;
    int stampe = 0;
    bool disponibile() override { return installata; }
    bool dialogo() override {
        ++dialoghi;
        return conferma_dialogo;
    }
    bool stampa(const DocumentoStampa&) override {
        ++stampe;
        return true;
    }
    bool salva_pdf(const DocumentoStampa& d, const std::string& file) override {
        return scrivi_pdf(d, QString::fromStdString(file));
    }
};

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() {
        ctx.messaggi = &messaggi;
        ctx.rec_param_lettura.zoom_anteprima = "80";
    }

    void documento(int righe) {
        vsp.anteprima(true);
        vsp.inizia_documento();
        for (int i = 1; i <= righe; ++i) vsp.stampa_riga("riga " + std::to_string(i));
        vsp.fine_documento();
    }

    std::unique_ptr<ANTEP> apri() {
        auto antep = std::make_unique<ANTEP>(ctx, vsp);
        antep->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(antep.get()));
        return antep;
    }

    static void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    Contesto ctx;
    MessaggiRegistrati messaggi;
    StampanteProva stampante;
    ControlloStampa vsp{ctx, &stampante};
};

TEST_F(PreviewTest, ControlsAndCaptions) {
    documento(1);
    auto antep = apri();
    EXPECT_EQ(antep->objectName(), "ANTEP");
    EXPECT_EQ(antep->windowTitle(), "Anteprima di stampa");
    auto testo = [&](const char* nome) {
        auto* w = antep->findChild<QWidget*>(nome);
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
        return QString("<%1 missing>").arg(nome);
    };
    EXPECT_EQ(testo("Label2"), "Zoom");
    EXPECT_EQ(testo("Label4"), "Pagina");
    EXPECT_EQ(testo("command1"), "&Stampa");
    EXPECT_EQ(testo("Command2"), "S&tampante");
    EXPECT_EQ(testo("Commad5"), "&Crea PDF");
    EXPECT_EQ(testo("command3"), "&Annulla");
    for (const char* nome : {"Spin2", "Label3", "Spin", "Label1", "Spin3", "Label5", "VSPrinter"}) {
        EXPECT_NE(antep->findChild<QWidget*>(nome), nullptr) << nome;
    }
    EXPECT_EQ(antep->Spin->minimum(), 1);
}

TEST_F(PreviewTest, ZoomStartsFromTheParameterAndStepsByFive) {
    documento(1);
    auto antep = apri();
    EXPECT_EQ(antep->Label3->text(), "80");
    clic(antep->Spin2->freccia_su());
    clic(antep->Spin2->freccia_su());
    EXPECT_EQ(antep->Label3->text(), "90");
    EXPECT_NEAR(antep->VSPrinter->zoomFactor(), 0.9, 1e-9);
    clic(antep->Spin2->freccia_giu());
    EXPECT_EQ(antep->Label3->text(), "85");
}

TEST_F(PreviewTest, AnUnreadableZoomUsesTheDefault) {
    ctx.rec_param_lettura.zoom_anteprima = "";
    documento(1);
    auto antep = apri();
    EXPECT_EQ(antep->Label3->text(), "80");
}

TEST_F(PreviewTest, OnePageDocument) {
    documento(1);
    auto antep = apri();
    EXPECT_EQ(antep->Label5->text(), "1/1");
    EXPECT_EQ(antep->VSPrinter->pageCount(), 1);
    antep->Spin->setValue(5);
    EXPECT_EQ(antep->Spin->value(), 1);
    clic(antep->Spin3->freccia_su());
    EXPECT_EQ(antep->VSPrinter->currentPage(), 1);
    EXPECT_EQ(antep->Label1->text(), "1");
    clic(antep->Spin3->freccia_giu());
    EXPECT_EQ(antep->VSPrinter->currentPage(), 1);
    EXPECT_EQ(antep->Label1->text(), "1");
}

TEST_F(PreviewTest, BrowsingAThreePageDocument) {
    documento(150);  // 69 lines a page
    auto antep = apri();
    EXPECT_EQ(antep->Label5->text(), "1/3");
    EXPECT_EQ(antep->VSPrinter->pageCount(), 3) << "preview and pagination agree";
    antep->Spin->stepUp();
    EXPECT_EQ(antep->Label1->text(), "2");
    EXPECT_EQ(antep->VSPrinter->currentPage(), 2);
    antep->Spin->setValue(7);
    EXPECT_EQ(antep->Label1->text(), "3");
    clic(antep->Spin3->freccia_giu());
    EXPECT_EQ(antep->Label1->text(), "1");
    EXPECT_EQ(antep->VSPrinter->currentPage(), 1);
    clic(antep->Spin3->freccia_su());
    EXPECT_EQ(antep->Label1->text(), "3");
    EXPECT_EQ(antep->VSPrinter->currentPage(), 3);
}

// The page view takes the keys from the start, and keeps them where a button has the focus: PgDn and the arrows
// scroll, End reaches the last page and Home the first, the page counter following; Ctrl+plus and Ctrl+minus zoom.
TEST_F(PreviewTest, TheKeysScrollAndZoomThePageView) {
    documento(150);
    auto antep = apri();
    auto* vista = antep->VSPrinter->findChild<QAbstractScrollArea*>();
    ASSERT_NE(vista, nullptr);
    QScrollBar* v = vista->verticalScrollBar();
    EXPECT_EQ(antep->focusWidget(), vista);
    ASSERT_GT(v->maximum(), v->pageStep()) << "three pages do not fit the view";

    for (QWidget* fuoco : {static_cast<QWidget*>(vista), static_cast<QWidget*>(antep->command1)}) {
        SCOPED_TRACE(fuoco->objectName().toStdString());
        fuoco->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(antep->focusWidget(), fuoco);
        auto tasto = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(antep->focusWidget(), k, m); };
        tasto(Qt::Key_Home);
        ASSERT_EQ(v->value(), v->minimum());
        tasto(Qt::Key_PageDown);
        const int dopo_pagina = v->value();
        EXPECT_GT(dopo_pagina, v->minimum());
        tasto(Qt::Key_PageUp);
        EXPECT_EQ(v->value(), v->minimum());
        tasto(Qt::Key_End);
        EXPECT_EQ(v->value(), v->maximum());
        EXPECT_EQ(antep->VSPrinter->currentPage(), 3);
        EXPECT_EQ(antep->Label1->text(), "3");
        EXPECT_EQ(antep->Spin->value(), 3);
        tasto(Qt::Key_Home);
        EXPECT_EQ(v->value(), v->minimum());
        EXPECT_EQ(antep->VSPrinter->currentPage(), 1);
        EXPECT_EQ(antep->Label1->text(), "1");
        tasto(Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(antep->Label3->text(), "85");
        tasto(Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(antep->Label3->text(), "80");
    }
    // In the page view the arrows scroll it too.
    vista->setFocus(Qt::TabFocusReason);
    QTest::keyClick(vista, Qt::Key_Down);
    EXPECT_GT(v->value(), v->minimum());
    EXPECT_TRUE(antep->isVisible());
}

TEST_F(PreviewTest, PrintPrintsAndCloses) {
    documento(3);
    auto antep = apri();
    EXPECT_FALSE(antep->emesso());
    clic(antep->command1);
    EXPECT_EQ(stampante.stampe, 1);
    EXPECT_FALSE(antep->isVisible());
    EXPECT_EQ(antep->result(), QDialog::Accepted);
    EXPECT_TRUE(antep->emesso());
}

TEST_F(PreviewTest, WithoutAPrinterAMessageAndThePreviewStaysOpen) {
    stampante.installata = false;
    documento(3);
    auto antep = apri();
    clic(antep->command1);
    EXPECT_EQ(stampante.stampe, 0);
    EXPECT_EQ(messaggi.tutto(), MSG_NESSUNA_STAMPANTE);
    EXPECT_TRUE(antep->isVisible());
    EXPECT_EQ(vsp.documento().pagine()[0].size(), 3u) << "the document is kept";
    EXPECT_FALSE(antep->emesso());
}

TEST_F(PreviewTest, AnUnconfirmedPrinterLeavesItOpen) {
    documento(3);
    auto antep = apri();
    stampante.conferma_dialogo = false;
    clic(antep->Command2);
    EXPECT_EQ(stampante.dialoghi, 1);
    EXPECT_EQ(stampante.stampe, 0);
    EXPECT_TRUE(antep->isVisible());
    EXPECT_FALSE(antep->emesso());
    stampante.conferma_dialogo = true;
    clic(antep->Command2);
    EXPECT_EQ(stampante.stampe, 1);
    EXPECT_FALSE(antep->isVisible());
    EXPECT_TRUE(antep->emesso());
}

TEST_F(PreviewTest, CreatePdfLeavesThePreviewOpenAndPrintingStillWorks) {
    test::TempDir dir;
    documento(3);
    auto antep = apri();
    std::string file = dir.dir() + "report.pdf";
    antep->scegli_file_pdf = [&] { return QString::fromStdString(file); };
    clic(antep->Commad5);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(antep->isVisible());
    EXPECT_TRUE(messaggi.chiamate.empty());
    EXPECT_TRUE(antep->emesso());
    clic(antep->command1);
    EXPECT_EQ(stampante.stampe, 1);
}

TEST_F(PreviewTest, ACancelledCreatePdfSaysNothing) {
    documento(3);
    auto antep = apri();
    antep->scegli_file_pdf = [] { return QString(); };
    clic(antep->Commad5);
    EXPECT_TRUE(antep->isVisible());
    EXPECT_TRUE(messaggi.chiamate.empty());
    EXPECT_FALSE(antep->emesso());
}

TEST_F(PreviewTest, AnUnwritablePdfIsNamed) {
    test::TempDir dir;
    documento(3);
    auto antep = apri();
    std::string file = dir.dir() + "manca/report.pdf";
    antep->scegli_file_pdf = [&] { return QString::fromStdString(file); };
    clic(antep->Commad5);
    EXPECT_TRUE(antep->isVisible());
    EXPECT_EQ(messaggi.tutto(), MSG_PDF_NON_RIUSCITO + file);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(antep->emesso());
}

// A name typed without its extension over an existing PDF: the dialog asks about the file it will write; "No"
// leaves the file as it was and the dialog open for another name, "Sì" writes the PDF.
TEST_F(PreviewTest, APdfOverAnExistingFileIsAskedAbout) {
    test::TempDir dir;
    const std::string pdf = dir.dir() + "bilancio.pdf";
    const QString digitato = QString::fromStdString(dir.dir() + "bilancio");
    std::ofstream(pdf, std::ios::binary) << "vecchio";
    auto contenuto = [&] {
        std::ifstream f(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    documento(3);
    auto antep = apri();
    bool chiuso_al_no = true, chiuso_al_si = false;
    std::string dopo_il_no;
    test::quando_modale(antep.get(), [&](QWidget* m) {
        messaggi.risposte = {RISPOSTA_NO};
        chiuso_al_no = test::digita_nome_file(m, digitato);
        dopo_il_no = contenuto();
        messaggi.risposte = {RISPOSTA_SI};
        chiuso_al_si = test::digita_nome_file(m, digitato);
    });
    clic(antep->Commad5);
    EXPECT_FALSE(chiuso_al_no);
    EXPECT_EQ(dopo_il_no, "vecchio");
    EXPECT_TRUE(chiuso_al_si);
    const std::string domanda = "Il file " + pdf + " esiste già. Sostituirlo?";
    ASSERT_EQ(messaggi.chiamate.size(), 2u) << messaggi.tutto();
    EXPECT_EQ(messaggi.chiamate[0].prompt, domanda);
    EXPECT_EQ(messaggi.chiamate[0].stile, MSG_DOMANDA_NO);
    EXPECT_EQ(messaggi.chiamate[1].prompt, domanda);
    EXPECT_EQ(contenuto().substr(0, 5), "%PDF-");
    EXPECT_FALSE(std::filesystem::exists(dir.dir() + "bilancio"));
    EXPECT_TRUE(antep->emesso());
}

TEST_F(PreviewTest, ClosingThePreviewDiscardsTheDocument) {
    documento(3);
    test::quando_modale(qApp, [](QWidget* m) {
        auto* antep = qobject_cast<ANTEP*>(m);
        ASSERT_NE(antep, nullptr);
        antep->command3->click();
    });
    EXPECT_FALSE(mostra_anteprima(ctx, vsp));
    EXPECT_TRUE(vsp.documento().operazioni.empty());
    EXPECT_EQ(stampante.stampe, 0);
}

// Qt draws the save dialog of "&Crea PDF": with Qt's Italian translations its buttons are Italian too.
TEST_F(PreviewTest, PdfSaveDialogSpeaksItalian) {
    std::unique_ptr<QTranslator> traduzione(installa_traduzioni_qt(*QCoreApplication::instance()));
    if (!traduzione) GTEST_SKIP() << "Qt's Italian translations are not installed";
    documento(1);
    auto antep = apri();
    QStringList pulsanti;
    test::quando_modale(antep.get(), [&](QWidget* m) {
        auto* d = qobject_cast<QFileDialog*>(m);
        ASSERT_NE(d, nullptr) << m->metaObject()->className();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->isVisible()) pulsanti << b->text().remove('&');
        d->reject();
    });
    clic(antep->Commad5);
    QCoreApplication::removeTranslator(traduzione.get());
    EXPECT_TRUE(pulsanti.contains("Salva")) << pulsanti.join(",").toStdString();
    EXPECT_TRUE(pulsanti.contains("Annulla")) << pulsanti.join(",").toStdString();
}

}  // namespace
}  // namespace core::forms
