#include "reports/forms/registra.h"

#include "reports/forms/bil.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("BIL", [](core::Contesto& c) -> QWidget* { return new BIL(c); });
}

}  // namespace reports::forms
