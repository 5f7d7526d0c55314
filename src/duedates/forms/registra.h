#pragma once
// The due-date register's forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace duedates::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace duedates::forms
