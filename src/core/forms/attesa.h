#pragma once
#include "core/contesto.h"

namespace core::forms {

// While another PC keeps a file busy the window keeps repainting (user input is held back, so nothing can
// start a second operation on the same file meanwhile) and every 10 seconds the user is asked whether to wait.
void installa_attesa(Contesto& ctx);

}  // namespace core::forms
