#include "withholding/forms/registra.h"

namespace withholding::forms {

void registra(core::forms::RegistroForm& r) {
    (void)r;
}

}  // namespace withholding::forms
