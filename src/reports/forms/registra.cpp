#include "reports/forms/registra.h"

#include "reports/forms/bil.h"
#include "reports/forms/bil2.h"
#include "reports/forms/regbp.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("BIL", [](core::Contesto& c) -> QWidget* { return new BIL(c); });
    r.registra("BIL2", [](core::Contesto& c) -> QWidget* { return new BIL2(c); });
    r.registra("REGBP", [](core::Contesto& c) -> QWidget* { return new REGBP(c); });
}

}  // namespace reports::forms
