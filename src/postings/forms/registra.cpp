#include "postings/forms/registra.h"

#include "postings/forms/mcfv.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcca.h"

namespace postings::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("mcfv", [](core::Contesto& c) -> QWidget* { return new mcfv(c); });
    r.registra("MCFA", [](core::Contesto& c) -> QWidget* { return new MCFA(c); });
    r.registra("mcca", [](core::Contesto& c) -> QWidget* { return new mcca(c); });
}

}  // namespace postings::forms
