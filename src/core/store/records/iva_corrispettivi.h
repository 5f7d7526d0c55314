#pragma once
#include "core/store/record.h"

namespace core {

// Receipts VAT register, year file "ic": key " " & counter "ic"; one line per posting and
// VAT code.
struct RecIvaCorrispettivi {
    std::string mese;
    std::string numero_documento;
    std::string data_documento;
    double imponibile = 0;
    std::string codice_iva;
    std::string aliquota;
    double imposta = 0;
    std::string campo_riservato_1;
    std::string registro;
    std::string chiave_registro_numero;
    std::string campo_riservato_2;
    double campo_riservato_3 = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(mese);
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(imponibile);
        BRIXO_CAMPO(codice_iva);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(imposta);
        BRIXO_CAMPO(campo_riservato_1);
        BRIXO_CAMPO(registro);
        BRIXO_CAMPO(chiave_registro_numero);
        BRIXO_CAMPO(campo_riservato_2);
        BRIXO_CAMPO(campo_riservato_3);
    }
};

}  // namespace core
