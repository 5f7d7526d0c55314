#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceIvaCorrispettivi : int {
    Primaria = 0,
    NumeroDocumento = 2,
    DataDocumento = 3,
    ChiaveRegistroNumero = 10,
};

// Receipts VAT register, year file "ic": key " " & counter "ic"; one line per posting and
// VAT code.
// The last field, the settlement period that counted the line ("M03", "T1"; empty until a settlement printed for
// good has), is written when that settlement is stored.
struct RecIvaCorrispettivi {
    using Indice = IndiceIvaCorrispettivi;
    BRIXO_CAMPI(
        (std::string, mese),
        (std::string, numero_documento),
        (std::string, data_documento),
        (double, imponibile),
        (std::string, codice_iva),
        (std::string, aliquota),
        (double, imposta),
        (std::string, campo_riservato_1),
        (std::string, registro),
        (std::string, chiave_registro_numero),
        (std::string, campo_riservato_2),
        (double, campo_riservato_3),
        (std::string, periodo_liquidazione))
};

}  // namespace core
