// The deferred-VAT collection (menu "sb13"), payment (menu "sb13xx") and the collection dates (menu "e10b") the way
// a user reaches them:
// the program started, the demo company chosen, items clicked in the lists, saved with "&Registra".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/forms/menu_modifica.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "journal/annullamenti.h"
#include "journal/forms/mcmg2.h"
#include "postings/acquisti.h"
#include "duedates/scadenze.h"
#include "postings/condizioni_prova.h"
#include "postings/iva_differita_prova.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/mcif55.h"
#include "postings/forms/mcif6.h"
#include "postings/forms/varia.h"
#include "postings/iva_differita.h"
#include "postings/vendite.h"
#include "vat/codici_iva.h"
#include "support/forms/programma.h"

namespace {

using postings::forms::MCIF55;
using postings::forms::MCIF6;
using postings::forms::MCPF55;

// Holds the state the form tests count on: three open items of ROSSI SPA (45, 46 and 47) and two
// open due dates, for 45 and 46. Item 47 has no due date, so a test can tell the two lists apart
// by their length. The items go straight into their file and write no journal line, so the journal
// starts empty and a test can assert exact line counts.
class DeferredVatForms : public test::ProgrammaAvviato {
protected:
    // The year is kept as text because the tests join it to both "dd/mm/" dates and "yyyymmdd"
    // keys. The other two hold the codes handed out at registration, which the journal lines
    // carry, not the descriptions typed in the forms.
    std::string anno, rossi, banca;

    // The payment condition is registered before the parties because their cards name it by its
    // description. The check after the base SetUp is needed because a fatal assertion there leaves
    // just that function, and this one would go on without a started program.
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // Fixes today inside the working year, so the dates the forms propose do not depend on the
        // day the tests run.
        ctx.data_oggi = "15/03/" + anno;
        test::condizione_fine_mese(ctx, "0997", "R.D. fine mese prova");
        accounts::SchedaParte scheda;
        scheda.descrizione = "ROSSI SPA";
        scheda.condizione_pagamento = "R.D. fine mese prova";
        auto parte = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        ASSERT_EQ(parte.esito, accounts::EsitoRegistrazione::Registrata);
        rossi = parte.codice;
        scheda.descrizione = "NERI FORNITURE SRL";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        banca = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare",
                                                    "Ricavi diversi", "", {}})
                    .codice;
        voce("45", "01/02/", 1000, 220);
        voce("46", "05/02/", 500, 110);
        voce("47", "10/02/", 200, 44);
        // The amounts are the items' taxable plus VAT: 1000 + 220 = 1220 for 45 and 500 + 110 =
        // 610 for 46. Change them together with the items above, since the tests pair the two
        // lists by these totals.
        for (auto [importo, numero, data] : {std::tuple{1220.0, "100045", "0201"}, {610.0, "100046", "0205"}})
            ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, "ROSSI SPA", importo, numero, anno + data),
                      core::STATO_OK);
        attiva();
        // Clears what the preparation may have said, because several tests compare the whole
        // message text.
        amb.messaggi.azzera();
    }
    // Windows are closed and their pending deletions run here, while the fixture's context and
    // main window still exist. Without the explicit DeferredDelete pass, a form posted for
    // deletion could outlive the data it refers to. The test on w covers a SetUp that stopped
    // before the window was made.
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Builds the record with the same function the sales code offers and inserts it through the
    // numbered counter, so keys come out as eight digits in order of insertion: the first call
    // gives "00000001", which the list test expects at the end of its row. The total is passed as
    // taxable plus VAT.
    void voce(const std::string& numero, const std::string& giorno_mese, int imponibile, int imposta) {
        const postings::TestataVendita t{giorno_mese + anno, giorno_mese + anno, numero, "1", rossi, true};
        core::File<core::RecIvaSospesa> is;
        ASSERT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        int32_t n = 0;
        const core::Valuta i = core::Valuta::da_double(imponibile), v = core::Valuta::da_double(imposta);
        ASSERT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, is, postings::CHIAVE_CONTATORE_IS,
                                           core::FormatoChiave::Zeri8, postings::voce_iva_sospesa(t, i, v, i + v), 0,
                                           0, n),
                  core::STATO_OK);
    }
    // Typing adds to what the field holds unless the text is selected. Moving focus by Tab selects
    // a line edit's text, but asking for focus on a field that already has it sends no focus
    // event, so tests clear such a field before typing again.
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // Leaving a field is what makes the form check it and fill the lists, so a test must move the
    // focus away before looking at the result. Events are processed because a refusal may send the
    // focus back after the change.
    static void lascia(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The mouse event goes to the viewport, which is the widget that receives clicks in an item
    // view. A second click on a chosen row releases it, so this toggles. The row must exist:
    // callers check the count first.
    static void click(QListWidget* l, int riga) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(riga)).center());
    }
    // Copies the records out of the file, so the result stays valid after the handle is gone and a
    // later save does not alter it. Tests index into it, so they rely on the order in which the
    // file is scanned.
    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back(r);
        return v;
    }
};

