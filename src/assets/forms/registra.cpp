/*
 * Ties form names to functions that build the matching widgets, so a form can be opened by name
 * without its caller knowing the class.
 */
#include "assets/forms/registra.h"

#include "assets/forms/ammbene.h"
#include "assets/forms/annbene.h"
#include "assets/forms/dimisbene.h"
#include "assets/forms/elenbene.h"
#include "assets/forms/pianobene.h"
#include "assets/forms/regbene.h"
#include "assets/forms/riepbene.h"
#include "assets/forms/stabene.h"
#include "assets/forms/varbene.h"
#include "assets/forms/visbene.h"

namespace assets::forms {

// Registering builds no form: each lambda creates a new widget when it is called. The widget gets
// no parent, so its lifetime is up to the caller. The names are the class names, and code that
// opens a form must use the same spelling.
void registra(core::forms::RegistroForm& r) {
    r.registra("REGBENE", [](core::Contesto& c) -> QWidget* { return new REGBENE(c); });
    r.registra("VISBENE", [](core::Contesto& c) -> QWidget* { return new VISBENE(c); });
    r.registra("AMMBENE", [](core::Contesto& c) -> QWidget* { return new AMMBENE(c); });
    r.registra("ANNAMM", [](core::Contesto& c) -> QWidget* { return new ANNAMM(c); });
    r.registra("RIEPBENE", [](core::Contesto& c) -> QWidget* { return new RIEPBENE(c); });
    r.registra("DIMISBENE", [](core::Contesto& c) -> QWidget* { return new DIMISBENE(c); });
    r.registra("VARBENE", [](core::Contesto& c) -> QWidget* { return new VARBENE(c); });
    r.registra("PIANOBENE", [](core::Contesto& c) -> QWidget* { return new PIANOBENE(c); });
    r.registra("ANNBENE", [](core::Contesto& c) -> QWidget* { return new ANNBENE(c); });
    r.registra("STABENE", [](core::Contesto& c) -> QWidget* { return new STABENE(c); });
    r.registra("ELENBENE", [](core::Contesto& c) -> QWidget* { return new ELENBENE(c); });
}

}  // namespace assets::forms
