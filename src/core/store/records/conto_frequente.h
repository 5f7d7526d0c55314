#pragma once
#include "core/store/record.h"

namespace core {

// Most-used accounts, year file "ff": key the account's 5-digit code.
struct RecContoFrequente {
    std::string campo_riservato_1;
    std::string campo_riservato_2;
    double numero_utilizzi = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(campo_riservato_1);
        BRIXO_CAMPO(campo_riservato_2);
        BRIXO_CAMPO(numero_utilizzi);
    }
};

}  // namespace core
