#include "journal/forms/registra.h"

#include "journal/forms/mcmg.h"
#include "journal/forms/mcmg2.h"

namespace journal::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("MCMG", [](core::Contesto& c) -> QWidget* { return new MCMG(c); });
    r.registra("MCMG2", [](core::Contesto& c) -> QWidget* { return new MCMG2(c); });
}

}  // namespace journal::forms
