// The purchase revisions the way a user reaches them: the journal revision (menu "b2"), the document's line
// chosen, "&Varia"; MCFA2 for an invoice, mcca2 for a supplier credit note.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "journal/altra_postazione.h"
#include "journal/libro_giornale.h"
#include "journal/movimento_generico.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/mcca.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/varia.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/revisione_acquisti.h"
#include "shell/azienda_prova.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"

namespace {

using namespace postings;
using postings::forms::mcca2;
using postings::forms::MCFA2;

// Fixture for the purchase revisions. posta registers a document directly through
// registra_acquisto, without the entry form, and returns its posting number; varia then opens that
// posting from the journal revision and hands its window to a callback. archivi takes a picture of
// the year's tables, which the tests compare before and after to show that an opening, a refusal
// or a No writes nothing. SetUp prepares the expense account, the supplier and payment terms in
// three instalments.
class PurchaseRevisionForms : public test::ProgrammaAvviato {
protected:
    std::string anno, fornitore;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Merci c/acquisti",
                                                      "Ricavi diversi", "", {}})
                      .esito,
                  accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Rossi Forniture Srl";
        scheda.condizione_pagamento = "R.D. 30/60/90 gg.";
        core::File<core::RecCondizionePagamento> cpag;
        ASSERT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
        core::RecCondizionePagamento c;
        // The terms are tied to the supplier by this text, so it must equal the condition on the
        // supplier's card.
        c.descrizione = scheda.condizione_pagamento;
        c.tipo_pagamento = "rd";
        // Three instalments, hence the three due dates expected once the invoice has been
        // reposted.
        c.numero_rate = 3;
        c.intervallo_rate = 1;
        ASSERT_EQ(test::scrivi_da_solo(cpag, "0999", c, core::SCRIVI), core::STATO_OK);
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda);
        ASSERT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata);
        fornitore = r.codice;
        ctx.data_oggi = "20/03/" + anno;
        attiva();
        amb.messaggi.azzera();
    }

    DocumentoAcquisto documento(TipoAcquisto tipo) {
        DocumentoAcquisto d;
        d.tipo = tipo;
        d.data_registrazione = "15/03/" + anno;
        d.numero = "F-77";
        d.data_documento = "10/03/" + anno;
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = "42";
        d.con_pagamento = true;
        // The number of rows depends on the kind of document. The rows must exist before row 0 is
        // filled.
        d.righe.resize(tipo == TipoAcquisto::Fattura ? RIGHE_FATTURA_ACQUISTO : RIGHE_NOTA_CREDITO_FORNITORE);
        RigaFattura& r = d.righe[0];
        r = {"Merci c/acquisti", *core::Valuta::da_testo("1000"), "22", *core::Valuta::da_testo("220"), {}, {}};
        // The texts are formatted from the amounts just assigned, so text and value agree.
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        // A credit note gets its own number and carries the invoice it refers to separately. The
        // tests rely on the two numbers being different.
        if (tipo == TipoAcquisto::NotaCredito) {
            d.numero = "NC-3";
            d.riferimento_numero = "F-77";
            d.riferimento_data = "10/03/" + anno;
        }
        // Computed after the rows are filled: 1000 + 220 = 1220.
        d.totale = ricalcola_totale(d.righe);
        return d;
    }
    std::string posta(TipoAcquisto tipo) {
        DocumentoAcquisto d = documento(tipo);
        auto r = registra_acquisto(ctx, d);
        EXPECT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
        // Messages from the posting are dropped, so the tests count those of the revision alone.
        amb.messaggi.azzera();
        return r.numero;
    }
    // One string for all the listed tables, so a single comparison covers them. The deferred VAT
    // test adds the suspended VAT items to it itself.
    std::string archivi() { return test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "pr", "ia", "sf"}); }
    std::vector<core::RecMovContabile> giornale() { return test::righe_giornale(ctx); }
    void varia(const std::string& posting, std::function<void(QWidget*)> revisione) {
        test::varia(w.get(), anno, posting, std::move(revisione));
    }
};

