// The asset change ("sc2"), the manual plan ("sc10") and the deletion ("sc4"), on the workshop's assets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>
#include <sstream>

#include "assets/cancellazione.h"
#include "assets/forms/annbene.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/pianobene.h"
#include "assets/forms/varbene.h"
#include "assets/forms/officina_avviata.h"
#include "assets/officina.h"
#include "assets/ricerca.h"
#include "assets/variazione.h"
#include "core/errori.h"
#include "core/forms/campi_conto.h"
#include "support/forms/programma.h"

namespace {

using namespace assets;
using assets::forms::ANNBENE;
using assets::forms::PIANOBENE;
using assets::forms::VARBENE;

// The helpers work through focus and key presses rather than by setting values, because the forms
// load an asset when its field is left and the grid takes a value when its cell editor is closed.
class AssetChangeForms : public test::OfficinaAvviata {
protected:
    // Types a description into the asset field and leaves it with Tab.
    static void scegli(QLineEdit* campo, const QString& descrizione) {
        campo->setFocus(Qt::TabFocusReason);
        campo->clear();
        QTest::keyClicks(campo, descrizione);
        // Leaving the field is what looks the asset up; the typed text alone loads nothing.
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Types into a cell of the grid and commits it.
    static void cella(forms::GrigliaPiano* g, int r, int c, const QString& testo) {
        g->setFocus();
        // The typing goes to the current cell, so the cell has to be chosen before the first key.
        g->setCurrentIndex(g->model()->index(r, c));
        digita(g, testo);
        // While a cell is being edited the focus is in its editor and not in the grid, so Return
        // is sent to whichever widget holds the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Lets pending events run, so the grid has settled before the next cell is chosen or read.
        QTest::qWait(20);
    }
    // Reads the text as displayed, with decimal comma. An invalid index gives an empty string too,
    // which is how the tests recognise a grid without a plan.
    static QString testo(forms::GrigliaPiano* g, int r, int c) { return g->model()->index(r, c).data().toString(); }
};

TEST_F(AssetChangeForms, ChangeLoadsEditsAndSavesUnderTheLoadedKey) {
    auto* f = apri<VARBENE>("sc2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Variazione bene ammortizzabile");
    // Nothing loaded yet: nothing to save or plan.
    f->Text1->setText("Tornio");
    // A description alone is not enough to save: without a loaded asset the button answers with a
    // beep and no message.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.beeps, 1);

    scegli(f->text17, "Fresatrice CNC");
    auto* g = f->TDBGrid1;
    // Cost 1000 at 20% with a halved first year gives 10 + 4 x 20 + 10 = 100, hence six rows.
    ASSERT_EQ(g->model()->rowCount(), 6);
    // Italics mark the booked rows. Rows 0 and 1 are booked, as the flags read after the save
    // confirm, and row 2 is the first open one.
    EXPECT_TRUE(g->model()->index(1, COL_ANNO).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(g->model()->index(2, COL_ANNO).data(Qt::FontRole).isValid());
    // A plan with booked rows cannot be computed afresh, so the button is off here; for "Computer
    // ufficio", which has none, it is on.
    EXPECT_FALSE(f->command1->isEnabled());
    EXPECT_EQ(f->text17->text(), "");
    EXPECT_EQ(f->Text1->text(), "Fresatrice CNC");
    EXPECT_EQ(f->text6->text(), "1.000,00");
    // Tabbing through the loaded purchase date keeps it.
    f->text4->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->text4, Qt::Key_Tab);
    EXPECT_EQ(f->text4->testo(), "15/03/2024");

    amb.messaggi.azzera();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, COL_RIDUZIONE_AUMENTO));
    // A booked row refuses a new percentage with one beep, yet the next step shows that its note
    // can still be changed in this window.
    QTest::keyClicks(g, "5");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    cella(g, 0, COL_NOTA, "collaudo");
    // Ten more points in row 2 make it 30. The rows then run 10 + 20 + 30 + 20 + 20 = 100, so the
    // plan is complete one row earlier and the sixth row disappears.
    cella(g, 2, COL_RIDUZIONE_AUMENTO, "10");
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    ASSERT_EQ(g->model()->rowCount(), 5);
    const QStringList totali = {"10,00", "20,00", "30,00", "20,00", "20,00"};
    const QStringList quote = {"100,00", "200,00", "300,00", "200,00", "200,00"};
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(testo(g, r, COL_PERC_TOTALE), totali[r]) << r;
        EXPECT_EQ(testo(g, r, COL_QUOTA_TOTALE), quote[r]) << r;
    }

    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    auto rec = test::leggi_bene(ctx, "Fresatrice CNC");
    ArchivioBeni ba(ctx);
    core::RecBeneAmmortizzabile per_chiave;
    // Reads by key as well as by description, to show that the change went back to the record it
    // was loaded from.
    ASSERT_EQ(ba.leggi("00001", per_chiave), core::STATO_OK);
    EXPECT_EQ(per_chiave.descrizione, "Fresatrice CNC");
    // Five rows are stored as 4 here, so this field must not be taken for the number of rows in
    // the grid.
    EXPECT_EQ(rec.numero_rate, 4);
    EXPECT_EQ(rec.riduzione_aumento[2], 10);
    EXPECT_EQ(rec.quota_totale[2], 300);
    // The slot of the row that dropped out has to be zero; an old amount left there would survive
    // in the record.
    EXPECT_EQ(rec.quota_totale[5], 0);
    EXPECT_EQ(rec.nota_rata[0], "collaudo");
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC"), (std::vector<int>{1, 1, 0, 0, 0}));
    // Editing the increase in this window does not turn the plan into a manual one. The window
    // "sc10" sets this flag.
    EXPECT_EQ(rec.piano_manuale, 0);
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_TRUE(f->text17->hasFocus());

    // The asset saved is forgotten: what is typed now is not written over it.
    const auto salvati = test::tutti_i_beni(ctx);
    amb.messaggi.azzera();
    f->Text1->setText("Nuovo");
    // Fills in cost and rate with 1,00 each, so that the beep can be put down to the missing asset
    // and not to an empty amount.
    f->text6->imposta_valore(core::Valuta::da_centesimi(100));
    f->text8->imposta_valore(core::Valuta::da_centesimi(100));
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // "&Pianifica" keeps the state the last asset gave it; with none loaded it plans nothing either.
    EXPECT_FALSE(f->command1->isEnabled());
    // Called directly, since a click on a disabled button would do nothing and would not reach the
    // check inside the method.
    f->pianifica();
    EXPECT_EQ(amb.messaggi.beeps, 2);
    EXPECT_EQ(testo(f->TDBGrid1, 0, COL_ANNO), "");
    EXPECT_EQ(test::tutti_i_beni(ctx), salvati);
}

