// The keys every form answers to alike, in the real main window after the demo company was chosen: a form opens
// on its first field, a tab widget changes page by Ctrl+Tab and Ctrl+PgDn, a held Alt and letter presses once.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <iostream>

#include "core/forms/tastiera.h"
#include "form_registrate.h"

namespace {

using core::forms::campo_modificabile;

bool ha_campi(QWidget* form) {
    for (QWidget* c : form->findChildren<QWidget*>())
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && campo_modificabile(c))
            return true;
    return false;
}

class Tastiera : public test::FormRegistrate {
protected:
    void SetUp() override {
        FormRegistrate::SetUp();
        if (HasFatalFailure()) return;
        attiva();
    }

    // Opens a modeless form from its menu entry: its sub-window, active.
    QMdiSubWindow* apri_finestra(const char* chiave) {
        const auto prima = w->area()->subWindowList();
        w->azione(chiave)->trigger();
        QMdiSubWindow* s = w->area()->activeSubWindow();
        EXPECT_TRUE(s && !prima.contains(s)) << chiave;
        return s && !prima.contains(s) ? s : nullptr;
    }
};

// Right after it shows, whichever way it opens, a form that has fields has the keyboard on one of them.
TEST_F(Tastiera, EveryFormOpensWithTheFocusOnAField) {
    int provate = 0;
    QStringList senza_campi;
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        con_form(a, [&](QWidget* finestra) {
            QWidget* form = test::form_in(finestra);
            if (!ha_campi(form)) {
                senza_campi << QString::fromStdString(a.form);
                return;
            }
            ++provate;
            // A window that is not active yet shows where its focus will be.
            QWidget* f = finestra->isActiveWindow() ? QApplication::focusWidget() : finestra->focusWidget();
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(form->isAncestorOf(f) && campo_modificabile(f))
                << "focus on " << f->metaObject()->className() << " " << f->objectName().toStdString();
        });
        pulisci();
        if (HasFatalFailure()) return;
    }
    std::cout << "forms with fields: " << provate << "; without: " << senza_campi.join(' ').toStdString() << "\n";
    EXPECT_GE(provate, 100);
}

// The forms that opened on their tab or their button: the first field takes what is typed at once.
TEST_F(Tastiera, TheFirstKeysTypedGoIntoTheFirstField) {
    struct Caso {
        const char* chiave;
        const char* campo;
        bool digita;
    } casi[] = {{"g2", "Text1", true}, {"h2", "Text1", true}, {"g3", "text17", true}, {"a1", "Combo1", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiave);
        const Apertura a{"", c.chiave, shell::azione_menu(c.chiave)->mostra == shell::Mostra::Modale};
        const bool aperta = con_form(a, [&](QWidget* finestra) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->objectName().toStdString(), c.campo);
            if (auto* tab = test::form_in(finestra)->findChild<QTabWidget*>()) {
                EXPECT_EQ(tab->currentIndex(), 0);
            }
            if (!c.digita) return;
            QTest::keyClicks(f, "Rossi");
            auto* campo = qobject_cast<QLineEdit*>(f);
            ASSERT_NE(campo, nullptr);
            EXPECT_EQ(campo->text(), "Rossi");
        });
        EXPECT_TRUE(aperta);
        pulisci();
    }
}

