// Asset cards ("sc5") and the asset list ("sc9") from their forms, on the workshop's assets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "assets/elenco.h"
#include "assets/forms/elenbene.h"
#include "assets/forms/officina_avviata.h"
#include "assets/forms/stabene.h"
#include "assets/schede.h"
#include "core/foglio_prova.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/print/foglio_export.h"
#include "support/temp_dir.h"

namespace {

using namespace assets;
using assets::forms::ELENBENE;
using assets::forms::STABENE;

// Both forms print through a controller that is handed the address of this fixture's printer, so
// each click on the print button can be judged by the jobs collected there. The export test uses a
// recording launcher instead.
class AssetPrintForms : public test::OfficinaAvviata {
protected:
    test::StampanteProva stampante;

    void SetUp() override {
        test::OfficinaAvviata::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // lines below would run on a program that did not start.
        if (HasFatalFailure()) return;
        test::intesta_officina(ctx);
        // Clears what starting up left behind, so the counts and the index 0 used in the tests
        // refer to the test's own messages.
        amb.messaggi.azzera();
    }
};

TEST_F(AssetPrintForms, CardFormEnablingRulesFollowEveryChange) {
    auto* f = apri<STABENE>("sc5");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa schede beni ammortizzabili");
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_EQ(f->Check5->text().remove(QChar('&')).toStdString(), "Stampa: " + ctx.anno_lavoro + "/numero");
    EXPECT_EQ(f->text10->text(), "1");

    // A snapshot of the controls that depend on the options, so that one comparison checks them
    // together after each change.
    struct Stato {
        bool text17, text2, check4, check4_spuntata, check5;
    };
    auto stato = [f] {
        // text2 joins three controls with "and": true proves that text3 and Label2 are enabled
        // too, while false only proves that at least one of the three is not.
        return Stato{f->text17->isEnabled(), f->text2->isEnabled() && f->text3->isEnabled() && f->Label2->isEnabled(),
                     f->Check4->isEnabled(), f->Check4->isChecked(), f->Check5->isEnabled()};
    };
    auto uguale = [](Stato a, Stato b) {
        return a.text17 == b.text17 && a.text2 == b.text2 && a.check4 == b.check4 &&
               a.check4_spuntata == b.check4_spuntata && a.check5 == b.check5;
    };
    // With Option1 only the single asset field is open. Check4 is offered but not ticked, which is
    // why text10 is disabled although it already holds "1".
    EXPECT_TRUE(uguale(stato(), {true, false, true, false, false}));
    EXPECT_FALSE(f->text10->isEnabled());

    // Options set from code apply their rules as clicks do.
    f->Option3->setChecked(true);
    // Option3 closes both the single field and the range, and it is the one option of the three
    // under which Check5 is enabled.
    EXPECT_TRUE(uguale(stato(), {false, false, true, false, true}));
    f->Check4->setChecked(true);
    EXPECT_TRUE(f->text10->isEnabled());
    f->Check5->setChecked(true);
    // Check4 and Check5 are both ticked at this point, so the checks below show that the change of
    // option removes the ticks and does not merely disable the boxes.
    f->Option2->setChecked(true);
    EXPECT_TRUE(uguale(stato(), {false, true, true, false, false}));
    EXPECT_FALSE(f->Check5->isChecked());
    EXPECT_FALSE(f->text10->isEnabled());
    EXPECT_EQ(f->text10->palette().color(QPalette::Base), QColor(224, 224, 224));
    // Check4 depends on Check3 as well as on the options: it stays disabled when Option1 comes
    // back, where the opening state had it enabled.
    f->Check3->setChecked(false);
    EXPECT_FALSE(f->Check4->isEnabled());
    f->Option1->setChecked(true);
    EXPECT_TRUE(uguale(stato(), {true, false, false, false, false}));
}

TEST_F(AssetPrintForms, CardFormPrintsTheNamedAssetAndRefusesSheetZero) {
    auto* f = apri<STABENE>("sc5");
    ASSERT_NE(f, nullptr);
    f->controllo().imposta_stampante(&stampante);
    f->text17->setText("Fresatrice CNC");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(stampante.stampati.size(), 1u);
    // A job is a list of pages and a page is a list of lines, both counted from zero, so the
    // company name is on the third line and the VAT number on the sixth.
    const auto pagine = stampante.stampati[0].pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][2], "Officine Rossi S.r.l.");
    EXPECT_EQ(pagine[0][5], "P.IVA 01234567890");
    EXPECT_EQ(pagine[0].back(), "");

    // The zero first sheet is refused under the single run too.
    f->Check4->setChecked(true);
    // The zero counts once Check4 has opened the field. The refusal is one message and no new job,
    // so the printer still holds just the first one.
    f->text10->setText("0");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_PRIMO_FOGLIO_ZERO);
    EXPECT_EQ(stampante.stampati.size(), 1u);

    // The all-assets run numbers the company lines from the first sheet.
    f->Option3->setChecked(true);
    // Ticked after Option3 and not before, because a change of option can remove the tick, as the
    // first test shows on the way to Option2.
    f->Check4->setChecked(true);
    f->text10->setText("5");
    f->Check5->setChecked(true);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(stampante.stampati.size(), 2u);
    const auto tutte = stampante.stampati[1].pagine();
    ASSERT_EQ(tutte.size(), 4u);
    // Four pages starting at sheet 5 are numbered 5, 6, 7 and 8, so index 3 ends in "/8". The name
    // is 21 characters long and 67 blanks follow, which puts the year at offset 88.
    EXPECT_EQ(tutte[3][2], "Officine Rossi S.r.l." + std::string(88 - 21, ' ') + ctx.anno_lavoro + "/8");
}

