#pragma once
#include "core/store/record.h"

namespace core {

// Payment terms, global file "cpag": key the record number "0001".."2000"; index 1 on
// the description.
struct RecCondizionePagamento {
    std::string descrizione;
    std::string tipo_pagamento;
    int16_t numero_rate = 0;
    int16_t intervallo_rate = 0;
    int16_t giorno_scadenza = 0;
    int16_t regola_agosto = 0;
    int16_t salta_agosto = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(descrizione);
        BRIXO_CAMPO(tipo_pagamento);
        BRIXO_CAMPO(numero_rate);
        BRIXO_CAMPO(intervallo_rate);
        BRIXO_CAMPO(giorno_scadenza);
        BRIXO_CAMPO(regola_agosto);
        BRIXO_CAMPO(salta_agosto);
    }
};

}  // namespace core
