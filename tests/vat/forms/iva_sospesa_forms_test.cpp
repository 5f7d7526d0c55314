// The manual deferred-VAT item (menu "e18"), the situation (menu "e10") with its copy into the spreadsheet, and
// the annulment of items (menu "e19"), the way a user reaches them.
#include <gtest/gtest.h>

#include <map>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "core/contatori.h"
#include "core/foglio_prova.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/messaggi.h"
#include "core/print/foglio_export.h"
#include "core/store/records/iva_sospesa.h"
#include "office/cartella.h"
#include "office/forms/foglio.h"
#include "postings/iva_differita.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"
#include "vat/forms/tasti.h"
#include "vat/forms/annriva5.h"
#include "vat/forms/rmiva5.h"
#include "vat/forms/visivas.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

using vat::forms::ANNRIVA5;
using vat::forms::ANNRIVA5F;
using vat::forms::RMIVA5;
using vat::forms::RMIVA5F;
using vat::forms::VISIVAS;
using vat::forms::VISIVASF;

// The running program with one customer and one supplier on file and today's date fixed. Its tests
// drive the real windows and then reread the item file through `voci`, so what they check is what
// was stored and not just what a window shows. The purchase fixture further down derives from this
// one and adds its own items.
class DeferredVatItemForms : public test::ProgrammaAvviato {
protected:
    std::string anno;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the lines below would go on with a program that did not start.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // Today falls inside the work year whatever the clock says, so the dates the windows
        // propose can be written out in the tests.
        ctx.data_oggi = "12/03/" + anno;
        // With 0 the copy of a situation opens in the program's own sheet window, which the tests
        // can read; the external-program test sets it to 1.
        ctx.rec_param_lettura.usa_excel = 0;
        // Both kinds of party are needed: the sales entry must refuse the supplier, and the
        // purchase entry must refuse the customer.
        for (auto [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, "ROSSI SPA & C."},
                                  std::pair{accounts::TipoParte::Fornitore, "NERI FORNITURE SRL"}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        core::RecContatore c;
        // The counter holds the last number given, so from 5000 the first item stored gets the key
        // 00005001 that the entry test expects.
        c.valore = 5000;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "is", c, core::SCRIVI), core::STATO_OK);
        attiva();
        // Drops whatever start-up said, so that a test counting messages counts its own.
        amb.messaggi.azzera();
    }
    void TearDown() override {
        // `w` is null when start-up failed. Closing a window can leave its deletion pending, and
        // no event loop runs here to carry it out, so the next line delivers the pending deletions
        // at once.
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        // The focus moves first because the windows check a field when it is left: a refused value
        // shows up as the focus going back. The text is then sent key by key, so the field's own
        // key handling takes part.
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    std::vector<std::pair<std::string, core::RecIvaSospesa>> voci() {
        core::File<core::RecIvaSospesa> is;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. The file is
        // opened anew on each call, so an item a window has just stored is seen.
        EXPECT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        std::vector<std::pair<std::string, core::RecIvaSospesa>> v;
        // The key is asked of the file, not of the record, so it has to be taken while the scan
        // stands on that record. The order of the scan is kept, and tests rely on it for `v[0]`
        // and `v[1]`.
        for (const auto& r : is.scorri()) v.push_back({is.chiave_record(), r});
        return v;
    }
    // The example item typed into the entry window, the question answered `risposta`.
    void inserisci(RMIVA5* f, int risposta) {
        // The section field already shows "1", so its content is selected for the typed "2" to
        // replace it rather than follow it.
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, "2");
        scrivi(f->text2, "123");
        f->text3->setFocus(Qt::TabFocusReason);
        f->text3->imposta_testo(QString("05/03/") + QString::fromStdString(anno));
        scrivi(f->text5, "ROSSI SPA & C.");
        scrivi(f->text6, "1000");
        scrivi(f->text7, "22");
        // Leaving the code field is what completes the VAT: 22% of 1000 gives the 220,00 the entry
        // test looks for. The events are then processed so that the button is clicked on a settled
        // form.
        f->text8->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The answer must be queued before the click, since the question is put and answered while
        // the click is still being handled.
        amb.messaggi.risposte = {risposta};
        QTest::mouseClick(f->command1, Qt::LeftButton);
    }
};

