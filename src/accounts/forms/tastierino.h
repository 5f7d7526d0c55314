#pragma once
// The keypad's decimal key types a comma, the Italian decimal separator, in the fields that take it.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace accounts::forms {

class VirgolaTastierino : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Period || !(k->modifiers() & Qt::KeypadModifier)) return false;
        QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier, ",",
                          k->isAutoRepeat(), static_cast<ushort>(k->count()));
        QCoreApplication::sendEvent(o, &virgola);
        return true;
    }
};

inline void virgola_dal_tastierino(QWidget* campo) { campo->installEventFilter(new VirgolaTastierino(campo)); }

}  // namespace accounts::forms
