#pragma once
// The VAT code and VAT situation forms, by the names the menu gives them.
#include "core/forms/registro.h"

namespace vat::forms {

void registra(core::forms::RegistroForm& r);

}  // namespace vat::forms
