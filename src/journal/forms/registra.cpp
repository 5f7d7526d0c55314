/*
 * Gives the form registry a name and a factory for the journal's windows. Registration builds no
 * window: the widget is made when its factory runs, on the context passed at that moment. No
 * parent is passed, so whoever calls the factory receives a bare pointer and must give the widget
 * an owner.
 */
#include "journal/forms/registra.h"

#include "journal/forms/amc.h"
#include "journal/forms/annsr.h"
#include "journal/forms/mcmg.h"
#include "journal/forms/mcmg2.h"
#include "journal/forms/mcxx.h"
#include "journal/forms/regxx.h"
#include "journal/forms/stampe_giornale.h"
#include "journal/forms/varrifp.h"
#include "journal/forms/verpn.h"
#include "journal/forms/vmc.h"

namespace journal::forms {

// A form added here needs a constructor callable with just a Contesto, and its name spelled
// exactly as callers ask for it.
void registra(core::forms::RegistroForm& r) {
    r.registra("AMC", [](core::Contesto& c) -> QWidget* { return new AMC(c); });
    r.registra("MCMG", [](core::Contesto& c) -> QWidget* { return new MCMG(c); });
    r.registra("MCMG2", [](core::Contesto& c) -> QWidget* { return new MCMG2(c); });
    r.registra("VMC", [](core::Contesto& c) -> QWidget* { return new VMC(c); });
    r.registra("VARRIFP", [](core::Contesto& c) -> QWidget* { return new VARRIFP(c); });
    r.registra("annsr", [](core::Contesto& c) -> QWidget* { return new annsr(c); });
    r.registra("STGC", [](core::Contesto& c) -> QWidget* { return new STGC(c); });
    r.registra("STMC", [](core::Contesto& c) -> QWidget* { return new STMC(c); });
    r.registra("STMC1", [](core::Contesto& c) -> QWidget* { return new STMC1(c); });
    r.registra("regxx", [](core::Contesto& c) -> QWidget* { return new regxx(c); });
    r.registra("MCXX", [](core::Contesto& c) -> QWidget* { return new MCXX(c); });
    r.registra("VERPN", [](core::Contesto& c) -> QWidget* { return new VERPN(c); });
}

}  // namespace journal::forms
