#pragma once
#include "core/store/record.h"

namespace core {

// VAT codes, global file "civa": 36 slots keyed "0" and "01".."35"; index 1 on the code.
struct RecCodiceIva {
    std::string codice_iva;
    double aliquota = 0;
    int16_t percentuale_indetraibile = 0;
    std::string descrizione;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(codice_iva);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(percentuale_indetraibile);
        BRIXO_CAMPO(descrizione);
    }
};

}  // namespace core
