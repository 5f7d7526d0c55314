/*
 * Fills the registry that maps form names to the functions that create them, so that a form can be
 * shown by a caller that knows only its name. Each module adds its own entries through its
 * registra function, and the shell's dialogs are added here directly. Those dialogs are not
 * constructed at this stage: each one is created when its function is called with the context.
 */
#include "shell/forms/registra.h"

#include "accounts/forms/campi.h"
#include "assets/forms/registra.h"
#include "accounts/forms/registra.h"
#include "companies/forms/registra.h"
#include "contacts/forms/registra.h"
#include "duedates/forms/registra.h"
#include "journal/forms/registra.h"
#include "postings/forms/registra.h"
#include "reports/forms/registra.h"
#include "withholding/forms/registra.h"
#include "communication/forms/registra.h"
#include "office/forms/registra.h"
#include "maintenance/forms/finestre.h"
#include "shell/forms/about.h"
#include "shell/forms/info.h"
#include "shell/forms/passw.h"
#include "shell/forms/scelta.h"
#include "vat/forms/registra.h"

namespace shell::forms {

void registra_tutto(core::forms::RegistroForm& registro) {
    // The account and description fields of every form complete and search through the chart's services.
    accounts::forms::installa_servizi_campi();
    companies::forms::registra(registro);
    accounts::forms::registra(registro);
    vat::forms::registra(registro);
    journal::forms::registra(registro);
    postings::forms::registra(registro);
    office::forms::registra(registro);
    maintenance::forms::registra(registro);
    contacts::forms::registra(registro);
    assets::forms::registra(registro);
    duedates::forms::registra(registro);
    reports::forms::registra(registro);
    withholding::forms::registra(registro);
    communication::forms::registra(registro);
    registro.registra("SCELTA", [](core::Contesto& c) { return new SCELTA(c); });
    // The name must match the string a caller asks for, as the compiler does not check it. No
    // parent is passed, so PASSW starts with none and no Qt parent will delete it.
    registro.registra("PASSW", [](core::Contesto& c) { return new PASSW(c); });
    registro.registra("ABOUT", [](core::Contesto& c) { return new ABOUT(c); });
    registro.registra("INFO1", [](core::Contesto& c) { return new INFO1(c); });
    registro.registra("SUGGER6", [](core::Contesto& c) { return new SUGGER6(c); });
    registro.registra("INFO5", [](core::Contesto& c) { return new INFO5(c); });
}

}  // namespace shell::forms
