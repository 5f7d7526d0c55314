/*
 * Ties four window names to factories; each factory builds a new parentless widget on the context
 * it is given, so registering a name creates no window by itself.
 */
#include "contacts/forms/registra.h"

#include "contacts/forms/etic.h"
#include "contacts/forms/rubrica.h"
#include "contacts/forms/sps.h"

namespace contacts::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("sps", [](core::Contesto& c) -> QWidget* { return new sps(c); });
    r.registra("spsforn", [](core::Contesto& c) -> QWidget* { return new spsforn(c); });
    r.registra("RUBRICA", [](core::Contesto& c) -> QWidget* { return new RUBRICA(c); });
    r.registra("ETIC", [](core::Contesto& c) -> QWidget* { return new ETIC(c); });
}

}  // namespace contacts::forms
