// The notebook and the notecards reached from "Notes", with their parameters dialogs.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "core/print/stampa.h"
#include "core/store/file_dati.h"
#include "office/forms/notes.h"
#include "office/forms/parnote.h"
#include "support/forms/programma.h"
#include "casella_piena.h"
#include "stampante_finta.h"

namespace {

using namespace office;
using office::forms::NOTES;
using office::forms::NOTES2;

// Drives the notebook and notecard windows with mouse, key and menu input, then reads the result
// back from the store, so an edit counts once it has been written and not merely shown. The base
// fixture starts the program, and menu entry "v6" opens the notebook, or the notecards when
// tipo_notes is "2". Both windows move through pages with vaTabPro1 and edit them in rich text
// boxes. Dialogs and the printer are replaced by callbacks or a fake, which must be in place
// before the menu entry that uses them.
class Notebook : public test::ProgrammaAvviato {
protected:
    NOTES* f = nullptr;
    void SetUp() override {
        test::ProgrammaAvviato::SetUp();
        f = apri<NOTES>("v6");
        ASSERT_NE(f, nullptr);
    }
    // Opens its own Notes on each call, so the answer comes from the store and not from the window
    // under test. The stored HTML is reduced to plain text. A key is "1", the tab and a two-digit
    // page: "1206" is tab 2, page 6.
    std::string pagina(const std::string& chiave) {
        Notes n(ctx);
        EXPECT_EQ(n.apri(), core::STATO_OK);
        return QTextDocumentFragment::fromHtml(QString::fromStdString(n.leggi(chiave))).toPlainText().toStdString();
    }
    // Moves to the end first, so typing adds to what the page already holds. The text goes in as
    // key events, which a read-only box ignores; setting the text from code would bypass that.
    void scrivi(QTextEdit* box, const char* testo) {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, testo);
    }
};