// Goes through a whole collection: refusals first, then a choice changed along the way, the save,
// and the form ready for the next one. Items 45 and 46 are collected and 47 is left, so the end of
// the test can show that the saved items left the list and the other stayed.
TEST_F(DeferredVatForms, CollectionOfChosenItemsAndDueDates) {
    auto* f = apri<MCIF55>("sb13");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->text6->isReadOnly());

    // Nothing chosen: refused before anything is looked at.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(postings::MSG_NESSUNA_FATTURA), std::string::npos) << amb.messaggi.tutto();

    // A supplier is not a customer, nor a name the chart does not hold: said, and the lists stay empty.
    const std::pair<const char*, const char*> rifiutati[] = {
        {"NERI FORNITURE SRL", "NERI FORNITURE SRL non è un cliente"},
        {"BIANCHI SNC", "Il cliente indicato non è registrato"}};
    for (const auto& [nome, detto] : rifiutati) {
        amb.messaggi.azzera();
        // After the first refusal the focus is still in this field, so without clearing it the
        // second name would be appended to the first.
        f->text5->clear();
        scrivi(f->text5, nome);
        lascia(f->text7);
        EXPECT_EQ(QApplication::focusWidget(), f->text5);
        EXPECT_EQ(amb.messaggi.tutto(), detto);
        EXPECT_EQ(f->List1->count(), 0);
    }
    f->text5->clear();

    scrivi(f->text2, "9");
    scrivi(f->text3, "15/03/" + QString::fromStdString(anno));
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text7);
    ASSERT_EQ(f->List1->count(), 3);
    ASSERT_EQ(f->List2->count(), 2);
    EXPECT_EQ(f->List1->item(0)->text().toStdString(),
              "1    45 01/02/" + anno + "      1.220,00                    00000001");
    click(f->List1, 0);
    click(f->List1, 1);
    // The total follows the chosen items: 1.220,00 + 610,00 = 1.830,00, and releasing the second
    // row takes it back to 1.220,00. The row is then chosen again, so the save covers both.
    EXPECT_EQ(f->text6->text(), "1.830,00");
    click(f->List1, 1);
    EXPECT_EQ(f->text6->text(), "1.220,00");
    click(f->List1, 1);
    click(f->List2, 0);
    click(f->List2, 1);
    scrivi(f->text7, "Banca Popolare");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto mc = giornale();
    // Seven lines: one for the bank with the whole 1830, one for the customer per invoice, and two
    // per invoice that move its VAT between accounts, so 1 + 2 + 2 x 2.
    ASSERT_EQ(mc.size(), 7u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].codice_conto, banca);
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 1830);
    // The key is the registration day as year, month and day, followed by the number typed in
    // text2, where "9" has become "09".
    EXPECT_EQ(mc[0].chiave_giornale, anno + "031509");
    EXPECT_EQ(mc[1].numero_documento, "00045");
    EXPECT_EQ(mc[3].codice_conto, "00025");
    EXPECT_EQ(mc[4].codice_conto, "00012");
    for (const auto& m : mc) EXPECT_EQ(m.iva_differita, 2);
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    // Both due dates were chosen, so both must carry the collection's day; an open one has this
    // field empty.
    for (const auto& r : sd.scorri()) EXPECT_EQ(r.riferimento_incasso, anno + "0315");

    // Ready for the next: the lists and the customer emptied, the counter-account kept.
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_EQ(f->text7->text(), "Banca Popolare");
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text7);
    // Listing the customer again reads the stored state: item 47 is what remains, and no due date
    // is open.
    EXPECT_EQ(f->List1->count(), 1);
    EXPECT_EQ(f->List2->count(), 0);
}

