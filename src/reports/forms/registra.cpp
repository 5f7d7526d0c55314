#include "reports/forms/registra.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    (void)r;
}

}  // namespace reports::forms
