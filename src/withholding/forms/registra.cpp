/*
 * Ties five form names to factories; each call builds a new form without a parent widget, so no Qt
 * parent will delete it unless one is set later or the receiver takes care of it.
 */
#include "withholding/forms/registra.h"

#include "withholding/forms/annra.h"
#include "withholding/forms/regra.h"
#include "withholding/forms/stara.h"
#include "withholding/forms/stara2.h"
#include "withholding/forms/visra.h"

namespace withholding::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("REGRA", [](core::Contesto& c) -> QWidget* { return new REGRA(c); });
    r.registra("VISRA", [](core::Contesto& c) -> QWidget* { return new VISRA(c); });
    r.registra("STARA", [](core::Contesto& c) -> QWidget* { return new STARA(c); });
    r.registra("STARA2", [](core::Contesto& c) -> QWidget* { return new STARA2(c); });
    r.registra("ANNRA", [](core::Contesto& c) -> QWidget* { return new ANNRA(c); });
}

}  // namespace withholding::forms
