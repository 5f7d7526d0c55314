#pragma once
#include "core/store/record.h"

namespace core {

// Customer due dates by direct remittance, year file "sd": key "00000000" from the counter
// "scaclird"; indexes 3, 5 and 7.
struct RecScadenzaClienteRd {
    std::string numero_documento;
    std::string data_documento;
    std::string codice_cliente;
    double importo = 0;
    std::string data_scadenza;
    std::string riferimento_incasso;
    std::string chiave_cliente_scadenza;
    std::string riservato_8;
    std::string riservato_9;
    std::string riservato_10;
    std::string riservato_11;
    double riservato_12 = 0;
    double riservato_13 = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(codice_cliente);
        BRIXO_CAMPO(importo);
        BRIXO_CAMPO(data_scadenza);
        BRIXO_CAMPO(riferimento_incasso);
        BRIXO_CAMPO(chiave_cliente_scadenza);
        BRIXO_CAMPO(riservato_8);
        BRIXO_CAMPO(riservato_9);
        BRIXO_CAMPO(riservato_10);
        BRIXO_CAMPO(riservato_11);
        BRIXO_CAMPO(riservato_12);
        BRIXO_CAMPO(riservato_13);
    }
};

}  // namespace core
