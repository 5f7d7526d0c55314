#include "assets/forms/registra.h"

#include "assets/forms/regbene.h"

namespace assets::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("REGBENE", [](core::Contesto& c) -> QWidget* { return new REGBENE(c); });
}

}  // namespace assets::forms
