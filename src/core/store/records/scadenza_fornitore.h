#pragma once
#include "core/store/record.h"

namespace core {

// Supplier due dates, year file "sf": key "00000000" from the counter "scafornrd";
// indexes 3, 5 and 7.
struct RecScadenzaFornitore {
    std::string numero_documento;
    std::string data_documento;
    std::string codice_fornitore;
    double importo = 0;
    std::string data_scadenza;
    std::string riferimento_pagamento;
    std::string chiave_fornitore_scadenza;
    std::string tipo_pagamento;
    std::string riservato_9;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(codice_fornitore);
        BRIXO_CAMPO(importo);
        BRIXO_CAMPO(data_scadenza);
        BRIXO_CAMPO(riferimento_pagamento);
        BRIXO_CAMPO(chiave_fornitore_scadenza);
        BRIXO_CAMPO(tipo_pagamento);
        BRIXO_CAMPO(riservato_9);
    }
};

}  // namespace core
