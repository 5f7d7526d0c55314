// The custom balance sheet `BILXX` from its menu entry on the demo company of the program's first start: the
// period totals written into the chart, the scheme's rows into the sheet, the rounding, the formats and the name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QPushButton>

#include "support/detto.h"
#include "bilancio_prova.h"
#include "core/foglio_prova.h"
#include "core/store/file_dati.h"
#include "office/forms/foglio.h"
#include "reports/bilancio_personalizzato.h"
#include "reports/forms/bilxx.h"
#include "reports/schemi_bilancio.h"

namespace {

using reports::forms::BILXX;

// Prepares four postings with known totals and puts a recording launcher in place of the
// spreadsheet's own. The tests register a scheme, open the form from its menu entry, run it, then
// read the results from two places: the period totals in the chart and the cells of the sheet that
// aperto() finds.
class BilancioPersonalizzato : public test::BilancioForms {
protected:
    test::AvviatoreRegistrato avviatore;
    core::Avviatore* avviatore_prima = nullptr;

    void SetUp() override {
        BilancioForms::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // postings would go on with accounts that may not exist.
        if (HasFatalFailure()) return;
        avviatore_prima = office::forms::Foglio::avviatore();
        // The launcher is a pointer shared by all sheets and now refers to a member of this
        // fixture, so TearDown must put the earlier one back before the fixture is destroyed.
        office::forms::Foglio::avviatore() = &avviatore;
        ctx.rec_param_lettura.usa_excel = 0;
        // The first quarter: sales 1234,50 in the bank, purchases 800,40 paid, 100 of capital; after it 50 more.
        posta(anno + "0115", {{banca, "1234,50", "0"}, {ricavi, "0", "1234,50"}});
        posta(anno + "0210", {{merci, "800,40", "0"}, {banca, "0", "800,40"}});
        posta(anno + "0305", {{banca, "100", "0"}, {capitale, "0", "100"}});
        // Falls outside the first quarter, so a total that ignored the end date would be 50 off on
        // purchases and bank.
        posta(anno + "0410", {{merci, "50", "0"}, {banca, "0", "50"}});
    }
    void TearDown() override {
        // Clears the mark of changes so that the sheet can be closed as unmodified.
        if (auto* f = aperto()) f->modificato = 0;
        if (w) {
            w->area()->closeAllSubWindows();
            // Closed windows may be waiting for deletion, which needs the event loop; it is
            // carried out here, while the fixture's launcher still exists.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        office::forms::Foglio::avviatore() = avviatore_prima;
        BilancioForms::TearDown();
    }
    office::forms::Foglio* aperto() { return w ? w->area()->findChild<office::forms::Foglio*>() : nullptr; }

    reports::RigaSchema riga(const char* descrizione, std::vector<std::string> conti = {}, const char* formula = "") {
        reports::RigaSchema r;
        r.descrizione = descrizione;
        r.formula = formula;
        // The first character is the sign and the rest the code: "-00012" gives '-' and "00012".
        // An empty string is not allowed, as substr(1) would throw.
        for (const auto& c : conti) r.conti.push_back({c[0], c.substr(1)});
        return r;
    }
    // Fills the scheme from the top and leaves the other rows blank; righe must not be longer than
    // RIGHE_SCHEMA. A failed ASSERT leaves only this helper, not the calling test.
    void registra(const std::string& nome, std::vector<reports::RigaSchema> righe) {
        reports::Schema s(reports::RIGHE_SCHEMA);
        for (std::size_t i = 0; i < righe.size(); ++i) s[i] = righe[i];
        ASSERT_EQ(reports::registra_schema(ctx, nome, s), core::STATO_OK) << amb.messaggi.tutto();
    }
    // One row of each kind: a plain sum, a difference, a formula, a single account, accounts
    // without a description and a description without accounts.
    void ridotto() {
        registra("Ridotto", {riga("Ricavi", {"+" + ricavi}), riga("Costi netti", {"+" + merci, "-" + capitale}),
                             riga("Margine", {}, "B1-B2"), riga("Banca", {"+" + banca}), riga("", {"+" + ricavi}),
                             riga("Nota")});
    }
    BILXX* apri_bilxx(const char* nome, const std::string& dalla, const std::string& alla) {
        BILXX* f = apri<BILXX>("c9");
        if (!f) return nullptr;
        f->Combo1->setEditText(nome);
        f->Text1->imposta_testo(QString::fromStdString(dalla));
        f->text2->imposta_testo(QString::fromStdString(alla));
        // Cleared last, so that only messages and beeps from the run itself are counted.
        amb.messaggi.azzera();
        return f;
    }
    double periodo(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK) << codice;
        return r.importo_periodo;
    }
    std::string conto_di(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK) << codice;
        return r.codice_conto;
    }
};

