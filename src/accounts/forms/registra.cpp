/*
 * Pairs the name of each chart-of-accounts form with a function that creates it, so a form is
 * built only when its function is called.
 */
#include "accounts/forms/registra.h"

#include "accounts/forms/anpc.h"
#include "accounts/forms/listapc.h"
#include "accounts/forms/parti.h"
#include "accounts/forms/regfacil.h"
#include "accounts/forms/rpc.h"
#include "accounts/forms/stpc.h"
#include "accounts/forms/trova.h"
#include "accounts/forms/varpc.h"
#include "accounts/forms/vispc.h"

namespace accounts::forms {

// The lambdas capture nothing and receive the context at call time, so registering needs no
// context to exist yet. Each form is created without a parent, which leaves the caller of the
// function to own the widget. The name strings repeat the class names letter for letter, mixed
// case included ("anpc", "regforn", "visforn"), so a new entry should keep that spelling.
void registra(core::forms::RegistroForm& r) {
    r.registra("RPC", [](core::Contesto& c) -> QWidget* { return new RPC(c); });
    r.registra("VISPC", [](core::Contesto& c) -> QWidget* { return new VISPC(c); });
    r.registra("VARPC", [](core::Contesto& c) -> QWidget* { return new VARPC(c); });
    r.registra("anpc", [](core::Contesto& c) -> QWidget* { return new anpc(c); });
    r.registra("STPC", [](core::Contesto& c) -> QWidget* { return new STPC(c); });
    r.registra("LISTAPC", [](core::Contesto& c) -> QWidget* { return new LISTAPC(c); });
    r.registra("REGFACIL", [](core::Contesto& c) -> QWidget* { return new REGFACIL(c); });
    r.registra("RCLIENTE", [](core::Contesto& c) -> QWidget* { return new RCLIENTE(c); });
    r.registra("regforn", [](core::Contesto& c) -> QWidget* { return new regforn(c); });
    r.registra("VARCLI", [](core::Contesto& c) -> QWidget* { return new VARCLI(c); });
    r.registra("VARFORN", [](core::Contesto& c) -> QWidget* { return new VARFORN(c); });
    r.registra("VISCLI", [](core::Contesto& c) -> QWidget* { return new VISCLI(c); });
    r.registra("visforn", [](core::Contesto& c) -> QWidget* { return new visforn(c); });
    r.registra("TROVA", [](core::Contesto& c) -> QWidget* { return new TROVA(c); });
}

}  // namespace accounts::forms
