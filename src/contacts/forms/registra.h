#pragma once
// The lists, the address book and the labels, by the names the menu gives them.
#include "core/forms/registro.h"

namespace contacts::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace contacts::forms
