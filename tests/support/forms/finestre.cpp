#include "support/forms/finestre.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>

namespace test {

void quando_modale(QObject* padrone, std::function<void(QWidget*)> azione) {
    auto* t = new QTimer(padrone);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, padrone, [t, azione] {
        QWidget* m = QApplication::activeModalWidget();
        // A modal window without a parent is not always on Qt's modal stack.
        if (!m)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->windowModality() != Qt::NonModal) m = t;
        if (!m || !m->isVisible()) return;
        t->stop();
        t->deleteLater();
        azione(m);
    });
    t->start();
}

void chiudi_dalla_cornice(QWidget* finestra) {
    QWidget* w = finestra->window();
    // The platform window's close goes through the same spontaneous close event as the title-bar button.
    if (QWindow* h = w->windowHandle()) {
        h->close();
    } else {
        w->close();
    }
}

}  // namespace test
