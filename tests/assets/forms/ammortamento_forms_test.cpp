// The yearly booking and its annulment (menu entries "sc6" and "sc7"), the disposal ("sc11") and the
// depreciation summary ("sc8"), on the workshop's assets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "assets/forms/ammbene.h"
#include "assets/forms/dimisbene.h"
#include "assets/forms/riepbene.h"
#include "assets/forms/officina_avviata.h"
#include "assets/officina.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "support/forms/programma.h"

namespace {

using namespace assets;
using assets::forms::AMMBENE;
using assets::forms::ANNAMM;
using assets::forms::DIMISBENE;
using assets::forms::FormAmmortamento;
using assets::forms::RIEPBENE;

// The base SetUp registers the workshop's assets and clears the recorded messages, so each test
// starts from the same archive and counts from zero.
class AssetYearForms : public test::OfficinaAvviata {
protected:
    // Sets the text without key presses, so the field's keyboard filter plays no part; the test of
    // letters types with keyClicks instead.
    static void anno(FormAmmortamento* f, const QString& testo) { f->Text1->setText(testo); }
};

// Shared by booking and annulment: what the first offers before booking 2026 is, line for line,
// what the second offers afterwards.
const std::vector<std::string> RIGHE_2026 = {
    "Autovettura                          6.250,00",
    "Computer ufficio                       187,50",
    "Fresatrice CNC                         200,00",
};

TEST_F(AssetYearForms, BookingShowsTheRowsThenBooksThemAndCloses) {
    auto* f = apri<AMMBENE>("sc6");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Ammortamento beni ammortizzabili");
    // The form opens on the working year, so the tests set 2026 themselves rather than depend on
    // it.
    EXPECT_EQ(f->Text1->text().toStdString(), ctx.anno_lavoro);
    anno(f, "2026");
    QTest::mouseClick(f->command3, Qt::LeftButton);
    EXPECT_EQ(righe(f->List1), RIGHE_2026);
    EXPECT_EQ(f->Label4->text().size(), 45);

    // A snapshot of all the assets, to show that answering No writes nothing.
    const auto prima = test::tutti_i_beni(ctx);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);

    // No answer is scripted after the reset, and the question then counts as accepted.
    amb.messaggi.azzera();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_AMMORTAMENTO);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "");
    EXPECT_FALSE(f->isVisible());
    // The index is the row of the asset's plan that falls in 2026: the second for Autovettura, the
    // first for Computer ufficio, the third for Fresatrice CNC.
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Autovettura")[1], 1);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Computer ufficio")[0], 1);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC")[2], 1);

    // A newly opened form reads the archive again: rows already booked are no longer offered, so
    // the same year cannot be booked twice from here.
    auto* g = apri<AMMBENE>("sc6");
    ASSERT_NE(g, nullptr);
    anno(g, "2026");
    QTest::mouseClick(g->command3, Qt::LeftButton);
    EXPECT_TRUE(righe(g->List1).empty());
    auto* n = apri<ANNAMM>("sc7");
    ASSERT_NE(n, nullptr);
    anno(n, "2026");
    QTest::mouseClick(n->command3, Qt::LeftButton);
    EXPECT_EQ(righe(n->List1), RIGHE_2026);
}

// Every line shows whole in the window as it opens, the amount's last digit included, in the booking list and in
// the summary.
TEST_F(AssetYearForms, ListsShowTheirLinesWhole) {
    // 300000 is in hundredths: 10% of 3.000,00 gives the 300,00 looked for below.
    test::registra_bene_prova(ctx, "Pressa idraulica", "MACCHINARI", "A", "10/02/2025", 300000, 10);
    auto* f = apri<AMMBENE>("sc6");
    ASSERT_NE(f, nullptr);
    anno(f, "2026");
    QTest::mouseClick(f->command3, Qt::LeftButton);
    auto* r = apri<RIEPBENE>("sc8");
    ASSERT_NE(r, nullptr);
    r->Text1->setText("2026");
    QTest::mouseClick(r->command3, Qt::LeftButton);
    // Lets pending layout and paint events run, so the widths measured below are those of the
    // settled window.
    QCoreApplication::processEvents();
    const auto lista = righe(f->List1);
    // 16 letters, 23 blanks and 6 characters of amount make 45, the length of Label4's text in the
    // booking test.
    EXPECT_NE(std::find(lista.begin(), lista.end(), "Pressa idraulica" + std::string(23, ' ') + "300,00"), lista.end());
    for (QListWidget* l : {f->List1, r->List1}) {
        SCOPED_TRACE(l->parentWidget()->objectName().toStdString());
        // An empty list would pass the width checks without measuring a line.
        ASSERT_GE(l->count(), 1);
        EXPECT_LE(l->sizeHintForColumn(0), l->viewport()->width());
        EXPECT_FALSE(l->horizontalScrollBar()->isVisible());
        // Measured in the list's own font: a text wider than its item would be cut even where no
        // scroll bar appears.
        const QFontMetrics m(l->font());
        for (int i = 0; i < l->count(); ++i)
            EXPECT_LE(m.horizontalAdvance(l->item(i)->text()), l->visualItemRect(l->item(i)).width()) << i;
    }
}

