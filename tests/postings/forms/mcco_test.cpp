// The receipts form the way a user reaches it: the program started, the demo company chosen, menu entry "sb4"
// or tool-bar button 19, the day typed field by field and saved with "&Registra".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "postings/forms/mcco.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"

namespace {

using postings::forms::mcco;

// Fixture for driving the form by focus and keys: each test opens it, types a day through scrivi,
// esci and riga, then reads the journal and the counters back from the archives. Moving the focus
// matters as much as typing, because the form checks, proposes and computes when a field is left.
// SetUp supplies what the stages need: two accounts, a supplier to be refused where an account is
// wanted, and two VAT codes with special behaviour.
class ReceiptsForm : public test::ProgrammaAvviato {
protected:
    std::string anno;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        for (const char* nome : {"Cassa", "Ricavi vendite"})
            ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, nome, "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Bianchi Spa";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        core::RecCodiceIva indetraibile;
        indetraibile.codice_iva = "31";
        indetraibile.aliquota = 22;
        // The rate is an ordinary 22, so a refusal of code 31 can come from the non-deductible
        // percentage and not from a missing rate.
        indetraibile.percentuale_indetraibile = 100;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "31", indetraibile, core::SCRIVI), core::STATO_OK);
        core::RecCodiceIva esente;
        esente.codice_iva = "15";
        esente.descrizione = "Esente art. 10";
        // The key 23 differs from the record's codice_iva. The checks test types 15, so a lookup
        // by key alone would miss this record.
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "23", esente, core::SCRIVI), core::STATO_OK);
        anno = ctx.anno_lavoro;
        ctx.data_oggi = "20/03/" + anno;
        attiva();
        amb.messaggi.azzera();
    }

    // Setting the focus also leaves the previous field and so runs that field's checks. The
    // selection makes the typing replace what is there; an empty text sends no keys and leaves the
    // contents alone.
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
        QTest::keyClicks(campo, testo);
    }
    // Despite its name, campo is the field entered; the one being left is whichever has the focus.
    // Pending events run before returning, so a focus the form gives back is in place when the
    // test looks.
    static void esci(QWidget* campo) {
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Fills row i in the user's order. The last step moves to the account of row i + 1, which is
    // what makes the form work out the VAT of row i, so the row after i must exist.
    void riga(mcco* f, int i, const char* conto, const char* importo, const char* codice) {
        auto* r = f->righe;
        scrivi(r->controp[i], conto);
        scrivi(r->imponibile[i], importo);
        esci(r->codiva[i]);
        scrivi(r->codiva[i], codice);
        esci(r->controp[i + 1]);
    }
    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> mc;
        // EXPECT rather than ASSERT, because a function returning a value cannot use ASSERT. After
        // a failed opening the scan still goes on.
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back(r);
        return v;
    }
    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        // A missing counter reads as 0, and so does any failed read.
        return ctx.hnd_pr.leggi_uguale(chiave, c) == core::STATO_OK ? c.valore : 0;
    }
};

TEST_F(ReceiptsForm, TypedDayIsSplitPostedAndItsAccountsProposedNextTime) {
    mcco* f = apri<mcco>("sb4");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione corrispettivo");
    EXPECT_EQ(f->text4->text(), "Corrispettivo");
    EXPECT_EQ(f->text7->text(), "1");
    EXPECT_TRUE(f->Check1->isChecked());
    // Read before anything is typed: both the number proposed and the counter after saving are
    // measured against it.
    const int32_t ultimo = contatore("co1");

    scrivi(f->Text1, "1503" + QString::fromStdString(anno));
    esci(f->text7);
    EXPECT_TRUE(f->text5->text().isEmpty());  // no receipts yet: nothing proposed
    esci(f->text2);
    EXPECT_EQ(f->text2->text().toInt(), ultimo + 1);
    EXPECT_EQ(f->serie_registro(), "co1");
    scrivi(f->text5, "Cassa");
    // The split is ticked, so 122 is a gross amount: 122 / 1,22 = 100 taxable and 22 VAT.
    riga(f, 0, "Ricavi vendite", "122", "22");
    EXPECT_EQ(f->righe->imponibile[0]->text(), "100,00");
    EXPECT_EQ(f->righe->importoiva[0]->text(), "22,00");
    EXPECT_FALSE(f->righe->importoiva[0]->isReadOnly());
    riga(f, 1, "Ricavi vendite", "55", "10");
    // Passing the code again splits the gross, not its taxable part.
    esci(f->righe->codiva[0]);
    esci(f->righe->controp[1]);
    // Splitting the taxable part again would give 81,97 here instead of 100.
    EXPECT_EQ(f->righe->imponibile[0]->text(), "100,00");
    EXPECT_EQ(f->text6->valore(), *core::Valuta::da_testo("177"));

    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    // Both rows use the same account and share one line: cash 177 in debit, revenue 100 + 50 = 150
    // in credit, VAT 22 + 5 = 27 in credit.
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 177);
    EXPECT_DOUBLE_EQ(mc[1].importo_avere, 150);
    EXPECT_EQ(mc[2].codice_conto, "00013");
    EXPECT_DOUBLE_EQ(mc[2].importo_avere, 27);
    EXPECT_EQ(mc[0].tipo_documento, "co");
    EXPECT_EQ(mc[0].data_documento, anno + "0315");
    EXPECT_EQ(contatore("co1"), ultimo + 1);

    // Ready for the next day: date, description, section and the split kept, the rest emptied.
    EXPECT_EQ(f->Text1->testo(), "15/03/" + QString::fromStdString(anno));
    EXPECT_EQ(f->text4->text(), "Corrispettivo");
    EXPECT_EQ(f->text7->text(), "1");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_TRUE(f->righe->controp[0]->text().isEmpty());
    EXPECT_TRUE(f->righe->importoiva[0]->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    // The save left the focus on the date, so this step leaves it. This time a receipt exists, and
    // its cash account, counter-account and VAT code are proposed.
    esci(f->text7);
    EXPECT_EQ(f->text5->text(), "Cassa");
    EXPECT_EQ(f->righe->controp[0]->text(), "Ricavi vendite");
    EXPECT_EQ(f->righe->codiva[0]->text(), "22");

    // What the user typed over the proposal stays when the date is left again.
    riga(f, 0, "Ricavi vendite", "110", "10");
    // 110 at 10 % splits into 100 and 10. Had the proposal come back on the second pass over the
    // date, the code would read 22 again.
    EXPECT_EQ(f->righe->importoiva[0]->text(), "10,00");
    esci(f->Text1);
    esci(f->text7);
    EXPECT_EQ(f->righe->codiva[0]->text(), "10");
    EXPECT_EQ(f->righe->importoiva[0]->text(), "10,00");
}