TEST_F(Notebook, TypedPagesAreKeptAndBoxesWithoutAPageTakeNothing) {
    EXPECT_TRUE(f->RichTextBox1->isReadOnly());
    EXPECT_TRUE(f->RichTextBox2->isReadOnly());
    QTest::mouseClick(f->Avanti, Qt::LeftButton);  // tab 0, page 01 alone on the right
    EXPECT_TRUE(f->RichTextBox1->isReadOnly());
    scrivi(f->RichTextBox2, "prima");
    // Even pages fall in the left box and odd ones in the right, so page 10 is typed in
    // RichTextBox1.
    f->vaTabPro1->vai(0, 10);
    scrivi(f->RichTextBox1, "decima");
    // Asking for page 7 opens the pair 6 and 7; asking for page 6 further down opens the same
    // pair.
    f->vaTabPro1->vai(2, 7);
    scrivi(f->RichTextBox1, "sei");
    scrivi(f->RichTextBox2, "sette");

    // The divider of tab 1 shows page 10 of tab 0, closed to typing; its right box takes nothing.
    f->vaTabPro1->vai(1, 0);
    EXPECT_EQ(f->RichTextBox1->toPlainText(), "decima");
    EXPECT_TRUE(f->RichTextBox1->isReadOnly());
    EXPECT_TRUE(f->RichTextBox2->isReadOnly());
    scrivi(f->RichTextBox1, "x");
    scrivi(f->RichTextBox2, "y");
    EXPECT_EQ(pagina("1010"), "decima");
    EXPECT_EQ(pagina("1001"), "prima");
    EXPECT_EQ(pagina("1206"), "sei");
    EXPECT_EQ(pagina("1207"), "sette");

    // Closed and opened again from the menu: the pages come back from the file.
    f->close();
    // A deletion posted by close() would wait for the event loop. Handling it here removes the old
    // window before the menu opens the new one; the old f must not be used after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = apri<NOTES>("v6");
    ASSERT_NE(f, nullptr);
    f->vaTabPro1->vai(2, 6);
    EXPECT_EQ(f->RichTextBox1->toPlainText(), "sei");
    EXPECT_EQ(f->RichTextBox2->toPlainText(), "sette");

    // A page cleared is stored empty.
    f->RichTextBox1->clear();
    // clear() sends no key event, so the store has to follow changes of the text and not
    // keystrokes. The window is still open when the page is read.
    EXPECT_EQ(pagina("1206"), "");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(Notebook, FullPageRefusesWhateverWouldPassTheLimitAndKeepsItsText) {
    f->vaTabPro1->vai(0, 1);
    auto* box = f->RichTextBox2;
    scrivi(box, "prima");
    // Inserted past the limit: nothing of it stays.
    box->insertPlainText(QString(CARATTERI_PAGINA_NOTEBOOK, 'a'));
    EXPECT_EQ(box->toPlainText(), "prima");
    EXPECT_EQ(pagina("1001"), "prima");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // 5 letters of "prima" plus the limit less 5 make exactly the limit, which is accepted: the
    // page may be full but not fuller.
    box->insertPlainText(QString(CARATTERI_PAGINA_NOTEBOOK - 5, 'a'));
    const std::string piena = pagina("1001");
    ASSERT_EQ(piena.size(), static_cast<std::size_t>(CARATTERI_PAGINA_NOTEBOOK));
    // Drops the beep of the refused insertion, so every attempt below starts counting from zero.
    amb.messaggi.azzera();

    auto al = [&](int posizione) { test::cursore_a(box, posizione); };
    QApplication::clipboard()->setText("XY");
    // Stands in for the right-click: notes menu entries act on the sheet named here, 2 being
    // RichTextBox2.
    ctx.foglio_attivo = 2;
    // The position matters: cutting the excess off the end would restore the text for a key typed
    // at the end, but would lose an old character for one typed at the start or in the middle.
    const test::Tentativo tentativi[] = {
        {"X at the start", [&] { al(0); QTest::keyClick(box, Qt::Key_X); }},
        {"X in the middle", [&] { al(1500); QTest::keyClick(box, Qt::Key_X); }},
        {"X at the end", [&] { al(CARATTERI_PAGINA_NOTEBOOK); QTest::keyClick(box, Qt::Key_X); }},
        {"Ctrl+V", [&] { al(3); QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"the notes menu's paste", [&] { al(3); f->esegui_voce_notes("pop7c"); }},
    };
    for (const auto& t : tentativi) {
        t.fai();
        EXPECT_EQ(amb.messaggi.beeps, 1) << t.come;
        EXPECT_TRUE(box->toPlainText().toStdString() == piena) << t.come;  // not printed: 3000 characters
        EXPECT_TRUE(pagina("1001") == piena) << t.come;
        amb.messaggi.azzera();
    }
}

TEST_F(Notebook, ParametersOkRefreshesTheOpenNotebookAndKeepsTheNotecards) {
    // The callback is registered before the menu entry, because the modal dialog holds up that
    // call until it is closed.
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* d = qobject_cast<office::forms::PARNOTE1*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Parametri Notebook");
        d->scegli_colore = [](const QColor&) { return QColor(255, 0, 0); };
        QTest::mouseClick(d->command[2], Qt::LeftButton);
        d->scegli_colore = [](const QColor& c) { return c; };  // cancelled: the preset comes back
        QTest::mouseClick(d->command8, Qt::LeftButton);
        d->testo[2]->selectAll();
        // 14 characters are typed and the first 9 remain, which is "Fornitori".
        QTest::keyClicks(d->testo[2], "Fornitori12345");
        QTest::mouseClick(d->bianco[2], Qt::LeftButton);
        QTest::mouseClick(d->command5, Qt::LeftButton);
    });
    f->esegui_voce_notes("pop7g");
    // The dialog's fields count from 1 and the tabs from 0, so testo[2] is the caption of tab 1.
    EXPECT_EQ(f->vaTabPro1->tabText(1), "Fornitori") << "captions stop at 9 characters";
    EXPECT_EQ(f->vaTabPro1->colore_scheda(1), QColor(255, 0, 0));
    EXPECT_EQ(f->vaTabPro1->colore_etichetta(1), QColor(Qt::white));
    EXPECT_EQ(f->vaTabPro1->tabText(0), "Note 1");
    core::RecParametriNotes p;
    ASSERT_EQ(leggi_parametri_notes(ctx, p), core::STATO_OK);
    EXPECT_EQ(p.etichette_notebook[2], "Fornitori");
    EXPECT_EQ(p.colori_notebook[2], 0x0000FF) << "stored with red in the low byte";
    EXPECT_EQ(p.colore_copertina, 0x808080);
    // Notebook and notecard settings share one record, so OK must carry over the card values it
    // did not edit.
    EXPECT_EQ(p.etichette_schede[1], "Scheda 1");
    EXPECT_EQ(p.colori_schede[8], 0xFFFFFF);

    // "Annulla" writes nothing.
    test::quando_modale(w.get(), [](QWidget* m) {
        auto* d = qobject_cast<office::forms::PARNOTE1*>(m);
        ASSERT_NE(d, nullptr);
        d->testo[1]->setText("Altro");
        QTest::mouseClick(d->Command6, Qt::LeftButton);
    });
    f->esegui_voce_notes("pop7g");
    ASSERT_EQ(leggi_parametri_notes(ctx, p), core::STATO_OK);
    EXPECT_EQ(p.etichette_notebook[1], "Note 1");
    EXPECT_EQ(f->vaTabPro1->tabText(0), "Note 1");
}

