/*
 * Fills the form registry with factories, so that a window can be built from its name and the
 * Contesto given at that moment.
 */
#include "duedates/forms/registra.h"

#include "duedates/forms/elenco_scadenze.h"
#include "duedates/forms/regpag.h"
#include "duedates/forms/regsca.h"
#include "duedates/forms/scadnc.h"
#include "duedates/forms/stscad.h"

namespace duedates::forms {

void registra(core::forms::RegistroForm& r) {
    // The names are lookup keys and must match the callers' spelling. Nothing is built here: each
    // window is created when its factory is called.
    r.registra("REGPAG", [](core::Contesto& c) -> QWidget* { return new REGPAG(c); });
    r.registra("REGPAG2", [](core::Contesto& c) -> QWidget* { return new REGPAG2(c); });
    r.registra("REGSCA", [](core::Contesto& c) -> QWidget* { return new REGSCA(c); });
    r.registra("VARSCA", [](core::Contesto& c) -> QWidget* { return new VARSCA(c); });
    r.registra("VISSCA", [](core::Contesto& c) -> QWidget* { return new VISSCA(c); });
    r.registra("STSCAD", [](core::Contesto& c) -> QWidget* { return new STSCAD(c); });
    registra_note_credito(r);
}

}  // namespace duedates::forms
