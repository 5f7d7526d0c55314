// The collection and payment revisions the way a user reaches them: the journal revision (menu "b2"), the posting
// chosen, "&Varia"; the window loads the posting, "&Registra" re-posts it, "&Elimina" deletes it, any other way
// out changes nothing.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "journal/movimento_generico.h"
#include "postings/forms/incassi_avviati.h"
#include "postings/forms/mcif.h"
#include "postings/forms/varia.h"

namespace {

using namespace postings;
using postings::forms::MCIF2;
using postings::forms::MCPF2;

// Fixture in which each test starts from one collection already in the journal: the item of
// invoice 45 is created, the collection posted through the same function the forms' tests use, and
// the window activated. A test then opens the revision through varia and compares the archives,
// the journal or the recorded messages with what they were before.
class CollectionRevisionForm : public test::IncassiAvviati {
protected:
    // Registration number of the collection posted in SetUp. It selects the posting to revise, and
    // a re-posting does not keep it, so it is of no use after a successful "&Registra".
    std::string numero;

    void SetUp() override {
        IncassiAvviati::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the lines below would run on a program that did not start.
        if (HasFatalFailure()) return;
        scadenza("ROSSI SPA", 1000, "100045", "0201");
        numero = posta(lato_incasso(), "ROSSI SPA", "45");
        attiva();
        // Comes last, so that the message counts in the tests leave out whatever the posting and
        // the activation reported.
        amb.messaggi.azzera();
    }

    // A collection or payment of 1.000,00 on one invoice, with a discount of 2,00.
    std::string posta(const Lato& lato, const char* parte, const char* fattura) {
        Incasso f;
        f.data_registrazione = "15/03/" + anno;
        f.numero = "123";
        f.data_documento = "10/03/" + anno;
        f.descrizione = lato.descrizione;
        f.parte = parte;
        f.importo = core::Valuta::da_centesimi(100000);
        f.contropartita = "Banca Popolare";
        // The rows must exist before the first is assigned. Their number belongs to the side,
        // since collections and payments have different row counts.
        f.righe.resize(static_cast<std::size_t>(lato.righe));
        // Amount and discount are given both as value and as text, and the two have to agree: 200
        // cents goes with "2,00". The last field, the due date, is left empty.
        f.righe[0] = {fattura, "01/02/" + anno, f.importo, "1.000,00", core::Valuta::da_centesimi(200), "2,00", ""};
        auto r = registra_incasso(ctx, lato, f);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
        return r.numero;
    }
    void varia(const std::string& posting, std::function<void(QWidget*)> revisione) {
        test::varia(w.get(), anno, posting, std::move(revisione));
    }
};

TEST_F(CollectionRevisionForm, VariaLoadsThePostingAndLeavingOtherwiseChangesNothing) {
    const std::string prima = archivi();
    // Set inside the callback and checked after it: an ASSERT there leaves only the lambda, and a
    // callback that never ran would otherwise go unnoticed.
    bool vista = false;
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<MCIF2*>();
        ASSERT_NE(f, nullptr);
        vista = true;
        EXPECT_EQ(f->windowTitle(), "Revisione incasso fattura");
        EXPECT_FALSE(m->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(f->Text1->testo().toStdString(), "15/03/" + anno);
        EXPECT_EQ(f->text2->text(), "123");
        EXPECT_EQ(f->text3->testo().toStdString(), "10/03/" + anno);
        EXPECT_EQ(f->text4->text(), "Incasso fattura");
        EXPECT_EQ(f->text5->text(), "ROSSI SPA");
        EXPECT_EQ(f->text6->text(), "1.000,00");
        EXPECT_EQ(f->text7->text(), "Banca Popolare");
        EXPECT_EQ(f->nfatt[0]->text(), "45");
        EXPECT_EQ(f->dfatt[0]->testo().toStdString(), "01/02/" + anno);
        EXPECT_EQ(f->impfatt[0]->text(), "1.000,00");
        EXPECT_EQ(f->abbuono[0]->text(), "2,00");
        EXPECT_TRUE(f->impfatt[1]->text().isEmpty());
        EXPECT_EQ(f->nfatt.size(), 10u);
        EXPECT_TRUE(f->dscad.empty());
        EXPECT_EQ(f->Command2, nullptr);
        EXPECT_EQ(f->command4->text(), "&Elimina");
        // F6 totals nothing here; leaving an amount does.
        f->impfatt[0]->setFocus();
        // The only filled row now holds 900,00 while the total still reads 1.000,00, so a recount
        // on F6 would show.
        f->impfatt[0]->imposta_valore(core::Valuta::da_centesimi(90000));
        QTest::keyClick(f->impfatt[0], Qt::Key_F6);
        EXPECT_EQ(f->text6->text(), "1.000,00");
        QTest::keyClick(m, Qt::Key_Escape);
    });
    EXPECT_TRUE(vista);
    // One message in all, the notice about the due dates; leaving with Esc asks nothing about the
    // amount changed above. Fatal, because the first element is read next.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_SCADENZARIO_NON_AGGIORNATO);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(archivi(), prima);