using test::StampanteFinta;

TEST_F(Notebook, MenuEntriesActOnTheRightClickedBox) {
    f->vaTabPro1->vai(0, 1);
    f->RichTextBox2->setFocus();
    f->RichTextBox2->insertHtml("<b>grassetto</b>");
    f->RichTextBox2->selectAll();
    ctx.foglio_attivo = 2;
    f->esegui_voce_notes("pop7b");
    const QMimeData* m = QApplication::clipboard()->mimeData();
    EXPECT_EQ(QApplication::clipboard()->text(), "grassetto");
    ASSERT_NE(m, nullptr);
    // Copying from the menu gives plain text: the bold of the inserted HTML must not reach the
    // clipboard.
    EXPECT_FALSE(m->hasHtml());

    // "Font" applies the dialog's font to the selection, and the page is written with it.
    f->scegli_font = [](const QFont& prima) {
        QFont n = prima;
        n.setItalic(true);
        return n;
    };
    f->esegui_voce_notes("pop7e");
    EXPECT_TRUE(f->RichTextBox2->currentFont().italic());
    // Reads the raw HTML, since pagina() would strip the italic this looks for.
    Notes n(ctx);
    ASSERT_EQ(n.apri(), core::STATO_OK);
    EXPECT_NE(n.leggi("1001").find("italic"), std::string::npos);

    // "Stampa" sends the box's rich text to the printer, without a preview.
    StampanteFinta stampante;
    f->stampante = &stampante;
    f->esegui_voce_notes("pop7f");
    ASSERT_EQ(stampante.stampati.size(), 1u);
    bool testo = false;
    for (const auto& op : stampante.stampati[0].operazioni)
        if (auto* b = std::get_if<core::OpBloccoTesto>(&op)) testo = b->ricco && b->testo.find("grassetto") != std::string::npos;
    EXPECT_TRUE(testo);
}

TEST_F(Notebook, DraggingTheTabStripMovesTheWindowNeverPastTheTopLeftEdge) {
    // Inside an MDI area the form sits in a QMdiSubWindow, and that frame is what moves; elsewhere
    // the form moves itself.
    QWidget* cornice = f->parentWidget() && f->parentWidget()->inherits("QMdiSubWindow") ? f->parentWidget() : f;
    cornice->move(40, 30);
    const QPoint da(f->vaTabPro1->width() - 5, 5);
    QTest::mousePress(f->vaTabPro1, Qt::LeftButton, {}, da);
    QTest::mouseRelease(f->vaTabPro1, Qt::LeftButton, {}, da + QPoint(-10, 20));
    // (40, 30) moved by (-10, 20) gives (30, 50).
    EXPECT_EQ(cornice->pos(), QPoint(30, 50));
    QTest::mousePress(f->vaTabPro1, Qt::LeftButton, {}, da);
    QTest::mouseRelease(f->vaTabPro1, Qt::LeftButton, {}, da + QPoint(-100, -200));
    // The drag would lead to (-70, -150); each coordinate is held at 0.
    EXPECT_EQ(cornice->pos(), QPoint(0, 0));
}

class Notecards : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        // The last tab outlives the window and the fixture, so it is reset here or a test would
        // start on the tab left by an earlier one.
        ultima_scheda_notecards = 0;
        test::ProgrammaAvviato::SetUp();
        // Set before "v6" is chosen, as this value decides which of the two windows opens.
        ctx.rec_param_lettura.tipo_notes = "2";
    }
};

TEST_F(Notecards, CardsAreWrittenAndTheLastTabIsRemembered) {
    auto* f = apri<NOTES2>("v6");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->vaTabPro1->scheda(), 0);
    EXPECT_EQ(f->vaTabPro1->tabText(2), "Scheda 3");
    f->vaTabPro1->setCurrentIndex(3);
    f->RichTextBox1->setFocus();
    QTest::keyClicks(f->RichTextBox1, "telefonare");
    // 10 typed letters plus 3500 make 3510, more than a notebook page would take.
    f->RichTextBox1->insertPlainText(QString(3500, 'b'));
    EXPECT_EQ(f->RichTextBox1->toPlainText().size(), 3510) << "a notecard has no size limit";
    f->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = apri<NOTES2>("v6");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->vaTabPro1->scheda(), 3);
    EXPECT_TRUE(f->RichTextBox1->toPlainText().startsWith("telefonare"));
}

}  // namespace
