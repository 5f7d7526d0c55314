// The generic posting and its revision the way a user reaches them: the program's first start, the demo company
// chosen in the choice window, the menu entry "sb1", rows typed and saved; the revision shown modally for a posting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <fstream>

#include "accounts/voci.h"
#include "core/forms/campi.h"
#include "core/store/file_dati.h"
#include "journal/forms/mcmg.h"
#include "journal/forms/mcmg2.h"
#include "journal/movimenti.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using namespace journal;
using journal::forms::MCMG;
using journal::forms::MCMG2;

// Drives the posting window and its modal revision through the started program, then reads the
// journal file back to see what was really stored. The set-up adds the two accounts that the rows
// use, fixes the date, activates the window and clears the recorded messages. The tests on the
// entry window open it from the menu, type with real focus changes and save; the revision test
// stores its posting directly and then opens, saves and deletes it. Focus order matters
// throughout, because a field is checked and its value taken when it is left.
class GenericPostingForms : public test::ProgrammaAvviato {
protected:
    std::string data;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // test the code below would go on with a program that did not start.
        if (HasFatalFailure()) return;
        // The accounts as the chart's registration form makes them.
        for (auto [nome, proprietario] : {std::pair{"Fitti passivi", "Costi diversi"}, {"Banca c/c", "Ricavi diversi"}})
            ASSERT_EQ(accounts::registra_nuova_voce(amb.ctx, {accounts::Livello::Sottoconto, nome, proprietario, "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        // Built from the context's working year, so the posting date falls in that year whatever
        // the environment sets.
        data = "15/03/" + amb.ctx.anno_lavoro;
        amb.ctx.data_oggi = data;
        attiva();
        // Start-up may leave messages behind; the tests compare the whole list and its counts, so
        // it must start empty.
        amb.messaggi.azzera();
    }

    MCMG* apri_mcmg() {
        w->esegui_voce_menu("sb1");
        auto* f = w->findChild<MCMG*>();
        // A function that returns a value cannot use ASSERT_NE, so a missing window is reported
        // here and callers must still check for null.
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Types into a field after giving it the focus, as the keyboard does; leaving the previous field checks it.
    static void scrivi(QWidget* campo, const QString& testo) {
        // The field typed last keeps the focus, so its own check waits until something else takes
        // it.
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // Opens the file anew at each call, so the result is what is stored at that moment and stays a
    // separate copy afterwards.
    std::vector<RigaGiornale> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(amb.ctx, mc), core::STATO_OK);
        std::vector<RigaGiornale> v;
        // The key is asked of the file, not of the record, so it has to be read while the scan
        // stands on that record.
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back({mc.chiave_record(), r});
        return v;
    }
};

TEST_F(GenericPostingForms, MenuEntryOpensThePostingAndASaveReachesTheJournalAndClearsTheForm) {
    ASSERT_TRUE(w->azione("sb1")->isEnabled());
    MCMG* f = apri_mcmg();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione movimento generico");
    f->Text1->setText(QString::fromStdString(data));
    scrivi(f->text2, "A/7");
    scrivi(f->text4, "Affitto marzo");
    scrivi(f->conto[0], "Fitti passivi");
    scrivi(f->dare[0], "1000,50");
    scrivi(f->conto[1], "Banca c/c");
    scrivi(f->agg[1], "c/c 12");
    scrivi(f->avere[1], "1000,50");
    f->command1->click();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    auto righe = giornale();
    ASSERT_EQ(righe.size(), 2u);
    // The stored text is the general description, a space and the row's own addition; with no
    // addition the space remains at the end.
    EXPECT_EQ(righe[0].rec.descrizione, "Affitto marzo ");
    EXPECT_DOUBLE_EQ(righe[0].rec.importo_dare, 1000.50);
    EXPECT_EQ(righe[1].rec.descrizione, "Affitto marzo c/c 12");
    EXPECT_DOUBLE_EQ(righe[1].rec.importo_avere, 1000.50);
    EXPECT_EQ(righe[1].rec.numero_documento, "A/7");
    // Ready for the next posting on the same date.
    EXPECT_EQ(f->Text1->testo().toStdString(), data);
    EXPECT_EQ(f->text2->text(), "");
    EXPECT_EQ(f->text4->text(), "");
    EXPECT_EQ(f->conto[0]->text(), "");
    EXPECT_TRUE(f->dare[0]->valore().zero());

    // The tool-bar button brings the same window forward.
    w->premi_pulsante(11);
    // Still one instance after the button, so no second window was created.
    EXPECT_EQ(w->findChildren<MCMG*>().size(), 1);
}

TEST_F(GenericPostingForms, RefusalsKeepWhatWasTypedAndAnUnknownAccountKeepsTheFocus) {
    MCMG* f = apri_mcmg();
    ASSERT_NE(f, nullptr);
    f->Text1->setText(QString::fromStdString(data));
    scrivi(f->conto[0], "Conto sconosciuto");
    // Leaving the account field is what triggers its check: one beep, and the focus goes back to
    // it.
    f->dare[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(f->conto[0]->hasFocus());
    f->conto[0]->clear();
    QTest::keyClicks(f->conto[0], "Fitti passivi");
    scrivi(f->dare[0], "100");
    scrivi(f->conto[1], "Banca c/c");
    scrivi(f->avere[1], "99,99");
    // Drops the beep and anything recorded so far, so only the refusal of the save is compared
    // below.
    amb.messaggi.azzera();
    EXPECT_FALSE(f->registra_movimento());
    // Debit 100 less credit 99,99 leaves 0,01, and the message is that difference alone.
    EXPECT_EQ(amb.messaggi.tutto(), "0,01");
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "SBILANCIO");
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(f->conto[1]->text(), "Banca c/c");
    EXPECT_EQ(f->avere[1]->valore(), *core::Valuta::da_testo("99,99"));
}

TEST_F(GenericPostingForms, F6RepeatsTheAmountAboveAndRowsOnTheLastPageArePosted) {
    MCMG* f = apri_mcmg();
    ASSERT_NE(f, nullptr);
    f->Text1->setText(QString::fromStdString(data));
    scrivi(f->conto[0], "Banca c/c");
    scrivi(f->avere[0], "250");
    scrivi(f->conto[1], "Fitti passivi");
    f->dare[1]->setFocus(Qt::TabFocusReason);
    // The amount above stands in the credit column, yet the key is pressed in the debit one: F6
    // carries 250 across columns.
    QTest::keyClick(f->dare[1], Qt::Key_F6);
    // Moves the focus on so that the debit field is left before its value is read.
    f->conto[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->dare[1]->valore(), *core::Valuta::da_testo("250"));
    // Half of it moves to row 81, on the fifth page.
    f->dare[1]->setFocus(Qt::TabFocusReason);
    f->dare[1]->clear();
    QTest::keyClicks(f->dare[1], "125");
    f->Spin1->setValue(4);
    // Page numbers start at 0 and a page holds 20 rows: 4 × 20 + 1 = 81.
    EXPECT_EQ(f->LabelX[1]->text(), "81");
    // The same widgets serve every page, so the first account field is blank here although row 1
    // is filled.
    EXPECT_EQ(f->conto[0]->text(), "");
    scrivi(f->conto[0], "Fitti passivi");
    scrivi(f->dare[0], "125");
    ASSERT_TRUE(f->registra_movimento()) << amb.messaggi.tutto();
    auto righe = giornale();
    // Credit 250 against debits 125 and 125 balances only if the row on the last page is counted.
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_DOUBLE_EQ(righe[1].rec.importo_dare, 125);
    EXPECT_DOUBLE_EQ(righe[2].rec.importo_dare, 125);
    EXPECT_EQ(f->Spin1->value(), 0);
    EXPECT_EQ(f->LabelX[1]->text(), "1");
}

TEST_F(GenericPostingForms, RevisionShowsThePostingAndSavesItOnlyWhenAsked) {
    MovimentoGenerico g;
    g.data_registrazione = data;
    g.numero_documento = "000123";
    g.descrizione = "Affitto";
    g.righe[0] = {"Fitti passivi", "mar", *core::Valuta::da_testo("600"), {}};
    // Rows 1 and 2 are left empty on purpose: the revision shows this one directly under the
    // first.
    g.righe[3] = {"Banca c/c", "", {}, *core::Valuta::da_testo("600")};
    auto r = registra_movimento_generico(amb.ctx, g);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata);
    const auto prima = giornale();

    // Opened and closed by its frame: nothing changes.
    amb.ctx.numero_registrazione_revisione = r.numero;
    // The handler must be set before the window is shown, because the modal call returns only once
    // the window has closed.
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* f = m->findChild<MCMG2*>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->text2->text(), "000123");
        EXPECT_EQ(f->text4->text(), "Affitto");
        EXPECT_EQ(f->conto[1]->text(), "Banca c/c");
        test::chiudi_dalla_cornice(m);
    });
    ASSERT_TRUE(w->mostra_form("MCMG2", true));
    EXPECT_EQ(giornale().size(), prima.size());
    // An equal row count could also come from a posting deleted and written again, so the key is
    // compared too.
    EXPECT_EQ(giornale()[0].chiave, prima[0].chiave);

    // A new amount saved: the posting comes back under a new number.
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* f = m->findChild<MCMG2*>();
        ASSERT_NE(f, nullptr);
        // The fields take their value when they lose the focus: the window must be active for that to happen.
        m->activateWindow();
        // The window is closed on this path as well; otherwise the modal call would never return
        // and the test would hang.
        if (!QTest::qWaitForWindowActive(m)) {
            ADD_FAILURE() << "the revision window never became active";
            test::chiudi_dalla_cornice(m);
            return;
        }
        // Both sides go from 600 to 650, which keeps the posting balanced. Selecting the old text
        // first makes the typed digits replace it.
        for (auto* c : {static_cast<QLineEdit*>(f->dare[0]), static_cast<QLineEdit*>(f->avere[1])}) {
            c->setFocus(Qt::TabFocusReason);
            c->selectAll();
            QTest::keyClicks(c, "650");
        }
        f->command1->click();
    });
    ASSERT_TRUE(w->mostra_form("MCMG2", true));
    auto dopo = giornale();
    ASSERT_EQ(dopo.size(), 2u);
    EXPECT_EQ(dopo[0].rec.numero_registrazione, "3");
    EXPECT_DOUBLE_EQ(dopo[0].rec.importo_dare, 650);
    // The row's addition is joined to the description once, not repeated by the second save.
    EXPECT_EQ(dopo[0].rec.descrizione, "Affitto mar");

    // "&Elimina" asks first; "No" keeps the posting, "Sì" deletes it.
    amb.ctx.numero_registrazione_revisione = "3";
    // Answers are used in order: the direct call below gets the "No" and returns false, the button
    // click gets the "Sì".
    amb.messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_SI};
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* f = m->findChild<MCMG2*>();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->elimina_movimento());
        f->Command2->click();
    });
    ASSERT_TRUE(w->mostra_form("MCMG2", true));
    // Two questions and nothing else since the set-up, so the earlier save raised no message.
    EXPECT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, DOMANDA_ELIMINAZIONE);
    EXPECT_TRUE(giornale().empty());
}

}  // namespace
