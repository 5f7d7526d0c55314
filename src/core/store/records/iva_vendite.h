#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceIvaVendite : int {
    Primaria = 0,
    NumeroFattura = 2,
    CodiceCliente = 4,
    ChiaveRegistroNumero = 10,
};

// Sales VAT register, year file "iv": key " " & counter "iv"; one line per invoice and VAT code.
// The last field, the settlement period that counted the line ("M03", "T1"; empty until a settlement printed for
// good has), is written when that settlement is stored.
struct RecIvaVendite {
    using Indice = IndiceIvaVendite;
    BRIXO_CAMPI(
        (std::string, mese),
        (std::string, numero_fattura),
        (std::string, data_fattura),
        (std::string, codice_cliente),
        (double, imponibile),
        (std::string, codice_iva),
        (std::string, aliquota),
        (double, imposta),
        (std::string, registro),
        (std::string, chiave_registro_numero),
        (std::string, data_registrazione),
        (std::string, periodo_liquidazione))
};

}  // namespace core
