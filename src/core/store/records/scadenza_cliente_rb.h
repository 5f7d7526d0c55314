#pragma once
#include "core/store/record.h"

namespace core {

// Customer due dates by bank receipt, year file "st": key "00000000" from the counter
// "scaclitr"; indexes 3 and 5.
struct RecScadenzaClienteRb {
    std::string numero_documento;
    std::string data_documento;
    std::string codice_cliente;
    double importo = 0;
    std::string data_scadenza;
    std::string riservato_6;
    std::string riservato_7;
    std::string riservato_8;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(codice_cliente);
        BRIXO_CAMPO(importo);
        BRIXO_CAMPO(data_scadenza);
        BRIXO_CAMPO(riservato_6);
        BRIXO_CAMPO(riservato_7);
        BRIXO_CAMPO(riservato_8);
    }
};

}  // namespace core
