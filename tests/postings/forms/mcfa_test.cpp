// The purchase forms the way a user reaches them: the program started, the demo company chosen, the menu entries
// "sb3" (invoice) and "sb6" (credit note), the document typed field by field and saved with "&Registra".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/mcca.h"
#include "postings/forms/mcfa.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"

namespace {

using postings::forms::mcca;
using postings::forms::mcca2;
using postings::forms::MCFA;

// Drives the purchase invoice and the supplier credit note through the running program and checks
// both the widgets and the stored records. SetUp seeds the accounts, parties and VAT code that the
// tests type by name. The field checks run when a field is left, so the helpers type into one
// field and move the focus to the next, and the order of the moves is part of each scenario. After
// a save, the journal and the protocol counter are read back from the store and compared with what
// the form showed.
class PurchaseForms : public test::ProgrammaAvviato {
protected:
    // 20 March of the working year, also set as the program's today, so it is what an untouched
    // registration date takes.
    std::string data;
    // Account code given by the registration; it is the key of the supplier's card and the start
    // of a credit note's reference.
    std::string fornitore;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal failure in the base SetUp returns only from that call; without this test the
        // seeding would go on with a context that is not ready.
        if (HasFatalFailure()) return;
        // compila types these two names into the rows, so the accounts must exist before a form is
        // opened.
        for (const char* nome : {"Merci c/acquisti", "Spese di trasporto"})
            ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, nome, "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Rossi Forniture Srl";
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda);
        ASSERT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata);
        fornitore = r.codice;
        // The same card is reused with another name. This customer exists to be refused where a
        // supplier is expected.
        scheda.descrizione = "Verdi Mario";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        // No rate is set, which makes this the code that shows its description instead of
        // computing VAT. The record key "23" is separate from the code "15" that the user types.
        core::RecCodiceIva esente;
        esente.codice_iva = "15";
        esente.descrizione = "Esente art. 10";
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "23", esente, core::SCRIVI), core::STATO_OK);
        data = "20/03/" + ctx.anno_lavoro;
        ctx.data_oggi = data;
        attiva();
        // Tests count messages and beeps from zero, so those of the seeding are dropped.
        amb.messaggi.azzera();
    }

    MCFA* apri_mcfa() { return apri<MCFA>("sb3"); }
    // Types at the cursor and leaves the focus in the field: its leaving check has not run yet
    // when this returns. An empty text only enters the field.
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // The argument is the field gone to, not the one left. Pending events are processed so that
    // the focus has settled before a test reads it.
    void esci(QWidget* campo) {
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Fills two rows at 22%: 1000 + 220 and 100 + 22, for a total of 1342. Nothing is saved; the
    // caller presses the button.
    void compila(MCFA* f) {
        scrivi(f->Text1, "");  // left untouched: today
        scrivi(f->text2, "F-77");
        f->text7->setFocus(Qt::TabFocusReason);  // the protocol proposal
        scrivi(f->text5, "Rossi Forniture Srl");
        auto* r = f->righe;
        scrivi(r->controp[0], "Merci c/acquisti");
        scrivi(r->imponibile[0], "1000");
        scrivi(r->codiva[0], "22");
        scrivi(r->controp[1], "Spese di trasporto");
        scrivi(r->imponibile[1], "100");
        scrivi(r->codiva[1], "22");
        // The VAT of a row is computed on leaving its code cell, so the second row needs this move
        // to a third one.
        esci(r->controp[2]);
    }
    // Copies the records out because the file handle lives only as long as this call. They keep
    // the scan order, on which the tests rely when they index the lines.
    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back(r);
        return v;
    }
    // A failed read is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value.
    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK);
        return c.valore;
    }
};

