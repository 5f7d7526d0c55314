// The sales invoice revision the way a user reaches it: the journal revision (menu "b2"), the invoice's line
// chosen, "&Varia"; and the deferred-VAT invoice forms, mcfv5 on its menu key and mcfv52 shown as its caller would.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "journal/forms/amc.h"
#include "journal/movimento_generico.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/mcfv2.h"
#include "postings/forms/mcfv5.h"
#include "postings/forms/mcfv52.h"
#include "postings/revisione_vendite.h"
#include "shell/azienda_prova.h"
#include "postings/forms/vendite_avviate.h"
#include "postings/forms/varia.h"
#include "support/archivi_prova.h"

namespace {

using namespace postings;
using postings::forms::mcfv2;
using postings::forms::mcfv5;
using postings::forms::mcfv52;

// Checks the revision of a posted sales invoice and the forms for invoices with deferred VAT.
// SetUp posts invoice 42 straight through the posting code and keeps its posting number, which the
// revision forms start from. Those forms are modal, so a test hands over a callback that acts
// while the window is open and checks the stores after it has closed. A snapshot of the year's
// files taken before and after shows whether anything was written.
class SalesRevisionForms : public test::VenditeAvviate {
protected:
    // numero is the posting number returned by the registration, not the invoice number "42".
    std::string anno, numero;

    void SetUp() override {
        VenditeAvviate::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        auto r = registra_fattura(ctx, *fattura_42());
        ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        numero = r.numero;
        amb.messaggi.azzera();
    }

    // Builds a fresh invoice on each call, so a test can change the number or the customer before
    // posting it: 100 + 22 and 50 + 5, for a total of 177.
    std::unique_ptr<FatturaVendita> fattura_42() {
        auto f = std::make_unique<FatturaVendita>();
        f->data_registrazione = "20/03/" + anno;
        f->data_documento = "15/03/" + anno;
        f->numero = "42";
        f->descrizione = "Fattura vendita";
        f->cliente = "Bianchi Srl";
        auto riga = [](const char* imponibile, const char* codice, const char* iva) {
            RigaFattura r{"Ricavi vendite", *core::Valuta::da_testo(imponibile), codice, *core::Valuta::da_testo(iva),
                          {}, {}};
            // A row carries its amounts both as values and as text; formatting the text from the
            // values keeps the two in agreement.
            r.testo_imponibile = r.imponibile.formatta();
            r.testo_iva = r.importoiva.formatta();
            return r;
        };
        f->righe[0] = riga("100", "22", "22");
        f->righe[1] = riga("50", "10", "5");
        // Must follow the rows, from which the total is computed.
        f->totale = ricalcola_totale(f->righe);
        return f;
    }
    // Snapshot of the listed files as one string. Two equal snapshots mean that nothing was
    // changed in them in between.
    std::string archivi() { return test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "pr", "iv", "sd", "st"}); }
    void varia(const std::string& posting, std::function<void(QWidget*)> revisione) {
        test::varia(w.get(), anno, posting, std::move(revisione));
    }
};

