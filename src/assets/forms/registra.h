#pragma once
// The asset forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace assets::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace assets::forms