TEST_F(PurchaseForms, TypedInvoiceIsPostedAndTheFormIsReadyForTheNext) {
    // Read before the form is opened, as the base for both the proposal and the counter after the
    // save.
    const int32_t prot = contatore("prot1");
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione fattura acquisto");
    EXPECT_EQ(f->text4->text(), "Fattura acquisto");
    EXPECT_EQ(f->text8->text(), "1");
    EXPECT_EQ(f->Combo1->currentIndex(), -1);
    compila(f);
    // The proposal is the counter plus one, but the counter itself is still at the old value; it
    // moves on only with the save, as checked below.
    EXPECT_EQ(f->text7->text().toInt(), prot + 1);
    EXPECT_EQ(f->ultimo_protocollo_letto(), prot);
    EXPECT_EQ(f->righe->importoiva[0]->text(), "220,00");
    EXPECT_EQ(f->text6->valore(), *core::Valuta::da_testo("1342"));

    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    // Two rows on two different accounts give four lines: the supplier's first, with the whole
    // 1342 in credit, and account 00011 last.
    ASSERT_EQ(mc.size(), 4u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].codice_conto, fornitore);
    EXPECT_DOUBLE_EQ(mc[0].importo_avere, 1342);
    EXPECT_EQ(mc[3].codice_conto, "00011");
    EXPECT_EQ(mc[0].numero_documento, "F-77");
    EXPECT_EQ(contatore("prot1"), prot + 1);

    // The date and the section stay for the next invoice, while the number, the protocol and the
    // rows are emptied, the VAT cell is locked again and the focus returns to the first field.
    EXPECT_EQ(f->Text1->testo().toStdString(), data);
    EXPECT_EQ(f->text8->text(), "1");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text7->text().isEmpty());
    EXPECT_TRUE(f->righe->controp[0]->text().isEmpty());
    EXPECT_TRUE(f->righe->importoiva[0]->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    // Row 1 of the supplier's next invoice is proposed from this one.
    scrivi(f->text5, "Rossi Forniture Srl");
    // The rows were emptied by the save, so the account and the code found here are a proposal and
    // not leftover text.
    esci(f->righe->imponibile[0]);
    EXPECT_EQ(f->righe->controp[0]->text(), "Merci c/acquisti");
    EXPECT_EQ(f->righe->codiva[0]->text(), "22");
}

// Row 0 is reused for each case. 10,25 at 10% is 1,025 and gives 1,03, its negative gives -1,03,
// 100,10 at 22% is 22,022 and gives 22,02, and 0,04 at 10% is 0,004, which rounds to zero and
// shows as an empty cell.
TEST_F(PurchaseForms, RowVatRoundsHalvesAwayFromZeroAndOpensTheCell) {
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    auto* r = f->righe;
    struct Caso { const char* imponibile; const char* codice; const char* iva; };
    const Caso casi[] = {{"10,25", "10", "1,03"}, {"100,10", "22", "22,02"}, {"-10,25", "10", "-1,03"},
                         {"0,04", "10", ""}};
    for (const Caso& c : casi) {
        scrivi(r->controp[0], "Merci c/acquisti");
        r->imponibile[0]->setFocus(Qt::TabFocusReason);
        // Selected so that the typed amount replaces the one of the previous case.
        r->imponibile[0]->selectAll();
        QTest::keyClicks(r->imponibile[0], c.imponibile);
        esci(r->controp[1]);  // through the VAT code cell, whatever the user was going to
        EXPECT_EQ(QApplication::focusWidget(), r->codiva[0]) << c.imponibile;
        r->codiva[0]->selectAll();
        QTest::keyClicks(r->codiva[0], c.codice);
        esci(r->controp[1]);
        EXPECT_EQ(r->importoiva[0]->text(), c.iva) << c.imponibile;
        // The cell becomes editable once a code has been accepted, even when the computed VAT is
        // zero and the cell is empty.
        EXPECT_FALSE(r->importoiva[0]->isReadOnly()) << c.imponibile;
    }
    // An unknown code beeps and keeps the focus and the old VAT.
    const int beeps = amb.messaggi.beeps;
    r->codiva[0]->setFocus(Qt::TabFocusReason);
    r->codiva[0]->selectAll();
    QTest::keyClicks(r->codiva[0], "Q9");
    esci(r->controp[1]);
    EXPECT_EQ(QApplication::focusWidget(), r->codiva[0]);
    // Compared with the count taken just before, because earlier moves may have beeped too.
    EXPECT_GT(amb.messaggi.beeps, beeps);
    // A code without rate shows its description.
    r->codiva[0]->selectAll();
    QTest::keyClicks(r->codiva[0], "15");
    esci(r->controp[1]);
    // Must stop the test here: back() on an empty list is undefined.
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Esente art. 10");
    EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "CODICE IVA");
    EXPECT_TRUE(r->importoiva[0]->text().isEmpty());
}

