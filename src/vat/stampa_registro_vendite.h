#pragma once
// The sales VAT register of one section and month: the year's "iv" lines in invoice-number order, one block per
// invoice with a line per VAT code, the numbering gaps warned of, the totals by VAT code and the deferred share.
// Reads only; the month printed for good is stored apart, once the run is over (`registra_mese_definitivo`).
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/iva_vendite.h"
#include "vat/stampa_registri.h"

namespace vat {

inline constexpr const char* NOTA_ESIGIBILITA_DIFFERITA = "Esig. Differita";
inline constexpr const char* MSG_SALTO_FATTURA = "Salto fattura dal numero:";

// First line of an invoice: registration date, number (with "/" and the year when asked), invoice date.
std::string prima_riga_vendita(const core::RecIvaVendite& r, const OpzioniRegistro& o, const std::string& anno);

// An invoice as the register and its messages name it: "fattura n. 10 del 20/03/2026, registrata il
// 20/03/2026".
std::string nome_fattura_registro(const core::RecIvaVendite& r);

// One press of OK of STRIV: the check, the document built and ended on `vsp`.
EsitoRegistro stampa_registro_iva_vendite(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniRegistro& o);

}  // namespace vat
