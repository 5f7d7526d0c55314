#include "core/forms/tastiera.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace core::forms {

bool campo_modificabile(const QWidget* w) {
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return !p->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

QWidget* primo_campo(QWidget* contenitore) {
    for (QWidget* w = contenitore->nextInFocusChain(); w && w != contenitore; w = w->nextInFocusChain()) {
        if (!contenitore->isAncestorOf(w) || !w->isVisibleTo(contenitore->window()) || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        if (campo_modificabile(w)) return w;
    }
    return nullptr;
}

void fuoco_al_primo_campo(QWidget* form) {
    QWidget* attuale = form->focusWidget();
    if (attuale && form->isAncestorOf(attuale) && attuale->isVisible() && campo_modificabile(attuale)) return;
    if (QWidget* campo = primo_campo(form)) campo->setFocus(Qt::OtherFocusReason);
}

namespace {

// +1 or -1 for the page keys, 0 for any other key.
int passo_pagina(const QKeyEvent* k) {
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (!(m & Qt::ControlModifier) || (m & (Qt::AltModifier | Qt::MetaModifier))) return 0;
    const bool maiuscolo = m & Qt::ShiftModifier;
    switch (k->key()) {
        case Qt::Key_Tab:
            return maiuscolo ? -1 : 1;
        case Qt::Key_Backtab:
            return -1;
        case Qt::Key_PageDown:
            return maiuscolo ? 0 : 1;
        case Qt::Key_PageUp:
            return maiuscolo ? 0 : -1;
        default:
            return 0;
    }
}

// The innermost tab widget around `w` with another page to go to.
QTabWidget* schede_di(QWidget* w) {
    for (QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p); t && t->count() > 1) return t;
    return nullptr;
}

}  // namespace

TastiSchede& TastiSchede::installa() {
    static TastiSchede* istanza = new TastiSchede(qApp);
    // Again on every call: the filter installed last sees the keys first, and an MDI area installs one of its
    // own that takes Ctrl+Tab for its window switch.
    qApp->installEventFilter(istanza);
    return *istanza;
}

bool TastiSchede::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    if (!o->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const int passo = passo_pagina(k);
    if (passo == 0) return false;
    QTabWidget* schede = schede_di(static_cast<QWidget*>(o));
    if (!schede) return false;
    // Claimed before the shortcuts and the fields (a list's Ctrl+PgDn, the window switch of Ctrl+Tab).
    e->accept();
    if (e->type() == QEvent::ShortcutOverride) return true;
    const int n = schede->count();
    int i = schede->currentIndex();
    for (int giri = 0; giri < n; ++giri) {
        i = (i + passo + n) % n;
        if (schede->isTabEnabled(i) && schede->isTabVisible(i)) break;
    }
    if (i == schede->currentIndex()) return true;
    schede->setCurrentIndex(i);
    QWidget* pagina = schede->widget(i);
    if (QWidget* campo = primo_campo(pagina)) {
        campo->setFocus(Qt::TabFocusReason);
    } else {
        schede->tabBar()->setFocus(Qt::TabFocusReason);
    }
    return true;
}

}  // namespace core::forms
