#include "core/forms/tastiera.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

#include "core/forms/chiusura.h"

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

// The checkable buttons `b` is chosen among, one at a time: its exclusive button group, else the auto-exclusive
// buttons of its container that are in no group. Empty when `b` is not one of such a set.
QList<QAbstractButton*> insieme_esclusivo(QAbstractButton* b) {
    if (!b->isCheckable()) return {};
    if (QButtonGroup* g = b->group()) return g->exclusive() ? g->buttons() : QList<QAbstractButton*>{};
    if (!b->autoExclusive() || !b->parentWidget()) return {};
    QList<QAbstractButton*> insieme;
    for (QAbstractButton* a : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (a->isCheckable() && a->autoExclusive() && !a->group()) insieme << a;
    return insieme;
}

QAbstractButton* scelto_fra(const QList<QAbstractButton*>& insieme) {
    for (QAbstractButton* a : insieme)
        if (a->isChecked()) return a;
    return nullptr;
}

bool freccia(const QKeyEvent* k) {
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return k->key() == Qt::Key_Up || k->key() == Qt::Key_Down || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right;
}

// An option set shows its choice where the focus is, so that what the window shows is what it will do. The focus
// enters a set on the option chosen (a focus put on another by Tab or by code moves to it); the arrows choose as
// they move, also from an option that has the focus without being chosen (Qt moves the choice only from a chosen
// one). A click or an option's letter chooses it as it takes the focus, and is left alone. True when the event was
// taken.
bool opzione_con_il_fuoco(QWidget* w, QEvent* e) {
    // Every event of the program passes here: the cast only for the two that matter.
    if (e->type() != QEvent::FocusIn && e->type() != QEvent::KeyPress) return false;
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (!b || b->isChecked()) return false;
    if (e->type() == QEvent::FocusIn) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
        if (motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason) return false;
        QAbstractButton* scelto = scelto_fra(insieme_esclusivo(b));
        if (!scelto || !scelto->isEnabled() || !scelto->isVisible()) return false;
        scelto->setFocus(motivo);
        return scelto->hasFocus();
    }
    if (e->type() == QEvent::KeyPress && freccia(static_cast<QKeyEvent*>(e)) && b->hasFocus() &&
        !insieme_esclusivo(b).isEmpty())
        b->setChecked(true);  // then Qt moves on from it, choosing as it goes
    return false;
}

// A list with no line chosen: Home and Down choose its first line. Qt's list makes the first line current,
// unchosen, as it takes the focus, and moves on from there: Down would choose the second and Home nothing. True
// when the key was taken.
bool prima_riga_di_elenco(QWidget* w, const QKeyEvent* k) {
    if (k->key() != Qt::Key_Home && k->key() != Qt::Key_Down) return false;
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    auto* l = qobject_cast<QListView*>(w);
    if (!l || !l->model() || !l->selectionModel() || l->selectionModel()->hasSelection()) return false;
    // A list whose lines the keys only move through (chosen by Space), and a drop-down list, keep Qt's keys.
    if (l->selectionMode() != QAbstractItemView::SingleSelection &&
        l->selectionMode() != QAbstractItemView::ExtendedSelection)
        return false;
    if (l->window()->windowType() == Qt::Popup) return false;
    QModelIndex prima;
    const QAbstractItemModel* m = l->model();
    for (int r = 0; r < m->rowCount(l->rootIndex()) && !prima.isValid(); ++r) {
        const QModelIndex i = m->index(r, l->modelColumn(), l->rootIndex());
        if (!l->isRowHidden(r) && (m->flags(i) & Qt::ItemIsEnabled) && (m->flags(i) & Qt::ItemIsSelectable))
            prima = i;
    }
    const QModelIndex attuale = l->currentIndex();
    if (!prima.isValid() || (attuale.isValid() && attuale != prima)) return false;
    l->selectionModel()->setCurrentIndex(prima, QItemSelectionModel::ClearAndSelect);
    l->scrollTo(prima);
    return true;
}

// The grid `w` is, or edits a cell of, when it keeps Tab for its cells; nullptr otherwise.
QAbstractItemView* griglia_di(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* v = qobject_cast<QAbstractItemView*>(p); v && v->tabKeyNavigation()) return v;
    return nullptr;
}

// The field Tab (or Shift+Tab) would reach from `griglia` if the grid let it go: the next one along the focus
// chain outside the grid, within the grid's form.
QWidget* fuori_dalla_griglia(QAbstractItemView* griglia, bool avanti) {
    const QWidget* cornice = cornice_di(griglia);
    for (QWidget* w = avanti ? griglia->nextInFocusChain() : griglia->previousInFocusChain(); w && w != griglia;
         w = avanti ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (griglia->isAncestorOf(w) || cornice_di(w) != cornice || w->focusProxy()) continue;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
    }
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
    if (!o->isWidgetType()) return false;
    if (opzione_con_il_fuoco(static_cast<QWidget*>(o), e)) return true;
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (e->type() == QEvent::KeyPress && prima_riga_di_elenco(static_cast<QWidget*>(o), k)) return true;
    const int passo = passo_pagina(k);
    if (passo == 0) return false;
    // A grid that keeps Tab for its cells is left by Ctrl+Tab, and by Ctrl+Shift+Tab backwards, in every form;
    // its page keys stay Ctrl+PgDn and Ctrl+PgUp.
    const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
    if (QAbstractItemView* griglia = tab ? griglia_di(static_cast<QWidget*>(o)) : nullptr) {
        e->accept();
        if (e->type() == QEvent::ShortcutOverride) return true;
        // Leaving the cell being edited commits it, as Tab out of any field would.
        if (QWidget* campo = fuori_dalla_griglia(griglia, passo > 0))
            campo->setFocus(passo > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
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