    // A close request on the frame changes nothing either.
    varia(numero, [&](QWidget* m) { test::chiudi_dalla_cornice(m); });
    EXPECT_EQ(archivi(), prima);
}

TEST_F(CollectionRevisionForm, RegistraRepostsAndEliminaDeletesAfterTheQuestion) {
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<MCIF2*>();
        ASSERT_NE(f, nullptr);
        f->text4->setText("Incasso rivisto");
        f->command1->click();
    });
    auto mc = giornale();
    // Four rows: one for the bank, one for the invoice and two for the discount. Had the old
    // posting stayed beside the new one, there would be eight.
    ASSERT_EQ(mc.size(), 4u) << amb.messaggi.tutto();
    const std::string nuovo = mc[0].numero_registrazione;
    // Compared as numbers, since as text "10" would come before "9".
    EXPECT_GT(std::stol(nuovo), std::stol(numero));
    EXPECT_EQ(mc[0].descrizione, "Incasso rivisto");
    EXPECT_EQ(mc[3].codice_conto, "00020");

    const std::string prima = archivi();
    amb.messaggi.azzera();
    // Answers are taken in order: OK for the notice shown on loading, No for the direct call of
    // elimina_movimento, Sì for the click on "&Elimina". One more message on the way would shift
    // them all.
    amb.messaggi.risposte = {core::RISPOSTA_OK, core::RISPOSTA_NO, core::RISPOSTA_SI};
    varia(nuovo, [&](QWidget* m) {
        auto* f = m->findChild<MCIF2*>();
        ASSERT_NE(f, nullptr);
        // Called directly to see its result: answered No, it returns false and leaves the archives
        // as they were, with the window still usable for the second attempt.
        EXPECT_FALSE(f->elimina_movimento());
        EXPECT_EQ(archivi(), prima);
        f->command4->click();
    });
    EXPECT_NE(amb.messaggi.tutto().find(journal::DOMANDA_ELIMINAZIONE), std::string::npos);
    EXPECT_TRUE(giornale().empty());
    // The entry rows of both postings stay.
    core::File<core::RecRigaDocumento> tt;
    ASSERT_EQ(core::apri_righe_documento(ctx, tt), core::STATO_OK);
    int righe = 0;
    // Adds one for each row that carries a registration number. The first posting and its revision
    // filled one invoice row each, hence 2.
    for (const auto& r : tt.scorri()) righe += !r.numero_registrazione.empty();
    EXPECT_EQ(righe, 2);
}

TEST_F(CollectionRevisionForm, PostingGoneWhenTheFormLoadsIsReportedAndNothingIsWritten) {
    const std::string prima = archivi();
    // Set by hand in place of a choice in the journal, which could not offer a posting that does
    // not exist.
    ctx.numero_registrazione_revisione = "999";
    test::quando_modale(w.get(), [](QWidget* m) { test::chiudi_dalla_cornice(m); });  // should it stay open
    ASSERT_TRUE(w->mostra_form("MCIF2", true));
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  622"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto().find(MSG_SCADENZARIO_NON_AGGIORNATO), std::string::npos);
    EXPECT_EQ(archivi(), prima);
}

TEST_F(CollectionRevisionForm, PaymentRevisionChecksItsFieldsAsTheyAreLeft) {
    const std::string pagamento = posta(lato_pagamento(), "NERI FORNITURE SRL", "FT 3/B");
    amb.messaggi.azzera();
    varia(pagamento, [&](QWidget* m) {
        auto* f = m->findChild<MCPF2*>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), "Revisione pagamento fattura");
        EXPECT_EQ(f->nfatt.size(), 16u);
        EXPECT_EQ(f->nfatt[0]->text(), "FT 3/B");
        EXPECT_EQ(f->text6->text(), "1.000,00");
        // Left, whatever the window's activation: a customer is refused, the supplier accepted.
        auto lascia = [](QWidget* campo) {
            // sendEvent delivers at once, so the beeps can be counted on the next line.
            QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(campo, &uscita);
        };
        f->text5->setText("ROSSI SPA");
        lascia(f->text5);
        EXPECT_EQ(amb.messaggi.beeps, 1);
        f->text5->setText("NERI FORNITURE SRL");
        lascia(f->text5);
        // A row date without a day is emptied.
        f->dfatt[1]->azzera();
        lascia(f->dfatt[1]);
        EXPECT_TRUE(f->dfatt[1]->svuotata());
        QTest::keyClick(m, Qt::Key_Escape);
    });
    // Still the one beep of the refused customer: the supplier, the emptied date and Esc added
    // none.
    EXPECT_EQ(amb.messaggi.beeps, 1);
}