TEST_F(AssetChangeForms, ChangeRefusesADisposedAssetAndAnotherAssetsDescription) {
    auto* f = apri<VARBENE>("sc2");
    ASSERT_NE(f, nullptr);
    scegli(f->text17, "Fresatrice CNC");
    // The second lookup is refused while the first asset is loaded. The form keeps that asset and
    // leaves the refused name in the field to be corrected.
    scegli(f->text17, "Scaffalature");
    EXPECT_EQ(amb.messaggi.tutto(), MSG_BENE_DISMESSO);
    EXPECT_EQ(f->Text1->text(), "Fresatrice CNC");
    EXPECT_EQ(f->text17->text(), "Scaffalature");

    const auto prima = test::tutti_i_beni(ctx);
    amb.messaggi.azzera();
    // This description belongs to another asset. The save must stop with an error, put the cursor
    // back on the description and leave the whole archive as it was.
    f->Text1->setText("Autovettura");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_DESCRIZIONE_REGISTRATA);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    EXPECT_TRUE(f->Text1->hasFocus());
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);

    // A plan without booked rows may be computed again, after the question.
    scegli(f->text17, "Computer ufficio");
    EXPECT_TRUE(f->command1->isEnabled());
    amb.messaggi.azzera();
    // The No is queued before the click, because the question is asked and answered while the
    // click is being handled.
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), DOMANDA_RICALCOLO);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).stile, core::MSG_DOMANDA_NO);
}

