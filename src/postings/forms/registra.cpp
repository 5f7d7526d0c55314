/*
 * Ties each form name to a function that builds the matching window, so that a form can be opened
 * by its name alone. A window added to this area needs its header included above and a line in
 * registra.
 */
#include "postings/forms/registra.h"

#include "postings/forms/mccv.h"
#include "postings/forms/mccv2.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/mcfv2.h"
#include "postings/forms/mcfv5.h"
#include "postings/forms/mcfv52.h"
#include "postings/forms/mcif.h"
#include "postings/forms/mcif55.h"
#include "postings/forms/mcif6.h"
#include "postings/forms/mcifac.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcca.h"
#include "postings/forms/mcco.h"

namespace postings::forms {

void registra(core::forms::RegistroForm& r) {
    // The explicit QWidget* return type gives the lambdas one signature whatever class they build.
    // Each call creates a new window from the context alone and hands back a plain pointer, so its
    // lifetime is up to whoever called.
    r.registra("mcfv", [](core::Contesto& c) -> QWidget* { return new mcfv(c); });
    r.registra("mcfv2", [](core::Contesto& c) -> QWidget* { return new mcfv2(c); });
    r.registra("mcfv5", [](core::Contesto& c) -> QWidget* { return new mcfv5(c); });
    r.registra("mcfv52", [](core::Contesto& c) -> QWidget* { return new mcfv52(c); });
    // Names differ in case, some in capitals and some in small letters, and each is spelled like
    // its class; a caller should use the same spelling.
    r.registra("MCIF", [](core::Contesto& c) -> QWidget* { return new MCIF(c); });
    r.registra("MCPF", [](core::Contesto& c) -> QWidget* { return new MCPF(c); });
    r.registra("mccv", [](core::Contesto& c) -> QWidget* { return new mccv(c); });
    r.registra("mccv2", [](core::Contesto& c) -> QWidget* { return new mccv2(c); });
    r.registra("MCIF55", [](core::Contesto& c) -> QWidget* { return new MCIF55(c); });
    r.registra("MCPF55", [](core::Contesto& c) -> QWidget* { return new MCPF55(c); });
    r.registra("MCIF6", [](core::Contesto& c) -> QWidget* { return new MCIF6(c); });
    r.registra("MCIF6F", [](core::Contesto& c) -> QWidget* { return new MCIF6F(c); });
    r.registra("MCIF2", [](core::Contesto& c) -> QWidget* { return new MCIF2(c); });
    r.registra("MCPF2", [](core::Contesto& c) -> QWidget* { return new MCPF2(c); });
    // This and the next name share one implementation: MCPFAC derives from MCIFAC and passes it
    // another Lato, so a change in the base window reaches both.
    r.registra("MCIFAC", [](core::Contesto& c) -> QWidget* { return new MCIFAC(c); });
    r.registra("MCPFAC", [](core::Contesto& c) -> QWidget* { return new MCPFAC(c); });
    r.registra("MCFA", [](core::Contesto& c) -> QWidget* { return new MCFA(c); });
    r.registra("mcca", [](core::Contesto& c) -> QWidget* { return new mcca(c); });
    r.registra("mcco", [](core::Contesto& c) -> QWidget* { return new mcco(c); });
    r.registra("MCFA2", [](core::Contesto& c) -> QWidget* { return new MCFA2(c); });
    r.registra("mcca2", [](core::Contesto& c) -> QWidget* { return new mcca2(c); });
    r.registra("mcco2", [](core::Contesto& c) -> QWidget* { return new mcco2(c); });
}

}  // namespace postings::forms
