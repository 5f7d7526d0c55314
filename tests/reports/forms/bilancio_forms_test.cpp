// The balance sheet the way a user reaches it: the program's first start, the demo company chosen in the choice
// window, accounts registered and postings made through the program's own procedures, then "Stampa bilancio".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/detto.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/forms/renderer.h"
#include "journal/movimenti.h"
#include "reports/bilancio.h"
#include "reports/forms/bil.h"
#include "bilancio_prova.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace reports;
using reports::forms::BIL;
using test::BilancioForms;
using test::riga;
using test::spazi;
using test::FILETTO;
using test::TOTALI;

// The interlocks form two groups: check2 and Check30 exclude each other, while Check3 governs
// Check4, which in turn governs text10, with Check5 falling along with them. The state at opening
// is checked first, because the first setChecked below sets the handlers going and the untouched
// defaults could no longer be seen.
TEST_F(BilancioForms, OpensWithItsDefaultsAndItsBoxesInterlock) {
    BIL* f = apri_bil();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa Bilancio");
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/01/" + anno);
    EXPECT_EQ(f->text2->testo().toStdString(), "15/03/" + anno);
    EXPECT_EQ(f->text3->testo().toStdString(), "15/03/" + anno);
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_TRUE(f->Check3->isChecked());
    EXPECT_FALSE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "1");
    EXPECT_FALSE(f->text10->isEnabled());
    // The grey base colour goes with the disabled state; the test reads both, since the form could
    // change one and forget the other.
    EXPECT_EQ(f->text10->palette().color(QPalette::Base), QColor(224, 224, 224));
    // No interlock has run at load: the year/number box is enabled although numbering is off.
    EXPECT_EQ(f->Check5->text().remove(QChar('&')).toStdString(), "Stampa: " + anno + "/numero");
    EXPECT_TRUE(f->Check5->isEnabled());
    EXPECT_FALSE(f->Check5->isChecked());

    f->check2->setChecked(true);
    EXPECT_FALSE(f->Check30->isEnabled());
    f->check2->setChecked(false);
    EXPECT_TRUE(f->Check30->isEnabled());
    EXPECT_FALSE(f->Check30->isChecked());
    // The order matters here. Ticking Check30 disables check2, yet setChecked still works on a
    // disabled box, so check2 becomes ticked, Check30 is unticked and disabled, and check2 is
    // enabled again. The two boxes never end up both ticked or both locked.
    f->Check30->setChecked(true);
    EXPECT_FALSE(f->check2->isEnabled());
    f->check2->setChecked(true);  // set by code on a disabled box: the interlock unticks the other
    EXPECT_FALSE(f->Check30->isChecked());
    EXPECT_FALSE(f->Check30->isEnabled());
    EXPECT_TRUE(f->check2->isEnabled());

    f->Check4->setChecked(true);
    EXPECT_TRUE(f->text10->isEnabled());
    EXPECT_NE(f->text10->palette().color(QPalette::Base), QColor(224, 224, 224));
    // Ticked first so that unticking Check3 has something to clear: Check4 and Check5 must lose
    // their ticks as well as being disabled.
    f->Check5->setChecked(true);
    f->Check3->setChecked(false);
    EXPECT_FALSE(f->Check4->isChecked());
    EXPECT_FALSE(f->Check4->isEnabled());
    EXPECT_FALSE(f->Check5->isChecked());
    EXPECT_FALSE(f->Check5->isEnabled());
    EXPECT_FALSE(f->text10->isEnabled());
    EXPECT_EQ(f->text10->palette().color(QPalette::Base), QColor(224, 224, 224));
    f->Check3->setChecked(true);
    // Ticking Check3 again enables Check4 but does not bring back the tick it had before.
    EXPECT_TRUE(f->Check4->isEnabled());
    EXPECT_FALSE(f->Check4->isChecked());
}

