#pragma once
// The reports forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace reports::forms
