/*
 * Exercises one edit menu shared by the input fields of a window. The fixture builds a window with
 * two line edits, a rich text and a spin box, and the tests right-click through that window,
 * trigger an entry found by its object name, then look at the clipboard, the field or the open
 * popup. The entries act on the widget with the focus, so focus and selection are set before the
 * click. Menu and clipboard outlive a single test, so the fixture clears the clipboard on entry
 * and closes the menu on exit.
 */
#include "core/forms/menu_modifica.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString, which these macros open when Qt is built inside one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace core::forms {
namespace {

class EditMenuTest : public ::testing::Test {
protected:
    EditMenuTest() : menu(*MenuModifica::installa().menu()) {
        auto* layout = new QVBoxLayout(&finestra);
        campo = new QLineEdit("Mario Rossi", &finestra);
        altro = new QLineEdit("altro", &finestra);
        note = new QTextEdit(&finestra);
        // Bold markup whose plain text is "Nota importante", so a copy that keeps the formatting
        // can be told from one that drops it.
        note->setHtml("<b>Nota</b> importante");
        spin = new QSpinBox(&finestra);
        spin->setRange(0, 1000);
        spin->setValue(123);
        for (QWidget* w : std::initializer_list<QWidget*>{campo, altro, note, spin}) layout->addWidget(w);
        finestra.show();
        finestra.activateWindow();
        // EXPECT, because ASSERT returns from the function and cannot be used in a constructor.
        // Focus checks mean something only once the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&finestra));
        QGuiApplication::clipboard()->clear();
    }
    // The menu is only referenced here, so one left open would still be visible when the next test
    // starts.
    ~EditMenuTest() override { menu.close(); }

    // Through the window, as a real click comes: the window turns a right press into a context-menu request.
    void clic(QWidget* w, Qt::MouseButton tasto) {
        // The click goes to the native window, so the point (5, 5) inside the field is translated
        // to window coordinates.
        QTest::mouseClick(finestra.windowHandle(), tasto, {}, w->mapTo(&finestra, QPoint(5, 5)));
        QApplication::processEvents();
    }
    void clic_destro(QWidget* w) { clic(w, Qt::RightButton); }
    // A failed ASSERT leaves only this helper, not the calling test. trigger() runs the action
    // without a click on the popup, so the menu is closed by hand.
    void scegli(const char* chiave) {
        ASSERT_TRUE(menu.isVisible());
        QAction* azione = menu.findChild<QAction*>(chiave);
        ASSERT_NE(azione, nullptr) << chiave;
        azione->trigger();
        menu.close();
    }
    QString appunti() const { return QGuiApplication::clipboard()->text(); }

    QMenu& menu;
    QWidget finestra;
    QLineEdit* campo;
    QLineEdit* altro;
    QTextEdit* note;
    QSpinBox* spin;
};

TEST_F(EditMenuTest, TheMenuEntries) {
    EXPECT_EQ(menu.objectName(), "PopMenu1");
    QStringList voci;
    for (QAction* a : menu.actions()) voci << (a->isSeparator() ? "-" : a->objectName() + " " + a->text());
    EXPECT_EQ(voci, (QStringList{"popa Taglia", "popb Copia", "popc Incolla", "-", "popd Seleziona tutto"}));
}

TEST_F(EditMenuTest, RightClickOpensTheMenuLeftAndMiddleDoNot) {
    clic(campo, Qt::LeftButton);
    clic(campo, Qt::MiddleButton);
    EXPECT_FALSE(menu.isVisible());
    clic_destro(campo);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(QApplication::activePopupWidget(), &menu) << "the field's own menu does not open";
}

TEST_F(EditMenuTest, AFieldCanDoWithoutTheMenu) {
    senza_menu_modifica(campo);
    clic_destro(campo);
    EXPECT_FALSE(menu.isVisible());
    clic_destro(altro);
    EXPECT_TRUE(menu.isVisible());
}

TEST_F(EditMenuTest, EveryInputFieldOpensTheSameMenu) {
    // The text edit is clicked on its viewport, the child widget that receives its mouse events.
    for (QWidget* w : std::initializer_list<QWidget*>{note->viewport(), spin}) {
        clic_destro(w);
        EXPECT_TRUE(menu.isVisible()) << w->metaObject()->className();
        EXPECT_EQ(QApplication::activePopupWidget(), &menu);
        menu.close();
    }
}

TEST_F(EditMenuTest, TheMenuOpensAtThePointerWhateverTheEventPosition) {
    campo->setFocus();
    QPoint puntatore(120, 90);
    // The pointer at (120, 90) and the event at (400, 300) inside the field differ on purpose: the
    // final position shows which one was used.
    QCursor::setPos(puntatore);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(400, 300),
                             campo->mapToGlobal(QPoint(400, 300)));
    QApplication::sendEvent(campo, &evento);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), puntatore);
}

