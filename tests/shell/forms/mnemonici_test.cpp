// Alt and a button's underlined letter, typed in a form of the real main window: the form's button is pressed, the
// menu bar (whose letters count for the whole main window) opens nothing. The rest of the menu bar's keys stay.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <iostream>
#include <map>

#include "core/forms/anteprima.h"
#include "form_registrate.h"
#include "vat/forms/liqiva.h"

namespace {

// A button of a form, found again in a fresh opening of the same form by its place among the form's buttons.
struct Pulsante {
    qsizetype indice;
    QString testo;
    QKeySequence tasto;
};

QList<QAbstractButton*> pulsanti_di(QWidget* finestra) {
    return test::form_in(finestra)->findChildren<QAbstractButton*>();
}

class Mnemonici : public test::FormRegistrate {
protected:
    void SetUp() override {
        FormRegistrate::SetUp();
        if (HasFatalFailure()) return;
        attiva();
    }

    // The window active, the focus inside it, as after the user clicked it.
    void metti_in_primo_piano(QWidget* finestra) {
        QWidget* cornice = finestra->window();
        if (!cornice->isActiveWindow()) {
            cornice->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(cornice));
        }
        if (auto* s = qobject_cast<QMdiSubWindow*>(finestra)) w->area()->setActiveSubWindow(s);
        QWidget* fuoco = QApplication::focusWidget();
        if (!fuoco || !finestra->isAncestorOf(fuoco)) test::form_in(finestra)->setFocus(Qt::OtherFocusReason);
        fuoco = QApplication::focusWidget();
        if (!fuoco || !finestra->isAncestorOf(fuoco))
            for (QWidget* c : test::form_in(finestra)->findChildren<QWidget*>())
                if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
                    c->setFocus(Qt::OtherFocusReason);
                    break;
                }
    }

    // Types Alt and the letter in the form: true when the button was pressed; no menu may open.
    bool premuto_da_tastiera(QWidget* finestra, QAbstractButton* b, const QKeySequence& tasto) {
        bool premuto = false;
        QObject::connect(b, &QAbstractButton::pressed, b, [&premuto] { premuto = true; });
        // A window the press opens over the form is closed: only the press counts here.
        QObject attesa;
        test::quando_modale(&attesa, [finestra](QWidget* m) {
            if (m != finestra) test::chiudi_finestra(m);
        });
        QWidget* fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco ? fuoco : finestra, tasto[0].key(), tasto[0].keyboardModifiers());
        EXPECT_EQ(w->menuBar()->activeAction(), nullptr) << "a menu of the menu bar took it";
        if (QWidget* p = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "a menu opened: " << p->objectName().toStdString();
            p->close();
        }
        w->menuBar()->setActiveAction(nullptr);
        return premuto;
    }
};

TEST_F(Mnemonici, EachButtonOfEveryFormIsPressedByItsLetterAndNoMenuOpens) {
    int provati = 0;
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        std::vector<Pulsante> pulsanti;
        const bool aperta = con_form(a, [&](QWidget* finestra) {
            const auto tutti = pulsanti_di(finestra);
            for (qsizetype i = 0; i < tutti.size(); ++i) {
                QAbstractButton* b = tutti[i];
                const QKeySequence tasto = QKeySequence::mnemonic(b->text());
                if (b->isVisible() && b->isEnabled() && !tasto.isEmpty()) pulsanti.push_back({i, b->text(), tasto});
            }
        });
        pulisci();
        if (!aperta) continue;
        for (const Pulsante& p : pulsanti) {
            SCOPED_TRACE(p.testo.toStdString());
            con_form(a, [&](QWidget* finestra) {
                const auto tutti = pulsanti_di(finestra);
                ASSERT_GT(tutti.size(), p.indice);
                QAbstractButton* b = tutti[p.indice];
                ASSERT_EQ(b->text(), p.testo);
                metti_in_primo_piano(finestra);
                if (HasFatalFailure()) return;
                EXPECT_TRUE(premuto_da_tastiera(finestra, b, p.tasto)) << "not pressed by its letter";
            });
            pulisci();
            ++provati;
            if (HasFatalFailure()) return;
        }
    }
    std::cout << "buttons pressed by their letter: " << provati << "\n";
    EXPECT_GE(provati, 150);
}

// Every letter of a form, as Qt counts them (visible, enabled): buttons, labels with a buddy, group boxes, tabs.
std::multimap<QChar, QString> lettere_di(QWidget* form) {
    std::multimap<QChar, QString> l;
    auto segna = [&](const QString& testo) {
        const QKeySequence k = QKeySequence::mnemonic(testo);
        if (!k.isEmpty()) l.emplace(QChar(k[0].key()).toLower(), testo);
    };
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) segna(b->text());
        if (auto* e = qobject_cast<QLabel*>(w); e && e->buddy()) segna(e->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) segna(g->title());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) segna(t->tabText(i));
    }
    return l;
}

