// The manual register entry (menu "e15") and the annulment of register lines (menu "e16") the way a user reaches
// them: the program started, the demo company chosen, the fields typed and the buttons pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/forms/mcfa.h"
#include "support/forms/programma.h"
#include "support/istanza.h"
#include "vat/codici_iva.h"
#include "vat/forms/tasti.h"
#include "vat/forms/annriva.h"
#include "vat/forms/rmiva.h"
#include "vat/stampe_per_sempre.h"

namespace {

using vat::forms::ANNRIVA;
using vat::forms::RMIVA;

// Fixture that runs the whole program on a demo company holding one customer and one supplier,
// with today pinned to 12 March of the working year. The helpers move the real keyboard focus from
// field to field, because the windows check and fill a field when it is entered or left; the
// results are then read back from the archives, not from the form.
class ManualRegisterForms : public test::ProgrammaAvviato {
protected:
    // Working year of the company chosen. The test dates are built on it, since the form refuses a
    // date outside that year.
    std::string anno;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would run on a program that did not start.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // An entry date left untouched takes this day, so the tests can expect 12/03 without
        // reading the clock.
        ctx.data_oggi = "12/03/" + anno;
        // One party of each kind, so that a test can offer a field both the party that fits its
        // register and the one that does not.
        for (auto [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, "Bianchi Srl"},
                                  std::pair{accounts::TipoParte::Fornitore, "Rossi Mario"}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        attiva();
        // Start-up may have left messages behind; the tests count calls and beeps from zero.
        amb.messaggi.azzera();
    }
    void TearDown() override {
        // The main window may be missing when SetUp stopped early.
        if (w) w->area()->closeAllSubWindows();
        // Widgets closed with a deferred delete are destroyed only when that event is delivered.
        // It is delivered by hand here, while the context and the message recorder they may use
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Focus given with the Tab reason makes a line edit select its content, so the keys replace
    // what was there. If the field already has the focus nothing is selected and the keys are
    // inserted at the cursor.
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // The date is set whole, not key by key. Setting it does not check it: the check comes when
    // the focus leaves the field or at the save.
    static void data(core::forms::CampoData* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        campo->imposta_testo(testo);
    }
    // The section field starts out holding "1" and may already have the focus, in which case
    // setFocus selects nothing; the explicit selectAll makes the new digit take the place of the
    // old one.
    static void sezione(QLineEdit* campo, const char* testo) {
        campo->setFocus(Qt::TabFocusReason);
        campo->selectAll();
        QTest::keyClicks(campo, testo);
    }
    QString giorno(const char* gg_mm) const { return QString(gg_mm) + "/" + QString::fromStdString(anno); }

    // Opens the archive anew at each call and copies out every record with its key, so the result
    // stays valid after the file handle is gone and shows what is stored at that moment. A failed
    // open is recorded as a test failure but does not stop the caller.
    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const core::Archivio<R>& a) {
        core::File<R> h;
        EXPECT_EQ(core::apri_file(ctx, h, a, 1), core::STATO_OK);
        std::vector<std::pair<std::string, R>> v;
        for (const R& r : h.scorri()) v.push_back({h.chiave_record(), r});
        return v;
    }
    // Same reading as tutti, for the deferred VAT items, which are opened through their own
    // function in accounts.
    std::vector<std::pair<std::string, core::RecIvaSospesa>> sospese() {
        core::File<core::RecIvaSospesa> h;
        EXPECT_EQ(accounts::apri_iva_sospesa(ctx, h), core::STATO_OK);
        std::vector<std::pair<std::string, core::RecIvaSospesa>> v;
        for (const auto& r : h.scorri()) v.push_back({h.chiave_record(), r});
        return v;
    }

