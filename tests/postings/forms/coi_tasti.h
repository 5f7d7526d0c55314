#pragma once
// A menu entry reached by keys, as a user reaches it: Alt and the letter of its menu in the menu bar, then the
// letter of each sub-menu on the way and of the entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QTest>
#include <string>
#include <vector>

#include "shell/forms/mdiform1.h"
#include "shell/menu.h"

namespace test {

// The keys down to the entry `chiave`; empty when one on the way has no letter.
inline std::vector<QKeySequence> tasti_voce(const std::string& chiave) {
    std::vector<QKeySequence> tasti;
    std::string cercata = chiave;
    for (;;) {
        const shell::Menu* menu = nullptr;
        const shell::VoceMenu* voce = nullptr;
        for (const shell::Menu& m : shell::barra_menu())
            for (const shell::VoceMenu& v : m.voci)
                if (v.tipo != shell::VoceMenu::Separatore && v.chiave == cercata) menu = &m, voce = &v;
        if (!menu) return {};
        const QKeySequence lettera = QKeySequence::mnemonic(QString::fromStdString(voce->didascalia));
        if (lettera.isEmpty()) return {};
        tasti.insert(tasti.begin(), QKeySequence(lettera[0].key()));
        if (!menu->sottomenu) {
            const QKeySequence barra = QKeySequence::mnemonic(QString::fromStdString(menu->didascalia));
            if (barra.isEmpty()) return {};
            tasti.insert(tasti.begin(), barra);
            return tasti;
        }
        cercata = menu->chiave;
    }
}

// Types the keys of the entry `chiave` in the main window and returns the modeless window of class F it opened.
template <class F>
F* apri_coi_tasti(shell::forms::MDIForm1* w, const char* chiave) {
    const std::vector<QKeySequence> tasti = tasti_voce(chiave);
    EXPECT_FALSE(tasti.empty()) << chiave << " has no letter on the way to it";
    // The menu bar answers in the active window; a menu closed a moment ago may still hold the activation.
    if (!w->isActiveWindow()) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isActiveWindow(); }, 10000));
    }
    for (const QKeySequence& t : tasti) {
        QWidget* dove = QApplication::activePopupWidget();
        if (!dove) dove = QApplication::focusWidget();
        if (!dove) dove = w;
        QTest::keyClick(dove, t[0].key(), t[0].keyboardModifiers());
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stayed open";
    F* f = w->area()->findChild<F*>();
    EXPECT_NE(f, nullptr) << chiave;
    return f;
}

}  // namespace test