// By keys alone: Space on an item, Tab to the due dates; a collection that closes none of them asks first.
// The giro of a collection date is revised as the generic posting it is ("Prima nota" > "Revisione", "&Varia"):
// moved to another day with the keys it is refused in the gate's words, the window open and nothing written.
TEST_F(DeferredVatForms, AGiroRevisedOntoAnotherDayIsRefused) {
    std::string chiave;
    // The key is looked up by document number instead of being assumed from the order of
    // insertion. The item was created with "47", but the record holds it padded to five digits, so
    // the comparison must use "00047".
    for (const auto& [k, v] : test::tutti_i_record(ctx, core::IVA_SOSPESA))
        if (v.numero_documento == "00047") chiave = k;
    ASSERT_FALSE(chiave.empty());
    // The giro is posted directly, without its form, on 14/03. Today is 15/03, so the revision
    // below really changes the day and stays inside the working year.
    const postings::RisultatoDifferito giro =
        postings::registra_data_incasso(ctx, {"14/03/" + anno, "Incasso fattura", true, {chiave}});
    ASSERT_EQ(giro.esito, postings::EsitoDifferito::Registrato) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    // Gives the content of the files as one string, so an equality check notices any write to
    // them. The items' file is added separately because it belongs to the company and not to the
    // year.
    auto archivi = [&] {
        return test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "pr"}) +
               test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "is"));
    };
    const std::string prima = archivi();
    test::varia(w.get(), anno, giro.numeri.at(0), [&](QWidget* m) {
        auto* f = m->findChild<journal::forms::MCMG2*>();
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
        f->Text1->setFocus(Qt::TabFocusReason);
        // The old date is selected so that the digits replace it; they are typed without slashes.
        // Tab leaves the field, and Alt+R then goes to whatever widget received the focus, as it
        // would for a user.
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, QString::fromStdString("1503" + anno));
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt,
                  "La revisione toglierebbe il giro dell'Iva sospesa dal documento n. 47 del 10/02/" + anno +
                      ". L'Iva sospesa di questo documento è stata girata dal giroconto n. " + giro.numeri[0] +
                      " del 14/03/" + anno +
                      " (ROSSI SPA): la revisione la conserva se ne lascia come sono data, documento e importo "
                      "dell'Iva girata; per cambiarli annullare prima questa registrazione (\"Prima nota\" > "
                      "\"Revisione\"), che riapre l'Iva sospesa.")
            << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
        // The refusal leaves the window open, so the test has to close it. The files are compared
        // once more afterwards, because closing must not write either.
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_EQ(archivi(), prima);
}

// The steps depend on the tab order text7, List1, List2, command1, and the focus is asserted along
// the way because keys go to whichever widget holds it. The first attempt leaves out the due dates
// and answers No; the second chooses one and must save without a question.
TEST_F(DeferredVatForms, TabReachesTheDueDatesAndACollectionClosingNoneOfThemAsksFirst) {
    auto* f = apri<MCIF55>("sb13");
    ASSERT_NE(f, nullptr);
    scrivi(f->text2, "9");
    scrivi(f->text3, "15/03/" + QString::fromStdString(anno));
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text7);
    scrivi(f->text7, "Banca Popolare");
    ASSERT_EQ(f->List2->count(), 2);
    auto tasto = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->List1);
    tasto(Qt::Key_Space);
    EXPECT_EQ(f->text6->text(), "1.220,00");
    tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->List2);

    // Past the due dates without choosing one: "No" stores nothing and goes back to them.
    tasto(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->command1);
    amb.messaggi.azzera();
    // The answer is queued before the key is pressed, because the question is asked and answered
    // inside the save itself.
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    tasto(Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Nessuna scadenza aperta di ROSSI SPA è stata scelta: registrare l'incasso lasciandole tutte aperte?");
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(QApplication::focusWidget(), f->List2);

    // The refusal put the focus back on the due dates, so Space picks the first of them, that of
    // item 45. Tab then returns to the button, and the item chosen earlier is still selected.
    tasto(Qt::Key_Space);
    tasto(Qt::Key_Tab);
    amb.messaggi.azzera();
    tasto(Qt::Key_Space);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    // One invoice gives four lines: bank, customer and the two that move its VAT. Of the two due
    // dates the chosen one gets the day and the other stays empty, that is, open.
    ASSERT_EQ(giornale().size(), 4u);
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    std::vector<std::string> incassate;
    for (const auto& r : sd.scorri()) incassate.push_back(r.riferimento_incasso);
    EXPECT_EQ(incassate, (std::vector<std::string>{anno + "0315", ""}));
}

