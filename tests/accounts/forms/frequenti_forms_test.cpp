// The most-used accounts as the user reaches them: the main window on a fresh data directory, the demo company
// chosen at start-up, "Sottoconti più usati" from the menu, and F9 on an account field of a chart window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <optional>

#include "accounts/forms/regfacil.h"
#include "accounts/forms/vispc.h"
#include "accounts/frequenti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "core/store/records/conto_frequente.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using namespace accounts;
using namespace accounts::forms;

QStringList righe(QListWidget* l) {
    QStringList v;
    for (int i = 0; i < l->count(); ++i) v << l->item(i)->text();
    return v;
}

// The helpers work on the archives directly: one adds a sub-account without a window, the other
// reads a stored count, so that the tests compare what the windows show with what was written.
class MostUsedAccountForms : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        attiva();
    }

    std::string sottoconto(const std::string& descrizione) {
        return registra_nuova_voce(ctx, {Livello::Sottoconto, descrizione, "Costi diversi", {}, {}}).codice;
    }
    // The stored count of an account, or nothing when it is not in the list; a listed account
    // never picked gives 0.0 instead. The file is opened anew at each call, so the value is the
    // one stored at that moment. EXPECT is used because ASSERT cannot leave a function that
    // returns a value.
    std::optional<double> utilizzi(const std::string& codice) {
        core::File<core::RecContoFrequente> ff;
        EXPECT_EQ(core::apri_file(ctx, ff, core::CONTI_FREQUENTI, 1), core::STATO_OK);
        core::RecContoFrequente f;
        if (ff.leggi_uguale(codice, f) != core::STATO_OK) return std::nullopt;
        return f.numero_utilizzi;
    }
};

TEST_F(MostUsedAccountForms, ListWindowInsertsWithCompletionRefusesLedgersAndDeletes) {
    ASSERT_TRUE(w->azione("d7")->isEnabled());
    std::string socio = sottoconto("Rossi & Figli");
    // Completion has to be switched on before the typing below, which expects a proposal.
    ctx.rec_param_lettura.completamento_automatico = 1;
    REGFACIL* f = apri<REGFACIL>("d7");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Elenco sottoconti più usati");
    EXPECT_EQ(f->List1->count(), 0);
    f->Command2->click();  // nothing selected
    EXPECT_EQ(amb.messaggi.beeps, 1);

    f->Text1->setFocus();
    // The "v" tells "Iva vendite" from "Iva acquisti" and "Iva corrispettivi"; after the 5
    // characters typed, the other 6 are the selected proposal.
    QTest::keyClicks(f->Text1, "Iva v");
    EXPECT_EQ(f->Text1->text(), "Iva vendite");
    EXPECT_EQ(f->Text1->selectedText(), "endite");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(righe(f->List1), QStringList{"Iva vendite"});
    EXPECT_EQ(f->Text1->text(), "");
    // Inserting creates the record with a count of zero; it does not count as a use.
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 0.0);

    // A ledger is refused when the field is left: a beep, and the field keeps the focus.
    amb.messaggi.azzera();
    f->Text1->setText("Debiti");
    f->List1->setFocus();
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(f->Text1->hasFocus());
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    // Not in the chart: "&Inserisci" does nothing and the text stays.
    f->Text1->setText("Non nel piano");
    // click() itself does not move the focus, so the button is tried with the cursor still in the
    // field.
    f->command1->click();
    EXPECT_EQ(f->Text1->text(), "Non nel piano");
    EXPECT_EQ(f->List1->count(), 1);

    // Typed in lower case, the account is found all the same and listed with the chart's spelling.
    f->Text1->setText("rossi & figli");
    f->command1->click();
    EXPECT_EQ(righe(f->List1), (QStringList{"Iva vendite", "Rossi & Figli"}));
    EXPECT_EQ(utilizzi(socio), 0.0);
    f->List1->setCurrentRow(1);
    f->Command2->click();
    EXPECT_EQ(righe(f->List1), QStringList{"Iva vendite"});
    // Nothing, not 0.0: the record itself is gone.
    EXPECT_EQ(utilizzi(socio), std::nullopt);

    // The keypad's decimal key types a comma.
    f->Text1->clear();
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(f->Text1->text(), ",");
}