TEST_F(PurchaseForms, FieldChecksRefuseWithTheirMessageOrBeep) {
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    // A customer as supplier: a beep and the focus back.
    scrivi(f->text5, "Verdi Mario");
    esci(f->Combo1);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    // This refusal is a beep alone, with no message box.
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_GT(amb.messaggi.beeps, 0);
    // Left in place, the customer's name would be refused again and pull the focus back from the
    // date field tested next.
    f->text5->clear();
    // An impossible document date.
    amb.messaggi.azzera();
    // April has 30 days, so the 31st is refused. Only digits are typed, the separators being part
    // of the field.
    scrivi(f->text3, "31042024");
    esci(f->text4);
    EXPECT_EQ(QApplication::focusWidget(), f->text3);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
}

TEST_F(PurchaseForms, RefusedSaveKeepsTheInputAndPointsAtTheField) {
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    compila(f);
    // Cleared while the focus is elsewhere, so no leaving check sees it and the save itself has to
    // find the supplier missing.
    f->text5->clear();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("NON E' STATO INSERITO IL FORNITORE"), std::string::npos)
        << amb.messaggi.tutto();
    // The refusal comes before anything is written, and the rows stay as typed with the focus on
    // the field to fill.
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(f->righe->controp[0]->text(), "Merci c/acquisti");
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
}

TEST_F(PurchaseForms, RegisteredProtocolIsRefusedOnLeavingIt) {
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    compila(f);
    // Kept now, because the save empties the field.
    const QString protocollo = f->text7->text();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(giornale().size(), 4u);
    amb.messaggi.azzera();
    // The focus comes first: entering the empty field fills in a proposal, which the used protocol
    // then overwrites.
    f->text7->setFocus(Qt::TabFocusReason);
    f->text7->setText(protocollo);
    esci(f->text5);
    EXPECT_NE(amb.messaggi.tutto().find("Protocollo già registrato"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
    // Back from its refused check the field keeps the refused protocol for correction: no new proposal.
    EXPECT_EQ(f->text7->text(), protocollo);
}

TEST_F(PurchaseForms, PrintedRegisterMonthIsWarnedAboutAfterTheProtocolCheck) {
    // The text of "regia2" is the last month printed for section 2. With 12 the whole year is
    // covered, including the March date of this test.
    core::RecContatore stampato;
    stampato.valore_testo = "12";
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "regia2", stampato, core::SCRIVI), core::STATO_OK);
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "");
    f->text8->setFocus(Qt::TabFocusReason);
    // The section already holds "1"; selecting it makes the typed 2 replace it instead of
    // following it.
    f->text8->selectAll();
    QTest::keyClicks(f->text8, "2");
    f->text7->setFocus(Qt::TabFocusReason);
    // The section decides the protocol series: section 2 draws from "prot2" instead of "prot1".
    EXPECT_EQ(f->serie_registro(), "prot2");
    // Cleared after entering the protocol, so that what follows comes from leaving it.
    amb.messaggi.azzera();
    esci(f->text5);
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "ATTENZIONE");
    EXPECT_NE(amb.messaggi.chiamate.back().prompt.find("è stampato in definitivo fino al mese di Dicembre"),
              std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);  // a warning refuses nothing
}

