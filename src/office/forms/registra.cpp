/*
 * Gives the registry a name and a building function for the office windows, then sets up the
 * exports as the last step.
 */
#include "office/forms/registra.h"

#include "office/forms/agenda.h"
#include "office/forms/aqwrite.h"
#include "office/forms/foglio.h"
#include "office/forms/notes.h"
#include "office/forms/scann.h"

namespace office::forms {

void registra(core::forms::RegistroForm& r) {
    // Each call of such a lambda makes a new window, so two requests give two separate ones, built
    // on the context passed in then.
    r.registra("Foglio", [](core::Contesto& c) -> QWidget* { return new Foglio(c); });
    r.registra("AQWRITE", [](core::Contesto& c) -> QWidget* { return new AQWRITE(c); });
    r.registra("AGENDA", [](core::Contesto& c) -> QWidget* { return new AGENDA(c); });
    r.registra("NOTES", [](core::Contesto& c) -> QWidget* { return new NOTES(c); });
    r.registra("NOTES2", [](core::Contesto& c) -> QWidget* { return new NOTES2(c); });
    r.registra("SCANN", [](core::Contesto& c) -> QWidget* { return new SCANN(c); });
    r.registra("SCANN1", [](core::Contesto& c) -> QWidget* { return new SCANN1(c); });
    installa_esportazione();
}

}  // namespace office::forms