// The same typed form is confirmed twice. After No it must still hold its data, which is why the
// second click stores an item without anything being typed again.
TEST_F(DeferredVatItemForms, EntryAsksThenWritesOneOpenItem) {
    auto* f = apri<RMIVA5>("e18");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text1->text(), "1");
    inserisci(f, core::RISPOSTA_NO);
    EXPECT_EQ(f->text8->text(), "220,00");
    EXPECT_NE(amb.messaggi.tutto().find(vat::DOMANDA_VOCE_MANUALE), std::string::npos);
    EXPECT_TRUE(voci().empty());

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto v = voci();
    ASSERT_EQ(v.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(v[0].first, "00005001");
    // The document key is the section, the number padded to five digits, then year, month and day:
    // section 2, number 123 and 5 March give "2", "00123", the year and "0305".
    EXPECT_EQ(v[0].second.chiave_documento, "200123" + anno + "0305");
    EXPECT_EQ(v[0].second.totale_documento, 1220);
    // The section stays for the next item, while number and customer are emptied.
    EXPECT_EQ(f->Text1->text(), "2");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());

    // A supplier is refused where it is typed; an unknown code too.
    scrivi(f->text5, "NERI FORNITURE SRL");
    // The name is judged when its field is left, so the supplier is refused by the focus coming
    // back to it.
    f->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    // Emptied first, because the refused name would take the focus back again and the "ZZ" could
    // not be tried in its own field.
    f->text5->clear();
    scrivi(f->text7, "ZZ");
    f->text8->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
}

// By keys alone, as in the register entry: the VAT follows the taxable typed again after the code, and a VAT typed
// over it that no rate gives is asked about before the item's own question; No stores nothing and keeps the form.
TEST_F(DeferredVatItemForms, VatFollowsTheTaxableAndOneNoRateGivesIsAskedAbout) {
    auto* f = apri<RMIVA5>("e18");
    ASSERT_NE(f, nullptr);
    // Fills the form from the number to the code with Tab alone and must end on the VAT field. The
    // date is typed as bare digits, without its slashes. The section is not among the fields,
    // since it keeps its value from one item to the next.
    auto fino_all_iva = [&](const char* numero) {
        for (const QString& t : {QString(numero), "0503" + QString::fromStdString(anno), QString("ROSSI SPA & C."),
                                 QString("1000"), QString("22")})
            test::digita_e_tab(t);
        // A failed ASSERT here leaves the lambda, not the test.
        ASSERT_EQ(QApplication::focusWidget(), f->text8) << amb.messaggi.tutto();
        EXPECT_EQ(f->text8->text(), "220,00");
    };

    f->Text1->setFocus(Qt::TabFocusReason);
    test::digita_e_tab("2");
    fino_all_iva("123");
    // Two steps back, from the VAT over the code to the taxable.
    test::premi(Qt::Key_Backtab);
    test::premi(Qt::Key_Backtab);
    QTest::keyClicks(f->text6, "1250");
    // The focus is still in the taxable, so the VAT has followed the keys themselves: 22% of 1250
    // is 275,00.
    EXPECT_EQ(f->text8->text(), "275,00");
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    test::premi(Qt::Key_R, Qt::AltModifier);
    // One question and no more: 275,00 is what the rate gives, so the VAT is not asked about.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, vat::DOMANDA_VOCE_MANUALE);
    auto v = voci();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].second.imponibile, 1250);
    EXPECT_EQ(v[0].second.imposta, 275);
    EXPECT_EQ(v[0].second.totale_documento, 1525);

    // After storing, the focus waits on the number, which is where the lambda starts typing.
    ASSERT_EQ(QApplication::focusWidget(), f->text2);
    fino_all_iva("124");
    QTest::keyClicks(f->text8, "200");
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    test::premi(Qt::Key_R, Qt::AltModifier);
    // The No to the first question ends the run, so the item's own question is not reached.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "L'importo iva 200,00 non è l'iva dell'imponibile 1.000,00 all'aliquota del 22% (220,00). Registrare "
              "comunque?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(voci().size(), 1u);
    EXPECT_EQ(f->text8->text(), "200,00");
    // The focus goes to the VAT, the amount in doubt, with the typed 200,00 still there to be
    // corrected.
    EXPECT_EQ(QApplication::focusWidget(), f->text8);

    amb.messaggi.azzera();
    // Answers are taken in the order of the questions: the first accepts the odd VAT, the second
    // stores the item.
    amb.messaggi.risposte = {core::RISPOSTA_SI, core::RISPOSTA_SI};
    test::premi(Qt::Key_R, Qt::AltModifier);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, vat::DOMANDA_VOCE_MANUALE);
    v = voci();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].second.imposta, 200);
    // The total is built on the VAT as typed, 1000 + 200, not on the 220 the rate would give.
    EXPECT_EQ(v[1].second.totale_documento, 1200);
}

