#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceCodiceIva : int {
    Primaria = 0,
    CodiceIva = 1,
};

// VAT codes, global file "civa": 36 slots keyed "0" and "01".."35"; index 1 on the code.
struct RecCodiceIva {
    using Indice = IndiceCodiceIva;
    BRIXO_CAMPI(
        (std::string, codice_iva),
        (double, aliquota),
        (int16_t, percentuale_indetraibile),
        (std::string, descrizione))
};

}  // namespace core
