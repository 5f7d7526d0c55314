#pragma once
#include "core/forms/registro.h"

namespace shell::forms {

// Registers the forms of every area built so far.
void registra_tutto(core::forms::RegistroForm& registro);

}  // namespace shell::forms
