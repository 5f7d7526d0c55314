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
// VAT code.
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
        (std::string, campo_riservato))
};

}  // namespace core