    // A sales line of section 3 typed field by field: today's date, invoice 12 of 10/03, 100,10 at "22".
    void vendita(RMIVA* f, bool differita) {
        // The register comes first: choosing sales is what shows text2 in place of text2F and
        // enables Check1, both used further down.
        QTest::mouseClick(f->Option2, Qt::LeftButton);
        sezione(f->Text1, "3");
        f->Text9->setFocus(Qt::TabFocusReason);  // left untouched: today
        scrivi(f->text2, "12");
        data(f->text3, giorno("10/03"));
        scrivi(f->text5, "Bianchi Srl");
        scrivi(f->text6, "100,10");
        scrivi(f->text7, "22");
        // Moving on to the VAT field leaves the code, which runs the check on the code. The VAT is
        // then 100,10 x 22% = 22,022, shown as 22,02.
        f->text8->setFocus(Qt::TabFocusReason);
        if (differita) QTest::mouseClick(f->Check1, Qt::LeftButton);
    }
};

// Walks through the three registers in turn. A field that the new register does not use is
// disabled and also emptied, so that a value typed for one register cannot linger unseen in
// another.
TEST_F(ManualRegisterForms, OptionsSwitchTheFieldsOfEachRegister) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione manuale nel registro iva");
    EXPECT_EQ(f->Text1->text(), "1");
    EXPECT_TRUE(f->Option1->isChecked());
    // isHidden reads the widget's own flag, so the answer does not depend on whether the windows
    // around it are on screen.
    EXPECT_FALSE(f->text2F->isHidden());
    EXPECT_TRUE(f->text2->isHidden());
    EXPECT_FALSE(f->Check1->isEnabled());
    EXPECT_EQ(f->Label5->text(), "Fornitore:");

    scrivi(f->text4, "25");
    scrivi(f->text5, "Rossi Mario");
    QTest::mouseClick(f->Option2, Qt::LeftButton);
    EXPECT_EQ(f->Label5->text(), "Cliente:");
    EXPECT_FALSE(f->text4->isEnabled());
    EXPECT_TRUE(f->text4->text().isEmpty());
    EXPECT_TRUE(f->Check1->isEnabled());
    EXPECT_TRUE(f->text2F->isHidden());
    EXPECT_FALSE(f->text2->isHidden());
    // The lookup by object name must give the same widget as the member, even after the register
    // has changed.
    EXPECT_EQ(f->findChild<core::forms::CampoConto*>("text5"), f->text5);
    EXPECT_EQ(f->text5->text(), "Rossi Mario");  // kept; the check refuses it on leaving

    // The tick is set on sales first, so that the third register has something to clear as well as
    // to disable.
    QTest::mouseClick(f->Check1, Qt::LeftButton);
    QTest::mouseClick(f->Option3, Qt::LeftButton);
    EXPECT_EQ(f->Label5->text(), "Cliente:");
    EXPECT_FALSE(f->text5->isEnabled());
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_FALSE(f->Check1->isEnabled());
    EXPECT_FALSE(f->Check1->isChecked());
}

// Saves one deferred sale and follows it into both archives: the register line and the suspended
// item. The form is then emptied for the next line, but section and register stay, as several
// lines are often typed in a row for the same ones.
TEST_F(ManualRegisterForms, TypedDeferredSalesLineIsWrittenAndTheFormKeepsSectionAndRegister) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    vendita(f, true);
    EXPECT_EQ(f->Text9->testo(), giorno("12/03"));
    EXPECT_EQ(f->text8->text(), "22,02");
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u) << amb.messaggi.tutto();
    // The section digit followed by "x" on a deferred line.
    EXPECT_EQ(iv[0].second.registro, "3x");
    // Section 3 followed by the invoice number padded to five digits: 3 and 00012.
    EXPECT_EQ(iv[0].second.chiave_registro_numero, "300012");
    EXPECT_EQ(iv[0].second.data_fattura, giorno("10/03").toStdString());
    EXPECT_DOUBLE_EQ(iv[0].second.imposta, 22.02);
    auto is = sospese();
    ASSERT_EQ(is.size(), 1u);
    // The register and number key, then the invoice date as year, month, day: 10/03 becomes 0310.
    EXPECT_EQ(is[0].second.chiave_documento, "300012" + anno + "0310");
    // A manual entry touches the VAT register and the deferred items, with no accounting movement.
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());

    EXPECT_EQ(f->Text1->text(), "3");
    EXPECT_TRUE(f->Option2->isChecked());
    // The list type is spelled out because the fields are of different classes, which have
    // QLineEdit as their common base.
    for (QLineEdit* c : std::initializer_list<QLineEdit*>{f->text2, f->text5, f->text7, f->text6, f->text8})
        EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_TRUE(f->Text9->hasFocus());
}