// Each case spoils one thing and leaves the rest valid, so the field that gets the focus can be
// blamed on that fault alone. A last part then turns to the page number, which gets its own
// message.
TEST_F(BilancioForms, OkChecksItsFieldsInOrderAndPrintsNothingOnBadInput) {
    BIL* f = apri_bil();
    ASSERT_NE(f, nullptr);
    struct Caso {
        std::string dalla, alla, stampa;
        bool messaggio;
    };
    // A malformed, missing or too early date gives the message; a period in the wrong order, as in
    // the first case, only beeps.
    const std::vector<Caso> casi = {
        {"01/04/" + anno, "31/03/" + anno, "15/03/" + anno, false},  // the period ends before it starts
        {"01/01/" + anno, "31/03/" + anno, "", true},
        {"01/01/1899", "31/03/" + anno, "15/03/" + anno, true},
        {"31/02/" + anno, "31/03/" + anno, "15/03/" + anno, true},
        {"01/01/" + anno, "00/01/" + anno, "15/03/" + anno, true},
        {"01/01/" + anno, "ab/cd/efgh", "15/03/" + anno, true},
        {"", "31/03/" + anno, "15/03/" + anno, true},
    };
    // Paired with casi by index, so a case added there needs its field here. The reversed period
    // puts the focus on the end date, the empty print date on text3.
    QWidget* fuochi[] = {f->text2, f->text3, f->Text1, f->Text1, f->text2, f->text2, f->Text1};
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(i);
        // Messages and beeps are cleared for each case; otherwise the beep of an earlier case
        // would satisfy the check for this one.
        amb.messaggi.azzera();
        
        date(f, casi[i].dalla, casi[i].alla, casi[i].stampa);
        f->command1->click();
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), casi[i].messaggio ? "La data inserita non è valida" : ""));
        EXPECT_GT(amb.messaggi.beeps, 0);
        EXPECT_TRUE(fuochi[i]->hasFocus());
        EXPECT_EQ(stampante.stampati, 0);
        // Looks at the document as well as the printer, so a run that composed pages and then gave
        // up would be noticed.
        EXPECT_TRUE(f->controllo().documento().operazioni.empty());
    }
    // A print date of 1850 is accepted where a period date of 1899 is not; equal dates pass.
    amb.messaggi.azzera();
    // Numbering has to be on for the page number to count. Getting the message about page zero
    // also shows that all three dates have passed, among them a period of a single day.
    f->Check4->setChecked(true);
    f->text10->setText("0");
    date(f, "31/03/" + anno, "31/03/" + anno, "01/01/1850");
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_PAGINA_ZERO);
    EXPECT_EQ(stampante.stampati, 0);
    // Into the spreadsheet the page number is not examined.
    amb.messaggi.azzera();
    f->Check30->setChecked(true);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(stampante.stampati, 0);
    // Same dates, printer again and a valid page: the single print counted here shows that none of
    // the refused runs above reached the printer.
    f->Check30->setChecked(false);
    f->text10->setText("1");
    f->command1->click();
    EXPECT_EQ(stampante.stampati, 1);
}

// The chart is the default origin, so no option is chosen. The narrow period set below must leave
// the amounts and the title untouched.
TEST_F(BilancioForms, FromTheChartPrintsEachSectionOnItsPage) {
    posta_saldi();
    BIL* f = apri_bil();
    ASSERT_NE(f, nullptr);
    // The period is not read from the chart.
    date(f, "01/03/" + anno, "02/03/" + anno, "15/03/" + anno);
    f->Check3->setChecked(false);
    f->command1->click();
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    const std::string data = "Data: 15/03/" + anno;
    // Builds the six lines that open a page when Check3 is off. The title line is passed whole
    // because its spacing varies: 24 blanks precede the title on page 3, 25 on page 4.
    auto intestazione = [&](const std::string& titolo, const char* sezione) {
        return std::vector<std::string>{FILETTO, titolo, "Azienda di prova", FILETTO, " ", sezione};
    };
    // Takes the first list by value, so the header can be extended and returned without touching
    // any other page.
    auto con = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The profit fills the side that falls short. Assets are 1.500 + 2.000 = 3.500 against 800 +
    // 2.500 = 3.300, so 200 goes under the liabilities; costs of 1.200 with the same 200 reach the
    // revenues of 1.400.
    const std::vector<std::vector<std::string>> attese = {
        con(intestazione(data + spazi(20) + "SITUAZIONE PATRIMONIALE" + spazi(29) + "Pag. 1", "A T T I V I T A'"),
            {riga("Crediti clienti", "1.500,00"), "Banche", riga("Banca c/c", "2.000,00"), TOTALI,
             riga("Totale a pareggio", "3.500,00")}),
        con(intestazione(data + spazi(20) + "SITUAZIONE PATRIMONIALE" + spazi(29) + "Pag. 2", "P A S S I V I T A'"),
            {riga("Debiti verso fornitori", "800,00"), "Patrimonio netto", riga("Capitale sociale", "2.500,00"),
             TOTALI, riga("Utile d'esercizio", "200,00"), TOTALI, riga("Totale a pareggio", "3.500,00")}),
        con(intestazione(data + spazi(24) + "PROFITTI E PERDITE" + spazi(29) + "Pag. 3", "C O S T I"),
            {"Costi diversi", riga("Merci c/acquisti", "1.200,00"), TOTALI, riga("Utile d'esercizio", "200,00"),
             TOTALI, riga("Totale a pareggio", "1.400,00")}),
        con(intestazione(data + spazi(25) + "PROFITTI E PERDITE" + spazi(29) + "Pag. 4", "R I C A V I"),
            {"Ricavi diversi", riga("Ricavi vendite", "1.400,00"), TOTALI, riga("Totale a pareggio", "1.400,00")}),
    };
    EXPECT_EQ(pagine(f), attese);
    // The form keeps its settings for the next run.
    EXPECT_EQ(f->text2->testo().toStdString(), "02/03/" + anno);
    EXPECT_TRUE(f->isVisible());
}

