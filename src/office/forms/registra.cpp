#include "office/forms/registra.h"

#include "office/forms/foglio.h"

namespace office::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("Foglio", [](core::Contesto& c) -> QWidget* { return new Foglio(c); });
    installa_esportazione();
}

}  // namespace office::forms
