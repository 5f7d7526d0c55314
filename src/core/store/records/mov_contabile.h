#pragma once
#include "core/store/record.h"

namespace core {

// Journal line, year file "mc": key the line number "00000000" from the counter "mc";
// indexes 1, 8, 10, 11 and 12.
struct RecMovContabile {
    std::string data_registrazione;
    std::string numero_documento;
    std::string data_documento;
    std::string numero_protocollo;
    std::string codice_conto;
    double importo_dare = 0;
    double importo_avere = 0;
    std::string numero_registrazione;
    std::string descrizione;
    std::string riferimento_partita;
    std::string chiave_conto_data;
    std::string chiave_giornale;
    std::string tipo_documento;
    std::string registro_iva;
    int16_t iva_differita = 0;
    std::string campo_riservato;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(data_registrazione);
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(numero_protocollo);
        BRIXO_CAMPO(codice_conto);
        BRIXO_CAMPO(importo_dare);
        BRIXO_CAMPO(importo_avere);
        BRIXO_CAMPO(numero_registrazione);
        BRIXO_CAMPO(descrizione);
        BRIXO_CAMPO(riferimento_partita);
        BRIXO_CAMPO(chiave_conto_data);
        BRIXO_CAMPO(chiave_giornale);
        BRIXO_CAMPO(tipo_documento);
        BRIXO_CAMPO(registro_iva);
        BRIXO_CAMPO(iva_differita);
        BRIXO_CAMPO(campo_riservato);
    }
};

}  // namespace core