// No form gives one letter to two controls (Alt and that letter would only move the focus between them), and every
// check box with a caption that is not one choice of an exclusive group has a letter, however many boxes its window
// holds.
TEST_F(Mnemonici, EveryCheckBoxHasALetterAndNoFormGivesOneTwice) {
    for (const Apertura& a : aperture()) {
        SCOPED_TRACE(a.form + (a.chiave.empty() ? "" : " from " + a.chiave));
        con_form(a, [&](QWidget* finestra) {
            for (QCheckBox* c : test::form_in(finestra)->findChildren<QCheckBox*>()) {
                const bool scelta = c->group() && c->group()->exclusive();
                if (c->isVisible() && c->isEnabled() && !c->text().isEmpty() && !scelta) {
                    EXPECT_FALSE(QKeySequence::mnemonic(c->text()).isEmpty()) << c->text().toStdString();
                }
            }
            const auto lettere = lettere_di(test::form_in(finestra));
            for (auto it = lettere.begin(); it != lettere.end(); it = lettere.upper_bound(it->first)) {
                if (lettere.count(it->first) < 2) continue;
                QStringList testi;
                for (auto [da, a] = lettere.equal_range(it->first); da != a; ++da) testi << da->second;
                ADD_FAILURE() << "letter " << QString(it->first).toStdString() << ": "
                              << testi.join(", ").toStdString();
            }
        });
        pulisci();
    }
}

// The annual settlements: each check box says yes or no on its own and so has a letter, which ticks it and
// unticks it again.
TEST_F(Mnemonici, AnnualSettlementBoxesTakeTheirLetters) {
    for (const char* chiave : {"e7", "e7x"}) {
        SCOPED_TRACE(chiave);
        w->azione(chiave)->trigger();
        QPointer<QMdiSubWindow> s = w->area()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        int caselle = 0;
        for (QCheckBox* c : s->findChildren<QCheckBox*>()) {
            if (!c->isVisible() || !c->isEnabled()) continue;
            SCOPED_TRACE(c->text().toStdString());
            ++caselle;
            const QKeySequence tasto = QKeySequence::mnemonic(c->text());
            ASSERT_FALSE(tasto.isEmpty()) << "no letter";
            metti_in_primo_piano(s);
            const bool prima = c->isChecked();
            for (bool spuntata : {!prima, prima}) {
                QTest::keyClick(QApplication::focusWidget(), tasto[0].key(), Qt::AltModifier);
                EXPECT_EQ(c->isChecked(), spuntata);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            }
        }
        EXPECT_GE(caselle, 4);
        pulisci();
    }
}

