#include "core/forms/chiusura.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/forms/modale.h"

namespace core::forms {

namespace {

constexpr const char* PROPRIETA_USCITA = "uscita_form";

// A button that leaves its form: the field left for it runs no check (see esce_dal_form).
void segna_uscita(QAbstractButton* b) { b->setProperty(PROPRIETA_USCITA, true); }

// Sees the keys the form let through to its frame.
class EscChiude : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || k->modifiers() != Qt::NoModifier) return false;
        static_cast<QWidget*>(o)->close();
        return true;
    }
};

}  // namespace

const QWidget* cornice_di(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const CorniceModale*>(w)) return w;
    return nullptr;
}

bool chiudi_form(QWidget* dentro) {
    QWidget* form = dentro;
    while (form && !form->isWindow()) {
        QWidget* p = form->parentWidget();
        if (qobject_cast<QMdiSubWindow*>(p) || qobject_cast<CorniceModale*>(p)) break;
        form = p;
    }
    if (!form) return true;
    QPointer<QWidget> guardia(form);
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sotto->close();
    if (auto* cornice = qobject_cast<CorniceModale*>(form->parentWidget())) {
        cornice->reject();
        return !guardia || form->isHidden();
    }
    return form->close();
}

void pulsante_annulla(QAbstractButton* b, QDialog* dialogo) {
    QObject::connect(b, &QAbstractButton::clicked, dialogo, &QDialog::reject);
    segna_uscita(b);
}

void pulsante_uscita(QAbstractButton* b, QWidget* form) {
    segna_uscita(b);
    QObject::connect(b, &QAbstractButton::clicked, form, [form] { chiudi_form(form); });
}

bool esce_dal_form(const QWidget* campo, const QWidget* verso, Qt::FocusReason motivo) {
    // Tab moves through the form, even where it passes by the frame or stops on the way out.
    if (!campo || !verso || verso == campo || motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason)
        return false;
    const QWidget* cornice = cornice_di(campo);
    if (verso == cornice) return true;
    return verso->property(PROPRIETA_USCITA).toBool() && cornice_di(verso) == cornice;
}

namespace {

// The frame's "Close" takes the keys of the platform's key scheme, which on Linux desktops are Ctrl+W alone:
// Ctrl+F4 is added, so that it closes the window wherever the program runs.
void ctrl_f4_chiude(QMdiSubWindow* cornice) {
    const QKeySequence ctrl_f4(Qt::CTRL | Qt::Key_F4);
    const QList<QKeySequence> piattaforma = QKeySequence::keyBindings(QKeySequence::Close);
    for (QAction* a : cornice->actions()) {
        if (piattaforma.isEmpty() || a->shortcuts() != piattaforma) continue;
        if (!piattaforma.contains(ctrl_f4)) a->setShortcuts(QList<QKeySequence>{ctrl_f4} + piattaforma);
        return;
    }
    auto* chiudi = new QAction(cornice);  // no "Close" of the platform's own: one of ours
    chiudi->setShortcut(ctrl_f4);
    QObject::connect(chiudi, &QAction::triggered, cornice, &QWidget::close);
    cornice->addAction(chiudi);
}

}  // namespace

void prepara_cornice(QMdiSubWindow* cornice) {
    ctrl_f4_chiude(cornice);
    cornice->installEventFilter(new EscChiude(cornice));
    // A form that closes itself another way: its frame follows once the form is gone.
    if (QWidget* form = cornice->widget())
        QObject::connect(form, &QObject::destroyed, cornice, &QWidget::close, Qt::QueuedConnection);
}

void chiudi_form_aperta(const char* nome) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != nome) continue;
        w->close();
        QWidget* cornice = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        delete (cornice ? cornice : w);
        return;
    }
}

}  // namespace core::forms
