#include "core/forms/chiusura.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/forms/modale.h"

namespace core::forms {

namespace {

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

void prepara_cornice(QMdiSubWindow* cornice) {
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