TEST_F(DeferredVatForms, TheCounterAccountIsSelectedOnEntryAndTheTotalHasNoEditMenu) {
    auto* f = apri<MCIF55>("sb13");
    ASSERT_NE(f, nullptr);
    scrivi(f->text7, "Banca Popolare");
    lascia(f->text4);
    f->text7->setFocus(Qt::MouseFocusReason);  // back from another field: a click selects nothing by itself
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->text7);
    EXPECT_EQ(f->text7->selectedText(), "Banca Popolare");

    core::forms::MenuModifica::installa();
    // Sends the request as the keyboard would and reports whether a popup appeared. The popup is
    // closed before returning, or the next call would find it still active and answer true for the
    // wrong field. After the closing, the pointer is just compared with null.
    auto menu_aperto = [](QWidget* campo) {
        QContextMenuEvent richiesta(QContextMenuEvent::Keyboard, QPoint(2, 2), campo->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(campo, &richiesta);
        QWidget* aperto = QApplication::activePopupWidget();
        if (aperto) aperto->close();
        return aperto != nullptr;
    };
    // The editable customer field shows that the probe does find a menu; without it, the negative
    // result for the total would prove nothing.
    EXPECT_TRUE(menu_aperto(f->text5));
    EXPECT_FALSE(menu_aperto(f->text6));
}

// The same choice is used twice: No must leave the row selected and the journal empty, so Yes can
// follow without a new click, which would release the row.
TEST_F(DeferredVatForms, CollectionDatesAskFirstThenDateAndPostTheGiro) {
    auto* f = apri<MCIF6>("e10b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->List1->count(), 3);
    const std::string riga = f->List1->item(2)->text().toStdString();
    // The prefix is 29 characters: 18 for register, number and date with the four-digit year, then
    // two spaces and the nine of the name. The full width is measured on a QString because a
    // std::string counts bytes, which differ from characters outside ASCII.
    EXPECT_EQ(riga.substr(0, 29), "1    47 10/02/" + anno + "  ROSSI SPA");
    EXPECT_EQ(QString::fromStdString(riga).size(), 93);
    click(f->List1, 2);

    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(postings::DOMANDA_DATA_INCASSO), std::string::npos);
    EXPECT_TRUE(giornale().empty());
    EXPECT_TRUE(f->List1->item(2)->isSelected());

    f->Text1->setFocus(Qt::TabFocusReason);
    // A day other than today's shows that the posting takes the date in the field: its key begins
    // with 0320 and not 0315.
    f->Text1->imposta_testo(QString("20/03/") + QString::fromStdString(anno));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].tipo_documento, "mg");
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 44);
    EXPECT_EQ(mc[0].chiave_giornale, anno + "0320000047");
    EXPECT_EQ(f->List1->count(), 2);
}

// ---- Payment side ----

// NERI FORNITURE SRL's deferred-VAT purchase invoices saved by the purchase save, with their due dates by the
// supplier's terms: FT/45 (1000 + 220, protocol 00012) and FT/52 (500 + 110, protocol 00031) open, FT/40 (no due
// date) paid on 01/03 through the payment itself.
class DeferredVatPayment : public DeferredVatForms {
protected:
    std::string neri;
    // Item keys in the order of the purchases: 0 is FT/45 and 1 is FT/52, both open; 2 is FT/40,
    // already paid. Tests refer to them by these positions.
    std::vector<std::string> chiavi;
    std::size_t righe_prima = 0;  // journal lines of the fixture