// A list with no line chosen yet, reached from the keyboard: Home chooses its first line, and so does the first
// Down; the next Down goes on to the second. The payment terms of a new customer (reached by their letter) and the
// ledgers a new chart account goes under.
TEST_F(Tastiera, HomeAndTheFirstDownChooseTheFirstLineOfAList) {
    struct Caso {
        const char* chiave;
        const char* lista;
        Qt::Key lettera;  // the caption's letter that reaches the list, or the option showing it
    } casi[] = {{"g2", "List1", Qt::Key_D}, {"d1", "List1", Qt::Key_C}};
    for (const Caso& c : casi)
        for (Qt::Key tasto : {Qt::Key_Home, Qt::Key_Down}) {
            SCOPED_TRACE(std::string(c.chiave) + (tasto == Qt::Key_Home ? " Home" : " Down"));
            const Apertura a{"", c.chiave, shell::azione_menu(c.chiave)->mostra == shell::Mostra::Modale};
            const bool aperta = con_form(a, [&](QWidget* finestra) {
                auto* l = test::form_in(finestra)->findChild<QListWidget*>(c.lista);
                ASSERT_NE(l, nullptr);
                QTest::keyClick(QApplication::focusWidget(), c.lettera, Qt::AltModifier);
                if (QApplication::focusWidget() != l) l->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), l);
                ASSERT_GE(l->count(), 2);
                ASSERT_TRUE(l->selectedItems().isEmpty());
                QTest::keyClick(l, tasto);
                EXPECT_EQ(l->currentRow(), 0);
                EXPECT_TRUE(l->item(0)->isSelected());
                QTest::keyClick(l, Qt::Key_Down);
                EXPECT_EQ(l->currentRow(), 1);
                EXPECT_TRUE(l->item(1)->isSelected());
                EXPECT_FALSE(l->item(0)->isSelected());
            });
            EXPECT_TRUE(aperta);
            pulisci();
        }
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp back, from a field of the page; the
// main window's other window stays behind. A grid keeps Ctrl+Tab for its own way out (below): where the page's field
// is one, Ctrl+Tab and Ctrl+Shift+Tab are pressed from the tab bar.
TEST_F(Tastiera, TabWidgetsChangePageByCtrlTabAndCtrlPageDown) {
    struct Tasto {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        int passo;
    } tasti[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_PageDown, Qt::ControlModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, -1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                 {Qt::Key_PageUp, Qt::ControlModifier, -1},
                 {Qt::Key_Tab, Qt::ControlModifier, 1}};
    for (const char* chiave : {"g2", "e14", "v8"}) {
        SCOPED_TRACE(chiave);
        QMdiSubWindow* altra = apri_finestra("b1");
        QMdiSubWindow* s = apri_finestra(chiave);
        ASSERT_TRUE(altra && s);
        QTabWidget* schede = nullptr;
        for (QTabWidget* t : s->findChildren<QTabWidget*>())
            if (!schede && t->isVisible() && t->count() > 1) schede = t;
        ASSERT_NE(schede, nullptr);
        const int n = schede->count();
        int attesa = schede->currentIndex();
        for (const Tasto& t : tasti) {
            SCOPED_TRACE(QKeySequence(t.tasto | t.modificatori).toString().toStdString());
            QWidget* f = QApplication::focusWidget();
            ASSERT_TRUE(f && s->isAncestorOf(f));
            auto* griglia = qobject_cast<QAbstractItemView*>(f);
            if (griglia && griglia->tabKeyNavigation() && (t.tasto == Qt::Key_Tab || t.tasto == Qt::Key_Backtab)) {
                f = schede->tabBar();
                f->setFocus(Qt::TabFocusReason);
            }
            QTest::keyClick(f, t.tasto, t.modificatori);
            attesa = (attesa + t.passo + n) % n;
            EXPECT_EQ(schede->currentIndex(), attesa);
            EXPECT_EQ(w->area()->activeSubWindow(), s);
            f = QApplication::focusWidget();
            EXPECT_TRUE(f && (schede->currentWidget()->isAncestorOf(f) || f == schede->tabBar()));
        }
        pulisci();
    }
}

// Every grid that keeps Tab for its cells, in every form, is left by Ctrl+Tab forward and by Ctrl+Shift+Tab back,
// for a control of the same form; the main window's window switch, which those keys are elsewhere, stays put.
TEST_F(Tastiera, EveryGridIsLeftByCtrlTabForwardAndBack) {
    int griglie = 0;
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        con_form(a, [&](QWidget* finestra) {
            auto* sotto = qobject_cast<QMdiSubWindow*>(finestra);
            if (sotto) w->area()->setActiveSubWindow(sotto);
            finestra->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(finestra->window()));
            QWidget* form = test::form_in(finestra);
            for (QAbstractItemView* g : form->findChildren<QAbstractItemView*>()) {
                if (!g->tabKeyNavigation() || !g->isVisible() || !g->isEnabled() || !(g->focusPolicy() & Qt::TabFocus))
                    continue;
                ++griglie;
                SCOPED_TRACE(g->objectName().toStdString());
                for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
                    g->setFocus(Qt::OtherFocusReason);
                    ASSERT_EQ(QApplication::focusWidget(), g);
                    const Qt::KeyboardModifiers m =
                        k == Qt::Key_Tab ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
                    QTest::keyClick(g, k, m);
                    QWidget* f = QApplication::focusWidget();
                    EXPECT_TRUE(f && f != g && !g->isAncestorOf(f) && form->isAncestorOf(f))
                        << (f ? f->objectName().toStdString() : "no focus");
                    if (sotto) {
                        EXPECT_EQ(w->area()->activeSubWindow(), sotto);
                    }
                }
            }
        });
        pulisci();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(griglie, 5);
}