// Each round saves first, expects exactly one complaint, and only then fills the field it named,
// so the table also fixes the order of the checks. The taxable amount is not among them: the last
// save succeeds with text6 still empty.
TEST_F(ManualRegisterForms, SaveNamesWhatIsMissingOneFieldAtATime) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->Option2, Qt::LeftButton);
    // The same date message appears twice, first for the entry date and then for the invoice date.
    // Both are empty here because neither field has been entered, which is what would fill in the
    // entry date.
    const std::vector<std::pair<const char*, std::function<void()>>> passi = {
        {vat::MSG_NO_INTESTATARIO, [&] { scrivi(f->text5, "Bianchi Srl"); }},
        {vat::MSG_NO_DATA, [&] { data(f->Text9, giorno("12/03")); }},
        {vat::MSG_NO_DATA, [&] { data(f->text3, giorno("10/03")); }},
        {vat::MSG_NO_DOCUMENTO, [&] { scrivi(f->text2, "12"); }},
        {vat::MSG_NO_CODICE_IVA, [&] { scrivi(f->text7, "22"); }},
    };
    for (const auto& [testo, compila] : passi) {
        amb.messaggi.azzera();
        QTest::mouseClick(f->command1, Qt::LeftButton);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << testo << ": " << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, testo);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
        EXPECT_GE(amb.messaggi.beeps, 1);
        EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
        compila();
    }
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(tutti(core::IVA_VENDITE).size(), 1u) << amb.messaggi.tutto();
}

// Two kinds of refusal: a bad section key is stopped as it is typed, while a wrong party, code or
// date is accepted by the keyboard and sends the focus back when the field is left.
TEST_F(ManualRegisterForms, PartyAndCodeFieldsRefuseWhatDoesNotFit) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    // The section takes digits 1 to 9; emptied it is "1" again.
    sezione(f->Text1, "0a");
    EXPECT_EQ(f->Text1->text(), "1");
    // One beep for each refused key, "0" and "a". The "1" survives although it was selected, so a
    // refused key does not delete the selection.
    EXPECT_EQ(amb.messaggi.beeps, 2);
    f->Text1->clear();
    f->text2F->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->Text1->text(), "1");
    // A customer on purchases, a code not in the table: beep, the focus back.
    amb.messaggi.azzera();
    scrivi(f->text5, "Bianchi Srl");
    f->text6->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->text5->hasFocus());
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // Emptied so that the field can be left; with the wrong party still in it, the focus would
    // return here and the code could not be tried.
    f->text5->clear();
    scrivi(f->text7, "ZZ");
    f->text8->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->text7->hasFocus());
    // The count runs on from the party's beep, so the code adds one.
    EXPECT_EQ(amb.messaggi.beeps, 2);
    f->text7->clear();
    // A date out of the working year is refused on leaving.
    data(f->Text9, "12/03/1999");
    f->text2F->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->Text9->hasFocus());
    EXPECT_NE(amb.messaggi.tutto().find(core::MSG_DATA_NON_VALIDA), std::string::npos) << amb.messaggi.tutto();
}

// With completion on, "Ros" becomes "Rossi Mario" and the added part stays selected, so that the
// next key typed replaces it.
TEST_F(ManualRegisterForms, PartyCompletionFollowsTheRegister) {
    ctx.rec_param_lettura.completamento_automatico = 1;
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    scrivi(f->text5, "Ros");
    EXPECT_EQ(f->text5->text(), "Rossi Mario");
    EXPECT_EQ(f->text5->selectedText(), "si Mario");
    f->text5->clear();
    QTest::mouseClick(f->Option2, Qt::LeftButton);
    scrivi(f->text5, "Ros");
    EXPECT_EQ(f->text5->text(), "Ros");  // suppliers are not proposed to a customer field
}

