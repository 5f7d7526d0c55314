#include "shell/forms/mnemonici.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace shell::forms {

namespace {

// A control that answers to a letter; `scheda` is the tab of a tab bar.
struct Bersaglio {
    QWidget* controllo = nullptr;
    int scheda = -1;
};

bool risponde(const QString& testo, const QKeySequence& tasto) {
    return !testo.isEmpty() && QKeySequence::mnemonic(testo) == tasto;
}

// The controls Qt gives an underlined letter to, as Qt counts them: visible and enabled.
QList<Bersaglio> bersagli(QWidget* finestra, const QKeySequence& tasto) {
    QList<Bersaglio> trovati;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (risponde(b->text(), tasto)) trovati.append({w});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->buddy() && risponde(l->text(), tasto)) trovati.append({w});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (risponde(g->title(), tasto)) trovati.append({w});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && risponde(t->tabText(i), tasto)) trovati.append({w, i});
        }
    }
    return trovati;
}

// Where the focus goes for a control: a label's buddy, a group box's first field.
QWidget* destinazione(QWidget* controllo) {
    if (auto* l = qobject_cast<QLabel*>(controllo)) return l->buddy();
    if (auto* g = qobject_cast<QGroupBox*>(controllo); g && !g->isCheckable()) {
        for (QWidget* w = g->nextInFocusChain(); w && w != g; w = w->nextInFocusChain())
            if (g->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return nullptr;
    }
    return controllo;
}

void metti_fuoco(QWidget* w) {
    if (w && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::ShortcutFocusReason);
}

// As Qt does with a letter that is the window's alone: a button is pressed (a check box or option button takes
// the focus too), a label's buddy takes the focus, a group box gives it to its first field or is ticked, a tab
// shows.
void attiva(const Bersaglio& b) {
    if (auto* t = qobject_cast<QTabBar*>(b.controllo)) {
        t->setCurrentIndex(b.scheda);
        return;
    }
    if (auto* g = qobject_cast<QGroupBox*>(b.controllo); g && g->isCheckable()) {
        g->setChecked(!g->isChecked());
        metti_fuoco(g);
        return;
    }
    QWidget* w = destinazione(b.controllo);
    auto* pulsante = qobject_cast<QAbstractButton*>(w);
    if (!pulsante || w != b.controllo || (pulsante->isCheckable() && (w->focusPolicy() & Qt::ClickFocus)))
        metti_fuoco(w);
    if (pulsante) pulsante->click();
}

// Several controls with one letter: as Qt does, the focus goes to the next of them and nothing is pressed.
void passa_al_prossimo(const QList<Bersaglio>& trovati) {
    QWidget* fuoco = QApplication::focusWidget();
    qsizetype attuale = -1;
    for (qsizetype i = 0; i < trovati.size(); ++i)
        if (QWidget* d = destinazione(trovati[i].controllo); d && d == fuoco) attuale = i;
    const Bersaglio& prossimo = trovati[(attuale + 1) % trovati.size()];
    if (qobject_cast<QTabBar*>(prossimo.controllo)) {
        attiva(prossimo);
    } else {
        metti_fuoco(destinazione(prossimo.controllo));
    }
}

}  // namespace

bool MnemoniciForm::chiudi_menu(QMenu* menu) {
    auto* principale = qobject_cast<QMainWindow*>(area_->window());
    if (!menu || !principale || !principale->menuBar()->actions().contains(menu->menuAction())) return false;
    // Esc on a menu of the bar leaves the bar too: the focus goes back where it was before the menu opened, as
    // after a second Esc, so that the form goes on taking its keys.
    QMenuBar* barra = principale->menuBar();
    menu->hide();
    if (barra->hasFocus()) {  // opened from the keyboard: the bar holds the focus until told to give it back
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(barra, &esc);
    }
    return true;
}

MnemoniciForm::MnemoniciForm(QMdiArea* area) : QObject(area), area_(area) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool MnemoniciForm::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    if (!o->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Escape && chiudi_menu(qobject_cast<QMenu*>(o)))
        return true;
    if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
    // A held letter presses its button once, in any window: the repeats the keyboard sends reach neither a
    // control nor the shortcuts nor the menu bar.
    if (k->isAutoRepeat() && ((k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) ||
                              (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9))) {
        e->accept();
        return true;
    }
    // The window of the widget the key was sent to, inside this area; the active one when the focus is on the
    // main window itself.
    QMdiSubWindow* finestra = nullptr;
    auto* w = static_cast<QWidget*>(o);
    for (QWidget* p = w; p && !finestra; p = p->isWindow() ? nullptr : p->parentWidget())
        finestra = qobject_cast<QMdiSubWindow*>(p);
    if (!finestra && w->window() == area_->window()) finestra = area_->activeSubWindow();
    if (!finestra || finestra->mdiArea() != area_) return false;

    const QList<Bersaglio> trovati = bersagli(finestra, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(k->key()))));
    if (trovati.isEmpty()) return false;
    // Claimed before the shortcuts are looked at, so that the menu bar does not get it; acted on when it arrives.
    e->accept();
    if (e->type() == QEvent::KeyPress) {
        if (trovati.size() == 1) {
            attiva(trovati.front());
        } else {
            passa_al_prossimo(trovati);
        }
    }
    return true;
}

}  // namespace shell::forms
