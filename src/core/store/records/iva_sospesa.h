#pragma once
#include "core/store/record.h"

namespace core {

// Deferred VAT of sales invoices, company file "is": key the number "00000000" from the
// counter "is"; index 1 on `chiave_documento`, index 3 on `data_documento`.
struct RecIvaSospesa {
    std::string chiave_documento;
    std::string numero_documento;
    std::string data_documento;
    std::string registro;
    std::string codice_conto;
    std::string data_incasso;
    double imponibile = 0;
    double imposta = 0;
    double totale_documento = 0;
    std::string campo_riservato_1;
    double campo_riservato_2 = 0;
    std::string numero_protocollo;
    std::string data_registrazione;
    double campo_riservato_3 = 0;
    double campo_riservato_4 = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(chiave_documento);
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(registro);
        BRIXO_CAMPO(codice_conto);
        BRIXO_CAMPO(data_incasso);
        BRIXO_CAMPO(imponibile);
        BRIXO_CAMPO(imposta);
        BRIXO_CAMPO(totale_documento);
        BRIXO_CAMPO(campo_riservato_1);
        BRIXO_CAMPO(campo_riservato_2);
        BRIXO_CAMPO(numero_protocollo);
        BRIXO_CAMPO(data_registrazione);
        BRIXO_CAMPO(campo_riservato_3);
        BRIXO_CAMPO(campo_riservato_4);
    }
};

}  // namespace core