TEST_F(AssetPrintForms, ListFormPreviewAndSheetExcludeEachOther) {
    auto* f = apri<ELENBENE>("sc9");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa elenco beni ammortizzabili");
    // The exclusion is tried from both sides: ticking either box disables the other, and unticking
    // it gives the other back.
    f->Check1->setChecked(true);
    EXPECT_FALSE(f->Check3->isEnabled());
    f->Check1->setChecked(false);
    EXPECT_TRUE(f->Check3->isEnabled());
    f->Check3->setChecked(true);
    EXPECT_FALSE(f->Check1->isEnabled());
    EXPECT_FALSE(f->Check1->isChecked());
    f->Check3->setChecked(false);
    EXPECT_TRUE(f->Check1->isEnabled());

    f->controllo().imposta_stampante(&stampante);
    f->check2->setChecked(true);
    f->text2->setText("arredi");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(stampante.stampati.size(), 1u);
    // The page is copied, so it stays valid whatever pagine() returns. at(0) throws when there is
    // no page, which fails the test instead of reading past the end.
    const auto pagina = stampante.stampati[0].pagine().at(0);
    ASSERT_EQ(pagina.size(), 8u);
    EXPECT_EQ(pagina[2], "Officine Rossi S.r.l.");
    EXPECT_EQ(pagina[5].substr(0, 12), "Scaffalature");
    // Compares the last nine characters of the row, so the disposal mark has to stand at the very
    // end of the line.
    EXPECT_EQ(pagina[5].substr(pagina[5].size() - 9), SEGNO_DISMESSO);
}

TEST_F(AssetPrintForms, ListFormFillsTheProgramsSheetOrExportsIt) {
    // Books the 2026 depreciation first, so that the sums checked further down include it.
    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    auto* f = apri<ELENBENE>("sc9");
    ASSERT_NE(f, nullptr);
    // Records the program and arguments it is asked to start, so the test can check the launch.
    test::AvviatoreRegistrato avviatore;
    f->imposta_avviatore(&avviatore);
    ctx.rec_param_lettura.usa_excel = 0;
    f->Check3->setChecked(true);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(finestra->visibile());
    core::Foglio& foglio = finestra->foglio();
    EXPECT_EQ(foglio.testo(1, 1), "Elenco beni ammortizzabili");
    EXPECT_EQ(foglio.testo(6, 1), "Fresatrice CNC");
    // The sums of columns 4, 5 and 6 in that order, hence the index c - 4. The last two add up to
    // the first: 10062.5 + 18437.5 = 28500.
    const double somme[] = {28500, 10062.5, 18437.5};
    for (int c = 4; c <= 6; ++c) {
        const core::Cella somma = foglio.cella(7, c);
        // The total must be a formula in the sheet and still carry its computed number, not just a
        // figure written as a value.
        EXPECT_EQ(somma.tipo, core::Cella::Tipo::formula);
        EXPECT_DOUBLE_EQ(somma.numero, somme[c - 4]);
        EXPECT_TRUE(somma.grassetto);
        EXPECT_TRUE(somma.bordo_superiore);
    }
    EXPECT_EQ(foglio.cella(3, 2).carattere, "ARIAL");
    EXPECT_GT(foglio.larghezza_colonna(1), 20);
    EXPECT_EQ(foglio.selezione(), (core::Area{1, 1, 1, 1}));
    EXPECT_TRUE(avviatore.avviati.empty());

    // With the outside program the sheet is written to the export file and opened there.
    const std::string file = core::file_esportazione(ctx);
    // Removes a file left by an earlier run, so that finding it afterwards proves this click wrote
    // it. A missing file is no error here.
    std::filesystem::remove(file);
    ctx.rec_param_lettura.usa_excel = 1;
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio";
    amb.messaggi.risposte = {core::RISPOSTA_SI};  // leave the sheet left open without saving
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/foglio");
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(finestra->visibile());

    // A launcher that fails shows the sheet instead.
    avviatore.riesce = false;
    // The outside program is still selected in the settings, so the window can only come back
    // because the launch failed.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(finestra->visibile());
}

}  // namespace

namespace {

// Uses the real launcher and real processes, and therefore needs neither the workshop nor a form.
TEST(AssetListLauncher, StartsTheProgramWithoutAShell) {
    assets::forms::AvviatoreProcesso a;
    EXPECT_FALSE(a.avvia("", {}));
    EXPECT_FALSE(a.avvia("/nonexistent/foglio", {"x"}));
    test::TempDir dir;
    // A shell would split this name at the blank and take the part after the semicolon as a second
    // command. The file appears under its full name only if the argument is passed on whole.
    const std::string file = dir.dir() + "a b;touch c";
    ASSERT_TRUE(a.avvia("/usr/bin/touch", {file}));
    // A successful start does not mean that touch has finished, so the file is awaited in steps of
    // 20 ms, about two seconds at most.
    for (int i = 0; i < 100 && !std::filesystem::exists(file); ++i) QTest::qWait(20);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the argument reaches the program as one word";
}

}  // namespace