    void SetUp() override {
        DeferredVatForms::SetUp();
        if (HasFatalFailure()) return;
        neri = accounts::cerca_voce(ctx, "NERI FORNITURE SRL")->codice;
        ASSERT_FALSE(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Merci c/acquisti",
                                                         "Ricavi diversi", "", {}})
                         .codice.empty());
        chiavi.push_back(acquisto("FT/45", "15/01/", "1000", "12", true));
        chiavi.push_back(acquisto("FT/52", "10/02/", "500", "31", true));
        chiavi.push_back(acquisto("FT/40", "10/01/", "100", "5", false));
        // FT/40 is paid by the real procedure, so the fixture also holds a closed item. It must
        // stay out of the lists and keep its date of 01/03 whatever the tests pay or annul.
        postings::IncassoDifferito pagata;
        pagata.data_registrazione = pagata.data_documento = "01/03/" + anno;
        pagata.numero = "A1";
        pagata.descrizione = "Pagamento fattura";
        pagata.cliente = "NERI FORNITURE SRL";
        pagata.contropartita = "Banca Popolare";
        pagata.voci = {chiavi[2]};
        ASSERT_EQ(postings::registra_incasso_differito(ctx, pagata, postings::differita_pagamento()).esito,
                  postings::EsitoDifferito::Registrato)
            << amb.messaggi.tutto();
        ASSERT_EQ(scadenze().size(), 2u);
        // Taken last, after the purchases and the payment of FT/40 have written their lines; taken
        // earlier, those lines would count as written by the test.
        righe_prima = giornale().size();
        amb.messaggi.azzera();
    }

    // A purchase invoice with deferred VAT, one row of "Merci c/acquisti" at 22 %, saved as MCFA saves it; the key
    // of its item.
    std::string acquisto(const std::string& numero, const std::string& giorno_mese, const char* imponibile,
                         const std::string& protocollo, bool con_scadenze) {
        postings::DocumentoAcquisto d = test::acquisto_con_differita(
            "NERI FORNITURE SRL", numero, giorno_mese + anno, "Merci c/acquisti", imponibile, protocollo, con_scadenze);
        auto r = postings::registra_acquisto(ctx, d);
        EXPECT_EQ(r.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
        core::File<core::RecIvaSospesa> h;
        EXPECT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
        // Finding the item by its invoice number works because the fixture gives each purchase a
        // different one. A miss is recorded with ADD_FAILURE, since a fatal assertion cannot be
        // used in a function that returns a value.
        for (const core::RecIvaSospesa& x : h.scorri())
            if (x.numero_documento == numero) return h.chiave_record();
        ADD_FAILURE() << "no item for " << numero;
        return {};
    }
    // The journal lines written since the fixture.
    std::vector<core::RecMovContabile> pagamenti() {
        // Drops the fixture's lines from the front, which relies on new lines being scanned after
        // the old ones. The minimum keeps the erase within bounds if the journal has become
        // shorter.
        auto mc = giornale();
        mc.erase(mc.begin(), mc.begin() + static_cast<std::ptrdiff_t>(std::min(righe_prima, mc.size())));
        return mc;
    }
    // Reads the stored record anew at each call, so it shows what a save left in the file. An
    // empty data_incasso means the item is still open.
    core::RecIvaSospesa voce_fornitore(const std::string& chiave) {
        core::File<core::RecIvaSospesa> h;
        EXPECT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
        core::RecIvaSospesa r;
        EXPECT_EQ(h.leggi_uguale(chiave, r), core::STATO_OK);
        return r;
    }
    std::vector<core::RecScadenzaFornitore> scadenze() {
        core::File<core::RecScadenzaFornitore> sf;
        EXPECT_EQ(core::apri_scadenze_fornitori(ctx, sf), core::STATO_OK);
        std::vector<core::RecScadenzaFornitore> v;
        for (const auto& r : sf.scorri()) v.push_back(r);
        return v;
    }
    // The form filled for a payment of both open items and both due dates, not yet saved.
    MCPF55* compilato() {
        auto* f = apri<MCPF55>("sb13xx");
        if (!f) return nullptr;
        scrivi(f->Text1, "15/03/" + QString::fromStdString(anno));
        scrivi(f->text2, "B123");
        scrivi(f->text3, "15/03/" + QString::fromStdString(anno));
        scrivi(f->text5, "NERI FORNITURE SRL");
        lascia(f->text7);
        // With fewer rows than expected the form is returned half filled, so no click lands on a
        // missing row and the caller's own assertions report the problem.
        if (f->List1->count() != 2 || f->List2->count() != 2) return f;
        for (int i : {0, 1}) {
            click(f->List1, i);
            click(f->List2, i);
        }
        // The counter-account is typed after the supplier has been left, because leaving the
        // supplier may propose one.
        scrivi(f->text7, "Banca Popolare");
        return f;
    }
};

