#pragma once
#include <QApplication>

#include "core/contesto.h"

namespace core::forms {

// While another PC keeps a file busy the window keeps repainting (user input is held back, so nothing can
// start a second operation on the same file meanwhile) and every 10 seconds the user is asked whether to wait.
void installa_attesa(Contesto& ctx);

// The hourglass for as long as a long operation runs, put back however it ends.
class CursoreAttesa {
public:
    CursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

}  // namespace core::forms