TEST_F(PurchaseRevisionForms, InvoiceOpensAsPostedClosingChangesNothingRegistraReposts) {
    const std::string numero = posta(TipoAcquisto::Fattura);
    const std::string prima = archivi();
    // A failed ASSERT inside the callback leaves the callback, not the test. This flag shows that
    // the form was found.
    bool vista = false;
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        vista = true;
        EXPECT_EQ(f->windowTitle(), "Revisione fattura acquisto");
        EXPECT_EQ(f->Text1->testo().toStdString(), "15/03/" + anno);
        EXPECT_EQ(f->text2->text(), "F-77");
        EXPECT_EQ(f->text3->testo().toStdString(), "10/03/" + anno);
        EXPECT_EQ(f->text5->text(), "Rossi Forniture Srl");
        EXPECT_EQ(f->text6->text(), "1.220,00");
        EXPECT_EQ(f->text7->text(), "42");
        EXPECT_EQ(f->text8->text(), "1");
        EXPECT_FALSE(f->Check1->isChecked());
        EXPECT_TRUE(f->check2->isChecked());
        EXPECT_EQ(f->command4->text(), "&Elimina");
        EXPECT_EQ(f->righe->controp[0]->text(), "Merci c/acquisti");
        EXPECT_EQ(f->righe->importoiva[0]->text(), "220,00");
        // Its own protocol is no "Protocollo già registrato" on leaving the field.
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);  // whether or not the window is active
        QApplication::sendEvent(f->text7, &uscita);
        // Closes the revision from its window frame, without saving.
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_TRUE(vista);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // Opening the revision, leaving the protocol field and closing the window have written
    // nothing.
    EXPECT_EQ(archivi(), prima);

    // "&Registra" unchanged: the invoice under a new posting, its due dates again, the form closed.
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        f->command1->click();
        EXPECT_FALSE(f->isVisible());
    });
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    // Three lines under a different number: the old posting has been replaced, not joined by a
    // second one.
    EXPECT_NE(mc[0].numero_registrazione, numero);
    EXPECT_DOUBLE_EQ(mc[0].importo_avere, 1220);
    core::File<core::RecScadenzaFornitore> sf;
    ASSERT_EQ(core::apri_scadenze_fornitori(ctx, sf), core::STATO_OK);
    int rate = 0;
    for (const auto& r : sf.scorri()) rate += r.numero_documento == "F-77";
    // Exactly three: six would mean that the due dates of the old posting had stayed beside the
    // new ones.
    EXPECT_EQ(rate, 3);
}

TEST_F(PurchaseRevisionForms, EliminaAsksFirst) {
    const std::string numero = posta(TipoAcquisto::Fattura);
    const std::string prima = archivi();
    // Used in order: No for the first click, Yes for the second.
    amb.messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_SI};
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        f->command4->click();
        EXPECT_EQ(archivi(), prima);
        EXPECT_TRUE(f->isVisible());
        f->command4->click();
    });
    // One question for each click, and no further message after the deletion.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, journal::DOMANDA_ELIMINAZIONE);
    EXPECT_TRUE(giornale().empty());
    core::File<core::RecIvaAcquisti> ia;
    ASSERT_EQ(core::apri_iva_acquisti(ctx, ia), core::STATO_OK);
    int righe = 0;
    for (const auto& r : ia.scorri()) righe += r.numero_documento == "F-77";
    // The deletion must reach the VAT register as well as the journal.
    EXPECT_EQ(righe, 0);
}

