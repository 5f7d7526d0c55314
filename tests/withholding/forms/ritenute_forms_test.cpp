// The withholding-tax registration (menu "sc12"), view ("sc13") and annulment ("sc16") the way a user reaches
// them: the program started, the demo company chosen, the fields typed and the buttons pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "support/detto.h"
#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"
#include "withholding/elenco.h"
#include "withholding/forms/annra.h"
#include "withholding/forms/regra.h"
#include "withholding/forms/visra.h"
#include "withholding/registrazione.h"
#include "withholding/forms/ritenute_avviate.h"

namespace {

using withholding::forms::ANNRA;
using test::WithholdingForms;
using withholding::forms::REGRA;
using withholding::forms::VISRA;

TEST_F(WithholdingForms, FourFeesTypedInARowAreSavedAndTheFormKeepsDateAndRate) {
    auto* f = apri<REGRA>("sc12");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione ritenuta d'acconto");
    EXPECT_EQ(f->Text1->testo(), giorno("15/03"));
    EXPECT_EQ(f->text4->text(), "20,00");
    // Zero also proves that the counter record exists, since a missing one would read as -1.
    ASSERT_EQ(contatore(), 0);

    registra(f, {}, "ROSSI MARIO", "1000", "20", "0", "Compenso marzo");
    EXPECT_EQ(contatore(), 1) << amb.messaggi.tutto();
    // After a save the payee, the description and the amounts are cleared, date and rate stay, and
    // the cursor returns to the payee, ready for the next fee.
    EXPECT_EQ(f->text50->text(), "");
    EXPECT_EQ(f->text6->text(), "");
    EXPECT_EQ(f->text2->text(), "0,00");
    EXPECT_EQ(f->text5->text(), "0,00");
    EXPECT_EQ(f->text7->text(), "0,00");
    EXPECT_EQ(f->Text1->testo(), giorno("15/03"));
    EXPECT_EQ(f->text4->text(), "20,00");
    EXPECT_TRUE(f->text50->hasFocus());

    // Leaving the amounts shows the computation before the save.
    scrivi(f->text50, "ROSSI MARIO");
    scrivi(f->text2, "333,33");
    scrivi(f->text3, "50");
    f->text6->setFocus(Qt::TabFocusReason);
    // 20% of 333,33 is 66,666, shown as 66,67; the amount paid is 333,33 - 66,67 + 50,00 = 316,66.
    // The figures are there although nothing has been saved yet.
    EXPECT_EQ(f->text5->text(), "66,67");
    EXPECT_EQ(f->text7->text(), "316,66");
    // Types every field again over the fee left unsaved above, so that one is stored once and the
    // count below is four.
    registra(f, giorno("02/01"), "ROSSI MARIO", "333,33", "20", "50", "Compenso gennaio");
    registra(f, giorno("10/02"), "VERDI ANNA", "500", "20", "0", "Provvigioni");
    registra(f, giorno("20/02"), "NERI SPA", "300", "0", "0", "Rimborso");
    // The rate kept is the one of the last fee, here 0, and not the 20,00 the form opened with.
    EXPECT_EQ(f->text4->text(), "0,00");
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();

    auto v = voci();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(contatore(), 4);
    EXPECT_EQ(v[0].first, "00000001");
    // Stored as year, month and day, so that comparing the texts orders the dates.
    EXPECT_EQ(v[0].second.data_registrazione, anno + "0315");
    EXPECT_EQ(v[0].second.codice_fornitore, rossi);
    EXPECT_EQ(v[0].second.chiave_fornitore_data, rossi + anno + "0315");
    struct Atteso {
        double soggetto, aliquota, ritenuta, non_soggetto, corrisposto;
        const char* causale;
    };
    // In order of saving, which is the order of the numbers: March comes first.
    const Atteso attesi[] = {{1000, 20, 200, 0, 800, "Compenso marzo"},
                             {333.33, 20, 66.67, 50, 316.66, "Compenso gennaio"},
                             {500, 20, 100, 0, 400, "Provvigioni"},
                             {300, 0, 0, 0, 300, "Rimborso"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const core::RecRitenuta& r = v[i].second;
        EXPECT_EQ(r.importo_soggetto, attesi[i].soggetto) << i;
        EXPECT_EQ(r.aliquota, attesi[i].aliquota) << i;
        // Compared exactly: what is stored must be the rounded 66.67, with nothing left of 66.666.
        EXPECT_EQ(r.ritenuta, attesi[i].ritenuta) << i;
        EXPECT_EQ(r.importo_non_soggetto, attesi[i].non_soggetto) << i;
        EXPECT_EQ(r.importo_corrisposto, attesi[i].corrisposto) << i;
        EXPECT_EQ(r.causale, attesi[i].causale) << i;
    }
    EXPECT_EQ(v[2].second.codice_fornitore, verdi);
    EXPECT_EQ(v[3].second.codice_fornitore, neri);
}

// The amount paid follows a withheld amount typed by hand; the next change of an amount or the rate computes both
// again.
TEST_F(WithholdingForms, AWithheldAmountTypedByHandIsKeptAndStored) {
    auto* f = apri<REGRA>("sc12");
    ASSERT_NE(f, nullptr);
    scrivi(f->text50, "ROSSI MARIO");
    scrivi(f->text2, "1000");
    scrivi(f->text5, "150");
    // 1.000,00 less the 150,00 typed by hand: the amount paid follows the tax although the rate
    // would give 200,00.
    EXPECT_EQ(f->text7->text(), "850,00");
    f->text6->setFocus(Qt::TabFocusReason);
    // Leaving the field must not bring back the computed 200,00.
    EXPECT_EQ(f->text5->text(), "150,00");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto v = voci();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].second.ritenuta, 150);
    EXPECT_EQ(v[0].second.importo_corrisposto, 850);