TEST_F(PurchaseForms, CreditNoteEntriesAreDisabledWhileOpen) {
    auto* pulsante = w->findChild<QAbstractButton*>("Button16");
    ASSERT_NE(pulsante, nullptr);
    ASSERT_TRUE(w->azione("sb6")->isEnabled());
    ASSERT_TRUE(pulsante->isEnabled());
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(w->azione("sb6")->isEnabled());
    EXPECT_FALSE(pulsante->isEnabled());
    f->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->azione("sb6")->isEnabled());
    EXPECT_TRUE(pulsante->isEnabled());
    // Tool-bar button 14 opens the invoice as "sb3" does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The closed form has to be gone, or the last check would find it and pass without button 14
    // opening anything.
    ASSERT_EQ(w->area()->findChild<MCFA*>(), nullptr);
    w->premi_pulsante(14);
    EXPECT_NE(w->area()->findChild<MCFA*>(), nullptr);
}

TEST_F(PurchaseForms, UpdateCardStoresThePaymentTermOnly) {
    MCFA* f = apri_mcfa();
    ASSERT_NE(f, nullptr);
    // The test picks entry 0, so the list must hold at least one payment term.
    ASSERT_GT(f->Combo1->count(), 0);
    core::RecPianoConti prima;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(fornitore, prima), core::STATO_OK);
    f->text5->setText("Rossi Forniture Srl");
    f->Combo1->setCurrentIndex(0);
    QTest::mouseClick(f->command5, Qt::LeftButton);
    core::RecPianoConti dopo;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(fornitore, dopo), core::STATO_OK);
    EXPECT_EQ(dopo.condizione_pagamento, f->Combo1->itemText(0).toStdString());
    // The rest of the card must survive the update: the name, the type and the running totals are
    // compared with the copy read before.
    EXPECT_EQ(dopo.descrizione, prima.descrizione);
    EXPECT_EQ(dopo.tipo_conto, prima.tipo_conto);
    EXPECT_DOUBLE_EQ(dopo.progressivo_dare, prima.progressivo_dare);
    EXPECT_DOUBLE_EQ(dopo.progressivo_avere, prima.progressivo_avere);
}