TEST_F(EditMenuTest, CopyCutPasteSelectAll) {
    campo->setFocus();
    campo->setSelection(0, 5);  // "Mario"
    clic_destro(campo);
    scegli(VOCE_COPIA);
    EXPECT_EQ(appunti(), "Mario");
    EXPECT_EQ(campo->text(), "Mario Rossi");

    campo->setSelection(6, 5);  // "Rossi"
    clic_destro(campo);
    scegli(VOCE_TAGLIA);
    EXPECT_EQ(appunti(), "Rossi");
    EXPECT_EQ(campo->text(), "Mario ");

    // Replaces the five letters of "Mario" in "Mario " with the "Rossi" just cut; the trailing
    // space stays, giving "Rossi ".
    campo->setSelection(0, 5);
    clic_destro(campo);
    scegli(VOCE_INCOLLA);
    EXPECT_EQ(campo->text(), "Rossi ");

    clic_destro(campo);
    scegli(VOCE_SELEZIONA_TUTTO);
    EXPECT_EQ(campo->selectedText(), "Rossi ");
}

TEST_F(EditMenuTest, CopyWithoutASelectionEmptiesTheClipboard) {
    // Text put there first, so the empty result can come only from the copy.
    QGuiApplication::clipboard()->setText("prima");
    campo->setFocus();
    campo->deselect();
    clic_destro(campo);
    scegli(VOCE_COPIA);
    EXPECT_EQ(appunti(), "");
    EXPECT_EQ(campo->text(), "Mario Rossi");
}

TEST_F(EditMenuTest, PasteWithoutTextDeletesTheSelection) {
    campo->setFocus();
    // Six characters cover "Mario " with its space, which leaves "Rossi". The clipboard is still
    // empty from the constructor.
    campo->setSelection(0, 6);
    clic_destro(campo);
    scegli(VOCE_INCOLLA);
    EXPECT_EQ(campo->text(), "Rossi");
}

TEST_F(EditMenuTest, RichTextIsCopiedAsPlainText) {
    note->setFocus();
    note->selectAll();
    clic_destro(note->viewport());
    scegli(VOCE_TAGLIA);
    EXPECT_EQ(appunti(), "Nota importante");
    const QMimeData* dati = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(dati, nullptr);
    EXPECT_FALSE(dati->hasHtml());
    EXPECT_TRUE(note->toPlainText().isEmpty());
}

TEST_F(EditMenuTest, SelectAllInASpinBox) {
    clic_destro(spin);
    scegli(VOCE_SELEZIONA_TUTTO);
    clic_destro(spin);
    scegli(VOCE_COPIA);
    EXPECT_EQ(appunti(), "123");
}

TEST_F(EditMenuTest, TheMenuActsOnTheFieldWithTheFocus) {
    // Without a focus policy the click opens the menu over this field but leaves the focus, and so
    // the target of the copy, on the other one.
    altro->setFocusPolicy(Qt::NoFocus);
    campo->setFocus();
    campo->selectAll();
    clic_destro(altro);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    scegli(VOCE_COPIA);
    EXPECT_EQ(appunti(), "Mario Rossi");
}

TEST_F(EditMenuTest, WithoutAFocusedFieldTheMenuStillOpens) {
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // Opened by a direct call, since a right click on a field would give it the focus again.
    menu_modifica();
    EXPECT_TRUE(menu.isVisible());
    scegli(VOCE_INCOLLA);  // nothing to act on: nothing happens
}

TEST_F(EditMenuTest, AFieldWithItsOwnMenuIsLeftAlone) {
    // The policy is set on the text edit while the click lands on its viewport; the request must
    // still come out of the text edit, once.
    note->setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy richieste(note, &QWidget::customContextMenuRequested);
    clic_destro(note->viewport());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(richieste.count(), 1);
}

}  // namespace
}  // namespace core::forms