TEST_F(MostUsedAccountForms, F9OnAChartFieldPreselectsTheMostUsedAndCountsThePick) {
    std::string socio = sottoconto("Rossi & Figli");
    // Insertion starts each count at zero, so the calls to `conta_utilizzo` below give the exact
    // counts.
    for (const char* d : {"Iva acquisti", "Iva vendite", "Iva corrispettivi", "Rossi & Figli"})
        ASSERT_EQ(inserisci_conto_frequente(ctx, d).esito, EsitoFrequente::Fatto);
    // Counts in code order 0, 3, 3, 1: 00011, 00012, 00013, then the new sub-account.
    for (const auto& [codice, volte] : {std::pair{CONTO_IVA_VENDITE, 3}, {CONTO_IVA_CORRISPETTIVI, 3}})
        for (int i = 0; i < volte; ++i) ASSERT_EQ(conta_utilizzo(ctx, codice), core::STATO_OK);
    ASSERT_EQ(conta_utilizzo(ctx, socio), core::STATO_OK);

    VISPC* f = apri<VISPC>("d3");
    ASSERT_NE(f, nullptr);
    f->Text1->setText("testo qualsiasi");
    QStringList viste;
    // Set up before the key is pressed: F9 does not return until the pop-up closes, so the steps
    // inside it must already be waiting.
    test::quando_modale(w.get(), [&](QWidget* m) {
        EXPECT_EQ(m->objectName(), "RICERCAF");
        auto* l = m->findChild<QListWidget*>("List1");
        viste = righe(l);
        ASSERT_NE(l->currentItem(), nullptr);
        EXPECT_TRUE(l->currentItem()->isSelected());
        // Rows 1 and 2 tie at 3 uses, and the first of them is preselected.
        EXPECT_EQ(l->currentRow(), 1);
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(f->Text1, Qt::Key_F9);
    ASSERT_EQ(viste.size(), 4);
    // The name's 13 characters and 27 spaces make a column of 40, followed by the account code.
    EXPECT_EQ(viste[3].toStdString(), std::string("Rossi & Figli") + std::string(27, ' ') + socio);
    EXPECT_EQ(f->Text1->text(), "Iva vendite");
    EXPECT_EQ(f->Label3->text(), "Imposta Valore Aggiunto");  // the window looked the choice up at once
    // The pick adds one to the 3 uses counted above.
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 4.0);

    // A double click picks the line under the mouse; "&" comes back single.
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* l = m->findChild<QListWidget*>("List1");
        EXPECT_EQ(l->currentRow(), 1);  // now the only one at 4
        // Row 3 is not the preselected one, so the result shows that the mouse decides. The
        // rectangle is in viewport coordinates, hence the clicks on the viewport.
        QRect r = l->visualItemRect(l->item(3));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    });
    QTest::keyClick(f->Text1, Qt::Key_F9);
    EXPECT_EQ(f->Text1->text(), "Rossi & Figli");
    // One use counted at the start and one for this pick.
    EXPECT_EQ(utilizzi(socio), 2.0);

    // Esc empties the field and counts nothing.
    test::quando_modale(w.get(), [](QWidget* m) { QTest::keyClick(m->findChild<QListWidget*>("List1"), Qt::Key_Escape); });
    QTest::keyClick(f->Text1, Qt::Key_F9);
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 4.0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A count of zero earns no preselection, even for the only account listed. Enter then acts like
// Esc: the field is emptied and no use is counted.
TEST_F(MostUsedAccountForms, F9WithEveryCountAtZeroSelectsNothingAndEnterReturnsNothing) {
    ASSERT_EQ(inserisci_conto_frequente(ctx, "Iva vendite").esito, EsitoFrequente::Fatto);
    VISPC* f = apri<VISPC>("d3");
    ASSERT_NE(f, nullptr);
    // A real account name, so that the empty field at the end can come only from the pop-up.
    f->Text1->setText("Iva acquisti");
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* l = m->findChild<QListWidget*>("List1");
        EXPECT_EQ(l->count(), 1);
        EXPECT_TRUE(l->selectedItems().isEmpty());
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(f->Text1, Qt::Key_F9);
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 0.0);
}

}  // namespace