// In every set of options of every form the focus shows the choice: the focus put on another option by Tab goes
// to the one chosen, and the arrows move the choice with the focus.
TEST_F(Tastiera, InEveryOptionSetTheFocusIsOnTheChoice) {
    int insiemi = 0;
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        con_form(a, [&](QWidget* finestra) {
            in_primo_piano(finestra);
            if (HasFatalFailure()) return;
            QMap<QObject*, QList<QRadioButton*>> per_insieme;
            for (QRadioButton* o : test::form_in(finestra)->findChildren<QRadioButton*>())
                if (o->isVisible() && o->isEnabled())
                    per_insieme[o->group() ? static_cast<QObject*>(o->group()) : o->parentWidget()] << o;
            for (const QList<QRadioButton*>& opzioni : per_insieme) {
                QRadioButton* scelta = nullptr;
                for (QRadioButton* o : opzioni)
                    if (o->isChecked()) scelta = o;
                if (opzioni.size() < 2 || !scelta) continue;
                ++insiemi;
                SCOPED_TRACE(scelta->objectName().toStdString());
                QRadioButton* altra = opzioni.front() == scelta ? opzioni.back() : opzioni.front();
                auto fuoco = [] { return QApplication::focusWidget(); };
                altra->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(fuoco(), scelta);
                for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
                    if (!opzioni.contains(fuoco())) break;  // the choice changed the form
                    QTest::keyClick(fuoco(), k);
                    auto* o = qobject_cast<QRadioButton*>(fuoco());
                    if (o && opzioni.contains(o)) {
                        EXPECT_TRUE(o->isChecked()) << o->objectName().toStdString();
                    }
                }
            }
        });
        pulisci();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(insiemi, 20);
}

// A form of a test with one button that counts its presses, shown in the main window or modally.
struct FormPulsante : QDialog {
    int premuto = 0;
    explicit FormPulsante(QWidget* padre = nullptr) : QDialog(padre) {
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLineEdit(this));
        auto* b = new QPushButton("Stampa", this);
        b->setObjectName("stampa");
        b->setAutoDefault(false);
        l->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this] { ++premuto; });
    }
};

// Alt+S held down: the keyboard sends the press again and again; the button is pressed once.
TEST_F(Tastiera, AHeldLetterPressesItsButtonOnce) {
    QPointer<FormPulsante> form;
    registro.registra("PROVA", [&form](core::Contesto&) -> QWidget* {
        form = new FormPulsante;
        return form.data();
    });
    auto tieni_premuto = [](QWidget* finestra, const QPointer<FormPulsante>& f) {
        QWindow* w = finestra->window()->windowHandle();
        ASSERT_NE(w, nullptr);
        QTest::simulateEvent(w, true, Qt::Key_S, Qt::AltModifier, "s", false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f || f->premuto > 0; }));
        for (int i = 0; i < 5; ++i) {
            QTest::simulateEvent(w, false, Qt::Key_S, Qt::AltModifier, "s", true);
            QTest::simulateEvent(w, true, Qt::Key_S, Qt::AltModifier, "s", true);
        }
        QTest::simulateEvent(w, false, Qt::Key_S, Qt::AltModifier, "s", false);
        QTest::qWait(300);  // a press Qt animates lands after 100 ms
        ASSERT_TRUE(f);
        EXPECT_EQ(f->premuto, 1);
    };
    for (bool modale : {false, true}) {
        SCOPED_TRACE(modale ? "modal" : "in the main window");
        con_form({"PROVA", "", modale}, [&](QWidget* finestra) {
            if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) w->area()->setActiveSubWindow(s);
            ASSERT_EQ(form->findChild<QPushButton*>("stampa")->text(), "&Stampa");
            tieni_premuto(finestra, form);
        });
        pulisci();
    }
}

}  // namespace
