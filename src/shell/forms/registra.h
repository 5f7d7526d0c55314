#pragma once
#include "core/forms/registro.h"

namespace shell::forms {

// Registers the forms of every area built so far, and the services the shared fields reach them through.
void registra_tutto(core::forms::RegistroForm& registro);

}  // namespace shell::forms
