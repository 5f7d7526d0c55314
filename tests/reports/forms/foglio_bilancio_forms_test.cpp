// The balance sheet into the spreadsheet, the forecast entry and the forecast balance sheet, from their menu
// entries on the demo company of the program's first start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "support/detto.h"
#include "bilancio_prova.h"
#include "core/foglio_prova.h"
#include "core/print/foglio_export.h"
#include "core/store/file_dati.h"
#include "office/forms/foglio.h"
#include "reports/foglio_bilancio.h"
#include "reports/forms/bil2.h"
#include "reports/forms/regbp.h"
#include "reports/previsioni.h"
#include "support/processi.h"

namespace {

using namespace reports;
using reports::forms::BIL;
using reports::forms::BIL2;
using reports::forms::REGBP;
namespace fs = std::filesystem;

// A row of the sheet as "A|B|D|E", numbers in plain digits, empty cells empty.
std::string riga_foglio(const core::Foglio& f, int r, int ultima_colonna = 2) {
    std::string s;
    for (int c = 1; c <= ultima_colonna; ++c) {
        // Column C is left out of the result, so five columns give four fields, as in "Crediti
        // clienti|720|600|120", and an empty row reads "|||".
        if (c == 3) continue;
        if (c > 1) s += "|";
        core::Cella x = f.cella(r, c);
        if (x.tipo == core::Cella::Tipo::numero) {
            char n[32];
            // %g drops trailing zeros, so 720.00 reads "720", but it keeps six significant digits:
            // the amounts in these tests have to stay below a million to appear in plain form.
            std::snprintf(n, sizeof n, "%g", x.numero);
            s += n;
        } else {
            s += x.testo;
        }
    }
    return s;
}

// Puts a recording launcher in place of the program's own, so that no external spreadsheet is
// started, and makes sure that no sheet window outlives a test.
class FoglioBilancio : public test::BilancioForms {
protected:
    test::AvviatoreRegistrato avviatore;
    core::Avviatore* avviatore_prima = nullptr;

