#include "postings/forms/registra.h"

#include "postings/forms/mcfv.h"
#include "postings/forms/mcfa.h"

namespace postings::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("mcfv", [](core::Contesto& c) -> QWidget* { return new mcfv(c); });
    r.registra("MCFA", [](core::Contesto& c) -> QWidget* { return new MCFA(c); });
}

}  // namespace postings::forms