// Supplier and customer fields stand in the same place: only the one of the register chosen is there to see and
// to reach by Tab, from the moment the window opens, and the party it shows is the one the register line gets.
TEST_F(ManualRegisterForms, OnlyThePartyFieldOfTheRegisterIsReachedAndStored) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    struct {
        QRadioButton* registro;
        const char* parte;
    } casi[] = {{f->Option1, "Rossi Mario"}, {f->Option2, "Bianchi Srl"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.parte);
        QTest::mouseClick(c.registro, Qt::LeftButton);
        std::vector<core::forms::CampoConto*> visibili;
        // findChildren also returns hidden fields, so a second party field left showing under the
        // first would be caught.
        for (auto* campo : f->findChildren<core::forms::CampoConto*>())
            if (!campo->isHidden()) visibili.push_back(campo);
        ASSERT_EQ(visibili.size(), 1u);
        EXPECT_EQ(visibili[0], f->text5);

        // By Tab from the section to the button: the party field reached is the one shown, once.
        f->Text1->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> raggiunti;
        // The limit of 20 steps ends the loop if the focus is held in a field or circles without
        // reaching the button; the assertion after it then fails with the messages shown.
        for (int i = 0; i < 20 && QApplication::focusWidget() != f->command1; ++i) {
            QWidget* qui = QApplication::focusWidget();
            // What is typed depends on the field reached, not on the step number, so one loop
            // serves both registers. The date fields are passed without typing, and the save still
            // finds them filled.
            if (qui == f->text5) QTest::keyClicks(qui, c.parte);
            if (qui == f->text6) QTest::keyClicks(qui, "100");
            if (qui == f->text7) QTest::keyClicks(qui, "22");
            if (qui == f->text4 || qui == f->text2 || qui == f->text2F) QTest::keyClicks(qui, "31");
            QTest::keyClick(qui, Qt::Key_Tab);
            QApplication::processEvents();
            // Noted after each Tab, so a party field reached twice would appear twice and fail the
            // comparison below.
            if (auto* p = qobject_cast<core::forms::CampoConto*>(QApplication::focusWidget())) raggiunti.push_back(p);
        }
        ASSERT_EQ(QApplication::focusWidget(), f->command1) << amb.messaggi.tutto();
        EXPECT_EQ(raggiunti, std::vector<QWidget*>{f->text5});
        QTest::keyClick(f->command1, Qt::Key_Space);

        const std::string codice = accounts::cerca_voce(ctx, c.parte)->codice;
        if (c.registro == f->Option1) {
            auto ia = tutti(core::IVA_ACQUISTI);
            ASSERT_EQ(ia.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(ia[0].second.codice_fornitore, codice);
        } else {
            auto iv = tutti(core::IVA_VENDITE);
            ASSERT_EQ(iv.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(iv[0].second.codice_cliente, codice);
        }
    }
}

// Another PC makes the code non-deductible after the line's VAT was computed with it: the save names the code and
// its new share and stores nothing; the code typed again is computed anew and the save registers its share.
TEST_F(ManualRegisterForms, ACodeChangedOnAnotherPcAfterTheVatWasComputedIsRefusedTillTypedAgain) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    f->Text1->setFocus(Qt::TabFocusReason);
    // The values go in Tab order: section, entry date, supplier's number, invoice date, protocol,
    // party, taxable, code. The empty ones pass over the dates. The VAT expected is 200 x 22% =
    // 44,00.
    for (const char* t : {"1", "", "FT/77", "", "25", "Rossi Mario", "200", "22"}) test::digita_e_tab(t);
    ASSERT_EQ(f->text8->text(), "44,00") << amb.messaggi.tutto();
    {
        // A second instance on the same data folder stands for the other PC. It has its own
        // message recorder, so its messages do not mix with those of the form, and it is closed
        // before the save.
        test::IstanzaProva altro(amb.dir.dir());
        core::MessaggiRegistrati messaggi;
        altro.ctx.messaggi = &messaggi;
        ASSERT_EQ(altro.scegli("Azienda di prova", anno), 0) << messaggi.tutto();
        vat::TabellaIva t = vat::carica_tabella(altro.ctx);
        for (vat::RigaTabella& r : t)
            if (vat::codice_piegato(r.codice) == "22") r.indetraibile = true;
        ASSERT_EQ(vat::registra_tabella(altro.ctx, t), vat::EsitoTabella::Registrata) << messaggi.tutto();
    }
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("il codice iva 22: ora ha la parte indetraibile 100% (era 0%)"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_TRUE(tutti(core::IVA_ACQUISTI).empty());
    // The focus goes to the code, the field that must be typed again.
    EXPECT_EQ(QApplication::focusWidget(), f->text7);

    f->text7->clear();
    QTest::keyClicks(f->text7, "22");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    const auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(ia[0].second.percentuale_indetraibile, 100);
}

// A purchase line typed by keys alone: Tab from field to field, the taxable and the code typed again after the VAT
// was shown; the VAT follows either, and what the save stores is the taxable at the rate of the code shown. A VAT
// typed over it is kept, but one no rate gives is asked about at the save, naming both figures: No (the default)
// stores nothing and keeps the form, Sì stores it.
TEST_F(ManualRegisterForms, VatFollowsTaxableAndCodeAndOneNoRateGivesIsAskedAbout) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    auto fino_all_iva = [&](const char* protocollo) {
        f->Text1->setFocus(Qt::TabFocusReason);
        for (const char* t : {"1", "", "FT/77", "", protocollo, "Rossi Mario", "200", "22"}) test::digita_e_tab(t);
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_EQ(QApplication::focusWidget(), f->text8) << amb.messaggi.tutto();
        EXPECT_EQ(f->text8->text(), "44,00");
    };

    fino_all_iva("25");
    test::premi(Qt::Key_Backtab);
    QTest::keyClicks(f->text7, "10");
    // 200 x 10%, worked out while the code is being typed, before the field is left.
    EXPECT_EQ(f->text8->text(), "20,00");
    test::premi(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), f->text6);
    QTest::keyClicks(f->text6, "250,50");
    EXPECT_EQ(f->text8->text(), "25,05");  // while the taxable is being typed
    // Saved with the focus still in the taxable field, so the amount just typed must count without
    // leaving it.
    test::premi(Qt::Key_R, Qt::AltModifier);
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(ia[0].second.imponibile, 250.5);
    EXPECT_EQ(ia[0].second.codice_iva, "10");
    EXPECT_DOUBLE_EQ(ia[0].second.imposta, 25.05);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    fino_all_iva("26");
    test::premi(Qt::Key_Backtab);
    test::premi(Qt::Key_Backtab);
    QTest::keyClicks(f->text6, "250,50");
    test::premi(Qt::Key_Tab);
    test::premi(Qt::Key_Tab);  // the code left as it was keeps the VAT shown
    // 250,50 x 22% = 55,11.
    EXPECT_EQ(f->text8->text(), "55,11");
    QTest::keyClicks(f->text8, "22");
    test::premi(Qt::Key_Tab);
    // No has to come first: it must leave the form as it was for the second save, while Sì empties
    // it.
    for (int risposta : {core::RISPOSTA_NO, core::RISPOSTA_SI}) {
        SCOPED_TRACE(risposta);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        test::premi(Qt::Key_R, Qt::AltModifier);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "L'importo iva 22,00 non è l'iva dell'imponibile 250,50 all'aliquota del 22% (55,11). Registrare "
                  "comunque?");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
        // The checks below describe a refused save and do not hold once the line is stored.
        if (risposta == core::RISPOSTA_SI) break;
        EXPECT_EQ(tutti(core::IVA_ACQUISTI).size(), 1u);
        EXPECT_EQ(f->text6->text(), "250,50");
        EXPECT_EQ(f->text8->text(), "22,00");
        EXPECT_EQ(QApplication::focusWidget(), f->text8);
    }
    ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 2u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(ia[1].second.imponibile, 250.5);
    EXPECT_DOUBLE_EQ(ia[1].second.imposta, 22);
    EXPECT_TRUE(f->text8->text().isEmpty());
}