TEST_F(AssetYearForms, AnnulmentAsksTwiceBeforeClearingTheFlags) {
    // Books through the engine, not the form, so this test depends on the annulment form alone.
    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    const auto prenotati = test::tutti_i_beni(ctx);
    auto* f = apri<ANNAMM>("sc7");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Annullamento ammortamento beni ammortizzabili");
    anno(f, "2026");
    // Yes to the first question and No to the second: the second alone must be enough to stop the
    // annulment.
    amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_NO};
    // The list was not filled with command3 first; the annulment works from the year in the field.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_ANNULLAMENTO_AMMORTAMENTO);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, DOMANDA_RICONFERMA);
    for (const auto& c : amb.messaggi.chiamate) EXPECT_EQ(c.titolo, "Attenzione");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(test::tutti_i_beni(ctx), prenotati);

    amb.messaggi.azzera();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    // Both questions are asked again: the earlier Yes is not remembered.
    EXPECT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Autovettura")[1], 0);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Computer ufficio")[0], 0);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC")[2], 0);
}

TEST_F(AssetYearForms, YearOutOfRangeBeepsAndEmptyYearDoesNothing) {
    auto* f = apri<AMMBENE>("sc6");
    ASSERT_NE(f, nullptr);
    const auto prima = test::tutti_i_beni(ctx);
    for (const char* a : {"1939", "2101"}) {
        SCOPED_TRACE(a);
        amb.messaggi.azzera();
        // Fills the list with a good year first, so the count of 0 below shows that a refused year
        // empties it.
        anno(f, "2026");
        QTest::mouseClick(f->command3, Qt::LeftButton);
        anno(f, a);
        // Moves the focus away, so finding it on Text1 afterwards proves that the refusal brought
        // it back.
        f->text2->setFocus();
        QTest::mouseClick(f->command3, Qt::LeftButton);
        EXPECT_EQ(f->List1->count(), 0);
        EXPECT_TRUE(f->Text1->hasFocus());
        f->text2->setFocus();
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        EXPECT_TRUE(f->Text1->hasFocus());
        // One beep for each of the two buttons.
        EXPECT_EQ(amb.messaggi.beeps, 2);
        EXPECT_TRUE(amb.messaggi.chiamate.empty());
    }
    // Letters never reach the year field.
    f->Text1->clear();
    f->Text1->setFocus();
    QTest::keyClicks(f->Text1, "2a");
    EXPECT_EQ(f->Text1->text(), "2");

    amb.messaggi.azzera();
    anno(f, "2026");
    QTest::mouseClick(f->command3, Qt::LeftButton);
    // With the year empty, Command2 leaves the three lines as they are, while command3 clears
    // them; neither beeps nor asks.
    anno(f, "");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->List1->count(), 3);
    QTest::mouseClick(f->command3, Qt::LeftButton);
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_EQ(amb.messaggi.beeps, 0);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_TRUE(f->isVisible());
    // Compared with the snapshot from the start, so it covers every click in the test.
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
}

