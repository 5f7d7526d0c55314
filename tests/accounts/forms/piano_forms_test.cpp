/*
 * Drives the chart-of-accounts forms with simulated clicks and keys, then checks what the widgets
 * show, what reached the store and which messages were raised. The ChartForms tests build a form
 * or field directly on the context of a new PianoProva, while the ChartMenu tests open the form
 * through the running program's menu, where the first focus and the menu letters come into play. A
 * modal window holds up the call that opens it, so the action to take in it is registered before
 * the key is sent. Answers to questions are likewise queued before the click that asks them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "accounts/forms/anpc.h"
#include "accounts/forms/campi.h"
#include "accounts/forms/listapc.h"
#include "accounts/forms/ricerca.h"
#include "accounts/forms/rpc.h"
#include "accounts/forms/stpc.h"
#include "accounts/forms/varpc.h"
#include "accounts/forms/vispc.h"
#include "accounts/piano_prova.h"
#include "accounts/ricerca.h"
#include "accounts/stampa_piano.h"
#include "core/forms/campi.h"
#include "core/forms/renderer.h"
#include "support/processi.h"
#include "support/testo_pdf.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using namespace accounts;
using namespace accounts::forms;

// Acts on the modal window that the next call opens.
void nella_finestra_modale(std::function<void(QWidget*)> f) {
    test::quando_modale(qApp, std::move(f));
}

// Row i of the list becomes element i, so an index found in the result can be passed to
// setCurrentRow.
QStringList righe(QListWidget* l) {
    QStringList v;
    for (int i = 0; i < l->count(); ++i) v << l->item(i)->text();
    return v;
}

class ChartForms : public ::testing::Test {
protected:
    // p is declared below but constructed before this body runs, so the field services are
    // installed once the test chart exists.
    ChartForms() { installa_servizi_campi(); }
    test::PianoProva p;
};

TEST_F(ChartForms, RpcRegistersLevelsAndItsOwnerListsGrowAtOnce) {
    RPC f(p.ctx);
    f.show();
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_TRUE(f.List2->isVisible());
    EXPECT_FALSE(f.List1->isVisible());

    f.Option1->click();
    EXPECT_TRUE(f.Option5->isChecked());
    QTest::keyClicks(f.Text1, "Banche");
    f.command1->click();
    EXPECT_EQ(f.Text1->text(), "");
    // The new ledger must be listed without reopening the form, because the next level picks its
    // owner from this same list.
    EXPECT_TRUE(righe(f.List1).contains("Banche"));

    f.Option2->click();
    EXPECT_EQ(f.Label7->text(), "Mastro associato");
    QTest::keyClicks(f.Text1, "Conti correnti");
    f.command1->click();  // no ledger chosen: refused, the text stays
    EXPECT_EQ(p.amb.messaggi.tutto(), MSG_NESSUN_MASTRO);
    EXPECT_EQ(f.Text1->text(), "Conti correnti");
    // indexOf gives -1 for a missing text, and row -1 selects nothing, so the registration below
    // would be refused as it was just before.
    f.List1->setCurrentRow(static_cast<int>(righe(f.List1).indexOf("Banche")));
    f.command1->click();
    EXPECT_TRUE(righe(f.List2).contains("Conti correnti"));
    // Three groups of five digits: 00051 for the owning ledger, 00052 for the entry itself, and
    // 00000 because no sub-account level applies.
    EXPECT_EQ(p.voce("00052").codice_completo, "000510005200000");
}

// From its menu entry the registration opens on the description: a Space typed at once is text there, and the level
// stays "Sottoconto" rather than turning to "Mastro".
class ChartMenu : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A failed ASSERT inside the base SetUp only returns from that function, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure()) return;
        attiva();
    }
};

// Alt+C chooses the option "Conto" and opens no menu, though the menu bar's "Contabilità" has that letter too; a menu
// opened by a letter the form leaves free and closed by Esc gives the focus back to the form's field.
TEST_F(ChartMenu, TheFormsLettersWinOverTheMenuBarsAndEscGivesTheFocusBack) {
    auto* f = apri<RPC>("d1");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    // The key goes to whatever widget holds the focus, as a real keystroke would, and not to Text1
    // by name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(f->Option2->isChecked());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w->menuBar()->activeAction(), nullptr);

    // Choosing the option may have moved the focus, and the check after Esc compares with Text1.
    f->Text1->setFocus(Qt::OtherFocusReason);
    QAction* libero = nullptr;
    for (QAction* m : w->menuBar()->actions()) {
        // mnemonic() turns the letter after "&" into an Alt combination and gives an empty
        // sequence when the text has none.
        const QKeySequence tasto = QKeySequence::mnemonic(m->text());
        bool del_form = false;
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
            del_form = del_form || QKeySequence::mnemonic(b->text()) == tasto;
        // A menu without a letter cannot be opened from the keyboard, so it does not count as
        // free. The loop has no break: the last free menu wins, and any of them would do.
        if (!tasto.isEmpty() && !del_form) libero = m;
    }
    ASSERT_NE(libero, nullptr);
    const QKeySequence tasto = QKeySequence::mnemonic(libero->text());
    // tasto holds the whole Alt combination, so key() takes out the letter and Alt is passed
    // separately as the modifier.
    QTest::keyClick(QApplication::focusWidget(), tasto[0].key(), Qt::AltModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), libero->menu());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    // The field must also work as a starting point again: Tab has to reach another widget of the
    // same form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f->Text1);
    EXPECT_TRUE(f->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ChartMenu, RegistrationOpensOnTheDescription) {
    auto* f = apri<RPC>("d1");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(f->Text1->text(), " ");
    EXPECT_TRUE(f->Option3->isChecked());
    EXPECT_FALSE(f->Option1->isChecked());
    EXPECT_TRUE(f->List2->isVisible());
}

TEST_F(ChartForms, F5OnAFieldHandsTheChoiceBackAndEscKeepsTheText) {
    p.parte(true, "Beta & C. Snc", "Roma");
    // This field searches customers only, which is why the party above is registered first with a
    // matching type.
    core::forms::CampoConto campo(p.ctx, campo_di_tipo(TIPO_CLIENTE));
    campo.setMaxLength(30);
    campo.show();
    campo.setText("Beta");
    // Registered before F5 is sent, because that keyClick returns only when the search window has
    // closed. An ASSERT in here leaves the lambda, not the test.
    nella_finestra_modale([](QWidget* w) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), "ricerca2");
        auto* l = w->findChild<QListWidget*>("List1");
        // A row is the name brought to 31 places with the town after it, so the row text is wider
        // than what the field takes back.
        EXPECT_EQ(l->currentItem()->text().toStdString(), riempi("Beta & C. Snc", 31) + "Roma");
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(&campo, Qt::Key_F5);
    // The field receives the name alone at width 30, equal to its maximum length, without the
    // town.
    EXPECT_EQ(campo.text().toStdString(), riempi("Beta & C. Snc", 30));

    // Esc chooses nothing: what the field held stays.
    campo.setText("Bet");
    nella_finestra_modale([](QWidget* w) { QTest::keyClick(w->findChild<QListWidget*>("List1"), Qt::Key_Escape); });
    QTest::keyClick(&campo, Qt::Key_F5);
    EXPECT_EQ(campo.text(), "Bet");
}

TEST_F(ChartForms, CompletionProposesWhileTypingOnlyWhenTheParameterAsks) {
    core::forms::CampoConto campo(p.ctx, campo_tutte());
    campo.setMaxLength(30);
    campo.show();
    QTest::keyClicks(&campo, "Iva");
    EXPECT_EQ(campo.text(), "Iva");  // parameter off: a plain field

    campo.clear();
    // The field already exists when the parameter changes, so it must consult the context while
    // typing and not only when it is built.
    p.ctx.rec_param_lettura.completamento_automatico = 1;
    QTest::keyClicks(&campo, "Iva");
    EXPECT_EQ(campo.text(), "Iva a detraibilità differita");
    // The three typed letters stay outside the selection and the proposed rest is selected, so the
    // next key overwrites the proposal.
    EXPECT_EQ(campo.selectionStart(), 3);
    EXPECT_EQ(campo.selectedText(), " a detraibilità differita");
    QTest::keyClicks(&campo, " v");  // the blank replaces the proposal; the "v" is completed again
    EXPECT_EQ(campo.text(), "Iva vendite");
    EXPECT_EQ(campo.selectedText(), "endite");
}

TEST_F(ChartForms, VispcShowsAnEntryAndItsOwners) {
    VISPC f(p.ctx);
    f.show();
    f.Text1->setText("Iva vendite");
    f.mostra_voce();
    // A sub-account has two owners: its ledger goes to Label4 and its account to Label3.
    EXPECT_EQ(f.Label4->text(), "Debiti");
    EXPECT_EQ(f.Label3->text(), "Imposta Valore Aggiunto");
    EXPECT_EQ(f.Label18->text(), "0,00");
    f.Text1->setText("Debiti");
    f.mostra_voce();
    // A ledger has no owner, so Label4 carries its nature instead and Label3 is hidden.
    EXPECT_EQ(f.Label4->text(), "patrimoniale");
    EXPECT_FALSE(f.Label3->isVisible());
    f.Text1->setText("Non esiste");
    f.mostra_voce();
    EXPECT_EQ(f.Label15->text(), "");
    // An unknown name is answered with a beep. The total of 1 also shows that the two successful
    // lookups made none.
    EXPECT_EQ(p.amb.messaggi.beeps, 1);
}

TEST_F(ChartForms, VarpcForgetsTheEntryAfterASaveAndWhenTheSearchChanges) {
    std::string banca = p.registra(Livello::Sottoconto, "Banca", "Costi diversi");
    VARPC f(p.ctx);
    f.show();
    // Typed in small letters on purpose: the lookup ignores capitals and Text1 then shows the name
    // as the chart spells it.
    f.text7->setText("banca");
    ASSERT_TRUE(f.cerca());
    EXPECT_EQ(f.Text1->text(), "Banca");
    // 5000 cents are 50.00, which the store holds as the opening balance 50.
    f.text6->imposta_valore(core::Valuta::da_centesimi(5000));
    f.command1->click();
    EXPECT_EQ(p.voce(banca).saldo_iniziale, 50);
    // With the code emptied by the save, a second click has no entry to write to.
    EXPECT_EQ(f.codice(), "");

    // Nothing looked up: "&Registra" writes nothing.
    f.Text1->setText("Altro nome");
    f.command1->click();
    EXPECT_EQ(p.voce(banca).descrizione, "Banca");

    f.text7->setText("Banca");
    ASSERT_TRUE(f.cerca());
    // One letter less in the search text is enough to drop the entry, so a save cannot reach an
    // account that the search no longer names.
    f.text7->setText("Banc");
    EXPECT_EQ(f.codice(), "");
    f.text7->setText("Iva vendite");
    // Earlier messages are cleared so that the text checked below comes from this lookup alone.
    p.amb.messaggi.azzera();
    ASSERT_TRUE(f.cerca());
    EXPECT_TRUE(p.amb.messaggi.tutto().ends_with("L'impostazione originaria è: Iva vendite"));
}

TEST_F(ChartForms, AnpcDeletesAfterTheQuestion) {
    std::string libera = p.registra(Livello::Sottoconto, "Libera", "Costi diversi");
    anpc f(p.ctx);
    f.show();
    f.Text1->setText("Libera");
    // The answer is queued first because the question is asked while click() is still running.
    // "No" must leave both the text and the entry.
    p.amb.messaggi.risposte = {core::RISPOSTA_NO};
    f.command1->click();
    EXPECT_EQ(f.Text1->text(), "Libera");
    EXPECT_TRUE(p.esiste(libera));
    p.amb.messaggi.risposte = {core::RISPOSTA_SI};
    f.command1->click();
    EXPECT_EQ(f.Text1->text(), "");
    EXPECT_FALSE(p.esiste(libera));
}

// Agrees to everything and only counts the print jobs. salva_pdf reports success without writing a
// file, so the test below produces its PDF through scrivi_pdf.
class StampanteFinta : public core::Stampante {
public:
    int stampati = 0;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    // The comma operator counts the job first and then returns true.
    bool stampa(const core::DocumentoStampa&) override { return ++stampati, true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

TEST_F(ChartForms, StpcPrintsAndThePdfHoldsTheSameLines) {
    STPC f(p.ctx);
    StampanteFinta stampante;
    // Set before the click, so that the job reaches the counter and not a real printer.
    f.controllo().imposta_stampante(&stampante);
    f.command1->click();
    EXPECT_EQ(stampante.stampati, 1);
    EXPECT_FALSE(f.controllo().anteprima());
    auto pagine = f.controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][6].substr(0, 7), "Crediti");

    // The checks on the printed document are already done here; only the comparison with the PDF
    // needs the external tool.
    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::string pdf = p.amb.dir.dir() + "piano.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(f.controllo().documento(), QString::fromStdString(pdf)));
    // The PDF's text keeps the words of each line in order; its spacing is the extractor's.
    std::string testo = test::parole(test::testo_pdf(pdf));
    // Both sides pass through parole, so differences in spacing between page and extracted text do
    // not matter.
    for (int i : {1, 2, 4, 12, 13})
        EXPECT_NE(testo.find(test::parole(pagine[0][i])), std::string::npos) << pagine[0][i] << "\n" << testo;
}

TEST_F(ChartForms, ListapcShowsTheRootAloneAndCopiesAClickedNode) {
    LISTAPC f(p.ctx);
    f.show();
    QTreeWidgetItem* radice = f.TreeView1->topLevelItem(0);
    ASSERT_TRUE(radice);
    EXPECT_EQ(radice->text(0), "Piano dei conti");
    EXPECT_FALSE(radice->isExpanded());
    ASSERT_EQ(radice->childCount(), 2);
    // The signal is emitted by hand because the node lies under a collapsed root, where there is
    // no visible row to click.
    emit f.TreeView1->itemClicked(radice->child(1), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), "Mastri economici");
}

}  // namespace