TEST_F(ReceiptsForm, FieldChecksRefuseWithTheirMessageOrBeep) {
    mcco* f = apri<mcco>("sb4");
    ASSERT_NE(f, nullptr);
    auto* r = f->righe;
    // A supplier as cash account: a beep, no message, the focus back.
    scrivi(f->text5, "Bianchi Spa");
    esci(r->controp[0]);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_GT(amb.messaggi.beeps, 0);
    // Emptied so that moving on does not trip the same refusal and pull the focus back here.
    f->text5->clear();
    // A supplier as counter-account, likewise.
    scrivi(r->controp[0], "Bianchi Spa");
    esci(r->imponibile[0]);
    EXPECT_EQ(QApplication::focusWidget(), r->controp[0]);
    r->controp[0]->clear();

    // A code without rate keeps the typed amount as taxable, split or not.
    riga(f, 0, "Ricavi vendite", "50", "15");
    EXPECT_EQ(r->imponibile[0]->text(), "50,00");
    EXPECT_TRUE(r->importoiva[0]->text().isEmpty());
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Esente art. 10");
    EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "CODICE IVA");

    // Without the split, halves go away from zero; a non-deductible code is refused.
    f->Check1->setChecked(false);
    // 10,25 at 22 % is 2,255, which goes to 2,26; the negative amount must mirror it, where
    // rounding halves upwards would give -2,25.
    for (auto [importo, iva] : {std::pair{"10,25", "2,26"}, {"-10,25", "-2,26"}}) {
        riga(f, 0, "Ricavi vendite", importo, "22");
        EXPECT_EQ(r->importoiva[0]->text(), iva) << importo;
    }
    // Earlier refusals have already beeped, so the test looks for a rise from this point.
    const int beeps = amb.messaggi.beeps;
    scrivi(r->codiva[0], "31");
    esci(r->controp[1]);
    EXPECT_EQ(QApplication::focusWidget(), r->codiva[0]);
    EXPECT_GT(amb.messaggi.beeps, beeps);
    // The refused code leaves the VAT of the loop's last pass in the cell.
    EXPECT_EQ(r->importoiva[0]->text(), "-2,26");
}

TEST_F(ReceiptsForm, RegisteredNumberIsRefusedInItsSectionOnly) {
    mcco* f = apri<mcco>("sb4");
    ASSERT_NE(f, nullptr);
    // Types nothing: it puts the focus on the date so that the next step leaves it with the
    // opening value.
    scrivi(f->Text1, "");
    esci(f->text2);
    const QString numero = f->text2->text();
    scrivi(f->text5, "Cassa");
    riga(f, 0, "Ricavi vendite", "122", "22");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(giornale().size(), 3u) << amb.messaggi.tutto();

    amb.messaggi.azzera();
    esci(f->text2);
    // Set after entering the field, so that it replaces whatever number the form proposes there.
    f->text2->setText(numero);
    esci(f->text3);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Documento già registrato");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    EXPECT_EQ(QApplication::focusWidget(), f->text2);
    EXPECT_EQ(f->text2->text(), numero);

    // Emptied first, because going to the section field leaves this one, and the taken number
    // would be refused again.
    f->text2->clear();
    scrivi(f->text7, "2");
    esci(f->text2);
    // The section is part of the series name, so the number used in co1 is still free in co2.
    EXPECT_EQ(f->serie_registro(), "co2");
    f->text2->setText(numero);
    amb.messaggi.azzera();
    esci(f->text3);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->text3);
}

TEST_F(ReceiptsForm, ToolBarButtonOpensTheForm) {
    w->premi_pulsante(19);
    EXPECT_NE(w->area()->findChild<mcco*>(), nullptr);
}

}  // namespace
