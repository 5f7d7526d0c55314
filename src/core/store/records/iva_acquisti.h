#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceIvaAcquisti : int {
    Primaria = 0,
    NumeroProtocollo = 2,
    CodiceFornitore = 5,
    ChiaveRegistroProtocollo = 11,
};

// Purchase VAT register, year file "ia": key " " & counter "ia"; one line per document and
// VAT code. The line carries what it counts by: its code folded, its rate and its non-deductible share, written when
// it is registered (a table changed since cannot move it), and the settlement period that counted it ("M03", "T1";
// empty until a settlement printed for good has), written when that settlement is stored.
struct RecIvaAcquisti {
    using Indice = IndiceIvaAcquisti;
    BRIXO_CAMPI(
        (std::string, mese),
        (std::string, numero_protocollo),
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, codice_fornitore),
        (double, imponibile),
        (std::string, codice_iva),
        (std::string, aliquota),
        (double, imposta),
        (std::string, registro),
        (std::string, chiave_registro_protocollo),
        (std::string, data_registrazione),
        (std::string, campo_riservato),
        (int16_t, percentuale_indetraibile),
        (std::string, periodo_liquidazione))
};

}  // namespace core
