#include "vat/forms/registra.h"

#include "vat/forms/annriva.h"
#include "vat/forms/regcred.h"
#include "vat/forms/riepcorr.h"
#include "vat/forms/rmiva.h"
#include "vat/forms/rtiva.h"
#include "vat/forms/varsi.h"
#include "vat/forms/vistiva.h"
#include "vat/forms/viva.h"

namespace vat::forms {

void registra(core::forms::RegistroForm& r) {
    r.registra("rtiva", [](core::Contesto& c) -> QWidget* { return new rtiva(c); });
    r.registra("vistiva", [](core::Contesto& c) -> QWidget* { return new vistiva(c); });
    r.registra("VIVA", [](core::Contesto& c) -> QWidget* { return new VIVA(c); });
    r.registra("RIEPCORR", [](core::Contesto& c) -> QWidget* { return new RIEPCORR(c); });
    r.registra("REGCRED", [](core::Contesto& c) -> QWidget* { return new REGCRED(c); });
    r.registra("varsi", [](core::Contesto& c) -> QWidget* { return new varsi(c); });
    r.registra("RMIVA", [](core::Contesto& c) -> QWidget* { return new RMIVA(c); });
    r.registra("ANNRIVA", [](core::Contesto& c) -> QWidget* { return new ANNRIVA(c); });
}

}  // namespace vat::forms
