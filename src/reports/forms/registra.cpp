/*
 * Ties the names of the reports windows to the functions that build them, so that a window is
 * created from its name when it is asked for. Some forms are registered here directly, and two
 * families through their own functions.
 */
#include "reports/forms/registra.h"

#include <utility>

#include "reports/forms/bil.h"
#include "reports/forms/bil2.h"
#include "reports/forms/bilxx.h"
#include "reports/forms/chiusure.h"
#include "reports/forms/estratto.h"
#include "reports/forms/regblx.h"
#include "reports/forms/regbp.h"
#include "reports/forms/schede.h"

namespace reports::forms {

void registra(core::forms::RegistroForm& r) {
    // The year-end family: one dialog, one kind each.
    const std::pair<const char*, TipoChiusura> chiusure[] = {{"CHE", TipoChiusura::ChiusuraEconomici},
                                                            {"CHP", TipoChiusura::ChiusuraPatrimoniali},
                                                            {"BAP", TipoChiusura::BilancioApertura}};
    // Each lambda copies its tipo, because the array ends with this function while the registry
    // may build the window later. One class thus serves three names.
    for (const auto& [nome, tipo] : chiusure)
        r.registra(nome, [tipo](core::Contesto& c) -> QWidget* { return new ChiusuraAnno(c, tipo); });
    registra_schede(r);
    registra_estratti(r);
    r.registra("BIL", [](core::Contesto& c) -> QWidget* { return new BIL(c); });
    r.registra("BIL2", [](core::Contesto& c) -> QWidget* { return new BIL2(c); });
    r.registra("BILXX", [](core::Contesto& c) -> QWidget* { return new BILXX(c); });
    r.registra("REGBLX", [](core::Contesto& c) -> QWidget* { return new REGBLX(c); });
    r.registra("REGBP", [](core::Contesto& c) -> QWidget* { return new REGBP(c); });
}

}  // namespace reports::forms