class RegisterAnnulmentForm : public ManualRegisterForms {
protected:
    // Stores one purchase line, relying on the form being on the purchases register, as it opens.
    // It calls the save directly instead of pressing the button. The default protocol lets several
    // calls build one document of more than one line.
    void acquisto(RMIVA* f, const char* registro, const char* codice, const char* protocollo = "25") {
        sezione(f->Text1, registro);
        f->Text9->setFocus(Qt::TabFocusReason);
        scrivi(f->text2F, "FT/77");
        f->text3->setFocus(Qt::TabFocusReason);
        scrivi(f->text4, protocollo);
        scrivi(f->text5, "Rossi Mario");
        scrivi(f->text6, "200");
        scrivi(f->text7, codice);
        f->text8->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(f->registra_movimento()) << amb.messaggi.tutto();
    }
    // Opening this window shows an information message. It is checked here and then cleared, so
    // that each test counts just the messages of its own steps. The checks are EXPECT with an if,
    // because ASSERT cannot be used in a function that returns a value; the caller tests for null.
    ANNRIVA* apri_annriva() {
        amb.messaggi.azzera();
        auto* a = apri<ANNRIVA>("e16");
        if (a) {
            EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
            if (!amb.messaggi.chiamate.empty()) {
                EXPECT_EQ(amb.messaggi.chiamate[0].prompt, vat::MSG_SOLO_REGISTRO);
                EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
                EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "ATTENZIONE");
            }
        }
        amb.messaggi.azzera();
        return a;
    }
};