TEST_F(DeferredVatPayment, PaymentPostsMovesTheVatAndClosesItemsAndDueDates) {
    auto* f = compilato();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione pagamento fattura con Iva a detraibilità differita");
    ASSERT_EQ(f->List1->count(), 2);
    ASSERT_EQ(f->List2->count(), 2);
    EXPECT_EQ(f->List1->item(0)->text().toStdString(),
              "FT/45              15/01/" + anno + "      1.220,00                    " + chiavi[0]);
    EXPECT_EQ(f->List1->item(1)->text().toStdString().substr(0, 43),
              "FT/52              10/02/" + anno + "        610,00");
    EXPECT_EQ(f->List2->item(0)->text().toStdString().substr(0, 46),
              "FT/45              15/01/" + anno + "      1.220,00   ");
    EXPECT_EQ(f->List2->item(0)->text().size(), 74);
    // Both due dates are chosen too, yet the total is 1220 + 610: the due dates do not add to it.
    EXPECT_EQ(f->text6->text(), "1.830,00");
    EXPECT_EQ(f->text4->text(), "Pagamento fattura");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto mc = pagamenti();
    ASSERT_EQ(mc.size(), 7u) << amb.messaggi.tutto();
    const std::string r = anno + "0315";
    struct Attesa {
        std::string conto;
        double dare, avere;
        std::string numero, data, protocollo, registro, riferimento;
    };
    // The lines in their stored order: bank, supplier per invoice, then a VAT pair per invoice.
    // They balance, with 1220 + 610 + 220 + 110 = 2160 in dare and 1830 + 220 + 110 = 2160 in
    // avere. With Check1 ticked, the supplier lines carry the invoice's number and date, not the
    // payment's.
    const std::vector<Attesa> attese{
        {banca, 0, 1830, "B123", r, "", "", banca + r + "B123"},
        {neri, 1220, 0, "FT/45", anno + "0115", "00012", "", neri + anno + "0115FT/45"},
        {neri, 610, 0, "FT/52", anno + "0210", "00031", "", neri + anno + "0210FT/52"},
        {"00026", 0, 220, "FT/45", anno + "0115", "00012", "1", "00026" + r + "B123"},
        {"00011", 220, 0, "FT/45", anno + "0115", "00012", "1", "00011" + r + "B123"},
        {"00026", 0, 110, "FT/52", anno + "0210", "00031", "1", "00026" + r + "B123"},
        {"00011", 110, 0, "FT/52", anno + "0210", "00031", "1", "00011" + r + "B123"},
    };
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& a = attese[i];
        EXPECT_EQ(mc[i].codice_conto, a.conto);
        EXPECT_DOUBLE_EQ(mc[i].importo_dare, a.dare);
        EXPECT_DOUBLE_EQ(mc[i].importo_avere, a.avere);
        EXPECT_EQ(mc[i].numero_documento, a.numero);
        EXPECT_EQ(mc[i].data_documento, a.data);
        EXPECT_EQ(mc[i].numero_protocollo, a.protocollo);
        EXPECT_EQ(mc[i].registro_iva, a.registro);
        EXPECT_EQ(mc[i].riferimento_partita, a.riferimento);
        EXPECT_EQ(mc[i].chiave_giornale, r + "99990");
        EXPECT_EQ(mc[i].tipo_documento, "pf");
        EXPECT_EQ(mc[i].iva_differita, 2);
        EXPECT_EQ(mc[i].descrizione, "Pagamento fattura");
        // One registration number ties the seven lines together; the annulment further down is
        // given this number alone.
        EXPECT_EQ(mc[i].numero_registrazione, mc[0].numero_registrazione);
    }
    EXPECT_EQ(voce_fornitore(chiavi[0]).data_incasso, r);
    EXPECT_EQ(voce_fornitore(chiavi[1]).data_incasso, r);
    EXPECT_EQ(voce_fornitore(chiavi[2]).data_incasso, anno + "0301");
    for (const auto& s : scadenze()) EXPECT_EQ(s.riferimento_pagamento, r) << s.numero_documento;

    // Ready for the next payment: kept the date, description, counter-account and Check1.
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_EQ(f->text7->text(), "Banca Popolare");
    EXPECT_EQ(f->text4->text(), "Pagamento fattura");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f->text2);

    // Annulling the payment reopens both items.
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita,
                                             mc[0].numero_registrazione),
              journal::EsitoAnnullamento::Annullata)
        << amb.messaggi.tutto();
    EXPECT_TRUE(voce_fornitore(chiavi[0]).data_incasso.empty());
    EXPECT_TRUE(voce_fornitore(chiavi[1]).data_incasso.empty());
    // FT/40 was paid by a different registration, so annulling this one must not reopen it.
    EXPECT_EQ(voce_fornitore(chiavi[2]).data_incasso, anno + "0301");
}

TEST_F(DeferredVatPayment, LeavingTheSupplierProposesTheCounterAccountOfItsLastPayment) {
    auto* f = apri<MCPF55>("sb13xx");
    ASSERT_NE(f, nullptr);
    // No payment of the supplier yet: nothing proposed (the deferred-VAT payment itself keeps none).
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text7);
    EXPECT_TRUE(f->text7->text().isEmpty());

    // A plain payment of FT/40 through "Cassa" remembers its counter-account for the supplier.
    ASSERT_FALSE(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Cassa contanti",
                                                     "Ricavi diversi", "", {}})
                     .codice.empty());
    const postings::Lato& lato = postings::lato_pagamento();
    postings::Incasso p;
    p.data_registrazione = p.data_documento = "05/03/" + anno;
    p.numero = "C7";
    p.descrizione = lato.descrizione;
    p.parte = "NERI FORNITURE SRL";
    // 12200 cents are 122,00, the 100 of FT/40 plus 22 % VAT; the single row below carries the
    // same amount.
    p.importo = core::Valuta::da_centesimi(12200);
    p.contropartita = "Cassa contanti";
    p.righe.resize(static_cast<std::size_t>(lato.righe));
    p.righe[0] = {"FT/40", "10/01/" + anno, p.importo, p.importo.formatta(), {}, {}, {}};
    ASSERT_EQ(postings::registra_incasso(ctx, lato, p).esito, postings::EsitoIncasso::Registrato)
        << amb.messaggi.tutto();

    f->text5->setFocus(Qt::TabFocusReason);
    f->text5->clear();
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text7);
    EXPECT_EQ(f->text7->text(), "Cassa contanti");
    EXPECT_EQ(f->List1->count(), 2);
}