// One item followed through three windows: typed in, listed and copied, then deleted. Each step
// needs what the one before it left, so the order matters.
TEST_F(DeferredVatItemForms, SituationListsCopiesAndTheAnnulmentDeletes) {
    inserisci(apri<RMIVA5>("e18"), core::RISPOSTA_SI);
    ASSERT_EQ(voci().size(), 1u) << amb.messaggi.tutto();

    auto* s = apri<VISIVAS>("e10");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Text1->testo().toStdString(), "01/01/" + std::to_string(std::stoi(anno) - 1));
    // `Option2` lists the open items, `Option3` the closed ones and `Option1` both; the single
    // open item therefore disappears under `Option3` and returns under `Option1`.
    EXPECT_TRUE(s->Option2->isChecked());
    ASSERT_EQ(s->XPLV1->topLevelItemCount(), 1);
    QStringList celle;
    for (int c = 0; c < 8; ++c) celle << s->XPLV1->topLevelItem(0)->text(c);
    EXPECT_EQ(celle, (QStringList{"05/03/" + QString::fromStdString(anno), "2", "123", "", "ROSSI SPA & C.",
                                  "220,00", "1.220,00", ""}));
    s->Option3->click();
    EXPECT_EQ(s->XPLV1->topLevelItemCount(), 0);
    s->Option1->click();
    EXPECT_EQ(s->XPLV1->topLevelItemCount(), 1);

    // The copy takes the list as it stands, so it is made with `Option1` chosen and the item in
    // view.
    QTest::mouseClick(s->command1, Qt::LeftButton);
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    core::Foglio& foglio = finestra->foglio();
    // Rows and columns of the sheet count from 1 and the headings take row 1, so the first item is
    // on row 2.
    EXPECT_EQ(foglio.testo(1, 1), "Data fatt.");
    EXPECT_EQ(foglio.testo(1, 7), "Totale fatt./Importo rata");
    EXPECT_EQ(foglio.testo(2, 5), "ROSSI SPA & C.");
    // The amount is copied as text, exactly as the list shows it, and not turned into a number.
    EXPECT_EQ(foglio.cella(2, 7).tipo, core::Cella::Tipo::testo);
    EXPECT_EQ(foglio.testo(2, 7), "1.220,00");
    EXPECT_EQ(foglio.ultima_riga(), 2);

    auto* a = apri<ANNRIVA5>("e19");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->List1->count(), 1);
    EXPECT_EQ(a->List1->item(0)->text().size(), 106);
    amb.messaggi.azzera();
    QTest::mouseClick(a->command1, Qt::LeftButton);  // nothing chosen: nothing asked
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    a->List1->setCurrentRow(0);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    EXPECT_EQ(voci().size(), 1u);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    // The row is not chosen again: the No before it left both the item and the choice in place.
    QTest::mouseClick(a->command1, Qt::LeftButton);
    EXPECT_TRUE(voci().empty()) << amb.messaggi.tutto();
    EXPECT_EQ(a->List1->count(), 0);
}

TEST_F(DeferredVatItemForms, SituationRefusesAnImpossibleFromDateAndEscCloses) {
    auto* s = apri<VISIVAS>("e10");
    ASSERT_NE(s, nullptr);
    s->Text1->setFocus(Qt::TabFocusReason);
    s->Text1->imposta_testo(QString("30/02/") + QString::fromStdString(anno));
    // The check runs when the date is left, so the focus has to be sent to another control; 30
    // February exists in no year and the focus must come back.
    s->Option1->setFocus(Qt::TabFocusReason);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), s->Text1);
    QTest::keyClick(s, Qt::Key_Escape);
    // A closed window stays a child of the area until its deletion is carried out, and `findChild`
    // would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->area()->findChild<VISIVAS*>(), nullptr);
}

// ---- Purchase side ----

