#pragma once
// The communication forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace communication::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace communication::forms