TEST_F(DeferredVatPayment, PaymentDatesAskThenDateTheTickedItemsWithTheGiro) {
    using postings::forms::MCIF6F;
    auto* f = apri<MCIF6F>("e10bf");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione data pagamento fattura con Iva a detraibilità differita");
    EXPECT_EQ(f->Text1->testo().toStdString(), "15/03/" + anno);
    EXPECT_EQ(f->text4->text(), "Pagamento fattura");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_EQ(f->Check1->text().remove(QChar('&')),
              "Registrazione movimento giroconto Iva a detr. differita/Iva acquisti");
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_EQ(f->List1->item(0)->text().toStdString(),
              "FT/45              15/01/" + anno + "  NERI FORNITURE SRL" + std::string(13 + 6, ' ') + "1.220,00" +
                  std::string(20, ' ') + chiavi[0]);
    EXPECT_EQ(f->List1->item(0)->text().size(), 104);

    click(f->List1, 0);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(postings::DOMANDA_DATA_PAGAMENTO), std::string::npos);
    EXPECT_TRUE(pagamenti().empty());
    EXPECT_TRUE(voce_fornitore(chiavi[0]).data_incasso.empty());

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    // The row is still selected after the No, so it is not clicked again.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = pagamenti();
    ASSERT_EQ(mc.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].codice_conto, "00026");
    EXPECT_DOUBLE_EQ(mc[0].importo_avere, 220);
    EXPECT_EQ(mc[1].codice_conto, "00011");
    EXPECT_DOUBLE_EQ(mc[1].importo_dare, 220);
    EXPECT_EQ(mc[0].chiave_giornale, anno + "0315FT/45");
    EXPECT_EQ(mc[0].numero_protocollo, "00012");
    EXPECT_EQ(voce_fornitore(chiavi[0]).data_incasso, anno + "0315");
    EXPECT_TRUE(voce_fornitore(chiavi[1]).data_incasso.empty());
    // The list follows; the date, description and box stay.
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_TRUE(f->List1->item(0)->text().startsWith("FT/52"));
    EXPECT_EQ(f->Text1->testo().toStdString(), "15/03/" + anno);
    EXPECT_TRUE(f->Check1->isChecked());

    // Unticked: the date alone.
    f->Check1->setChecked(false);
    click(f->List1, 0);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    // Still the two lines of the first item: without the box the save dates the item and posts no
    // giro.
    EXPECT_EQ(pagamenti().size(), 2u);
    EXPECT_EQ(voce_fornitore(chiavi[1]).data_incasso, anno + "0315");
    EXPECT_EQ(f->List1->count(), 0);
}

// The computer's clock in another year than the working one: the date proposed is the working year's day nearest
// to today, which the save takes.
TEST_F(DeferredVatPayment, PaymentDatesInAnotherYearThanTheClocksProposeTheWorkingYearsNearestDay) {
    using postings::forms::MCIF6F;
    const int a = std::stoi(anno);
    // One case on each side of the year: a clock in the December before gives its first day, a
    // clock in the January after gives its last.
    const std::pair<std::string, std::string> casi[] = {{"16/12/" + std::to_string(a - 1), "01/01/" + anno},
                                                         {"10/01/" + std::to_string(a + 1), "31/12/" + anno}};
    for (const auto& [oggi, proposta] : casi) {
        SCOPED_TRACE(oggi);
        ctx.data_oggi = oggi;
        auto* f = apri<MCIF6F>("e10bf");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Text1->testo().toStdString(), proposta);
        ASSERT_GE(f->List1->count(), 1);
        // The first item is dated and leaves the list, so the second pass works on another one.
        // Its key is read from the last eight characters of the row.
        const std::string chiave = f->List1->item(0)->text().right(8).toStdString();
        click(f->List1, 0);
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command1, Qt::LeftButton);
        // The full text is compared, so a complaint about the proposed date would fail here as
        // well.
        EXPECT_EQ(amb.messaggi.tutto(), postings::DOMANDA_DATA_PAGAMENTO);
        EXPECT_EQ(voce_fornitore(chiave).data_incasso, core::data_a_chiave(proposta));
        // The form is destroyed before the next pass, so that a new one proposes its date from the
        // new value of today.
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        amb.messaggi.azzera();
    }
}

