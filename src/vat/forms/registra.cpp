#include "vat/forms/registra.h"

#include "vat/forms/annriva.h"
#include "vat/forms/annriva5.h"
#include "vat/forms/liqiva.h"
#include "vat/forms/liqiva1.h"
#include "vat/forms/liqivasr.h"
#include "vat/forms/regcred.h"
#include "vat/forms/riepcorr.h"
#include "vat/forms/rmiva.h"
#include "vat/forms/rmiva5.h"
#include "vat/forms/rtiva.h"
#include "vat/forms/stri.h"
#include "vat/forms/varsi.h"
#include "vat/forms/vistiva.h"
#include "vat/forms/viva.h"
#include "vat/forms/visivas.h"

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
    r.registra("RMIVA5", [](core::Contesto& c) -> QWidget* { return new RMIVA5(c); });
    r.registra("RMIVA5F", [](core::Contesto& c) -> QWidget* { return new RMIVA5F(c); });
    r.registra("ANNRIVA5", [](core::Contesto& c) -> QWidget* { return new ANNRIVA5(c); });
    r.registra("ANNRIVA5F", [](core::Contesto& c) -> QWidget* { return new ANNRIVA5F(c); });
    r.registra("VISIVAS", [](core::Contesto& c) -> QWidget* { return new VISIVAS(c); });
    r.registra("VISIVASF", [](core::Contesto& c) -> QWidget* { return new VISIVASF(c); });
    r.registra("STRIV", [](core::Contesto& c) -> QWidget* { return new STRI(c, TipoRegistro::Vendite); });
    r.registra("STRIA", [](core::Contesto& c) -> QWidget* { return new STRI(c, TipoRegistro::Acquisti); });
    r.registra("LIQIVA", [](core::Contesto& c) -> QWidget* { return new LIQIVA(c); });
    r.registra("LIQIVA1", [](core::Contesto& c) -> QWidget* { return new LIQIVA1(c); });
    r.registra("LIQIVA2", [](core::Contesto& c) -> QWidget* { return new LIQIVA2(c); });
    r.registra("LIQIVASR", [](core::Contesto& c) -> QWidget* { return new LIQIVASR(c); });
    r.registra("STRIC", [](core::Contesto& c) -> QWidget* { return new STRI(c, TipoRegistro::Corrispettivi); });
}

}  // namespace vat::forms
