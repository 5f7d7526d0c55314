/*
 * Ties form names to functions that build the matching windows. Nothing is built at registration:
 * a form is constructed, with the context it is given, only when its function is called.
 */
#include "companies/forms/registra.h"

#include "companies/forms/agg.h"
#include "companies/forms/apanno.h"
#include "companies/forms/apriaz.h"
#include "companies/forms/cancella.h"
#include "companies/forms/copiapc.h"
#include "companies/forms/duplica.h"
#include "companies/forms/numeraz.h"
#include "companies/forms/parges.h"
#include "companies/forms/progres.h"
#include "companies/forms/regdati.h"

namespace companies::forms {

// The names are passed exactly as spelled here, in mixed case ("APRIAZ", "cancella", "Parges"), so
// a rename has to be matched wherever a form is asked for by name. No parent is given to the new
// widgets, so whoever calls the function takes charge of their lifetime.
void registra(core::forms::RegistroForm& r) {
    r.registra("APRIAZ", [](core::Contesto& ctx) -> QWidget* { return new APRIAZ(ctx); });
    r.registra("APANNO", [](core::Contesto& ctx) -> QWidget* { return new APANNO(ctx); });
    r.registra("REGDATI", [](core::Contesto& ctx) -> QWidget* { return new REGDATI(ctx); });
    r.registra("cancella", [](core::Contesto& ctx) -> QWidget* { return new cancella(ctx); });
    r.registra("PROGRES", [](core::Contesto& ctx) -> QWidget* { return new PROGRES(ctx); });
    r.registra("copiapc", [](core::Contesto& ctx) -> QWidget* { return new copiapc(ctx); });
    r.registra("DUPLICA", [](core::Contesto& ctx) -> QWidget* { return new DUPLICA(ctx); });
    r.registra("NUMERAZ", [](core::Contesto& ctx) -> QWidget* { return new NUMERAZ(ctx); });
    r.registra("Parges", [](core::Contesto& ctx) -> QWidget* { return new Parges(ctx); });
    r.registra("agg", [](core::Contesto& ctx) -> QWidget* { return new agg(ctx); });
}

}  // namespace companies::forms
