#pragma once
// The program's own message box in a form test, and the close box of a window inside the main window: what the
// user meets when leaving a form, rather than the recorded messages.
#include <QMdiSubWindow>
#include <QObject>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/forms/messagg.h"
#include "support/forms/finestre.h"

namespace test {

// MESSAGG in place of the recorded messages while it lives, every prompt noted.
struct MessaggiVeri : core::Messaggi {
    explicit MessaggiVeri(core::Contesto& ctx) : ctx_(ctx), prima_(ctx.messaggi) { ctx.messaggi = this; }
    ~MessaggiVeri() override { ctx_.messaggi = prima_; }
    core::Contesto& ctx_;
    core::Messaggi* prima_;
    core::forms::MessaggiFinestra finestra;
    std::vector<std::string> visti;
    std::vector<int> risposte;
    int messaggio(const std::string& p, int stile, const std::string& titolo) override {
        visti.push_back(p);
        const int r = finestra.messaggio(p, stile, titolo);
        risposte.push_back(r);
        return r;
    }
    void beep() override {}
    // Runs `azione`; every box it shows is answered with `tasto`, on the button that has the focus.
    static void con_tasto(Qt::Key tasto, const std::function<void()>& azione) {
        QObject attesa;
        std::function<void(QWidget*)> rispondi = [&](QWidget* m) {
            quando_modale(&attesa, rispondi);  // and the box after it
            QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, tasto);
        };
        quando_modale(&attesa, rispondi);
        azione();
    }
    static void con_invio(const std::function<void()>& azione) { con_tasto(Qt::Key_Return, azione); }
};

// The middle of the close button of a sub-window's title bar, where the style draws it.
inline QPoint pulsante_chiusura(QMdiSubWindow* s) {
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState() | Qt::WindowActive;
    o.state |= QStyle::State_Active;
    const int b = s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s) ? 0 : 4;
    o.rect = QRect(b, b, s->width() - 2 * b, s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    return s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, s).center();
}

// Clicks the close box of the sub-window. The title bar acts on the button the mouse is over, so it moves there
// first, from elsewhere: a move to where the pointer already is reaches no window.
inline void clic_chiusura(QMdiSubWindow* s) {
    QTest::mouseMove(s, pulsante_chiusura(s) + QPoint(0, s->height() / 2));
    QTest::mouseMove(s, pulsante_chiusura(s));
    QTest::mouseClick(s, Qt::LeftButton, {}, pulsante_chiusura(s));
}

}  // namespace test
