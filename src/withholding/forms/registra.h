#pragma once
// The withholding forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace withholding::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace withholding::forms
