// The main window's keyboard and modal windows: every modal window closes by its frame and the program goes
// on; the tool bar's icons and focus; the menu bar from the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <QStackedWidget>
#include <QTabWidget>

#include "core/forms/messagg.h"
#include "shell/avvio.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/pass.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "shell/menu.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using shell::forms::MDIForm1;

// The tab page a widget stands on, or nothing: a page's letters work only while the page is in front.
QWidget* pagina_di(QWidget* w, QWidget* finestra) {
    for (QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget()) {
        QWidget* pila = p->parentWidget();
        if (pila && qobject_cast<QStackedWidget*>(pila) && qobject_cast<QTabWidget*>(pila->parentWidget())) return p;
    }
    return nullptr;
}

// The options of one choice of more than six: those of an exclusive button group, else the option buttons of one
// container. Check boxes, each a choice of its own, make no such set.
bool di_un_insieme_lungo(QAbstractButton* b, QWidget* finestra) {
    auto scelta = [](QAbstractButton* x) {
        if (qobject_cast<QPushButton*>(x)) return false;
        return x->group() ? x->group()->exclusive() : qobject_cast<QRadioButton*>(x) != nullptr;
    };
    if (!scelta(b)) return false;
    int n = 0;
    for (QAbstractButton* altro : finestra->findChildren<QAbstractButton*>()) {
        if (!scelta(altro)) continue;
        if (b->group() ? altro->group() == b->group() : !altro->group() && altro->parent() == b->parent()) ++n;
    }
    return n > 6;
}

// Every push button, check box and option button of a window opens with Alt and a letter of its own (on a tab
// page: of its own among the page's buttons and those outside every page), "OK" with Alt+O; the options and check
// boxes of a long set (the months) have none.
void controlla_mnemonici(QWidget* finestra) {
    std::map<QWidget*, std::map<QChar, QString>> lettere;  // by page; nullptr: outside every page
    std::vector<std::pair<QWidget*, std::pair<QChar, QString>>> su_pagine;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QToolButton*>(b) || b->text().isEmpty()) continue;
        QKeySequence k = QKeySequence::mnemonic(b->text());
        if (di_un_insieme_lungo(b, finestra)) {
            EXPECT_TRUE(k.isEmpty()) << "a letter in a long set: " << b->text().toStdString();
            continue;
        }
        EXPECT_FALSE(k.isEmpty()) << "no mnemonic: " << b->text().toStdString();
        if (k.isEmpty()) continue;
        if (QString(b->text()).remove(QChar('&')).trimmed() == "OK") {
            EXPECT_EQ(k, QKeySequence(Qt::ALT | Qt::Key_O)) << b->text().toStdString();
        }
        QChar c = QChar(k[0].key()).toLower();
        QWidget* pagina = pagina_di(b, finestra);
        if (pagina) su_pagine.push_back({pagina, {c, b->text()}});
        auto [it, nuova] = lettere[pagina].emplace(c, b->text());
        EXPECT_TRUE(nuova) << b->text().toStdString() << " and " << it->second.toStdString();
    }
    for (const auto& [pagina, lettera] : su_pagine) {
        auto it = lettere[nullptr].find(lettera.first);
        EXPECT_TRUE(it == lettere[nullptr].end())
            << lettera.second.toStdString() << " and " << it->second.toStdString();
    }
}

// The real forms in the real main window, after the demo company was chosen at start-up.
class MainWindows : public test::ProgrammaAvviato {};

TEST_F(MainWindows, EveryModalWindowClosesByItsFrameAndOpensAgain) {
    // Opens a modal window and returns once it is gone.
    struct Apertura {
        std::string nome;
        std::function<void()> apri;
    };
    std::vector<Apertura> aperture;
    std::set<std::string> modali;
    for (const auto& a : shell::azioni_menu())
        if (a.mostra == shell::Mostra::Modale) modali.insert(a.form);
    // Shown modally from elsewhere: the upgrade notes and the next version after the choice, the backup from
    // the tool bar and the exit reminder, the document image after a posting.
    for (const char* n : {"SUGGER6", "INFO5", "BACK1", "SCANN"}) modali.insert(n);
    for (const auto& n : modali)
        if (registro.registrata(n))
            aperture.push_back({n, [this, n] { ASSERT_TRUE(w->mostra_form(n, true)); }});
    ASSERT_GE(aperture.size(), 7u);
    // A question left by its frame answers nothing, by Esc "NO".
    bool con_esc = false;
    aperture.push_back({"MESSAGG", [&con_esc] {
                            core::forms::MessaggiFinestra m;
                            EXPECT_EQ(m.messaggio("Continuare?", core::MSG_DOMANDA, ""),
                                      con_esc ? core::RISPOSTA_NO : core::RISPOSTA_NESSUNA);
                        }});
    aperture.push_back({"PASS", [this] { shell::forms::PASS(amb.ctx, w.get()).exec(); }});

    for (const auto& a : aperture) {
        for (bool esc : {false, true}) {
            SCOPED_TRACE(a.nome + (esc ? " Esc" : " cornice"));
            con_esc = esc;
            QString visto;
            test::quando_modale(w.get(), [&](QWidget* m) {
                const Qt::WindowFlags f = m->windowFlags();
                EXPECT_TRUE(
                    f.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint));
                EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                if (!esc) controlla_mnemonici(m);
                visto = m->objectName();
                if (visto.isEmpty() && m->findChild<QWidget*>(QString::fromStdString(a.nome)))
                    visto = QString::fromStdString(a.nome);
                QPointer<QWidget> finestra(m);
                if (esc) {
                    QWidget* f = m->focusWidget() ? m->focusWidget() : m;
                    QTest::keyClick(f, Qt::Key_Escape);
                }
                // Windows that Esc does not close (no way back) still close by the frame.
                if (finestra && finestra->isVisible()) test::chiudi_dalla_cornice(finestra);
            });
            a.apri();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(visto.toStdString(), a.nome);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(w->conta_finestre_visibili(), 1);
            EXPECT_TRUE(w->isVisible());
        }
    }
}