// Checks the computed rows first and the printed pages afterwards, so a failure tells whether the
// sums or the layout went wrong.
TEST_F(BilancioForms, FromTheJournalSumsThePeriodOfTheWorkingYear) {
    posta_movimenti();
    Bilancio b;
    ASSERT_EQ(prepara_bilancio(ctx, Origine::Movimenti, anno + "0101", anno + "0331", b), core::STATO_OK);
    // Each row holds a code, an amount and a key of three five-digit codes, with zeros where there
    // is no subaccount. Credits are negative here, so -220 is printed as 220,00 among the
    // liabilities. Row 00006 has a zero amount and gets no line in print.
    const RigheBilancio attese = {{"00005", *core::Valuta::da_testo("720"), "000010000500000"},
                                  {banca, *core::Valuta::da_testo("500"), "00001" + banche + banca},
                                  {"00006", {}, "000020000600000"},
                                  {"00012", -*core::Valuta::da_testo("220"), "000020000800012"}};
    EXPECT_EQ(b.di(Prospetto::Patrimoniale), attese);

    BIL* f = apri_bil();
    ASSERT_NE(f, nullptr);
    f->Option2->setChecked(true);
    f->Check3->setChecked(false);
    date(f, "01/01/" + anno, "31/03/" + anno, "15/04/" + anno);
    f->command1->click();
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    const std::string periodo = "(01/01/" + anno + "-31/03/" + anno + ")";
    // Assets are 720 + 500 = 1.220; less the 220 of VAT this leaves a profit of 1.000. The costs
    // page has no accounts but is still printed, with that profit matching the revenues.
    const std::vector<std::vector<std::string>> attese_pagine = {
        {FILETTO, "Data: 15/04/" + anno + spazi(10) + "SITUAZIONE PATRIMONIALE " + periodo + spazi(15) + "Pag. 1",
         "Azienda di prova", FILETTO, " ", "A T T I V I T A'", riga("Crediti clienti", "720,00"), "Banche",
         riga("Banca c/c", "500,00"), TOTALI, riga("Totale a pareggio", "1.220,00")},
        {FILETTO, "Data: 15/04/" + anno + spazi(10) + "SITUAZIONE PATRIMONIALE " + periodo + spazi(15) + "Pag. 2",
         "Azienda di prova", FILETTO, " ", "P A S S I V I T A'", "Imposta Valore Aggiunto",
         riga("Iva vendite", "220,00"), TOTALI, riga("Utile d'esercizio", "1.000,00"), TOTALI,
         riga("Totale a pareggio", "1.220,00")},
        {FILETTO, "Data: 15/04/" + anno + spazi(14) + "PROFITTI E PERDITE " + periodo + spazi(16) + "Pag. 3",
         "Azienda di prova", FILETTO, " ", "C O S T I", TOTALI, riga("Utile d'esercizio", "1.000,00"), TOTALI,
         riga("Totale a pareggio", "1.000,00")},
        {FILETTO, "Data: 15/04/" + anno + spazi(14) + "PROFITTI E PERDITE " + periodo + spazi(16) + "Pag. 4",
         "Azienda di prova", FILETTO, " ", "R I C A V I", "Ricavi diversi", riga("Ricavi vendite", "1.000,00"),
         TOTALI, riga("Totale a pareggio", "1.000,00")},
    };
    const auto stampate = pagine(f);
    EXPECT_EQ(stampate, attese_pagine);
    // Spells the blanks out, so this line is checked without relying on the spazi helper that
    // built the expected pages.
    EXPECT_EQ(stampate[0][1],
              "Data: 15/04/" + anno + "          SITUAZIONE PATRIMONIALE (01/01/" + anno + "-31/03/" + anno +
                  ")               Pag. 1");

    // Without the tool the test is reported as skipped, although everything above has already been
    // checked.
    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    const std::string pdf = amb.dir.dir() + "bilancio.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(f->controllo().documento(), QString::fromStdString(pdf)));
    std::string testo;
    for (const auto& pagina : stampate)
        for (const auto& r : pagina) testo += r + "\n";
    // Compares words rather than lines, because text extracted from a PDF does not keep the blanks
    // between columns.
    EXPECT_EQ(test::parole(test::testo_pdf(pdf)), test::parole(testo));
}