// "Clienti" > "Registrazione": Alt+A does what "&Annulla" does, the form closes and no menu opens.
TEST_F(Mnemonici, AltAClosesTheCustomerFormAsItsCancelButtonDoes) {
    const auto prima = w->area()->subWindowList();
    w->azione("g2")->trigger();
    ASSERT_EQ(w->area()->subWindowList().size(), prima.size() + 1);
    QMdiSubWindow* s = w->area()->subWindowList().back();
    auto* annulla = s->findChild<QPushButton*>("Command2");
    ASSERT_NE(annulla, nullptr);
    ASSERT_EQ(annulla->text(), "&Annulla");
    QPointer<QMdiSubWindow> finestra(s);
    metti_in_primo_piano(s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!finestra || !finestra->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// The register and settlement windows have the twelve months as options: Alt+O presses "OK" and leaves the month
// chosen as it was; Alt+I chooses no month: it goes to the window's control with that letter, or opens "Iva".
TEST_F(Mnemonici, PeriodWindowsKeepTheMonthAndLeaveTheMenuTheirLetters) {
    QMenu* iva = nullptr;
    for (QAction* m : w->menuBar()->actions())
        if (m->text() == "&Iva") iva = m->menu();
    ASSERT_NE(iva, nullptr);
    for (const char* chiave : {"e3", "e6"}) {
        SCOPED_TRACE(chiave);
        w->azione(chiave)->trigger();
        QPointer<QMdiSubWindow> s = w->area()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        auto scelte = [&s] {
            QStringList v;
            for (QRadioButton* o : s->findChildren<QRadioButton*>())
                if (o->isChecked()) v << o->objectName();
            return v;
        };
        const QStringList prima = scelte();
        ASSERT_FALSE(prima.isEmpty());
        QPushButton* ok = nullptr;
        for (QPushButton* b : s->findChildren<QPushButton*>())
            if (test::senza_mnemonico(b->text()) == "OK") ok = b;
        ASSERT_NE(ok, nullptr);
        metti_in_primo_piano(s);
        EXPECT_TRUE(premuto_da_tastiera(s, ok, QKeySequence(Qt::ALT | Qt::Key_O)));
        ASSERT_TRUE(s && s->isVisible());
        EXPECT_EQ(scelte(), prima);

        // A control of the window with that letter takes it before the menu bar; without one "Iva" opens.
        const QKeySequence alt_i(Qt::ALT | Qt::Key_I);
        bool del_form = false;
        for (QAbstractButton* b : s->findChildren<QAbstractButton*>())
            del_form = del_form || (b->isVisible() && QKeySequence::mnemonic(b->text()) == alt_i);
        metti_in_primo_piano(s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), del_form ? nullptr : iva);
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
        EXPECT_EQ(scelte(), prima);
        pulisci();
    }
}

// The settlement by keys: "Definitiva" and "Antepr. di stampa" tick and untick by their letters, Alt+O runs it into
// the preview, and after "Crea PDF" the status bar names the file written, with its whole path.
TEST_F(Mnemonici, SettlementBoxesTakeTheirLettersAndTheStatusBarNamesThePdf) {
    w->resize(1366, 738);
    w->azione("e6")->trigger();
    QPointer<QMdiSubWindow> s = w->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    auto* f = qobject_cast<vat::forms::LIQIVA*>(s->widget());
    ASSERT_NE(f, nullptr);
    metti_in_primo_piano(s);
    for (QCheckBox* c : {f->Check1, f->Check3}) {
        SCOPED_TRACE(c->text().toStdString());
        const QKeySequence tasto = QKeySequence::mnemonic(c->text());
        ASSERT_FALSE(tasto.isEmpty());
        for (bool spuntata : {true, false}) {
            QTest::keyClick(QApplication::focusWidget(), tasto[0].key(), Qt::AltModifier);
            EXPECT_EQ(c->isChecked(), spuntata);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
    QTest::keyClick(QApplication::focusWidget(), QKeySequence::mnemonic(f->Check3->text())[0].key(),
                    Qt::AltModifier);
    ASSERT_TRUE(f->Check3->isChecked());

    const QString pdf = QString::fromStdString(amb.dir.dir() + "liquidazione.pdf");
    bool anteprima = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* a = qobject_cast<core::forms::ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        anteprima = true;
        a->scegli_file_pdf = [&] { return pdf; };
        // A dialog's letter clicks its button a moment later, as the button shows itself pressed.
        QSignalSpy premuto(a->Commad5, &QPushButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);  // "&Crea PDF"
        EXPECT_TRUE(premuto.wait(5000));
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_TRUE(a->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(anteprima);
    auto* stato = w->findChild<QWidget*>("XPPanel3")->findChild<QLabel*>("Label1");
    ASSERT_NE(stato, nullptr);
    const QString atteso = QString::fromUtf8(core::forms::MSG_PDF_CREATO) + QDir::toNativeSeparators(pdf);
    EXPECT_EQ(stato->text(), atteso);
    EXPECT_GE(stato->width(), stato->fontMetrics().horizontalAdvance(atteso));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// With a form active, a letter no control of the form has opens its menu, and so do F10 and Alt alone.
TEST_F(Mnemonici, MenuBarKeepsTheLettersTheFormHasNotAndF10) {
    w->azione("g2")->trigger();
    QMdiSubWindow* s = w->area()->activeSubWindow();
    ASSERT_NE(s, nullptr);
    metti_in_primo_piano(s);
    ASSERT_TRUE(s->findChildren<QAbstractButton*>().size() > 0);
    for (QAction* menu : w->menuBar()->actions()) {
        const QKeySequence tasto = QKeySequence::mnemonic(menu->text());
        bool del_form = false;
        for (QAbstractButton* b : s->findChildren<QAbstractButton*>())
            del_form = del_form || (b->isVisible() && QKeySequence::mnemonic(b->text()) == tasto);
        if (del_form) continue;
        SCOPED_TRACE(menu->text().toStdString());
        QTest::keyClick(QApplication::focusWidget(), tasto[0].key(), tasto[0].keyboardModifiers());
        EXPECT_EQ(QApplication::activePopupWidget(), menu->menu());
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
        metti_in_primo_piano(s);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), w->menuBar()->actions().first()->menu());
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    EXPECT_TRUE(s->isVisible());
}

}  // namespace
