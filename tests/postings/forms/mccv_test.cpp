// The customer credit note the way a user reaches it: the program started, the demo company chosen, the menu
// entry "sb5", the note typed field by field and saved; then its revision opened from the journal revision.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "core/forms/principale.h"
#include "journal/forms/amc.h"
#include "journal/movimento_generico.h"
#include "postings/forms/mccv.h"
#include "postings/forms/mccv2.h"
#include "postings/vendite.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "support/sql.h"

namespace {

using postings::forms::mccv;
using postings::forms::mccv2;

// Fixture for the credit note and its revision: compila types a whole note into the entry form,
// giornale reads back what was posted, and in_revisione reaches the same note through the journal
// revision. SetUp creates the revenue account and the customer the note needs, and sets the day to
// 20/03, which the form shows as its opening date. Messages are cleared last, so each test starts
// from an empty list.
class CreditNoteForm : public test::ProgrammaAvviato {
protected:
    std::string anno, oggi, bianchi;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Ricavi vendite",
                                                      "Ricavi diversi", "", {}}).esito,
                  accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Bianchi Srl";
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        ASSERT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata);
        // The code given to the customer at registration; it begins the reference that ties the
        // note to its invoice.
        bianchi = r.codice;
        anno = ctx.anno_lavoro;
        oggi = "20/03/" + anno;
        ctx.data_oggi = oggi;
        attiva();
        amb.messaggi.azzera();
    }

    static void scrivi(QWidget* campo, const QString& testo) {
        // There is no selectAll here: QLineEdit selects its contents when the focus arrives by
        // Tab, so typing replaces them. A field that already has the focus gets no new selection.
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // Leaves the focused field for a field without checks.
    static void esci(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    std::vector<std::pair<std::string, core::RecMovContabile>> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<std::pair<std::string, core::RecMovContabile>> v;
        // The key is taken inside the loop, while the scan stands on the record it belongs to.
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back({mc.chiave_record(), r});
        return v;
    }
    // Note 27 for invoice 12 of 10/02: 100 at 22 % (typed, or proposed from the customer's last invoice) and
    // 10,05 at 22 %.
    void compila(mccv* f, bool proposta = false) {
        scrivi(f->Text1, "");  // left untouched: today
        scrivi(f->text2, "27");
        scrivi(f->text7, "12");
        scrivi(f->text8, "1002");  // over the year's mask
        scrivi(f->text5, "Bianchi Srl");
        // With a proposal expected the account is left untouched, since typing it would hide a
        // proposal that did not arrive.
        if (!proposta) scrivi(f->controp[0], "Ricavi vendite");
        scrivi(f->imponibile[0], "100");
        esci(f->controp[1]);  // the form takes the focus on to the row's VAT code
        EXPECT_EQ(QApplication::focusWidget(), f->codiva[0]);
        // The keys go straight to the code cell, which the form has already focused; no focus
        // change is made in between.
        if (!proposta) QTest::keyClicks(f->codiva[0], "22");
        scrivi(f->controp[1], "Ricavi vendite");
        scrivi(f->imponibile[1], "10,05");
        // As in row 0, leaving the amount sends the focus to the row's code. The second move to
        // this cell then leaves the code and brings the VAT out.
        esci(f->controp[2]);
        QTest::keyClicks(f->codiva[1], "22");
        esci(f->controp[2]);
    }
    // Runs "b2" and, inside the journal revision, `azione` on the credit-note revision of posting `numero`.
    void in_revisione(const std::string& numero, std::function<void(mccv2*)> azione) {
        // Set inside the inner callback and checked at the end. Without it, a revision that did
        // not open would skip every check in azione and the test would still pass.
        bool aperta = false;
        // Both callbacks are put in place before the action that opens their window, because the
        // windows are modal and control comes back here after they close.
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<journal::forms::AMC*>(m);
            ASSERT_NE(f, nullptr);
            f->Text1->setText(QString::fromStdString("01/01/" + anno));
            f->text2->setText(QString::fromStdString("31/12/" + anno));
            ASSERT_TRUE(f->elenca_registrazioni());
            // The posting number is held in the item's user data, not taken from the visible text.
            // If several items carry it, the last one stays selected.
            for (int i = 0; i < f->List1->count(); ++i)
                if (f->List1->item(i)->data(Qt::UserRole).toString().toStdString() == numero)
                    f->List1->setCurrentRow(i);
            test::quando_modale(f, [&](QWidget* r) {
                auto* n = r->findChild<mccv2*>();
                ASSERT_NE(n, nullptr);
                aperta = true;
                azione(n);
                // azione may already have closed the window by saving or deleting. A window left
                // open would keep the modal call from returning.
                if (n->isVisible()) test::chiudi_dalla_cornice(r);
            });
            f->Command2->click();
            if (f->isVisible()) f->reject();
        });
        w->esegui_voce_menu("b2");
        EXPECT_TRUE(aperta) << amb.messaggi.tutto();
    }
};

