#pragma once
// The chart-of-accounts forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace accounts::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace accounts::forms