TEST_F(DeferredVatPayment, UntickedCheckPutsThePaymentNumberOnTheSupplierLines) {
    auto* f = compilato();
    ASSERT_NE(f, nullptr);
    f->Check1->setChecked(false);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = pagamenti();
    ASSERT_EQ(mc.size(), 7u) << amb.messaggi.tutto();
    for (int i : {1, 2}) {
        EXPECT_EQ(mc[i].numero_documento, "B123");
        EXPECT_EQ(mc[i].data_documento, anno + "0315");
    }
    EXPECT_EQ(mc[1].riferimento_partita, neri + anno + "0115FT/45");
    EXPECT_EQ(mc[3].numero_documento, "FT/45");
}

TEST_F(DeferredVatPayment, AnItemPaidMeanwhileRefusesTheWholeSave) {
    auto* f = compilato();
    ASSERT_NE(f, nullptr);
    core::RecIvaSospesa r = voce_fornitore(chiavi[1]);
    {
        core::File<core::RecIvaSospesa> h;
        ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
        // Marks FT/52 as paid behind the open form, whose list still shows it. The unit of work
        // has to be confirmed for the change to be stored, and the block ends before the save is
        // tried.
        r.data_incasso = anno + "0310";
        core::UnitaDiLavoro u(ctx.hnd_pr);
        ASSERT_EQ(h.scrivi(chiavi[1], r, core::AGGIORNA), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(pagamenti().empty());
    EXPECT_NE(amb.messaggi.tutto().find("La fattura n. FT/52 del 10/02/" + anno + " non risulta più in sospeso."),
              std::string::npos)
        << amb.messaggi.tutto();
    // FT/45 was still payable, yet it must stay open too: one stale item stops the whole payment,
    // due dates included.
    EXPECT_TRUE(voce_fornitore(chiavi[0]).data_incasso.empty());
    for (const auto& s : scadenze()) EXPECT_TRUE(s.riferimento_pagamento.empty());
    EXPECT_EQ(f->List1->count(), 1);  // listed again
}

TEST_F(DeferredVatPayment, BadInputIsRefusedAndNothingWritten) {
    auto* f = apri<MCPF55>("sb13xx");
    ASSERT_NE(f, nullptr);
    // A customer is not a supplier; names that look like patterns match nothing.
    for (const char* nome : {"ROSSI SPA", "NERI%", "NERI_FORNITURE SRL", "x' OR '1'='1", "Banca Popolare"}) {
        SCOPED_TRACE(nome);
        f->text5->clear();
        scrivi(f->text5, nome);
        // The search must compare the name literally: as a pattern, "NERI_FORNITURE SRL" would
        // match the real supplier, since "_" stands for one character.
        lascia(f->text7);
        EXPECT_EQ(QApplication::focusWidget(), f->text5);
        EXPECT_EQ(f->List1->count(), 0);
    }
    f->text5->clear();
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text7);
    ASSERT_EQ(f->List1->count(), 2);
    click(f->List1, 0);
    // A supplier is no counter-account.
    f->text7->clear();
    scrivi(f->text7, "NERI FORNITURE SRL");
    lascia(f->text4);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
    // Checks of the save, in their order: the supplier missing focuses the supplier.
    f->text7->clear();
    scrivi(f->text3, "15/03/" + QString::fromStdString(anno));
    f->text5->clear();
    amb.messaggi.azzera();
    // The checks are called directly on a document with several gaps. One is filled at a time, so
    // each call shows which check comes next: supplier, document date, then registration date.
    postings::IncassoDifferito d;
    d.data_registrazione = "15/03/" + anno;
    d.voci = {chiavi[0]};
    auto e = postings::controlla_incasso_differito(ctx, d, postings::differita_pagamento());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->messaggio, postings::MSG_NO_FORNITORE_DIFFERITA);
    EXPECT_EQ(e->campo, postings::CampoDifferito::text5);
    d.cliente = "NERI FORNITURE SRL";
    e = postings::controlla_incasso_differito(ctx, d, postings::differita_pagamento());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->messaggio, postings::MSG_NO_DATA_DOCUMENTO);
    d.data_documento = "15/03/" + anno;
    d.contropartita = "Banca Popolare";
    // The first date does not exist, as April has 30 days; the second is a real day but outside
    // the working year. Both must point to the registration date field.
    for (const std::string& data : std::vector<std::string>{"31/04/" + anno, "15/03/2011"}) {
        d.data_registrazione = data;
        e = postings::controlla_incasso_differito(ctx, d, postings::differita_pagamento());
        ASSERT_TRUE(e) << data;
        EXPECT_EQ(e->campo, postings::CampoDifferito::Text1);
    }
    EXPECT_TRUE(pagamenti().empty());
}

}  // namespace
