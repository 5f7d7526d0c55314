#pragma once
// Keys pressed where the focus is, as a user types from field to field.
#include <QApplication>
#include <QString>
#include <QTest>

namespace test {

inline void premi(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tasto, modificatori);
    QApplication::processEvents();
}

// Types into the field with the focus, then Tab.
inline void digita_e_tab(const QString& testo) {
    QTest::keyClicks(QApplication::focusWidget(), testo);
    premi(Qt::Key_Tab);
}

}  // namespace test
