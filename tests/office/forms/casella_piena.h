#pragma once
// The attempts the full-page tests make on a page box, each named for the failure message.
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

namespace test {

struct Tentativo {
    const char* come;
    std::function<void()> fai;
};

inline void cursore_a(QTextEdit* box, int posizione) {
    QTextCursor c = box->textCursor();
    c.setPosition(posizione);
    box->setTextCursor(c);
}

}  // namespace test