TEST_F(BilancioPersonalizzato, TheSchemeOverTheFirstQuarterRoundedIntoTheSheet) {
    ridotto();
    BILXX* f = apri_bilxx("Ridotto", "01/01/" + anno, "31/03/" + anno);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Combo1->findText("Ridotto") >= 0);
    EXPECT_FALSE(f->check2->isEnabled());  // the demo company has no previous year
    core::RecPianoConti prima;
    // Read before the run, to be compared with the same record afterwards.
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(banca, prima), core::STATO_OK);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");

    // The period totals, each account with its conto: the line of April is left out.
    EXPECT_DOUBLE_EQ(periodo(ricavi), -1234.50);
    EXPECT_DOUBLE_EQ(periodo(merci), 800.40);
    EXPECT_DOUBLE_EQ(periodo(capitale), -100);
    // Debits less credits: 1234,50 - 800,40 + 100 = 534,10. The conto above it must show the same
    // total.
    EXPECT_DOUBLE_EQ(periodo(banca), 534.10);
    EXPECT_DOUBLE_EQ(periodo(banche), 534.10);
    EXPECT_DOUBLE_EQ(periodo(conto_di(ricavi)), -1234.50);
    EXPECT_DOUBLE_EQ(periodo(cliente), 0);
    // Only the period's field is written: the running totals stay as the postings left them.
    core::RecPianoConti dopo;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(banca, dopo), core::STATO_OK);
    EXPECT_EQ(dopo.progressivo_dare, prima.progressivo_dare);
    EXPECT_EQ(dopo.saldo_finale, prima.saldo_finale);

    ASSERT_NE(aperto(), nullptr);
    office::FoglioCalcolo& g = aperto()->sheet();
    EXPECT_EQ(g.testo(1, 1), "Ricavi");
    EXPECT_EQ(g.valore(1, 2).numero, 1235);  // 1234,50 half away from zero
    // Gives 700,40, rounded to 700: the credit balance of capital counts by its size, so the minus
    // sign takes 100 away instead of adding it.
    EXPECT_EQ(g.valore(2, 2).numero, 700);   // 800,40 - |-100|
    EXPECT_EQ(g.formula(3, 2), "B1-B2");
    // 1235 - 700 = 535, whereas the unrounded amounts would give 534,10 and so 534.
    EXPECT_EQ(g.valore(3, 2).numero, 535);   // over the rounded rows
    EXPECT_EQ(g.valore(4, 2).numero, 534);
    EXPECT_EQ(g.testo(5, 1), "");
    EXPECT_EQ(g.testo(5, 2), "");            // accounts without a description: the empty text
    EXPECT_EQ(g.testo(6, 2), "0");
    EXPECT_EQ(g.testo_mostrato(6, 2), "");   // a zero shown empty
    EXPECT_EQ(g.testo(7, 1) + g.testo(8, 2), "");
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(g.formato_cella(3, c).carattere.grassetto) << c;
    EXPECT_FALSE(g.formato_cella(1, 1).carattere.grassetto);
    EXPECT_EQ(g.formato_cella(1, 2).formato, "#.###");
    EXPECT_EQ(g.formato_cella(7, 3).formato, "#.###");
    // The formula row has a format that shows a zero, while the plain rows leave it empty.
    EXPECT_EQ(g.formato_cella(3, 2).formato, "#.##0");
    EXPECT_EQ(g.formato_cella(3, 3).formato, "#.##0");
    EXPECT_EQ(g.carattere_predefinito(), "Courier New");
    const std::string titolo = "Ridotto Periodo dal 01-01-" + anno + " al 31-03-" + anno;
    EXPECT_EQ(g.titolo(), titolo);
    // A sheet name holds at most 31 characters, so here it stops at the blank after the first
    // date.
    EXPECT_EQ(g.nome(), titolo.substr(0, 31));
    EXPECT_EQ(aperto()->TEXT1->text().toStdString(), titolo);
    EXPECT_EQ(g.cella_attiva(), std::make_pair(1, 1));

    // Two decimals without the rounding; a second run leaves the second period's totals.
    aperto()->modificato = 0;
    f->Check5->setChecked(false);
    f->Text1->imposta_testo(QString::fromStdString("01/04/" + anno));
    f->text2->imposta_testo(QString::fromStdString("30/04/" + anno));
    f->command1->click();
    // Carries out pending deletions before aperto() is called again, so that it cannot find a
    // window already on its way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(periodo(merci), 50);
    // Sales have no movement in April: their total from the first run must be overwritten with
    // zero, not left behind.
    EXPECT_DOUBLE_EQ(periodo(ricavi), 0);
    office::FoglioCalcolo& h = aperto()->sheet();
    EXPECT_EQ(h.valore(2, 2).numero, 50);
    EXPECT_EQ(h.formato_cella(2, 2).formato, "#.##0,00");
    EXPECT_EQ(h.formato_cella(1, 2).formato, "#.###");  // a zero sum of a row without formula
}

