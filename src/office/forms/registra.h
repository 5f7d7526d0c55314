#pragma once
// The spreadsheet window, by the name the menu gives it; the exports then use it.
#include "core/forms/registro.h"

namespace office::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace office::forms