// A paid invoice asks before its revision opens, unless the journal's print refuses the revision: then that
// refusal alone is said, no question put whose Yes would be refused.
TEST_F(PurchaseRevisionForms, PaidInvoiceAsksBeforeOpeningAfterTheJournalsRefusal) {
    const std::string numero = posta(TipoAcquisto::Fattura);
    {
        core::Segnalazioni s;
        // The payment is written inside a unit of work and has to be confirmed. The enclosing
        // block ends the unit before any form is opened.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        // Just one instalment is paid, the one due on 10/04, a month after the invoice date. That
        // is enough for the invoice to count as paid.
        RigaIncasso r{"F-77", "10/03/" + anno, {}, {}, {}, {}, "10/04/" + anno};
        ASSERT_EQ(salda_scadenze(ctx, lato_pagamento(), fornitore, {r}, anno + "0320", s), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    // The order matters: printing the journal lasts into whatever follows, so the open journal
    // comes first. Neither pass changes the invoice, so numero stays valid for both.
    for (const bool stampato : {false, true}) {
        SCOPED_TRACE(stampato ? "journal printed for good" : "journal open");
        // The printed period, January to March, takes in the invoice registered on 15/03.
        if (stampato) test::giornale_stampato_altrove(amb.dir.dir(), "Azienda di prova", anno, anno + "0101", anno + "0331");
        std::string rifiuto;
        if (stampato) {
            int stato = core::STATO_OK;
            // The expected text comes from the journal's own check instead of being copied here.
            // The separate status tells a failed read from a refusal, and an empty text would mean
            // no refusal at all.
            rifiuto = journal::rifiuto_registrazione(ctx, giornale().front(), stato, true);
            ASSERT_EQ(stato, core::STATO_OK);
            ASSERT_FALSE(rifiuto.empty());
        }
        // Taken after the printing, so that whatever the printing changes is not put down to the
        // revision.
        const std::string prima = archivi();
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        // If the revision opened after all, its modal window would hold up the test; closing it
        // lets the checks below report the failure.
        test::quando_modale(w.get(), [](QWidget* m) { test::chiudi_dalla_cornice(m); });
        ctx.numero_registrazione_revisione = numero;
        ASSERT_TRUE(w->mostra_form("MCFA2", true));
        // One message in either pass: the question when the journal is open, the refusal when it
        // is printed. Both together would make two.
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, stampato ? rifiuto : std::string("Il documento risulta pagato: la revisione riaprirà le scadenze pagate. Continuare?"));
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, stampato ? core::MSG_ATTENZIONE : core::MSG_DOMANDA_NO);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
        EXPECT_EQ(archivi(), prima);
    }
}