// Pages are kept very short to force breaks inside a section, then the same form prints once more
// without numbering.
TEST_F(BilancioForms, NumberedSheetsAndPageBreaksAfterDetailLinesOnly) {
    // Eight banks: enough assets to run over a short page.
    std::vector<std::tuple<std::string, const char*, const char*>> righe;
    for (int i = 1; i <= 8; ++i)
        righe.emplace_back(voce(accounts::Livello::Sottoconto, ("Banca " + std::to_string(i)).c_str(), "Banche"),
                           "10", "0");
    // Balances the eight debits of 10 with one credit of 80, which is also the total expected on
    // the last page of assets.
    righe.emplace_back(capitale, "0", "80");
    posta(anno + "0110", righe);
    ctx.rec_dataz_lettura.indirizzo = "Via Roma 1";
    ctx.rec_dataz_lettura.citta = "Milano";
    ctx.rec_dataz_lettura.partita_iva = "01234567890";
    // The break comes once the count has gone past the limit: 9 + 1 + 2 = 12 still leaves room,
    // and the third bank makes 13. The 9 are eight header lines and the section title.
    ctx.righe_pagina = 12;  // the header counts 9, the heading 1: three detail lines, then the break
    BIL* f = apri_bil();
    ASSERT_NE(f, nullptr);
    f->Check4->setChecked(true);
    f->text10->setText("5");
    f->Check5->setChecked(true);
    f->command1->click();
    ASSERT_EQ(stampante.stampati, 1) << amb.messaggi.tutto();
    const auto p = pagine(f);
    // Costs and revenues have no movements in this test, yet each still takes a page.
    ASSERT_EQ(p.size(), 6u);  // assets on three pages, then one page per section
    const std::string titolo = "Data: 15/03/" + anno + spazi(20) + "SITUAZIONE PATRIMONIALE";
    for (std::size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        // Indexes 0 to 3 are the three pages of assets and the one of liabilities. With year and
        // number printed beside the company, the title line has no "Pag.".
        EXPECT_EQ(p[i][1], i < 4 ? titolo : "Data: 15/03/" + anno + spazi(20) + "PROFITTI E PERDITE");
        // The company's name is 16 characters long, so the year begins after column 87. Numbering
        // starts from the 5 typed in text10 and runs on across the sections, from 5 to 10.
        EXPECT_EQ(p[i][2], "Azienda di prova" + spazi(87 - 16) + anno + "/" + std::to_string(5 + i));
        EXPECT_EQ(p[i][3], "Via Roma 1");
        EXPECT_EQ(p[i][5], "P.IVA 01234567890");
    }
    const std::vector<std::string> prima = {"A T T I V I T A'", "Banche", riga("Banca 1", "10,00"),
                                            riga("Banca 2", "10,00"), riga("Banca 3", "10,00"), FILETTO};
    EXPECT_EQ(std::vector<std::string>(p[0].begin() + 8, p[0].end()), prima);
    // The continuation page: no section title, no heading repeated.
    EXPECT_EQ(p[1][8], riga("Banca 4", "10,00"));
    // The total comes last, after the banks carried over from the earlier pages, and covers all
    // eight of them, not just those on its own page.
    EXPECT_EQ(p[2].back(), riga("Totale a pareggio", "80,00"));
    EXPECT_EQ(p[3][8], "P A S S I V I T A'");

    // Unnumbered: the bare name; the year/number box without numbering changes nothing.
    f->Check4->setChecked(false);
    f->command1->click();
    // The count runs over the whole test, so 2 means one more print; pagine(f) now gives the pages
    // of the second run.
    ASSERT_EQ(stampante.stampati, 2);
    EXPECT_EQ(pagine(f)[0][2], "Azienda di prova");
}

}  // namespace