class PurchaseDeferredVatItemForms : public DeferredVatItemForms {
protected:
    // Keys of the four items, set in SetUp: `a` is open and of last year, `b` open and of two
    // years ago, `c` a credit note already paid, `d` an open item whose supplier's name looks like
    // a formula.
    std::string a, b, c, d;
    int anno_n = 0;

    void SetUp() override {
        DeferredVatItemForms::SetUp();
        if (HasFatalFailure()) return;
        anno_n = std::stoi(anno);
        // The "&" and the leading "=" mean something to menus, XML and spreadsheets, and must come
        // through every list and copy as plain characters.
        for (const char* nome : {"Rossi & Figli", "=SUM(A1)"}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                      accounts::EsitoRegistrazione::Registrata);
        }
        core::RecContatore n;
        // From 41 the four items take the keys 42 to 45, and the next one entered gets 46.
        n.valore = 41;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "isf", n, core::SCRIVI), core::STATO_OK);
        const std::string prima = std::to_string(anno_n - 1), seconda = std::to_string(anno_n - 2);
        a = voce("Rossi & Figli", "00123", "20/05/" + prima, "1000", "210");
        // Dated one day before the situation's starting date, 1 January of last year: the
        // situation must leave it out, while the annulment, which lists all years, must show it.
        b = voce("Rossi & Figli", "77", "31/12/" + seconda, "100", "22");
        c = voce("Rossi & Figli", "FT/9", "05/01/" + anno, "-100", "-22");
        d = voce("=SUM(A1)", "5", "10/01/" + anno, "100", "22");
        // Paying `c` needs the key returned above, so this comes after the items are stored.
        ASSERT_EQ(postings::registra_data_incasso(ctx, {"20/02/" + anno, "Pagamento fattura", false, {c}},
                                                  postings::differita_pagamento())
                      .esito,
                  postings::EsitoDifferito::Registrato);
        amb.messaggi.azzera();
    }
    std::string voce(const std::string& fornitore, const std::string& numero, const std::string& data,
                     const char* imponibile, const char* iva) {
        vat::VoceManuale v;
        v.data_registrazione = "12/03/" + anno;
        v.numero = numero;
        v.data_documento = data;
        v.cliente = fornitore;
        // `da_testo` is dereferenced unchecked, so the amounts passed in must be readable ones.
        v.imponibile = *core::Valuta::da_testo(imponibile);
        v.codice_iva = "22";
        // The VAT is stored as given: item `a` carries 210 on 1000 at 22%, and the situation shows
        // that 210,00, not 220,00.
        v.imposta = *core::Valuta::da_testo(iva);
        auto r = vat::registra_voce_manuale(ctx, v, vat::sospese_acquisti());
        EXPECT_EQ(r.esito, vat::EsitoVoce::Registrata) << amb.messaggi.tutto();
        return r.chiave;
    }
    std::map<std::string, core::RecIvaSospesa> voci_fornitori() {
        core::File<core::RecIvaSospesa> h;
        EXPECT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
        std::map<std::string, core::RecIvaSospesa> v;
        // Indexed by key, so a test can look up one item whatever its place in the file.
        for (const auto& r : h.scorri()) v[h.chiave_record()] = r;
        return v;
    }
    static QStringList celle(QTreeWidget* t, int riga) {
        QStringList l;
        for (int c = 0; c < t->columnCount(); ++c) l << t->topLevelItem(riga)->text(c);
        return l;
    }
};