TEST_F(SalesRevisionForms, VariaOpensTheInvoiceAndClosingChangesNothing) {
    // A second invoice is needed so that its number can be refused in the revision of the first.
    auto f43 = fattura_42();
    f43->numero = "43";
    ASSERT_EQ(registra_fattura(ctx, *f43).esito, EsitoVendita::Registrata);
    amb.messaggi.azzera();
    // Taken after invoice 43 is posted; otherwise the comparison at the end would see that posting
    // as a change.
    const std::string prima = archivi();
    // An ASSERT inside the callback leaves only the callback. This flag shows that it ran and
    // found the form.
    bool vista = false;
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<mcfv2*>();
        ASSERT_NE(f, nullptr);
        vista = true;
        EXPECT_EQ(f->windowTitle(), "Revisione fattura vendita");
        EXPECT_EQ(f->Text1->testo().toStdString(), "20/03/" + anno);
        EXPECT_EQ(f->text2->text(), "42");
        EXPECT_EQ(f->text3->testo().toStdString(), "15/03/" + anno);
        EXPECT_EQ(f->text4->text(), "Fattura vendita");
        EXPECT_EQ(f->text5->text(), "Bianchi Srl");
        EXPECT_EQ(f->text6->text(), "177,00");
        EXPECT_EQ(f->text7->text(), "1");
        EXPECT_FALSE(f->Check1->isChecked());
        ASSERT_NE(f->Check2, nullptr);
        EXPECT_TRUE(f->Check2->isChecked());
        EXPECT_EQ(f->Command2, nullptr);
        EXPECT_EQ(f->command4->text(), "&Elimina");
        EXPECT_EQ(f->controp[1]->text(), "Ricavi vendite");
        EXPECT_EQ(f->imponibile[1]->text(), "50,00");
        EXPECT_EQ(f->importoiva[0]->text(), "22,00");
        // Leaving the number: another invoice's is refused, its own is not "already registered".
        for (const char* n : {"43", "42"}) {
            f->text2->setText(n);
            QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);  // whether or not the window is active
            // sendEvent delivers at once, so the check on the number has finished before the next
            // one is set.
            QApplication::sendEvent(f->text2, &uscita);
        }
        // The window is modal: it has to be closed here for the call that opened it to return.
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_TRUE(vista);
    // Exactly one message, the one for 43. Going back to 42 adds none, because that number belongs
    // to the invoice under revision.
    EXPECT_EQ(amb.messaggi.tutto(), MSG_FATTURA_REGISTRATA);
    EXPECT_EQ(archivi(), prima);

    // "&Registra" unchanged: the invoice under a new posting, the form closed.
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<mcfv2*>();
        ASSERT_NE(f, nullptr);
        f->command1->click();
    });
    std::vector<core::RecMovContabile> righe_42;
    // Invoice numbers are stored padded to six digits, so "42" is looked for as "000042"; the
    // filter leaves out the lines of invoice 43.
    for (const auto& r : giornale())
        if (r.numero_documento == "000042") righe_42.push_back(r);
    // Three lines and not six: the new posting takes the place of the old one.
    ASSERT_EQ(righe_42.size(), 3u) << amb.messaggi.tutto();
    EXPECT_NE(righe_42[0].numero_registrazione, numero);
    EXPECT_DOUBLE_EQ(righe_42[0].importo_dare, 177);
}

TEST_F(SalesRevisionForms, EliminaAsksFirst) {
    const std::string prima = archivi();
    // Answers are used in order: No for the direct call, Yes for the click on the button.
    amb.messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_SI};
    varia(numero, [&](QWidget* m) {
        auto* f = m->findChild<mcfv2*>();
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->elimina_movimento());
        // A refused question must leave the files exactly as they were, while the form stays open
        // for the second attempt.
        EXPECT_EQ(archivi(), prima);
        f->command4->click();
    });
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, journal::DOMANDA_ELIMINAZIONE);
    EXPECT_TRUE(giornale().empty());
    core::File<core::RecRigaDocumento> tt;
    ASSERT_EQ(core::apri_righe_documento(ctx, tt), core::STATO_OK);
    int righe = 0;
    for (const auto& r : tt.scorri()) righe += r.numero_registrazione == numero;
    // The deletion empties the journal, but the two document rows stay under the old posting
    // number.
    EXPECT_EQ(righe, 2);
}

