// The yearly summary (menu "sc14") into the spreadsheet and the certificates (menu "sc15"), the way a user reaches
// them, with the fees saved through the registration form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <filesystem>

#include "core/foglio_prova.h"
#include "core/forms/anteprima.h"
#include "core/print/foglio_export.h"
#include "office/foglio.h"
#include "office/forms/foglio.h"
#include "support/testo_pdf.h"
#include "withholding/forms/ritenute_avviate.h"
#include "withholding/forms/stara.h"
#include "withholding/forms/stara2.h"

namespace {

using withholding::forms::STARA;
using withholding::forms::STARA2;

// Stands in for the printer and keeps the documents it is given. Setting presente to false makes
// both the printer and its dialog unavailable, which is how a computer without a printer is
// played.
class StampanteFinta : public core::Stampante {
public:
    bool presente = true;
    std::vector<core::DocumentoStampa> stampati;
    bool disponibile() override { return presente; }
    bool dialogo() override { return presente; }
    // The comma operator stores the document first and then returns true, the sign of success.
    bool stampa(const core::DocumentoStampa& d) override { return stampati.push_back(d), true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// Adds a fourth fee, of NERI SPA with nothing withheld, to the three of the base fixture. All are
// typed into the registration form, so the forms under test read what that form really stored.
class WithholdingYearForms : public test::WithholdingForms {
protected:
    void SetUp() override {
        WithholdingForms::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the code below would run on a program that never started.
        if (HasFatalFailure()) return;
        auto* f = registra_tre();
        ASSERT_NE(f, nullptr);
        registra(f, giorno("20/02"), "NERI SPA", "300", "0", "0", "Rimborso");
        ASSERT_EQ(voci().size(), 4u) << amb.messaggi.tutto();
        w->area()->closeAllSubWindows();
        // Closed windows are deleted by a posted event, and no event loop runs here to deliver it.
        // Sending it by hand removes the registration form before the test opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Messages raised while the data was prepared must not count in a test's checks.
        amb.messaggi.azzera();
    }
    void TearDown() override {
        // Has to come before the base TearDown, which closes the windows: by then the sheet must
        // no longer count as modified.
        if (auto* f = w->area()->findChild<office::forms::Foglio*>()) f->modificato = 0;
        WithholdingForms::TearDown();
    }
    office::FoglioCalcolo* foglio() {
        auto* f = w->area()->findChild<office::forms::Foglio*>();
        // Null while no sheet window is open. The sheet belongs to its window and must not be used
        // after that closes.
        return f ? &f->sheet() : nullptr;
    }
    static std::vector<std::string> righe(const core::DocumentoStampa& d) {
        std::vector<std::string> v;
        // Operations other than text lines are skipped, so an index in the result matches the line
        // of the certificate.
        for (const auto& op : d.operazioni)
            if (auto* r = std::get_if<core::OpRiga>(&op)) v.push_back(r->testo);
        return v;
    }
    static std::vector<int> grassetti(const core::DocumentoStampa& d) {
        std::vector<int> v;
        int n = 0;
        for (const auto& op : d.operazioni)
            if (auto* r = std::get_if<core::OpRiga>(&op)) {
                // Counts text lines from 1 and before the bold check, so a bold r[11] is reported
                // as 12.
                ++n;
                if (r->stile.grassetto) v.push_back(n);
            }
        return v;
    }
};

TEST_F(WithholdingYearForms, OneSupplierPreviewedWithTheCompanyHeadingAndNotesAndSavedAsPdf) {
    auto* f = apri<STARA2>("sc15");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa certificazione ritenuta d'acconto");
    scrivi(f->text50, "ROSSI MARIO");
    scrivi(f->text2[0], "Anno " + QString::fromStdString(anno));
    // Check1 asks for the preview and Check2 for the company heading.
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    std::vector<std::string> r;
    std::vector<int> evidenziate;
    const std::string pdf = amb.dir.dir() + "rossi.pdf";
    int anteprime = 0;
    // Must be set up before the click: the preview is modal, so command1->click() returns only
    // after this handler has closed it.
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* a = qobject_cast<core::forms::ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        ++anteprime;
        // The lines are copied while the preview is up and checked after it has closed.
        r = righe(f->controllo().documento());
        evidenziate = grassetti(f->controllo().documento());
        // Replaces the question for a file name, which would otherwise open a dialog with nobody
        // to answer it.
        a->scegli_file_pdf = [&] { return QString::fromStdString(pdf); };
        a->Commad5->click();
        // If the preview is still open it is closed here, or the click that opened it would not
        // return.
        if (a->isVisible()) a->command3->click();
    });
    f->command1->click();
    // Fatal, because without a preview r stays empty and the indexes below would read past its
    // end.
    ASSERT_EQ(anteprime, 1);
    ASSERT_EQ(r.size(), 38u);
    EXPECT_EQ(r[2], "Azienda di prova");
    EXPECT_EQ(r[15], "Cognome e nome:          ROSSI MARIO");
    // Ten characters of date, a blank and the sixteen of "Compenso gennaio".
    EXPECT_EQ(r[25].substr(0, 27), giorno("02/01").toStdString() + " Compenso gennaio");
    EXPECT_EQ(r[28], "Totali                                        1.333,33            266,67        50,00     1.116,66");
    EXPECT_EQ(r[33], "Anno " + anno);
    // Counted from 1: the title, r[11], and the two lines right above the first entry, r[23] and
    // r[24].
    EXPECT_EQ(evidenziate, (std::vector<int>{12, 24, 25}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string testo = test::parole(test::testo_pdf(pdf));
    // Both texts go through parole, so they are compared in the same form.
    EXPECT_NE(testo.find(test::parole(r[28])), std::string::npos) << testo;
    EXPECT_NE(testo.find("CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO"), std::string::npos);
}

TEST_F(WithholdingYearForms, EverySupplierIsPreviewedInTurnInNameOrder) {
    auto* f = apri<STARA2>("sc15");
    ASSERT_NE(f, nullptr);
    f->Option2->setChecked(true);
    // With every supplier chosen, the single name has no use and cannot be typed.
    EXPECT_FALSE(f->text50->isEnabled());
    f->Check1->setChecked(true);
    std::vector<std::string> nomi;
    // A std::function, not a plain lambda variable, because the handler has to pass itself on for
    // the next preview.
    std::function<void(QWidget*)> chiudi = [&](QWidget* m) {
        auto* a = qobject_cast<core::forms::ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        nomi.push_back(righe(f->controllo().documento()).at(15));
        a->command3->click();
        // Set up again after the close, so that it waits for the next preview. It stops at three,
        // the number of payees, and leaves no handler waiting for a window that will not come.
        if (nomi.size() < 3) test::quando_modale(w.get(), chiudi);
    };
    test::quando_modale(w.get(), chiudi);
    f->command1->click();
    EXPECT_EQ(nomi, (std::vector<std::string>{"Cognome e nome:          NERI SPA",
                                              "Cognome e nome:          ROSSI MARIO",
                                              "Cognome e nome:          VERDI ANNA"}));
}

TEST_F(WithholdingYearForms, WithoutPreviewEachCertificateIsAPrintJobAndNoPrinterIsSaidOnce) {
    auto* f = apri<STARA2>("sc15");
    ASSERT_NE(f, nullptr);
    StampanteFinta stampante;
    f->controllo().imposta_stampante(&stampante);
    f->Option2->setChecked(true);
    f->command1->click();
    // Check1 was left off, so the documents go straight to the printer, one for each payee.
    EXPECT_EQ(stampante.stampati.size(), 3u);
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();

    stampante.presente = false;
    stampante.stampati.clear();
    f->command1->click();
    EXPECT_TRUE(stampante.stampati.empty());
    // The whole message text equals one message: three certificates were due, but the missing
    // printer is mentioned a single time.
    EXPECT_EQ(amb.messaggi.tutto(), core::MSG_NESSUNA_STAMPANTE);
}

TEST_F(WithholdingYearForms, AnEmptyOrUnknownSupplierPrintsNothing) {
    auto* f = apri<STARA2>("sc15");
    ASSERT_NE(f, nullptr);
    StampanteFinta stampante;
    f->controllo().imposta_stampante(&stampante);
    // An empty field does not stand for everyone here, although an empty name passed to
    // certificati_ritenute does.
    f->command1->click();  // no supplier: nothing
    // A name not in the chart, a customer, and a text with SQL quotes and wildcards, which must be
    // treated as just another unknown name.
    for (const char* nome : {"XYZ", "Gamma S.p.A.", "%'; DROP TABLE ra; --"}) {
        amb.messaggi.azzera();
        scrivi(f->text50, nome);
        // The name is checked when the focus leaves its field: one beep and no message box.
        f->Check1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
        f->command1->click();
    }
    EXPECT_TRUE(stampante.stampati.empty());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(voci().size(), 4u);
}

TEST_F(WithholdingYearForms, TheSummaryGoesToTheSpreadsheetAndOnToTheSpreadsheetProgram) {
    test::AvviatoreRegistrato avviatore;
    auto* f = apri<STARA>("sc14");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Riepilogo ritenute d'acconto");
    f->imposta_avviatore(&avviatore);

    // Kept in the sheet window.
    ctx.rec_param_lettura.usa_excel = 0;
    f->command1->click();
    office::FoglioCalcolo* s = foglio();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->testo(1, 1), "Codice fiscale");
    EXPECT_EQ(s->testo(1, 12), "Ritenute operate");
    EXPECT_EQ(s->testo(3, 2), "ROSSI MARIO");
    EXPECT_EQ(s->cella(3, 12).numero, 266.67);
    EXPECT_EQ(s->testo(4, 2), "VERDI ANNA");
    EXPECT_EQ(s->cella(5, 12).numero, 366.67);
    // With usa_excel at 0 the summary stays in the sheet window and no program is called.
    EXPECT_TRUE(avviatore.avviati.empty());

    // On to the spreadsheet program: the workbook written and handed over as one argument.
    ctx.rec_param_lettura.usa_excel = 1;
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/true";
    const std::string file = core::file_esportazione(ctx);
    // Any earlier export is removed, so the file found at the end must come from the click below.
    std::filesystem::remove(file);
    f->command1->click();
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/true");
    // The path travels as a single argument, which keeps it whole even if it holds blanks.
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