    void SetUp() override {
        BilancioForms::SetUp();
        if (HasFatalFailure()) return;
        // The launcher is held in one place shared by the whole program, so the earlier one is
        // kept here and put back in TearDown for the tests that follow.
        avviatore_prima = office::forms::Foglio::avviatore();
        office::forms::Foglio::avviatore() = &avviatore;
        // By default the sheet stays in the program's own window; a test that wants the handover
        // sets this to 1.
        ctx.rec_param_lettura.usa_excel = 0;
        ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio-esterno";
    }
    void TearDown() override {
        // A sheet marked as modified asks a question when it is closed, which nobody would answer
        // here.
        if (auto* f = aperto()) f->modificato = 0;
        if (w) {
            w->area()->closeAllSubWindows();
            // Qt deletes closed windows later, from the event loop. Forcing it now destroys them
            // while the launcher and the base fixture still exist.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        office::forms::Foglio::avviatore() = avviatore_prima;
        BilancioForms::TearDown();
    }
    office::forms::Foglio* aperto() { return w ? w->area()->findChild<office::forms::Foglio*>() : nullptr; }
    core::Foglio& foglio() {
        // The window is used right after this check, so tests first assert that aperto() is not
        // null.
        office::forms::Foglio* f = aperto();
        EXPECT_NE(f, nullptr);
        return f->sheet();
    }
    // BIL from the journal into the sheet, for the first quarter.
    BIL* al_foglio(bool dal_giornale = true) {
        // Prepares the window but does not start the export: the caller clicks command1 after any
        // further change. Check30 sends the result to the sheet and Check3 adds the company's
        // address lines, off here.
        BIL* f = apri_bil();
        if (!f) return nullptr;
        if (dal_giornale) f->Option2->setChecked(true);
        f->Check3->setChecked(false);
        f->Check30->setChecked(true);
        date(f, "01/01/" + anno, "31/03/" + anno, "15/03/" + anno);
        return f;
    }
};

// Within the quarter the assets are 720 + 500 = 1220 and the liabilities 220 of VAT, so the profit
// is 1220 - 220 = 1000, the same figure as the sales. The entries of April and of the year before
// must not appear.
TEST_F(FoglioBilancio, FromTheJournalIntoTheSheetRowByRow) {
    posta_movimenti();
    BIL* f = al_foglio();
    ASSERT_NE(f, nullptr);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_NE(aperto(), nullptr);
    const core::Foglio& g = foglio();
    const std::vector<std::string> attese = {
        "Data: 15/03/" + anno + "|",
        "Azienda di prova|",
        "|",
        "Periodo: dal 01/01/" + anno + " al 31/03/" + anno + "|",
        "|",
        "SITUAZIONE PATRIMONIALE|",
        "ATTIVITA'|",
        "Crediti clienti|720",
        "Banche|",
        "Banca c/c|500",
        "Totale a pareggio   |1220",
        "|",
        "PASSIVITA'|",
        "Imposta Valore Aggiunto|",
        "Iva vendite|220",
        "Utile d'esercizio |1000",
        "Totale a pareggio   |1220",
        "|",
        "|",
        "PROFITTI E PERDITE|",
        "COSTI|",
        "Utile d'esercizio |1000",
        "Totale a pareggio   |1000",
        "|",
        "RICAVI|",
        "Ricavi diversi|",
        "Ricavi vendite|1000",
        "Totale a pareggio   |1000",
    };
    // Sheet rows count from 1 and the vector from 0, hence r - 1.
    for (int r = 1; r <= static_cast<int>(attese.size()); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(riga_foglio(g, r), attese[static_cast<std::size_t>(r - 1)]);
        // A rule is drawn above each total and above the profit row before it, where there is one:
        // 16 and 17 for the liabilities, but 11 alone for the assets.
        const bool regola = r == 11 || r == 16 || r == 17 || r == 22 || r == 23 || r == 28;
        EXPECT_EQ(g.cella(r, 1).bordo_superiore, regola);
        EXPECT_EQ(g.cella(r, 2).bordo_superiore, regola);
        EXPECT_EQ(g.cella(r, 2).formato, FORMATO_FOGLIO);
    }
    EXPECT_EQ(riga_foglio(g, 29), "|");
    // The number format runs one row past the last line, to 29, and stops there.
    EXPECT_EQ(g.cella(29, 1).formato, FORMATO_FOGLIO);
    EXPECT_EQ(g.cella(30, 1).formato, "");
    EXPECT_EQ(g.selezione(), (core::Area{1, 1, 1, 1}));
    EXPECT_GT(g.larghezza_colonna(1), 0);
    EXPECT_TRUE(avviatore.avviati.empty());
    // The form stays, with its settings.
    EXPECT_TRUE(f->Check30->isChecked());
}

// Takes the balances from the chart instead of the journal. The layout differs in three points:
// company lines at the top, no period and a longer formatted tail.
TEST_F(FoglioBilancio, FromTheChartWithTheCompanyLinesAndThreeMoreFormattedRows) {
    posta_saldi();
    // Set in the loaded company record, from which the heading is printed.
    ctx.rec_dataz_lettura.indirizzo = "Via Roma 1";
    ctx.rec_dataz_lettura.citta = "Milano";
    ctx.rec_dataz_lettura.partita_iva = "01234567890";
    BIL* f = al_foglio(false);
    ASSERT_NE(f, nullptr);
    f->Check3->setChecked(true);
    f->command1->click();
    ASSERT_NE(aperto(), nullptr);
    const core::Foglio& g = foglio();
    EXPECT_EQ(riga_foglio(g, 3), "Via Roma 1|");
    EXPECT_EQ(riga_foglio(g, 5), "P.IVA 01234567890|");
    EXPECT_EQ(riga_foglio(g, 6), "|");  // no period from the chart
    EXPECT_EQ(riga_foglio(g, 7), "SITUAZIONE PATRIMONIALE|");
    EXPECT_EQ(riga_foglio(g, 8), "ATTIVITA'|");
    EXPECT_EQ(riga_foglio(g, 9), "Crediti clienti|1500");
    // From the chart this heading ends with a blank, while from the journal it does not; the
    // comparison is exact, so the two must not be made alike by accident.
    EXPECT_EQ(riga_foglio(g, 14), "PASSIVITA' |");
    EXPECT_EQ(riga_foglio(g, 15), "Debiti verso fornitori|800");
    // Rows that carry just a format may count as used, so the empty ones are skipped backwards to
    // reach the last line with text.
    int ultima = g.ultima_riga();
    while (ultima > 1 && riga_foglio(g, ultima) == "|") --ultima;
    // The revenue side closes at 1400, which equals the purchases of 1200 plus the profit of 200.
    EXPECT_EQ(riga_foglio(g, ultima), "Totale a pareggio   |1400");
    // Four formatted rows follow the last line here, three more than the single one after a sheet
    // made from the journal.
    EXPECT_EQ(g.cella(ultima + 4, 2).formato, FORMATO_FOGLIO);
    EXPECT_EQ(g.cella(ultima + 5, 2).formato, "");
}

// With the external program enabled the workbook is saved and given to the launcher. If the launch
// fails, the sheet must still reach the user in the program's own window.
TEST_F(FoglioBilancio, WithTheSpreadsheetProgramTheWorkbookIsHandedOver) {
    posta_movimenti();
    ctx.rec_param_lettura.usa_excel = 1;
    BIL* f = al_foglio();
    ASSERT_NE(f, nullptr);
    f->command1->click();
    // The window is unloaded by a deferred deletion, so aperto() would still find it unless the
    // pending events were run first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::string file = amb.dir.dir() + "Temp/Foglio1.xlsx";
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/foglio-esterno");
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
    EXPECT_EQ(aperto(), nullptr);  // handed over: the window is unloaded
    if (test::strumento_presente("unzip")) {
        // An xlsx file is a zip archive: the texts are in one part, the cells in another and the
        // formats and borders in a third, so each is searched on its own.
        const std::string testi = test::esegui_comando("unzip -p '" + file + "' xl/sharedStrings.xml");
        for (const char* t : {"Crediti clienti", "Totale a pareggio   ", "PASSIVITA'", "Utile d'esercizio "})
            EXPECT_NE(testi.find(t), std::string::npos) << t;
        const std::string foglio1 = test::esegui_comando("unzip -p '" + file + "' xl/worksheets/sheet1.xml");
        // Row 8 is the customers' line, so its amount of 720 must be in B8 and stored as a number,
        // not as text.
        EXPECT_NE(foglio1.find("<c r=\"B8\""), std::string::npos);
        EXPECT_NE(foglio1.find("<v>720</v>"), std::string::npos);
        const std::string stili = test::esegui_comando("unzip -p '" + file + "' xl/styles.xml");
        EXPECT_NE(stili.find("#,##0.00"), std::string::npos);
        EXPECT_NE(stili.find("<top style="), std::string::npos);
    }

    // A launcher that fails: the window shows the finished sheet.
    avviatore.riesce = false;
    f->command1->click();
    ASSERT_NE(aperto(), nullptr);
    EXPECT_TRUE(aperto()->isVisible());
    EXPECT_EQ(riga_foglio(foglio(), 8), "Crediti clienti|720");
}

// Exporting again over a modified sheet must ask first, and after a "no" the old contents stay
// whole.
TEST_F(FoglioBilancio, ASheetTheUserEditedAndKeptIsNotWrittenOver) {
    posta_movimenti();
    BIL* f = al_foglio();
    ASSERT_NE(f, nullptr);
    f->command1->click();
    office::forms::Foglio* finestra = aperto();
    ASSERT_NE(finestra, nullptr);
    finestra->sheet().imposta_testo(8, 1, "Mia nota");
    // The cell was changed through the sheet object and not by typing, so the flag that marks a
    // user's edit is set by hand.
    finestra->modificato = 1;
    // Queued before the click, because the question is asked while the export runs.
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    f->command1->click();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
    // The same window with the note still beside the old 720 shows that the second export wrote
    // nothing.
    EXPECT_EQ(aperto(), finestra);
    EXPECT_EQ(riga_foglio(finestra->sheet(), 8), "Mia nota|720");
}

// Goes the whole way from entering forecasts by account to the sheet that compares them with the
// actual balances, with the refused names tried in between.
TEST_F(FoglioBilancio, ForecastsEnteredByAccountAndSetBesideTheActualBalances) {
    posta_movimenti();
    REGBP* r = apri<REGBP>("c11");
    ASSERT_NE(r, nullptr);
    // Moving the focus in and then out is what makes the form look the account up; setting the
    // text alone would not.
    auto scegli = [&](const char* descrizione) {
        r->text5->setFocus(Qt::TabFocusReason);
        r->text5->setText(descrizione);
        r->Text1[0]->setFocus(Qt::TabFocusReason);
    };
    auto registra = [&](const char* descrizione, int mese, const char* importo) {
        scegli(descrizione);
        EXPECT_FALSE(r->text5->hasFocus()) << descrizione;
        // Months count from 1 and the fields from 0, so March goes to Text1[2].
        r->Text1[static_cast<std::size_t>(mese - 1)]->imposta_valore(*core::Valuta::da_testo(importo));
        r->command1->click();
    };
    registra("Crediti clienti", 3, "600");
    registra("Banca c/c", 3, "800");
    registra("Ricavi vendite", 3, "900");
    EXPECT_EQ(amb.messaggi.tutto(), "");
    // Reads the amount back from the archive and not from the form, with March again at index 2.
    EXPECT_EQ(leggi_previsione(ctx, "00005")[2], *core::Valuta::da_testo("600"));
    // Leaving the account field shows what is stored; entering it again clears the amounts.
    scegli("Banca c/c");
    EXPECT_EQ(r->Text1[2]->valore(), *core::Valuta::da_testo("800"));
    r->text5->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(r->Text1[2]->valore().zero());

    // Refused: a mastro, another conto, a customer, an unknown description; nothing is written.
    const auto prima = leggi_previsioni(ctx, 3);
    // Were the reading to fail both times, the comparison after the loop would hold without
    // proving anything, so it must have succeeded here.
    ASSERT_TRUE(prima);
    for (const char* d : {"Crediti", "Banche", "Verdi Spa", "Nessuno"}) {
        SCOPED_TRACE(d);
        amb.messaggi.azzera();
        scegli(d);
        EXPECT_TRUE(r->text5->hasFocus());
        EXPECT_GT(amb.messaggi.beeps, 0);
        // The name is set once more so that the button meets it too, not just the move out of the
        // field.
        r->text5->setText(d);
        r->command1->click();
        EXPECT_TRUE(r->text5->hasFocus());
    }
    EXPECT_EQ(leggi_previsioni(ctx, 3), prima);
    r->text5->clear();

    BIL2* b = apri<BIL2>("c10");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle(), "Bilancio  previsionale");
    EXPECT_EQ(b->Combo1->count(), 12);
    EXPECT_FALSE(b->Combo1->isEditable());
    EXPECT_EQ(b->Combo1->currentText(), "3");  // today's month
    b->text2->imposta_testo(QString::fromStdString("31/03/" + anno));
    b->command1->click();
    ASSERT_NE(aperto(), nullptr);
    const core::Foglio& g = foglio();
    // The fields are description, actual, forecast and difference, the last being actual minus
    // forecast: 500 - 800 = -300 for the bank, 1220 - 1400 = -180 for the assets' total. An
    // account without a forecast counts as 0, as with the VAT.
    const std::vector<std::string> attese = {
        "SITUAZIONE PATRIMONIALE|||",
        "ATTIVITA'||Bil. Prev.|    +/-",
        "Crediti clienti|720|600|120",
        "Banche|||",
        "Banca c/c|500|800|-300",
        "Totale a pareggio   |1220|1400|-180",
        "|||",
        "PASSIVITA'|||",
        "Imposta Valore Aggiunto|||",
        "Iva vendite|220|0|220",
        "Utile d'esercizio |1000|0|220",
        "Totale a pareggio   |1220||",
        "|||",
        "|||",
        "PROFITTI E PERDITE|||",
        "COSTI|||",
        "Utile d'esercizio |1000|0|0",
        "Totale a pareggio   |1000||",
        "|||",
        "RICAVI|||",
        "Ricavi diversi|||",
        "Ricavi vendite|1000|900|100",
        "Totale a pareggio   |1000|900|100",
    };
    for (int i = 1; i <= static_cast<int>(attese.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(riga_foglio(g, i, 5), attese[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(g.cella(i, 6).formato, FORMATO_FOGLIO);
    }
    EXPECT_TRUE(g.cella(6, 4).bordo_superiore);
    EXPECT_TRUE(g.cella(12, 1).bordo_superiore);
    // The liabilities' total has no forecast, and its rule is not drawn over that column either.
    EXPECT_FALSE(g.cella(12, 4).bordo_superiore);
    // As in the sheet without forecasts, the format goes one row past the last line and no
    // further.
    EXPECT_EQ(g.cella(24, 6).formato, FORMATO_FOGLIO);
    EXPECT_EQ(g.cella(25, 6).formato, "");
    EXPECT_EQ(riga_foglio(g, 24, 5), "|||");
}

// The actual capital is shown as a positive 600 although it is a credit, while the forecast keeps
// the sign it was entered with: 600 - 500 = 100, but 600 - (-500) = 1100.
TEST_F(FoglioBilancio, ForecastOfALiabilityIsTakenAsStored) {
    posta(anno + "0110", {{banca, "600", "0"}, {capitale, "0", "600"}});
    for (const char* previsto : {"500", "-500"}) {
        SCOPED_TRACE(previsto);
        // The braces set the other months to zero; index 0 is January, the month picked in the
        // window below.
        ImportiMensili m{};
        m[0] = *core::Valuta::da_testo(previsto);
        // Each turn records a forecast for the same account, and the second one takes the place of
        // the first.
        ASSERT_EQ(registra_previsione(ctx, capitale, m), core::STATO_OK);
        BIL2* b = apri<BIL2>("c10");
        ASSERT_NE(b, nullptr);
        b->Combo1->setCurrentIndex(0);
        b->command1->click();
        ASSERT_NE(aperto(), nullptr);
        const core::Foglio& g = foglio();
        EXPECT_EQ(riga_foglio(g, 9, 5), std::string("Capitale sociale|600|") + previsto + "|" +
                                              (previsto[0] == '-' ? "1100" : "100"));
    }
}

TEST_F(FoglioBilancio, BadDatesWriteNothingAndTouchNoSheet) {
    posta_movimenti();
    BIL2* b = apri<BIL2>("c10");
    ASSERT_NE(b, nullptr);
    // A day that does not exist and an empty field must get the same message, with the focus back
    // on the date.
    for (const std::string& d : {"31/02/" + anno, std::string("")}) {
        amb.messaggi.azzera();
        b->text2->imposta_testo(QString::fromStdString(d));
        b->command1->click();
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
        EXPECT_TRUE(b->text2->hasFocus());
        EXPECT_EQ(aperto(), nullptr);
    }
    BIL* f = al_foglio();
    ASSERT_NE(f, nullptr);
    amb.messaggi.azzera();
    // Only the starting date is wrong, so the refusal cannot come from the other two.
    date(f, "31/02/" + anno, "31/03/" + anno, "15/03/" + anno);
    f->command1->click();
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
    EXPECT_EQ(aperto(), nullptr);
    // Looks on the disk as well, since a workbook could have been written without any window being
    // open.
    EXPECT_FALSE(fs::exists(amb.dir.dir() + "Temp/Foglio1.xlsx"));
}

}  // namespace
