#include "reports/forms/registra.h"

#include <utility>

#include "reports/forms/chiusure.h"
#include "reports/forms/estratto.h"
#include "reports/forms/schede.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    // The year-end family: one dialog, one kind each.
    const std::pair<const char*, TipoChiusura> chiusure[] = {{"CHE", TipoChiusura::ChiusuraEconomici},
                                                            {"CHP", TipoChiusura::ChiusuraPatrimoniali},
                                                            {"BAP", TipoChiusura::BilancioApertura}};
    for (const auto& [nome, tipo] : chiusure)
        r.registra(nome, [tipo](core::Contesto& c) -> QWidget* { return new ChiusuraAnno(c, tipo); });
    registra_schede(r);
    registra_estratti(r);
}

}  // namespace reports::forms
