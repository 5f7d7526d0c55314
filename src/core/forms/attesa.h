#pragma once
#include <QApplication>

#include "core/contesto.h"

namespace core::forms {

// While another PC keeps a file busy the window keeps repainting (user input is held back, so nothing can
// start a second operation on the same file meanwhile) and every 10 seconds the user is asked whether to wait.
void installa_attesa(Contesto& ctx);

// The hourglass for as long as a long operation runs, put back however it ends. fine() puts it back earlier,
// before what the user is to see next (a message, a preview); riprendi() shows it again.
class CursoreAttesa {
public:
    // Not `attiva`: no hourglass until riprendi().
    explicit CursoreAttesa(bool attiva = true) {
        if (attiva) riprendi();
    }
    ~CursoreAttesa() { fine(); }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;

    void fine() {
        if (attivo_) QApplication::restoreOverrideCursor();
        attivo_ = false;
    }
    void riprendi() {
        if (!attivo_) QApplication::setOverrideCursor(Qt::WaitCursor);
        attivo_ = true;
    }

private:
    bool attivo_ = false;
};

// What `fai()` answers, computed under the hourglass.
template <class Fai>
auto in_attesa(Fai&& fai) {
    CursoreAttesa attesa;
    return fai();
}

}  // namespace core::forms
