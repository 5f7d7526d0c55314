#include "reports/forms/registra.h"

#include "reports/forms/estratto.h"
#include "reports/forms/schede.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    registra_schede(r);
    registra_estratti(r);
}

}  // namespace reports::forms
