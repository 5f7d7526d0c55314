#pragma once
// The receipts VAT register of one section and month: the year's "ic" lines in date order, one printed line
// each, and the totals by VAT code. Reads only.
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/iva_corrispettivi.h"
#include "vat/stampa_registri.h"

namespace vat {

// The body line of one register line; `note` is the description of its VAT code.
std::string riga_corrispettivo(const core::RecIvaCorrispettivi& r, const std::string& note);

// One press of OK of STRIC: the check, the document built and ended on `vsp`.
EsitoRegistro stampa_registro_corrispettivi(core::Contesto& ctx, core::ControlloStampa& vsp,
                                            const OpzioniRegistro& o);

}  // namespace vat