// Three lines share protocol 25, two in section 1 and one in section 2. Section and protocol
// together pick the document, so the question counts 2 and the line of section 2 survives.
TEST_F(RegisterAnnulmentForm, PurchaseDocumentIsAskedForAndDeleted) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    acquisto(f, "1", "22");
    acquisto(f, "1", "10");
    acquisto(f, "2", "22");
    ASSERT_EQ(tutti(core::IVA_ACQUISTI).size(), 3u);

    ANNRIVA* a = apri_annriva();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Label2->text(), "Numero protocollo:");
    EXPECT_FALSE(a->text3->isEnabled());
    scrivi(a->text2, "25");
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Sono state trovate n. 2 registrazione/i. Si vogliono annullare?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
    EXPECT_EQ(tutti(core::IVA_ACQUISTI).size(), 3u);
    // After No the window stays open with its fields, so the second press repeats the same search.
    EXPECT_TRUE(a->isVisible());

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].second.registro, "2");
    EXPECT_FALSE(a->isVisible());
}

// A purchase line the register's print for good of March holds is refused before the question, naming the print;
// nothing goes.
TEST_F(RegisterAnnulmentForm, ALineAPrintHoldsIsRefusedBeforeTheQuestion) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    acquisto(f, "1", "22");
    // Month 03 because acquisto leaves the entry date at today, 12/03.
    ASSERT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "03"), core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    const auto prima = tutti(core::IVA_ACQUISTI);

    ANNRIVA* a = apri_annriva();
    ASSERT_NE(a, nullptr);
    scrivi(a->text2, "25");
    QTest::mouseClick(a->command1, Qt::LeftButton);
    // A single message, and a warning: the question about deleting was not asked.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("è nella stampa in definitivo del registro iva acquisti (sezione 1) "
                                                   "di Marzo"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(tutti(core::IVA_ACQUISTI).size(), prima.size());
    EXPECT_TRUE(a->isVisible());
}

// A purchase line typed with protocol 6 moves the section's protocol counter, and only forward: the purchase
// invoice window proposes 7, and 6 typed there is refused naming 7.
TEST_F(RegisterAnnulmentForm, AManualPurchaseLineMovesTheProtocolCounter) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    acquisto(f, "1", "22", "6");
    // 4 is lower than the 6 already used, so the counter must not go back; the 9 below belongs to
    // section 2 and must not move section 1.
    acquisto(f, "1", "22", "4");
    acquisto(f, "2", "22", "9");

    auto* m = apri<postings::forms::MCFA>("sb3");
    ASSERT_NE(m, nullptr);
    // Entering the field brings up the proposed number.
    m->text7->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(m->text7->text(), "7");
    m->text7->selectAll();
    QTest::keyClicks(m->text7, "6");
    amb.messaggi.azzera();
    // Leaving the field runs the check on the protocol.
    m->text5->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(amb.messaggi.tutto(), "Protocollo già registrato: il primo numero libero è 7");
}

// On sales the date is part of the search: number 12 of section 3 is not found on 11/03 but is on
// 10/03. One confirmation removes both the register line and its deferred item.
TEST_F(RegisterAnnulmentForm, SalesInvoiceIsFoundByItsDateAndTakesItsItem) {
    auto* f = apri<RMIVA>("e15");
    ASSERT_NE(f, nullptr);
    vendita(f, true);
    ASSERT_TRUE(f->registra_movimento()) << amb.messaggi.tutto();

    ANNRIVA* a = apri_annriva();
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(a->Option2, Qt::LeftButton);
    EXPECT_EQ(a->Label2->text(), "Numero fattura:");
    EXPECT_TRUE(a->text3->isEnabled());
    sezione(a->Text1, "3");
    scrivi(a->text2, "12");
    data(a->text3, giorno("11/03"));
    QTest::mouseClick(a->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, vat::MSG_NESSUNA_RIGA);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Attenzione");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(a->isVisible());

    amb.messaggi.azzera();
    data(a->text3, giorno("10/03"));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    // The question mentions the deferred VAT, so the user knows that more than the register line
    // will go.
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Iva ad esigibilità differita"), std::string::npos);
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    EXPECT_TRUE(sospese().empty());
    EXPECT_FALSE(a->isVisible());
}

}  // namespace