// The revision moves the invoice its collection closed only with the collection annulled: typed over, "&Registra"
// is refused in the gate's words with the window open and nothing written; a new day goes through, and the due
// date it closed carries the new posting and its day.
TEST_F(CollectionRevisionForm, TheInvoiceItClosedStaysAndItsDueDateFollowsTheNewDay) {
    scadenza("ROSSI SPA", 500, "100046", "0205");
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    // Scans the file anew at each call, so the same lambda shows the item before and after the
    // revision. It returns a copy, or an empty record with a failure noted when the item is
    // missing.
    auto scadenza_46 = [&] {
        for (const auto& x : sd.scorri())
            if (x.numero_documento == "100046") return x;
        ADD_FAILURE() << "no due date of invoice 46";
        return core::RecScadenzaClienteRd{};
    };
    Incasso c;
    c.data_registrazione = oggi;
    c.numero = "124";
    c.data_documento = oggi;
    c.descrizione = lato_incasso().descrizione;
    c.parte = "ROSSI SPA";
    c.importo = core::Valuta::da_centesimi(50000);
    c.contropartita = "Banca Popolare";
    c.righe.resize(static_cast<std::size_t>(lato_incasso().righe));
    // The due date is taken from the item itself, turned from its stored key into the form a user
    // types, so that the row names exactly that item.
    c.righe[0] = {"46", "05/02/" + anno, c.importo, "500,00", {}, "",
                  core::formatta_data(core::chiave_a_data(scadenza_46().data_scadenza))};
    const RisultatoIncasso incasso = registra_incasso(ctx, lato_incasso(), c);
    ASSERT_EQ(incasso.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // The premise of the test: unless the collection closed the item, there is nothing for the
    // revision to protect.
    ASSERT_EQ(scadenza_46().registrazione_pagamento, incasso.numero);
    amb.messaggi.azzera();
    const std::string prima = archivi();
    varia(incasso.numero, [&](QWidget* m) {
        auto* f = m->findChild<MCIF2*>();
        ASSERT_NE(f, nullptr);
        // Drops what loading reported, so the single message counted below is the refusal.
        amb.messaggi.azzera();
        scrivi(f->nfatt[0], "47");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        // The refusal names invoice 46, the one that would lose its collection, and not the 47
        // just typed.
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "La revisione toglierebbe l'incasso dal documento n. 46 del 05/02/" + anno +
                      ". Le scadenze di questo documento sono state chiuse dall'incasso n. 124 del 15/03/" + anno +
                      " (ROSSI SPA): la revisione le conserva se ne lascia come sono cliente, numero e data del "
                      "documento; per cambiarli annullare prima questa registrazione (\"Prima nota\" > "
                      "\"Revisione\").");
        EXPECT_EQ(archivi(), prima);

        amb.messaggi.azzera();
        // With the invoice back as it was, the registration date is the only change left to save.
        scrivi(f->nfatt[0], "46");
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        // Digits alone, day and month first: "1803" and the year give 18/03, stored below as the
        // year followed by "0318".
        QTest::keyClicks(f->Text1, QString::fromStdString("1803" + anno));
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_FALSE(f->isVisible()) << amb.messaggi.tutto();
    });
    const core::RecScadenzaClienteRd x = scadenza_46();
    EXPECT_EQ(x.riferimento_incasso, anno + "0318");
    EXPECT_EQ(x.data_pagamento, anno + "0318");
    EXPECT_NE(x.registrazione_pagamento, incasso.numero);
    EXPECT_EQ(x.anno_pagamento, anno);
    bool rivisto = false;
    // A changed number is not enough: the item must point to a posting that is really in the
    // journal.
    for (const auto& r : giornale()) rivisto = rivisto || r.numero_registrazione == x.registrazione_pagamento;
    EXPECT_TRUE(rivisto);
}

}  // namespace
