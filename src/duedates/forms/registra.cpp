#include "duedates/forms/registra.h"

#include "duedates/forms/regpag.h"
#include "duedates/forms/regsca.h"

namespace duedates::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("REGPAG", [](core::Contesto& c) -> QWidget* { return new REGPAG(c); });
    r.registra("REGPAG2", [](core::Contesto& c) -> QWidget* { return new REGPAG2(c); });
    r.registra("REGSCA", [](core::Contesto& c) -> QWidget* { return new REGSCA(c); });
}

}  // namespace duedates::forms