// By keys: Tab from "Pagamento:" goes on to the first row, so a Space typed as the entry goes on lands in a cell
// and never presses "Aggiorna scheda"; the button still comes by Tab after the rows, and by its letter.
TEST_F(PurchaseForms, TabFromThePaymentTermsGoesOnToTheRows) {
    MCFA* f = test::apri_coi_tasti<MCFA>(w.get(), "sb3");
    ASSERT_NE(f, nullptr);
    // Bounded to 12 presses, so a tab order that misses the payment terms ends in the failed
    // assertion below and not in an endless loop.
    for (int i = 0; i < 12 && QApplication::focusWidget() != f->Combo1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->Combo1) << amb.messaggi.tutto();
    // Set up before the keys are sent, so that a press caused by any of them is counted.
    QSignalSpy premuto(f->command5, &QPushButton::clicked);
    QTest::keyClick(f->Combo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->righe->controp[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(premuto.count(), 0);
    QWidget* dopo_le_righe = f->righe->codiva.back();
    // The focus chain also holds widgets that Tab skips; they are passed over until the next one
    // is a real Tab stop.
    while (dopo_le_righe->nextInFocusChain() && !(dopo_le_righe->nextInFocusChain()->focusPolicy() & Qt::TabFocus))
        dopo_le_righe = dopo_le_righe->nextInFocusChain();
    EXPECT_EQ(dopo_le_righe->nextInFocusChain(), f->command5);
}

// The supplier credit note, from "sb6".
TEST_F(PurchaseForms, TypedCreditNoteIsPostedAgainstItsInvoice) {
    auto* fattura = w->findChild<QAbstractButton*>("Button14");
    ASSERT_NE(fattura, nullptr);
    mcca* f = apri<mcca>("sb6");
    ASSERT_NE(f, nullptr);
    // Mirrors the invoice case: while the credit note is open, the invoice's menu entry and its
    // button 14 are disabled.
    EXPECT_FALSE(w->azione("sb3")->isEnabled());
    EXPECT_FALSE(fattura->isEnabled());
    EXPECT_EQ(f->text4->text(), "Nota credito");
    EXPECT_EQ(f->text10->text(), "1");
    EXPECT_EQ(f->righe->controp.size(), 9u);

    // Credit notes in section 1 take their protocol from the same counter as the invoices.
    const int32_t prot = contatore("prot1");
    scrivi(f->Text1, "");
    scrivi(f->text2, "NC-3");
    f->text7->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text7->text().toInt(), prot + 1);
    scrivi(f->text8, "F-77");
    // Together with the number before it, this gives the invoice being credited: F-77 of 10 March.
    scrivi(f->Text9, QString("1003") + QString::fromStdString(ctx.anno_lavoro));
    scrivi(f->text5, "Rossi Forniture Srl");
    scrivi(f->righe->controp[0], "Merci c/acquisti");
    scrivi(f->righe->imponibile[0], "100");
    scrivi(f->righe->codiva[0], "22");
    esci(f->righe->controp[1]);
    EXPECT_EQ(f->text6->valore(), *core::Valuta::da_testo("122"));

    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    // Three lines, with the sides of an invoice reversed: the supplier is debited 122 and the VAT
    // of 22 is credited.
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].tipo_documento, "ca");
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 122);
    // The reference joins the supplier code, the invoice date as year, month and day, and the
    // invoice number. It is built from the typed fields; no invoice F-77 is in this journal.
    EXPECT_EQ(mc[0].riferimento_partita, fornitore + ctx.anno_lavoro + "0310F-77");
    EXPECT_DOUBLE_EQ(mc[2].importo_avere, 22);
    EXPECT_EQ(contatore("prot1"), prot + 1);
    EXPECT_TRUE(f->text8->text().isEmpty());
    EXPECT_TRUE(f->Text9->text().isEmpty());
    EXPECT_EQ(f->text10->text(), "1");

    f->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->azione("sb3")->isEnabled());
    EXPECT_TRUE(fattura->isEnabled());
}

// Number and date of the credited invoice are left empty, everything else is filled in, so the
// refusal can concern only the reference.
TEST_F(PurchaseForms, CreditNoteWithoutItsInvoiceIsRefused) {
    mcca* f = apri<mcca>("sb6");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "");
    scrivi(f->text2, "NC-3");
    f->text7->setFocus(Qt::TabFocusReason);
    scrivi(f->text5, "Rossi Forniture Srl");
    scrivi(f->righe->controp[0], "Merci c/acquisti");
    scrivi(f->righe->imponibile[0], "100");
    scrivi(f->righe->codiva[0], "22");
    esci(f->righe->controp[1]);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, postings::MSG_NO_RIFERIMENTO_NUMERO) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->text8);
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(f->righe->controp[0]->text(), "Merci c/acquisti");
}

TEST_F(PurchaseForms, CreditNoteRevisionHeaderIsBuiltWithTheSameCode) {
    // Built directly on the context and never shown, which is enough to check how the header is
    // set up.
    mcca2 f(ctx);
    for (auto* d : {f.Text1, f.text3, f.Text9}) EXPECT_EQ(d->testo(), "__/__/____") << d->objectName().toStdString();
    EXPECT_EQ(f.text4->maxLength(), 30);
    EXPECT_TRUE(f.check2->isChecked());
    EXPECT_EQ(f.command4->text(), "&Elimina");
    // The form is not on screen, so isVisible would be false for each widget; isVisibleTo tells
    // whether the button itself is hidden.
    EXPECT_FALSE(f.Command2->isVisibleTo(&f));
    // No protocol proposal: the field keeps the posting's protocol.
    f.text7->setText("7");
    f.text7->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.text7->text(), "7");
}

}  // namespace
