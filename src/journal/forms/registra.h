#pragma once
// The journal's forms, by the names the menu and the journal revision give them.
#include "core/forms/registro.h"

namespace journal::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace journal::forms