TEST_F(AssetYearForms, DisposalFromItsForm) {
    auto* f = apri<DIMISBENE>("sc11");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Dismissione bene ammortizzabile");
    const auto prima = test::tutti_i_beni(ctx);

    // An empty asset field: nothing, whatever the date.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.beeps, 0);

    // A date never entered is not a date; the focus goes to it and it shows the working year's mask.
    f->text17->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text17, "Autovettura");
    f->text10->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text10, "Venduta");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, std::string(core::MSG_DATA_NON_VALIDA) + ": manca la data");
    EXPECT_TRUE(f->text4->hasFocus());
    EXPECT_EQ(f->text4->testo().toStdString(), "__/__/" + ctx.anno_lavoro);

    // An unknown asset beeps when the field is left and keeps the focus.
    amb.messaggi.azzera();
    f->text17->setFocus(Qt::TabFocusReason);
    f->text17->setText("Tornio");
    f->text10->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(f->text17->hasFocus());
    // Corrects the name first, since an unknown one would pull the focus back again.
    f->text17->setText("Autovettura");
    // Entered and left without typing: today's date.
    f->text4->setFocus(Qt::TabFocusReason);
    f->text10->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text4->testo().toStdString(), ctx.data_oggi);
    // Emptied, the field shows the year's mask again on entry, so the four digits 3006 fill day
    // and month and the year is already there.
    f->text4->clear();
    f->text4->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text4, "3006");
    EXPECT_EQ(f->text4->testo().toStdString(), "30/06/" + ctx.anno_lavoro);

    amb.messaggi.azzera();
    // Refusing the question keeps both the typed fields and the archive.
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(f->text17->text(), "Autovettura");
    EXPECT_EQ(f->text10->text(), "Venduta");
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);

    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_DISMISSIONE);
    // Read back from the archive, to check what was stored and not what the form shows.
    auto rec = test::leggi_bene(ctx, "Autovettura");
    EXPECT_EQ(rec.dismesso, 1);
    EXPECT_EQ(rec.data_dismissione, "30/06/" + ctx.anno_lavoro);
    EXPECT_EQ(rec.note_dismissione, "Venduta");
    EXPECT_EQ(f->text17->text(), "");
    EXPECT_EQ(f->text10->text(), "");
    EXPECT_TRUE(f->text17->hasFocus());

    // Now disposed: refused with the message's three leading blanks, fields kept.
    amb.messaggi.azzera();
    f->text17->setText("Autovettura");
    // A valid date, so the refusal can only come from the asset's state; the single recorded
    // message also shows that no confirmation was asked.
    f->text4->imposta_testo("01/07/2026");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "   Il bene ammortizzabile risulta già dismesso");
    EXPECT_EQ(f->text17->text(), "Autovettura");
}

TEST_F(AssetYearForms, SummaryListsAndPrintsWhatTheFormAsksFor) {
    auto* f = apri<RIEPBENE>("sc8");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Riepilogo ammortamenti");
    EXPECT_TRUE(f->Option1->isChecked());
    test::StampanteProva p;
    // The controller gets a pointer to p, so the test can read what was printed and later switch
    // the printer off.
    f->controllo().imposta_stampante(&p);

    // No asset has an instalment in 2060, which leaves the total alone and shows how each option
    // lays it out.
    f->Text1->setText("2060");
    QTest::mouseClick(f->command3, Qt::LeftButton);
    // The amount is right-aligned in 14 characters, 10 blanks and 4 of text. Both layouts put it
    // after column 31: "Totale:" with 24 blanks, or "Totale" with 25 under a rule of 14 dashes.
    const std::string zero = std::string(10, ' ') + "0,00";
    EXPECT_EQ(righe(f->List1), std::vector<std::string>{"Totale:" + std::string(24, ' ') + zero});
    f->Option2->setChecked(true);
    QTest::mouseClick(f->command3, Qt::LeftButton);
    EXPECT_EQ(righe(f->List1), (std::vector<std::string>{std::string(31, ' ') + std::string(14, '-'),
                                                         "Totale" + std::string(25, ' ') + zero}));

    // The year changed without "OK": the print builds the list again for it.
    f->Text1->setText("2026");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(p.stampati.size(), 1u);
    auto pagina = p.stampati[0].pagine().at(0);
    // A heading, a blank line and the five lines of the list, of which the last is the total.
    ASSERT_EQ(pagina.size(), 7u);
    EXPECT_EQ(pagina[0], "Ammortamento anno: 2026");
    EXPECT_EQ(pagina[1], "");
    // 9 letters, 28 blanks and 8 characters of amount, 45 in all. With Option2 the line reads
    // Automezzi where the booking list names Autovettura.
    EXPECT_EQ(pagina[2], "Automezzi" + std::string(22 + 6, ' ') + "6.250,00");
    EXPECT_EQ(pagina[6], righe(f->List1).back());

    // A year out of range is refused as by "OK": nothing printed. Empty: nothing at all.
    amb.messaggi.azzera();
    f->Text1->setText("2101");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    f->Text1->setText("");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(p.stampati.size(), 1u);
    // The single beep belongs to 2101; the empty year made no sound.
    EXPECT_EQ(amb.messaggi.beeps, 1);

    // Without a printer the print layer says so.
    p.presente = false;
    amb.messaggi.azzera();
    // A year that printed before, so the missing printer is the one thing that can stop it.
    f->Text1->setText("2026");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), core::MSG_NESSUNA_STAMPANTE);
}

}  // namespace