// The first start shows the upgrade notes and the next version modally, right after the choice.
TEST(FirstStart, TheInformationWindowsAfterTheChoiceCloseByTheirFrame) {
    test::Ambiente amb;
    core::forms::RegistroForm registro;
    shell::forms::registra_tutto(registro);
    MDIForm1 w(amb.ctx, registro);
    int terminazioni = 0;
    w.imposta_terminazione([&](int) { ++terminazioni; });
    QStringList chiuse;
    std::function<void(QWidget*)> chiudi = [&](QWidget* m) {
        int viste = 0;
        for (const char* n : {"SUGGER6", "INFO5"})
            if (m->findChild<QWidget*>(n)) chiuse << n, ++viste;
        if (chiuse.size() < 2) test::quando_modale(&w, chiudi);
        // The choice stays on the modal stack while the company loads: only the information windows are closed.
        if (viste) test::chiudi_dalla_cornice(m);
    };
    test::quando_modale(&w, [&](QWidget* m) {
        test::quando_modale(&w, chiudi);
        test::scegli_azienda_prova(m);
    });
    ASSERT_TRUE(w.carica(amb.dir.dir()));
    EXPECT_EQ(chiuse, (QStringList{"SUGGER6", "INFO5"}));
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(terminazioni, 0);
    EXPECT_EQ(w.conta_finestre_visibili(), 1);
}

TEST_F(MainWindows, ButtonsOfModelessFormsHaveDistinctMnemonics) {
    int viste = 0;
    for (const auto& n : registro.nomi()) {
        SCOPED_TRACE(n);
        auto a = std::find_if(shell::azioni_menu().begin(), shell::azioni_menu().end(),
                              [&](const shell::AzioneMenu& x) { return x.form == n; });
        if (a != shell::azioni_menu().end() && a->mostra == shell::Mostra::Modale) continue;  // seen above
        ASSERT_TRUE(w->mostra_form(n, false));
        for (QMdiSubWindow* s : w->area()->subWindowList()) {
            controlla_mnemonici(s->widget());
            ++viste;
        }
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(viste, 3);
}

TEST_F(MainWindows, SpaceRightAfterTheCompanyChoiceDoesNothing) {
    auto prova_spazio = [this] {
        attiva();
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f == w->area() || w->area()->isAncestorOf(f)) << f->metaObject()->className();
        QTest::keyClick(f, Qt::Key_Space);
        QTest::keyClick(f, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(terminazioni, 0);
        EXPECT_TRUE(amb.messaggi.chiamate.empty());
        EXPECT_FALSE(w->terminato());
    };
    prova_spazio();

    // The choice again from the menu.
    test::quando_modale(w.get(), test::scegli_azienda_prova);
    w->esegui_voce_menu("a1");
    prova_spazio();
}

TEST_F(MainWindows, ToolBarButtonsShowDistinctIconsAndTakeNoFocus) {
    auto* barra = w->findChild<QToolBar*>("Picture5");
    ASSERT_NE(barra, nullptr);
    std::vector<QImage> immagini;
    for (const auto& p : shell::barra_strumenti()) {
        SCOPED_TRACE(p.suggerimento);
        auto* b = barra->findChild<QToolButton*>(QString("Button%1").arg(p.indice));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip().toStdString(), p.suggerimento);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        ASSERT_FALSE(b->icon().isNull());
        QImage img = b->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull());
        for (size_t i = 0; i < immagini.size(); ++i)
            EXPECT_NE(img, immagini[i]) << "looks like " << shell::barra_strumenti()[i].suggerimento;
        immagini.push_back(img);
    }
}

// Inside an open menu a letter runs its entry at once only when no other entry of that menu has the same one.
TEST_F(MainWindows, EveryMenuGivesEachLetterToOneEntry) {
    int menu = 0;
    for (QMenu* m : w->findChildren<QMenu*>()) {
        if (m->actions().isEmpty()) continue;
        SCOPED_TRACE(m->title().toStdString());
        ++menu;
        std::map<int, QString> lettere;
        for (QAction* a : m->actions()) {
            QKeySequence k = QKeySequence::mnemonic(a->text());
            if (k.isEmpty()) continue;
            auto [it, nuova] = lettere.emplace(QChar(k[0].key()).toLower().unicode(), a->text());
            EXPECT_TRUE(nuova) << a->text().toStdString() << " and " << it->second.toStdString();
        }
    }
    EXPECT_GE(menu, 12);
}

TEST_F(MainWindows, MenuBarOpensWithAltAndTheUnderlinedLetterOrF10) {
    attiva();
    std::set<int> lettere;
    for (QAction* a : w->menuBar()->actions()) {
        SCOPED_TRACE(a->text().toStdString());
        QKeySequence k = QKeySequence::mnemonic(a->text());
        ASSERT_FALSE(k.isEmpty());
        EXPECT_TRUE(lettere.insert(k[0].toCombined()).second) << "letter used twice";
        QTest::keyClick(w.get(), k[0].key(), k[0].keyboardModifiers());
        EXPECT_EQ(QApplication::activePopupWidget(), a->menu());
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
    }
    QTest::keyClick(w.get(), Qt::Key_F10);
    EXPECT_EQ(QApplication::activePopupWidget(), w->menuBar()->actions().first()->menu());
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

}  // namespace
