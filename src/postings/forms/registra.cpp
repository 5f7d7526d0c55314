#include "postings/forms/registra.h"

#include "postings/forms/mcfv.h"

namespace postings::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("mcfv", [](core::Contesto& c) -> QWidget* { return new mcfv(c); });
}

}  // namespace postings::forms