TEST_F(PurchaseDeferredVatItemForms, EntryTakesTodayOnTheRegistrationDateAndWritesOneOpenItem) {
    // Two days before the registration date of the fixture's items, so the date that appears in
    // the window can come from here alone.
    ctx.data_oggi = "10/03/" + anno;
    auto* f = apri<RMIVA5F>("e15af");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione manuale solo dell'Iva a detraibilità differita");
    EXPECT_EQ(f->Text1->text(), "1");
    ASSERT_NE(f->Text2a, nullptr);
    EXPECT_TRUE(f->Text2a->intatta());
    // The date is filled in when the field receives the focus; until then it counts as untouched.
    f->Text2a->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text2a->testo().toStdString(), "10/03/" + anno);
    // A refused date stays for correction.
    f->Text2a->imposta_testo("15/03/2011");
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), f->Text2a);
    EXPECT_EQ(f->Text2a->testo(), "15/03/2011");
    f->Text2a->imposta_testo(QString::fromStdString("10/03/" + anno));
    amb.messaggi.azzera();
    scrivi(f->text2, "123");
    f->text3->setFocus(Qt::TabFocusReason);
    f->text3->imposta_testo(QString::fromStdString("15/02/" + anno));
    scrivi(f->text5, "NERI FORNITURE SRL");
    scrivi(f->text6, "123,45");
    scrivi(f->text7, "22");
    f->text8->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // 22% of 123,45 is 27,159, rounded to 27,16; the total further down is therefore 150,61.
    EXPECT_EQ(f->text8->text(), "27,16");
    const auto prima = voci_fornitori();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(vat::DOMANDA_VOCE_MANUALE_FORNITORI), std::string::npos);
    EXPECT_EQ(voci_fornitori().size(), prima.size());

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto voci = voci_fornitori();
    ASSERT_EQ(voci.size(), prima.size() + 1) << amb.messaggi.tutto();
    // With four items before it the number is 42 + 4 = 46, and six zeros bring the key to eight
    // digits: 00000046.
    const std::string chiave = "000000" + std::to_string(42 + prima.size());
    ASSERT_TRUE(voci.count(chiave));
    const core::RecIvaSospesa& v = voci[chiave];
    EXPECT_EQ(v.chiave_documento, "100123" + anno + "0215");
    EXPECT_EQ(v.numero_documento, "123");
    EXPECT_EQ(v.data_registrazione, anno + "0310");
    EXPECT_DOUBLE_EQ(v.totale_documento, 150.61);
    EXPECT_EQ(v.numero_protocollo, "");
    // Ready for the next item of the register: section and registration date kept.
    EXPECT_EQ(f->Text1->text(), "1");
    EXPECT_EQ(f->Text2a->testo().toStdString(), "10/03/" + anno);
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_TRUE(f->text7->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->text2);

    // A customer is no supplier; an empty code leaves the VAT as it is.
    scrivi(f->text5, "ROSSI SPA & C.");
    f->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    f->text5->clear();
    // The VAT is typed with the code empty; passing through the empty code must not recompute it,
    // and 5 simply becomes 5,00.
    f->text8->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f->text8, "5");
    f->text7->setFocus(Qt::TabFocusReason);
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text8->text(), "5,00");
}

TEST_F(PurchaseDeferredVatItemForms, SituationListsFromTheDateByStateAndCopiesEveryCellAsText) {
    auto* s = apri<VISIVASF>("e10f");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), "Situazione Iva a detraibilità differita");
    EXPECT_EQ(s->Text1->testo().toStdString(), "01/01/" + std::to_string(anno_n - 1));
    EXPECT_TRUE(s->Option2->isChecked());
    EXPECT_EQ(s->Option3->text().remove(QChar('&')), "Pagate");
    ASSERT_EQ(s->XPLV1->columnCount(), 7);
    EXPECT_EQ(s->XPLV1->headerItem()->text(3), "Fornitore");
    // Two of the four: `b` is older than the starting date and `c` is paid.
    ASSERT_EQ(s->XPLV1->topLevelItemCount(), 2);
    const QString prima = QString::number(anno_n - 1), questo = QString::fromStdString(anno);
    // The number was entered as "00123" and is listed as "123".
    EXPECT_EQ(celle(s->XPLV1, 0), (QStringList{"20/05/" + prima, "123", "", "Rossi & Figli", "210,00", "1.210,00", ""}));
    EXPECT_EQ(celle(s->XPLV1, 1)[3], "=SUM(A1)");
    s->Option3->click();
    ASSERT_EQ(s->XPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(celle(s->XPLV1, 0),
              (QStringList{"05/01/" + questo, "FT/9", "20/02/" + questo, "Rossi & Figli", "-22,00", "-122,00", ""}));
    // All three from the starting date on, by document date: `a`, `c`, `d`. They become rows 2, 3
    // and 4 of the sheet.
    s->Option1->click();
    ASSERT_EQ(s->XPLV1->topLevelItemCount(), 3);

    QTest::mouseClick(s->command1, Qt::LeftButton);
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    core::Foglio& foglio = finestra->foglio();
    const std::vector<std::string> intestazioni{"Data fatt.", "Numero", "Data pag.", "Fornitore", "Iva",
                                                "Totale fatt./Importo rata", ""};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(foglio.testo(1, k + 1), intestazioni[static_cast<std::size_t>(k)]);
    EXPECT_EQ(foglio.testo(2, 4), "Rossi & Figli");
    EXPECT_EQ(foglio.testo(3, 1), "05/01/" + anno);
    EXPECT_EQ(foglio.testo(3, 5), "-22,00");
    EXPECT_EQ(foglio.testo(4, 4), "=SUM(A1)");
    for (auto [r, k] : {std::pair{3, 5}, {3, 6}, {4, 4}}) EXPECT_EQ(foglio.cella(r, k).tipo, core::Cella::Tipo::testo);
    EXPECT_EQ(foglio.ultima_riga(), 4);
}

