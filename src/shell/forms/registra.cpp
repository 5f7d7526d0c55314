#include "shell/forms/registra.h"

#include "companies/forms/registra.h"

namespace shell::forms {

void registra_tutto(core::forms::RegistroForm& registro) {
    companies::forms::registra(registro);
}

}  // namespace shell::forms