TEST_F(BilancioPersonalizzato, MissingAccountsAndRefusedFormulasAreShownNotHidden) {
    registra("Errori", {riga("Conti", {"+" + banca, "-99999"}), riga("Fuori", {}, "Altro!B1+1"),
                        riga("Testo", {}, "")});
    // Typed in lower case although registered as "Errori": the name is found regardless of case.
    BILXX* f = apri_bilxx("errori", "01/01/" + anno, "31/03/" + anno);
    ASSERT_NE(f, nullptr);
    f->command1->click();
    // An unknown account is reported with the number of its row, but the run goes on and the sheet
    // is still made.
    EXPECT_EQ(amb.messaggi.tutto(), "Una voce inserita non risulta registrata nel piano dei conti. Posizione: 1");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    ASSERT_NE(aperto(), nullptr);
    office::FoglioCalcolo& g = aperto()->sheet();
    EXPECT_EQ(g.valore(1, 2).numero, 534);  // the other accounts still count
    EXPECT_EQ(g.testo(2, 2), office::ERRORE_VALORE);
}

TEST_F(BilancioPersonalizzato, BadInputRunsNothing) {
    ridotto();
    struct Caso {
        const char* nome;
        std::string dalla, alla;
        const char* messaggio;
        int beeps;
    };
    // An empty name stops without a sound, an impossible date gives message and beep, a reversed
    // period only the beep.
    const Caso casi[] = {
        {"", "01/01/" + anno, "31/03/" + anno, "", 0},
        {"Ridotto", "31/02/" + anno, "31/03/" + anno, "La data inserita non è valida", 1},
        {"Ridotto", "01/03/" + anno, "28/02/" + anno, "", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dalla + " " + c.nome);
        BILXX* f = apri_bilxx(c.nome, c.dalla, c.alla);
        ASSERT_NE(f, nullptr);
        f->command1->click();
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), c.messaggio));
        EXPECT_EQ(amb.messaggi.beeps, c.beeps);
        EXPECT_EQ(aperto(), nullptr);
        // The totals in the chart are still zero, so the input is checked before anything is
        // written there.
        EXPECT_DOUBLE_EQ(periodo(banca), 0);  // nothing computed
    }
}

TEST(BilancioPersonalizzatoCalcoli, RoundingTitleSheetNameAndColumnC) {
    using core::Valuta;
    // Halves move away from zero on both sides, and 2,4999 stays at 2 because it is not first
    // rounded to 2,5.
    const std::pair<const char*, const char*> arrotondati[] = {
        {"2,5", "3"}, {"-2,5", "-3"}, {"-2,6", "-3"}, {"2,4999", "2"}, {"1234,5", "1235"}, {"0", "0"}};
    for (const auto& [da, a] : arrotondati)
        EXPECT_EQ(Valuta::da_testo(da)->arrotonda_euro(), *Valuta::da_testo(a)) << da;
    EXPECT_EQ(reports::titolo_bilancio("A:b", "01/01/2025", "31/03/2025"), "A b Periodo dal 01-01-2025 al 31-03-2025");
    // The characters not allowed in a sheet name are dropped first and the cut to 31 comes after,
    // so they use up no room.
    EXPECT_EQ(reports::nome_foglio_bilancio("[x]*?/\\:Conto economico annuale e trimestrale"),
              "xConto economico annuale e trim");
    // Apostrophes are removed only at the two ends; the one inside stays.
    EXPECT_EQ(reports::nome_foglio_bilancio("'Bilancio' 2025'"), "Bilancio' 2025");
    // Only references move from B to C; the quoted "B1" is text and stays as it is.
    EXPECT_EQ(reports::formula_colonna_c("IF(B1>0,\"B1\",B2)"), "IF(C1>0,\"B1\",C2)");
    EXPECT_EQ(reports::formula_colonna_c("$B$2+ABS(B1)"), "$C$2+ABS(C1)");
    // An incomplete formula gives no result at all rather than one converted in part.
    EXPECT_EQ(reports::formula_colonna_c("B1+"), std::nullopt);
}

}  // namespace
