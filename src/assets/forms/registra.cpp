#include "assets/forms/registra.h"

#include "assets/forms/regbene.h"
#include "assets/forms/visbene.h"

namespace assets::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("REGBENE", [](core::Contesto& c) -> QWidget* { return new REGBENE(c); });
    r.registra("VISBENE", [](core::Contesto& c) -> QWidget* { return new VISBENE(c); });
}

}  // namespace assets::forms