TEST_F(CreditNoteForm, TypedNoteIsPostedAndTheFormIsReadyForTheNext) {
    // The customer's last sales invoice gives row 0.
    postings::FatturaVendita fv;
    fv.data_registrazione = oggi;
    fv.numero = "12";
    fv.descrizione = "Fattura vendita";
    fv.cliente = "Bianchi Srl";
    fv.righe[0] = {"Ricavi vendite", *core::Valuta::da_testo("100"), "22", *core::Valuta::da_testo("22"), "", ""};
    fv.totale = postings::ricalcola_totale(fv.righe);
    ASSERT_EQ(postings::registra_fattura(ctx, fv).esito, postings::EsitoVendita::Registrata);
    // The invoice's own lines are already in the journal, so the note's lines are counted and
    // indexed from here.
    const std::size_t prima = giornale().size();

    mccv* f = apri<mccv>("sb5");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione nota credito cliente");
    EXPECT_EQ(f->text4->text(), "Nota credito");
    EXPECT_EQ(f->Text9->text(), "1");
    compila(f, true);
    EXPECT_EQ(f->controp[0]->text(), "Ricavi vendite");
    EXPECT_EQ(f->importoiva[0]->text(), "22,00");
    // 10,05 at 22 % is 2,211, hence 2,21. The total is 100 + 22 + 10,05 + 2,21 = 134,26.
    EXPECT_EQ(f->importoiva[1]->text(), "2,21");
    EXPECT_EQ(f->text6->valore(), *core::Valuta::da_testo("134,26"));
    EXPECT_EQ(f->text8->testo().toStdString(), "10/02/" + anno);

    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), prima + 3) << amb.messaggi.tutto();
    const auto& cliente = mc[prima].second;
    EXPECT_EQ(cliente.tipo_documento, "cv");
    EXPECT_DOUBLE_EQ(cliente.importo_avere, 134.26);
    // Customer code, date of the invoice as yyyymmdd, then its number filled to six digits: 12
    // becomes 000012. The reference names the invoice typed in text7 and text8, not note 27.
    EXPECT_EQ(cliente.riferimento_partita, bianchi + anno + "0210000012");
    // VAT of both rows, 22 + 2,21, on the debit side: the note moves the accounts opposite to a
    // sale.
    EXPECT_DOUBLE_EQ(mc[prima + 2].second.importo_dare, 24.21);

    // Date, section and description stay; the rest is empty and the VAT cells are locked again.
    EXPECT_EQ(f->Text1->testo().toStdString(), oggi);
    EXPECT_EQ(f->Text9->text(), "1");
    EXPECT_EQ(f->text4->text(), "Nota credito");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text7->text().isEmpty());
    EXPECT_TRUE(f->controp[0]->text().isEmpty());
    EXPECT_TRUE(f->importoiva[0]->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
}

TEST_F(CreditNoteForm, RowVatIsRoundedHalfAwayFromZero) {
    // Opened from its tool-bar button.
    auto* pulsante = w->findChild<QToolButton*>("Button15");
    ASSERT_NE(pulsante, nullptr);
    pulsante->click();
    auto* f = w->area()->findChild<mccv*>();
    ASSERT_NE(f, nullptr);
    struct Caso { const char* imponibile; const char* codice; const char* iva; };
    // The half is 0,25 at 10 %: 0,025 must give 0,03, where rounding to the even digit would give
    // 0,02. 0,02 at 22 % is 0,0044, which rounds to zero, and zero shows as an empty cell.
    const Caso casi[] = {{"100", "22", "22,00"}, {"10,05", "22", "2,21"}, {"0,25", "10", "0,03"},
                         {"-10,05", "22", "-2,21"}, {"12,50", "4", "0,50"}, {"0,02", "22", ""}};
    for (const Caso& c : casi) {
        f->imponibile[0]->clear();
        scrivi(f->imponibile[0], c.imponibile);
        esci(f->controp[1]);
        EXPECT_EQ(QApplication::focusWidget(), f->codiva[0]) << c.imponibile;
        // The same row serves all cases, so the code of the previous case is replaced, not added
        // to.
        f->codiva[0]->setText(c.codice);
        esci(f->controp[1]);
        EXPECT_EQ(f->importoiva[0]->text().toStdString(), c.iva) << c.imponibile << " " << c.codice;
    }
    // A code not in the table keeps the focus with a beep.
    amb.messaggi.azzera();
    f->codiva[0]->setFocus(Qt::TabFocusReason);
    f->codiva[0]->setText("09");
    esci(f->controp[1]);
    EXPECT_EQ(QApplication::focusWidget(), f->codiva[0]);
    // Exactly one beep: the check must not run twice when the form takes the focus back.
    EXPECT_EQ(amb.messaggi.beeps, 1);
}

