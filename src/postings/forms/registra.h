#pragma once
#include "core/forms/registro.h"

namespace postings::forms {

// Registers the posting forms of this area by their names.
void registra(core::forms::RegistroForm& r);

}  // namespace postings::forms