    scrivi(f->text50, "ROSSI MARIO");
    scrivi(f->text2, "1000");
    scrivi(f->text5, "150");
    // A new rate takes over from the amount typed by hand: 10% of 1.000,00 is 100,00, and 900,00
    // is paid.
    scrivi(f->text4, "10");
    EXPECT_EQ(f->text5->text(), "100,00");
    EXPECT_EQ(f->text7->text(), "900,00");
    // Alt+R presses the button without a mouse click and goes to whichever field has the focus, as
    // it would from the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    v = voci();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].second.ritenuta, 100);
    EXPECT_EQ(v[1].second.importo_corrisposto, 900);
}

// The figures computed follow each key typed, and Alt+R with the cursor still in the amount stores them as shown.
TEST_F(WithholdingForms, AltRWithTheCursorInTheAmountStoresTheFiguresOfTheAmountShown) {
    auto* f = apri<REGRA>("sc12");
    ASSERT_NE(f, nullptr);
    scrivi(f->text50, "ROSSI MARIO");
    scrivi(f->text2, "1000");
    QTest::keyClick(f->text2, Qt::Key_Tab);
    EXPECT_EQ(f->text5->text(), "200,00");
    // The cursor stays in the amount. The figures change from 200,00 to 100,00 with the keys
    // alone, without leaving the field.
    scrivi(f->text2, "500");
    EXPECT_EQ(f->text5->text(), "100,00");
    EXPECT_EQ(f->text7->text(), "400,00");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    auto v = voci();
    ASSERT_EQ(v.size(), 1u) << amb.messaggi.tutto();
    // The amount, the tax and the sum paid must all belong to the 500,00 on the screen; a 200 or
    // an 800 here would be left over from the first amount.
    EXPECT_EQ(v[0].second.importo_soggetto, 500);
    EXPECT_EQ(v[0].second.ritenuta, 100);
    EXPECT_EQ(v[0].second.importo_corrisposto, 400);
    EXPECT_TRUE(f->text50->hasFocus());

    // Typed and never left: saved all the same.
    scrivi(f->text50, "VERDI ANNA");
    scrivi(f->text2, "1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    v = voci();
    ASSERT_EQ(v.size(), 2u) << amb.messaggi.tutto();
    // Here the amount was typed a single time and never left, so the stored figures can come only
    // from the typing or from the save itself.
    EXPECT_EQ(v[1].second.ritenuta, 200);
    EXPECT_EQ(v[1].second.importo_corrisposto, 800);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(WithholdingForms, ThePayeeFieldBeepsOnANameOfNoSupplierOrAgentAndMovesOn) {
    auto* f = apri<REGRA>("sc12");
    ASSERT_NE(f, nullptr);
    // An unknown name, a customer, who is no payee for this form, and a text with SQL signs. All
    // three must end in the same way.
    for (const char* nome : {"XYZ", "Gamma S.p.A.", "50%'--"}) {
        amb.messaggi.azzera();
        scrivi(f->text50, nome);
        f->text2->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
        // The test sends the focus to text2, but after a name that is not found it ends up on
        // text5. The name stays in its field to be corrected.
        EXPECT_TRUE(f->text5->hasFocus()) << nome;
        EXPECT_EQ(f->text50->text(), nome);
    }
    amb.messaggi.azzera();
    scrivi(f->text50, "VERDI ANNA");
    f->text2->setFocus(Qt::TabFocusReason);
    // An agent is accepted like a supplier: no beep, and the focus stays where it was sent.
    EXPECT_EQ(amb.messaggi.beeps, 0);
    EXPECT_TRUE(f->text2->hasFocus());
}

TEST_F(WithholdingForms, RefusedSavesWriteNothingAndPutTheFocusOnTheFieldInError) {
    auto* f = apri<REGRA>("sc12");
    ASSERT_NE(f, nullptr);
    // No payee, or nothing paid: the click does nothing.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    scrivi(f->text50, "ROSSI MARIO");
    // A payee alone is not enough. With no amount the click is ignored without a message, unlike
    // the refusals below.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    // A name in no chart entry is refused at save time.
    scrivi(f->text2, "1000");
    scrivi(f->text6, "Compenso");
    scrivi(f->text50, "XYZ");
    // Clears what the typing above may have raised, so the single message counted below is the one
    // of the save.
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, withholding::MSG_FORNITORE_NON_REGISTRATO);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
    EXPECT_TRUE(f->text50->hasFocus());
    // In cents: the 1.000,00 typed before the refusal.
    EXPECT_EQ(f->text2->valore(), core::Valuta::da_centesimi(100000));  // what was typed stays

    // A date of another year: refused on leaving the field, and again at save time.
    f->text50->setText("ROSSI MARIO");
    amb.messaggi.azzera();
    // The date exists, but it lies outside the working year, and that is enough to refuse it.
    data(f->Text1, "15/03/2010");
    f->text50->setFocus(Qt::TabFocusReason);
    // The focus had been sent to the payee and is brought back to the date.
    EXPECT_TRUE(f->Text1->hasFocus());
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_TRUE(test::detto(amb.messaggi.chiamate[0].prompt, core::MSG_DATA_NON_VALIDA));
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    // A date that never went through its field is checked again at save time.
    f->Text1->imposta_testo(giorno("15/03"));
    // The focus leaves the date while it is still good. The bad one is then set from outside, so
    // the check on leaving does not see it and the save has to catch it.
    f->text6->setFocus(Qt::TabFocusReason);
    f->Text1->imposta_testo("15/03/2010");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), core::MSG_DATA_NON_VALIDA));
    EXPECT_TRUE(f->Text1->hasFocus());
    EXPECT_TRUE(voci().empty());
    // The refused saves used up no number: the next entry would still take 00000001.
    EXPECT_EQ(contatore(), 0);

    // Left with only the year mask, the date is today's.
    data(f->Text1, QString::fromStdString(ctx.maschera_data_anno));
    f->text50->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->testo(), giorno("15/03"));
}