TEST_F(CreditNoteForm, RefusalsKeepTheInput) {
    mccv* f = apri<mccv>("sb5");
    ASSERT_NE(f, nullptr);
    compila(f);
    // Removed after the rows are complete, so the missing customer is the one thing the save can
    // object to.
    f->text5->clear();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_NO_CLIENTE);
    EXPECT_TRUE(giornale().empty());
    // The typed rows must survive the refusal; the same input is saved further down once the
    // customer is back.
    EXPECT_EQ(f->controp[1]->text(), "Ricavi vendite");
    EXPECT_EQ(QApplication::focusWidget(), f->text5);

    // A VAT cell opens to typing on a double click only.
    EXPECT_TRUE(f->importoiva[2]->isReadOnly());
    QTest::mouseClick(f->importoiva[2], Qt::LeftButton);
    EXPECT_TRUE(f->importoiva[2]->isReadOnly());
    QTest::mouseDClick(f->importoiva[2], Qt::LeftButton);
    EXPECT_FALSE(f->importoiva[2]->isReadOnly());

    // A number taken in the section is refused on leaving it.
    scrivi(f->text5, "Bianchi Srl");
    // Leaves the customer field before the save, so its own check has run by then.
    esci(f->controp[2]);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(giornale().size(), 3u) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    scrivi(f->text2, "27");
    esci(f->text4);
    EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_FATTURA_REGISTRATA);
    EXPECT_EQ(QApplication::focusWidget(), f->text2);
}

TEST_F(CreditNoteForm, RevisionFromTheJournalRepostsOrDeletes) {
    mccv* f = apri<mccv>("sb5");
    ASSERT_NE(f, nullptr);
    compila(f);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    // Kept to find the note in the journal list and, after the save, to see that its number has
    // changed.
    const std::string numero = mc[0].second.numero_registrazione;
    // The entry form is closed and its pending events run before the journal revision opens.
    f->close();
    QApplication::processEvents();
    amb.messaggi.azzera();

    // Opened and saved unchanged: the same note under a new number.
    in_revisione(numero, [&](mccv2* r) {
        EXPECT_EQ(r->windowTitle(), "Revisione nota credito cliente");
        EXPECT_EQ(r->text2->text(), "27");
        EXPECT_EQ(r->text7->text(), "12");
        EXPECT_EQ(r->text8->testo().toStdString(), "10/02/" + anno);
        EXPECT_EQ(r->text5->text(), "Bianchi Srl");
        EXPECT_EQ(r->controp[1]->text(), "Ricavi vendite");
        EXPECT_TRUE(r->Check2->isChecked());
        EXPECT_EQ(giornale().size(), 3u);  // opening changes nothing
        r->command1->click();
        EXPECT_FALSE(r->isVisible()) << amb.messaggi.tutto();
    });
    mc = giornale();
    // Three lines, not six: the reposted note takes the place of the old one.
    ASSERT_EQ(mc.size(), 3u);
    const std::string nuovo = mc[0].second.numero_registrazione;
    // From here the note must be looked for under the new number, as the deletion below does.
    EXPECT_NE(nuovo, numero);
    EXPECT_DOUBLE_EQ(mc[0].second.importo_avere, 134.26);

    // "&Elimina": No keeps it, Yes removes it.
    in_revisione(nuovo, [&](mccv2* r) {
        // One scripted answer for each click. After No the form stays open, since the second click
        // is made on the same window.
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        r->command4->click();
        EXPECT_EQ(giornale().size(), 3u);
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        r->command4->click();
        EXPECT_FALSE(r->isVisible());
    });
    EXPECT_TRUE(giornale().empty()) << amb.messaggi.tutto();
}

// The revision tells a posting that has gone from a journal it cannot read, and closes either way.
TEST_F(CreditNoteForm, ARevisionThatCannotReadItsPostingSaysWhyAndCloses) {
    // The revision learns which posting to open from this context field. The journal is empty
    // here, so no posting has this number.
    ctx.numero_registrazione_revisione = "0000042";
    ASSERT_TRUE(core::forms::principale()->mostra_form("mccv2", true));
    EXPECT_EQ(amb.messaggi.tutto(), journal::MSG_REGISTRAZIONE_ASSENTE);

    amb.messaggi.azzera();
    // With the journal table gone the read itself fails. The number is unchanged, so the different
    // message comes from the failure and not from the posting.
    test::esegui_sql(amb.store.percorso_database(core::Ambito::Anno, ctx.codice_azienda, anno), "DROP TABLE mc");
    ASSERT_TRUE(core::forms::principale()->mostra_form("mccv2", true));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    // A revision that closed itself must not leave a form behind in the work area.
    EXPECT_TRUE(w->area()->findChildren<mccv2*>().isEmpty());
}

}  // namespace
