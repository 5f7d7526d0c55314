#include "reports/forms/registra.h"

#include "reports/forms/chiusure.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("CHE", [](core::Contesto& c) -> QWidget* { return new ChiusuraAnno(c, TipoChiusura::ChiusuraEconomici); });
    r.registra("CHP",
               [](core::Contesto& c) -> QWidget* { return new ChiusuraAnno(c, TipoChiusura::ChiusuraPatrimoniali); });
    r.registra("BAP", [](core::Contesto& c) -> QWidget* { return new ChiusuraAnno(c, TipoChiusura::BilancioApertura); });
}

}  // namespace reports::forms
