/*
 * Ties the name "ELENCO" to a factory that returns a new, parentless form.
 */
#include "communication/forms/registra.h"

#include "communication/forms/elenco.h"

namespace communication::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("ELENCO", [](core::Contesto& c) -> QWidget* { return new ELENCO(c); });
}

}  // namespace communication::forms