TEST_F(SalesRevisionForms, CollectedInvoiceAsksBeforeOpening) {
    // A customer with terms, and its first instalment collected.
    accounts::SchedaParte scheda;
    scheda.descrizione = "Verdi Spa";
    scheda.condizione_pagamento = "R.D. 30/60/90 gg.";
    core::File<core::RecCondizionePagamento> cpag;
    // The payment term is stored before the customer and the invoice that use it, as the
    // instalments of the invoice come from it.
    ASSERT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
    core::RecCondizionePagamento c;
    c.descrizione = scheda.condizione_pagamento;
    c.tipo_pagamento = "rd";
    c.numero_rate = 3;
    c.intervallo_rate = 1;
    ASSERT_EQ(test::scrivi_da_solo(cpag, "0999", c, core::SCRIVI), core::STATO_OK);
    ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda).esito,
              accounts::EsitoRegistrazione::Registrata);
    auto f = fattura_42();
    f->numero = "43";
    f->cliente = "Verdi Spa";
    auto r = registra_fattura(ctx, *f);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    std::string chiave;
    core::RecScadenzaClienteRd rata;
    for (const auto& x : sd.scorri()) {
        // The key is taken while the scan stands on the record; the first instalment is enough, so
        // the loop stops there.
        chiave = sd.chiave_record();
        rata = x;
        break;
    }
    // A collection reference on one instalment is what makes the invoice count as collected.
    rata.riferimento_incasso = "00000777";
    ASSERT_EQ(test::scrivi_da_solo(sd, chiave, rata, core::AGGIORNA), core::STATO_OK);
    amb.messaggi.azzera();

    const std::string prima = archivi();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    // Should the form stay open, its frame closes it.
    test::quando_modale(w.get(), [](QWidget* m) { test::chiudi_dalla_cornice(m); });
    // The form is opened by name only, so the posting to revise is passed through the context.
    ctx.numero_registrazione_revisione = r.numero;
    ASSERT_TRUE(w->mostra_form("mcfv2", true));
    // One question and, after the No, no change to the files.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "La fattura risulta incassata: la revisione riaprirà le scadenze incassate. Continuare?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
    EXPECT_EQ(archivi(), prima);
}

TEST_F(SalesRevisionForms, DeferredVatFormRefusesAnInvoiceWithoutVat) {
    // A code without a rate, so a row that uses it has no VAT to defer.
    core::RecCodiceIva n1;
    n1.codice_iva = "N1";
    n1.descrizione = "Non imponibile";
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "20", n1, core::SCRIVI), core::STATO_OK);
    auto* f = apri<mcfv5>("sb12");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione fattura vendita con Iva ad esigibilità differita");
    EXPECT_EQ(f->Check1, nullptr);
    const std::string prima = archivi();
    // The fields are set directly instead of typed, so no leaving check computes anything and the
    // total has to be set by hand too.
    f->Text1->imposta_testo(QString::fromStdString(ctx.data_oggi));
    f->text2->setText("44");
    f->text5->setText("Bianchi Srl");
    f->controp[0]->setText("Ricavi vendite");
    f->imponibile[0]->imposta_valore(*core::Valuta::da_testo("50"));
    f->codiva[0]->setText("N1");
    f->text6->imposta_valore(*core::Valuta::da_testo("50"));
    // The refusal gives one message and one beep, and the files stay unchanged.
    EXPECT_FALSE(f->registra_movimento());
    EXPECT_EQ(amb.messaggi.tutto(), MSG_NESSUNA_IVA);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(archivi(), prima);
}

TEST_F(SalesRevisionForms, DeferredRevisionShownByItsCallerRepostsWithDeferredVat) {
    ctx.numero_registrazione_revisione = numero;
    // Registered before the form is shown, because the call that shows it returns only after the
    // window has closed.
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* f = m->findChild<mcfv52*>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Check1->text().remove('&'), "Registra anche nello scadenzario");
        EXPECT_TRUE(f->Check1->isChecked());
        EXPECT_EQ(f->Check2, nullptr);
        f->command1->click();
    });
    ASSERT_TRUE(w->mostra_form("mcfv52", true));
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    // Saving from this form marks each line of the new posting as deferred, and the VAT goes to
    // the account for deferred VAT, though the invoice data and the rows were left untouched.
    for (const auto& l : mc) EXPECT_EQ(l.iva_differita, 2);
    EXPECT_EQ(mc[2].codice_conto, CONTO_IVA_ESIGIBILITA_DIFFERITA);
}

}  // namespace
