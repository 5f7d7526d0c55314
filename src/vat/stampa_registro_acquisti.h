#pragma once
// The purchase VAT register of one section and month: the year's "ia" lines in protocol order, one entry per
// document with a line per VAT code, the protocol gaps warned of, and a summary page in three sections with the
// VAT of deferred deductibility apart. Reads only; the month printed for good is stored apart, once the run is
// over (`registra_mese_definitivo`).
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/iva_acquisti.h"
#include "vat/stampa_registri.h"

namespace vat {

inline constexpr const char* NOTA_DETRAIBILITA_DIFFERITA = "Detr. Differita";
inline constexpr const char* MSG_SALTO_PROTOCOLLO = "Salto protocollo dal numero:";

// First line of a document: protocol, registration date, document number and date.
std::string riga_documento_acquisto(const core::RecIvaAcquisti& r);

// A document as the register and its messages name it: "registrazione con protocollo 9 del 25/03/2012,
// documento n. TARDI/1 del 20/03/2012".
std::string nome_protocollo_registro(const core::RecIvaAcquisti& r);

// One press of OK of STRIA: the check, the document built and ended on `vsp`.
EsitoRegistro stampa_registro_iva_acquisti(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniRegistro& o);

}  // namespace vat