TEST_F(WithholdingForms, TheViewListsTheRangeWhenTheEndDateIsLeftAndEscCloses) {
    ASSERT_NE(registra_tre("Provvigioni & C."), nullptr);

    auto* f = apri<VISRA>("sc13");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text1->testo(), giorno("01/01"));
    // Opening the view lists nothing; the rows are read when the end date loses the focus.
    EXPECT_EQ(f->XPLV1->topLevelItemCount(), 0);
    // Left untouched, the end date is today's: everything up to 15/03.
    f->text2->setFocus(Qt::TabFocusReason);
    // Going through the end date without typing fills in today's date and starts the list.
    f->XPLV1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text2->testo(), giorno("15/03"));
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 3);
    EXPECT_EQ(f->XPLV1->headerItem()->text(4), "Rit. acconto");
    // Rows follow the dates, so index 1 is the fee of 10/02.
    QTreeWidgetItem* riga = f->XPLV1->topLevelItem(1);
    EXPECT_EQ(riga->text(0), giorno("10/02"));
    EXPECT_EQ(riga->text(1), "VERDI ANNA");
    EXPECT_EQ(riga->text(2), "500,00");
    EXPECT_EQ(riga->text(3), "20,00");
    EXPECT_EQ(riga->text(4), "100,00");
    // The "&" is shown as typed; it is not taken for the mark of a shortcut key.
    EXPECT_EQ(riga->text(7), "Provvigioni & C.");
    EXPECT_TRUE(riga->textAlignment(4) & Qt::AlignRight);
    // 66,67 + 100,00 + 200,00.
    EXPECT_EQ(f->Label3->text(), "366,67");

    data(f->text2, giorno("14/03"));
    f->XPLV1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->XPLV1->topLevelItemCount(), 2);
    // The new end date replaces the old list instead of adding to it. The fee of 15/03 drops out,
    // which leaves 66,67 + 100,00.
    EXPECT_EQ(f->Label3->text(), "166,67");

    QTest::keyClick(f->XPLV1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(w->area()->findChild<VISRA*>(), nullptr);
}