// "&Pianifica", then the rate changed and Alt+R with the cursor still in it: the save asks, and stores the plan of
// the rate stored or nothing; the engine refuses the old plan whoever asks it to store it.
TEST_F(AssetChangeForms, ARateChangedAfterPlanningIsStoredWithItsOwnPlanOrNotAtAll) {
    auto* f = apri<VARBENE>("sc2");
    ASSERT_NE(f, nullptr);
    scegli(f->text17, "Computer ufficio");
    // Sends the shortcut to the focused widget, as a user would, so a field or cell that is still
    // being edited stays in that state when the command starts.
    auto alt = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k, Qt::AltModifier); };
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    alt(Qt::Key_P);
    ASSERT_EQ(f->TDBGrid1->model()->rowCount(), 8);  // 7,5 + 6 x 15 + 2,5
    const auto prima = test::tutti_i_beni(ctx);
    // The new rate is typed but the field is never left, so the form has had no change of focus at
    // which to notice that the plan no longer fits.
    f->Text9->setFocus(Qt::TabFocusReason);
    f->Text9->selectAll();
    QTest::keyClicks(f->Text9, "25");

    // Hands the engine the new rate of 25,00 together with the rows planned for 15, without going
    // through the form. The refusal therefore comes from the engine's own check.
    auto stale = f->dati();
    stale.campi.aliquota = core::Valuta::da_centesimi(2500);
    const auto rifiuto = registra_variazione(ctx, stale);
    EXPECT_EQ(rifiuto.esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(rifiuto.rifiuto.messaggio, MSG_PIANO_SUPERATO);

    // No comes first because it has to leave the archive and the focus as they were, which lets
    // the second Alt+R start from the same situation. Yes saves and empties the form, so it can
    // only come last.
    for (int risposta : {core::RISPOSTA_NO, core::RISPOSTA_SI}) {
        SCOPED_TRACE(risposta);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        alt(Qt::Key_R);
        EXPECT_EQ(amb.messaggi.tutto(), DOMANDA_RICALCOLO_PIANO);  // and not "&Pianifica"'s question again
        if (risposta == core::RISPOSTA_NO) {
            EXPECT_EQ(test::tutti_i_beni(ctx), prima);
            EXPECT_TRUE(f->Text9->hasFocus());
        }
    }
    const auto rec = test::leggi_bene(ctx, "Computer ufficio");
    EXPECT_DOUBLE_EQ(rec.aliquota, 25);
    const Piano piano = piano_da_record(rec);
    ASSERT_EQ(piano.righe.size(), 5u);  // 12,5 + 3 x 25 + 12,5
    EXPECT_DOUBLE_EQ(piano.righe[1].percentuale_dedodurud, 25);
    // 25% of this asset's cost of 2500 is 625.
    EXPECT_DOUBLE_EQ(piano.righe[1].quota_totale, 625);
    EXPECT_EQ(f->Text1->text(), "");  // saved, ready for the next asset
}