// A deferred invoice whose VAT its payment with the giro moved: chosen in the journal revision and "&Varia"
// pressed, the revision asks first, saying the paid VAT stays as it is and what the revision must leave; moved to
// another registration date and saved with Alt+R, it keeps its items as stored, registered on the new date. Changed
// in its document date, the save is refused, naming the payment, with nothing written; "&Elimina" is refused before
// its question.
TEST_F(PurchaseRevisionForms, InvoiceWhosePaymentMovedItsVatKeepsItsItemsThroughTheRevision) {
    ASSERT_EQ(accounts::registra_nuova_voce(
                  ctx, {accounts::Livello::Sottoconto, "Banca Popolare", "Ricavi diversi", "", {}})
                  .esito,
              accounts::EsitoNuovaVoce::Registrata);
    DocumentoAcquisto d = documento(TipoAcquisto::Fattura);
    d.differita = true;
    const auto r = registra_acquisto(ctx, d);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    std::vector<std::string> voci;
    // This invoice is the only document posted, so the keys collected are its own items, and the
    // payment below settles all of them.
    for (const auto& [k, v] : test::tutti_i_record(ctx, core::IVA_SOSPESA_FORNITORI)) voci.push_back(k);
    const IncassoDifferito p{"20/03/" + anno,
                             "104",
                             "20/03/" + anno,
                             true,
                             "Pagamento fattura",
                             "Rossi Forniture Srl",
                             "Banca Popolare",
                             voci,
                             {}};
    ASSERT_EQ(registra_incasso_differito(ctx, p, differita_pagamento()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    const auto voci_archivio = core::nome_file(ctx, core::IVA_SOSPESA_FORNITORI);
    // Taken after the payment, so it already holds the items as paid.
    const std::string voci_prima = test::contenuto(amb.store, voci_archivio);
    // Begins with a space because it is joined into the middle of each expected message.
    const std::string pagamento = " dal pagamento n. 104 del 20/03/" + anno + " (Rossi Forniture Srl)";
    const std::string lasciare = "sezione, protocollo, numero e data del documento, fornitore, totale e importi";

    // "&Elimina": refused before its question, the payment named once, nothing written.
    amb.messaggi.azzera();
    // The first Yes lets the paid invoice open. The second is there in case the deletion asks: it
    // would then be carried out, and the checks below would show it.
    amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_SI};
    const std::string prima_di_eliminare = archivi() + voci_prima;
    varia(r.numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        f->command4->click();
        EXPECT_TRUE(f->isVisible());
        test::chiudi_dalla_cornice(m);
    });
    // The question at the opening and the refusal. A question before the deletion would make
    // three.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt,
              "L'Iva sospesa di questo documento è stata girata" + pagamento +
                  ": annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva "
                  "sospesa; poi rivederlo o eliminarlo.");
    EXPECT_EQ(archivi() + test::contenuto(amb.store, voci_archivio), prima_di_eliminare);

    // Typed over, left with Tab.
    auto scrivi = [&](core::forms::CampoData* campo, const std::string& giorno) {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        // The slashes are taken out so that digits alone are typed: 09/03/ and the year become
        // 0903 and the year.
        QTest::keyClicks(campo, QString::fromStdString(giorno + anno).remove('/'));
        // Tab takes the focus away as a user would, so the field's own check runs before the save.
        QTest::keyClick(campo, Qt::Key_Tab);
    };

    // Its document date changed: refused at the save, naming the payment, the form left open.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    const std::string prima = archivi() + voci_prima;
    varia(r.numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        scrivi(f->text3, "09/03/");
        // Alt+R is the mnemonic of "&Registra", so the save goes through the keyboard and not
        // through a call to the button.
        QTest::keyClick(f, Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        test::chiudi_dalla_cornice(m);
    });
    ASSERT_GE(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Il documento risulta pagato: l'Iva sospesa girata" + pagamento +
                                                   " resta com'è: la revisione deve lasciarne come sono " + lasciare +
                                                   ". Continuare?");
    // Searched for within all the messages, since the refusal may be accompanied by others; the
    // question at the opening is compared exactly.
    EXPECT_NE(amb.messaggi.tutto().find("L'Iva sospesa di questo documento è stata girata" + pagamento +
                                        ": la revisione la conserva se ne lascia come sono " + lasciare),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(archivi() + test::contenuto(amb.store, voci_archivio), prima);

    // Its registration date alone: saved, the items as they were.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    varia(r.numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        // 18/03 is later than the first registration on 15/03 and still before the payment on
        // 20/03.
        scrivi(f->Text1, "18/03/");
        QTest::keyClick(f, Qt::Key_R, Qt::AltModifier);
        EXPECT_FALSE(f->isVisible()) << amb.messaggi.tutto();
    });
    // Still paid on 20/03, now registered on 18/03 as its register line.
    for (const auto& [k, v] : test::tutti_i_record(ctx, core::IVA_SOSPESA_FORNITORI)) {
        // Two dates with different fates: the payment date stays as stored, while the registration
        // date follows the revised document.
        EXPECT_EQ(v.data_incasso, anno + "0320") << k;
        EXPECT_EQ(v.data_registrazione, anno + "0318") << k;
    }
    bool rivista = false;
    // One line of the invoice on the new date is enough; the payment has lines of its own in the
    // same journal.
    for (const core::RecMovContabile& m : giornale())
        rivista = rivista || (m.numero_documento == "F-77" && m.data_registrazione == anno + "0318");
    EXPECT_TRUE(rivista) << amb.messaggi.tutto();
}

TEST_F(PurchaseRevisionForms, CreditNoteOpensWithItsReferenceAndReposts) {
    const std::string numero = posta(TipoAcquisto::NotaCredito);
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<mcca2*>();
        ASSERT_NE(f, nullptr);
        // The referred invoice was not posted in this test, so number and date must come back from
        // what the note itself stored.
        EXPECT_EQ(f->text8->text(), "F-77");
        EXPECT_EQ(f->Text9->testo().toStdString(), "10/03/" + anno);
        EXPECT_EQ(f->text10->text(), "1");
        EXPECT_EQ(f->text6->text(), "1.220,00");
        // The note was posted with the payment part on, so unticking it here is a real change for
        // the save to carry out.
        f->check2->setChecked(false);
        f->command1->click();
    });
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_NE(mc[0].numero_registrazione, numero);
    // Supplier code, date and number of the referred invoice: the entry points to F-77 and not to
    // NC-3.
    EXPECT_EQ(mc[0].riferimento_partita, fornitore + anno + "0310F-77");
    core::File<core::RecScadenzaFornitore> sf;
    ASSERT_EQ(core::apri_scadenze_fornitori(ctx, sf), core::STATO_OK);
    int rate = 0;
    for (const auto& r : sf.scorri()) rate += r.numero_documento == "NC-3";
    EXPECT_EQ(rate, 0);  // unticked: none
}

}  // namespace