TEST_F(PurchaseDeferredVatItemForms, WithTheExternalProgramTheWorkbookOpensThereAndHoldsText) {
    test::AvviatoreRegistrato avviatore;
    core::Avviatore* prima = office::forms::Foglio::avviatore();
    // `avviatore()` returns a reference to the launcher the sheet windows share, so assigning to
    // it replaces the launcher. The recording one keeps the program and its arguments for the
    // checks below.
    office::forms::Foglio::avviatore() = &avviatore;
    ctx.rec_param_lettura.usa_excel = 1;
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio-esterno";
    auto* s = apri<VISIVASF>("e10f");
    ASSERT_NE(s, nullptr);
    s->Option1->click();
    QTest::mouseClick(s->command1, Qt::LeftButton);
    office::forms::Foglio::avviatore() = prima;
    const std::string file = amb.dir.dir() + "Temp/Foglio1.xlsx";
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/foglio-esterno");
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
    auto* foglio = w->area()->findChild<office::forms::Foglio*>();
    // The program's own sheet window may exist or not, but it must not be showing beside the
    // external one.
    EXPECT_TRUE(!foglio || !foglio->isVisible());
    office::FoglioCalcolo letto;
    // The workbook is read back from disk, so the check covers what was written and not the sheet
    // in memory.
    ASSERT_TRUE(office::leggi_xlsx(file, letto).riuscita);
    EXPECT_EQ(letto.testo(1, 4), "Fornitore");
    EXPECT_EQ(letto.testo(4, 4), "=SUM(A1)");
    EXPECT_EQ(letto.cella(4, 4).tipo, core::Cella::Tipo::testo);
    EXPECT_EQ(letto.testo(3, 6), "-122,00");
    EXPECT_EQ(letto.cella(3, 6).tipo, core::Cella::Tipo::testo);
}

TEST_F(PurchaseDeferredVatItemForms, AnnulmentListsOpenOrPaidAndDeletesTheChosenItem) {
    auto* f = apri<ANNRIVA5F>("e15bf");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Annullamento registrazione solo dell'iva a detraibilità differita");
    ASSERT_EQ(f->List1->count(), 3);  // B, A, D: of every year
    EXPECT_TRUE(f->List1->item(0)->text().startsWith("77 "));
    EXPECT_EQ(f->List1->item(0)->text().size(), 116);
    // Here `Option2` means the paid items, whereas in the situation windows it means the open
    // ones.
    f->Option2->click();
    ASSERT_EQ(f->List1->count(), 1);
    // The rows have fixed columns; the payment date takes the ten characters from position 31.
    EXPECT_EQ(f->List1->item(0)->text().mid(31, 10).toStdString(), "20/02/" + anno);

    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);  // nothing chosen: nothing asked
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    f->List1->setCurrentRow(0);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(vat::DOMANDA_ANNULLA_VOCE_FORNITORI), std::string::npos);
    EXPECT_TRUE(voci_fornitori().count(c));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_FALSE(voci_fornitori().count(c)) << amb.messaggi.tutto();
    EXPECT_EQ(voci_fornitori().size(), 3u);
    // The list is read again under the same choice: it stays on the paid items and, with `c` gone,
    // is empty.
    EXPECT_TRUE(f->Option2->isChecked());
    EXPECT_EQ(f->List1->count(), 0);

    // The from-date: a wrong one is refused and emptied, an untouched one becomes 1 January.
    f->Text1->setFocus(Qt::TabFocusReason);
    f->Text1->imposta_testo("29/02/2011");
    f->Option1->setFocus(Qt::TabFocusReason);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    f->Text1->imposta_testo(QString::fromStdString(ctx.maschera_data_anno));
    f->Option1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/01/" + anno);
}

}  // namespace