// A cell still being edited when Alt+R is pressed is stored as typed, in either plan window.
TEST_F(AssetChangeForms, ACellStillBeingTypedIsStoredByAltR) {
    // Describes one window: the menu entry, the column to type in, and how to read that value back
    // from the stored record.
    struct Caso {
        const char* voce;
        int colonna;
        std::function<double(const core::RecBeneAmmortizzabile&)> letto;
    };
    // Both readers take index 4 because the loop types into row 4, which is not booked and so
    // accepts the value. The indexes have to be changed together.
    const Caso casi[] = {
        {"sc10", COL_PERC_ORDINARIA, [](const auto& r) { return r.percentuale_dedodurud[4]; }},
        {"sc2", COL_RIDUZIONE_AUMENTO, [](const auto& r) { return r.riduzione_aumento[4]; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        w->esegui_voce_menu(c.voce);
        QWidget* f = w->area()->activeSubWindow()->widget();
        // The two windows are of different classes, so the field is found by its object name and
        // the grid by its type.
        scegli(f->findChild<QLineEdit*>("text17"), "Fresatrice CNC");
        auto* g = f->findChild<forms::GrigliaPiano*>();
        ASSERT_NE(g, nullptr);
        g->setFocus();
        g->setCurrentIndex(g->model()->index(4, c.colonna));
        digita(g, "5");
        // Makes sure that an editor is really open. If the grid itself had the focus, the shortcut
        // would not be tried on a half-typed cell.
        ASSERT_NE(QApplication::focusWidget(), g);  // the cell's editor has the keys
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_DOUBLE_EQ(c.letto(test::leggi_bene(ctx, "Fresatrice CNC")), 5) << amb.messaggi.tutto();
        w->area()->closeAllSubWindows();
        // Closed windows may be waiting for their deferred deletion, which is carried out here so
        // that the next case does not meet the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AssetChangeForms, ManualPlanEditsRowsAndSavesWithoutAWord) {
    auto* f = apri<PIANOBENE>("sc10");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione manuale piano ammortamento");
    scegli(f->text17, "Fresatrice CNC");
    auto* g = f->TDBGrid1;
    ASSERT_EQ(g->model()->rowCount(), 6);
    // Unlike the change window, this one keeps the description in the asset field after loading.
    EXPECT_EQ(f->text17->text(), "Fresatrice CNC");

    // A booked row takes nothing, its note neither.
    amb.messaggi.azzera();
    g->setFocus();
    g->setCurrentIndex(g->model()->index(0, COL_NOTA));
    // Here a booked row is closed completely, while the change window still accepts its note.
    QTest::keyClicks(g, "x");
    EXPECT_EQ(amb.messaggi.beeps, 1);

    // Going back to the asset field drops what was not saved.
    cella(g, 5, COL_NOTA, "provvisoria");
    // Entering the asset field empties the grid at once. The description is still in the field, so
    // the Tab that follows loads the stored plan again, without the unsaved note.
    f->text17->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(testo(g, 0, COL_ANNO), "");
    QTest::keyClick(f->text17, Qt::Key_Tab);
    EXPECT_EQ(testo(g, 5, COL_NOTA), "");

    // "% Ord." stays below 100: the third digit beeps and is dropped.
    amb.messaggi.azzera();
    // The field takes "10" and beeps at the last zero, so what gets committed is 10,00.
    cella(g, 3, COL_PERC_ORDINARIA, "100");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(testo(g, 3, COL_PERC_ORDINARIA), "10,00");
    cella(g, 2, COL_COSTO, "10000");
    cella(g, 2, COL_PERC_ORDINARIA, "12,5");
    cella(g, 2, COL_RIDUZIONE_AUMENTO, "-15");
    // 12,5 - 15 = -2,5, and on the row's cost of 10000 that makes -250. A negative total is
    // accepted and is later stored as it is.
    EXPECT_EQ(testo(g, 2, COL_PERC_TOTALE), "-2,50");
    EXPECT_EQ(testo(g, 2, COL_QUOTA_TOTALE), "-250,00");
    // One button takes the last row away and the other adds one, so the count goes from 6 to 5 and
    // back. The new row continues the series: the sixth year from 2024 is 2029.
    QTest::mouseClick(f->command4, Qt::LeftButton);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(g->model()->rowCount(), 6);
    EXPECT_EQ(testo(g, 5, COL_NUMERO), "6");
    EXPECT_EQ(testo(g, 5, COL_ANNO), "2029");

    // Rows up to the record's 61; a 62nd beeps.
    amb.messaggi.azzera();
    // Starting from 6 rows, 55 clicks reach 61 and the 56th is the one that beeps.
    for (int i = 0; i < 56; ++i) QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(g->model()->rowCount(), 61);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // Takes away the 55 rows added above, so that the plan saved next has six rows again.
    for (int i = 0; i < 55; ++i) QTest::mouseClick(f->command4, Qt::LeftButton);

    amb.messaggi.azzera();
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.beeps, 0);
    auto rec = test::leggi_bene(ctx, "Fresatrice CNC");
    EXPECT_EQ(rec.piano_manuale, 1);
    EXPECT_EQ(rec.quota_totale[2], -250);
    // The 10000 typed in the row belongs to that row of the plan; the asset's own cost stays at
    // 1000.
    EXPECT_EQ(rec.costo, 1000);
    EXPECT_EQ(f->text17->text(), "");
    EXPECT_EQ(testo(g, 0, COL_ANNO), "");

    // A disposed asset is not loaded; a save then writes nothing.
    const auto salvati = test::tutti_i_beni(ctx);
    // The form was emptied by the save, so after this refusal there is no asset behind the button
    // and the click must leave the archive untouched.
    scegli(f->text17, "Scaffalature");
    EXPECT_EQ(amb.messaggi.tutto(), MSG_BENE_DISMESSO);
    EXPECT_EQ(testo(g, 0, COL_ANNO), "");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(test::tutti_i_beni(ctx), salvati);
}

TEST_F(AssetChangeForms, DeletionOnlyWhenAloneThenAskedAndLogged) {
    auto* v = apri<VARBENE>("sc2");
    ASSERT_NE(v, nullptr);
    w->esegui_voce_menu("sc4");
    EXPECT_EQ(amb.messaggi.tutto(), "Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");
    v->close();
    QApplication::processEvents();
    // Processing events does not by itself carry out deferred deletions, so they are sent
    // explicitly. v must not be used from here on.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto prima = test::tutti_i_beni(ctx);
    amb.messaggi.azzera();
    bool modale = false;
    // Has to be set up before the menu entry is run: the dialog is modal and the call does not
    // return until it is closed, so the clicks are made from inside this callback.
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* d = qobject_cast<ANNBENE*>(m);
        // A failure here only leaves the callback. The check on modale after the call still
        // catches it, because the flag would stay false.
        ASSERT_NE(d, nullptr);
        modale = d->isModal();
        d->text17->setText("Scaffalature");
        // The queued No serves the first click, which keeps the name in the field. The second
        // click is asked again and goes through, which gives the two questions counted below.
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        QTest::mouseClick(d->command1, Qt::LeftButton);
        EXPECT_EQ(d->text17->text(), "Scaffalature");
        QTest::mouseClick(d->command1, Qt::LeftButton);
        EXPECT_EQ(d->text17->text(), "");
        // Ends the modal dialog, without which the call that opened it would not return.
        d->reject();
    });
    w->esegui_voce_menu("sc4");
    EXPECT_TRUE(modale);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_CANCELLAZIONE);
    auto dopo = test::tutti_i_beni(ctx);
    EXPECT_EQ(dopo.size(), prima.size() - 1);
    // An empty key lists the archive from its beginning, in alphabetical order, so this shows the
    // three assets that are left.
    EXPECT_EQ(elenca_beni(ctx, "").righe, (std::vector<std::string>{"Autovettura", "Computer ufficio", "Fresatrice CNC"}));
    std::ifstream log(core::percorso_log(ctx), std::ios::binary);
    std::stringstream s;
    s << log.rdbuf();
    EXPECT_NE(s.str().find("Cancellato dai beni ammortizzabili Scaffalature"), std::string::npos);
}

}  // namespace
