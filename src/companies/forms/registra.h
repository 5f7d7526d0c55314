#pragma once
// The forms of companies, working years and parameters, by the names the menu gives them.
#include "core/forms/registro.h"

namespace companies::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace companies::forms