TEST_F(WithholdingForms, AnnulmentOpensOnlyAloneAndDeletesTheSelectedEntry) {
    ASSERT_NE(registra_tre(), nullptr);

    amb.messaggi.azzera();
    // The registration form is still open, so the menu entry answers with a message and opens
    // nothing.
    w->esegui_voce_menu("sc16");
    EXPECT_EQ(amb.messaggi.tutto(), "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    w->area()->closeAllSubWindows();
    QApplication::processEvents();
    // Closing is not enough: the posted deletions must be carried out before the entry is tried
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    amb.messaggi.azzera();
    // Used up in order: OK for the refused date, No for the first question, Yes for the second.
    amb.messaggi.risposte = {core::RISPOSTA_OK, core::RISPOSTA_NO, core::RISPOSTA_SI};
    const QString dal = giorno("10/02");
    // April has thirty days.
    const QString sbagliata = giorno("31/04");
    // The window is modal and holds up the menu call until it closes, so what to do in it is set
    // up first.
    test::quando_modale(w.get(), [dal, sbagliata](QWidget* m) {
        auto* f = qobject_cast<ANNRA*>(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Annullamento registrazione ritenuta d'acconto");
        // A date that does not exist is refused and lists nothing.
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->imposta_testo(sbagliata);
        f->List1->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f->Text1->hasFocus());
        EXPECT_EQ(f->List1->count(), 0);
        f->Text1->imposta_testo(dal);
        f->List1->setFocus(Qt::TabFocusReason);
        // From 10/02 on there are two entries; the one of 02/01 comes before the date given.
        ASSERT_EQ(f->List1->count(), 2);
        EXPECT_EQ(f->List1->item(0)->data(Qt::UserRole).toString(), "00000002");
        EXPECT_TRUE(f->List1->item(0)->text().startsWith(dal + " VERDI ANNA"));
        // No question may appear here: it would use up the answer meant for the next click and
        // raise the count of three messages checked below.
        f->command1->click();  // nothing selected: nothing happens
        f->List1->setCurrentRow(0);
        f->command1->click();  // "No"
        // After No the list still holds both entries.
        EXPECT_EQ(f->List1->count(), 2);
        f->command1->click();  // "Sì"
        ASSERT_EQ(f->List1->count(), 1);
        // The item keeps the number of its entry as data, so the test sees that the right one is
        // left.
        EXPECT_EQ(f->List1->item(0)->data(Qt::UserRole).toString(), "00000003");
        f->command2->click();
    });
    w->esegui_voce_menu("sc16");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 3u) << amb.messaggi.tutto();
    EXPECT_TRUE(test::detto(amb.messaggi.chiamate[0].prompt, core::MSG_DATA_NON_VALIDA));
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, withholding::DOMANDA_ANNULLAMENTO);
    EXPECT_EQ(amb.messaggi.chiamate[1].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(amb.messaggi.chiamate[1].titolo, "Attenzione");
    auto v = voci();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].first, "00000001");
    EXPECT_EQ(v[1].first, "00000003");
    // The counter stays at 3 with two entries left: an annulment does not free a number.
    EXPECT_EQ(contatore(), 3);
}

}  // namespace
