#pragma once
#include "core/store/record.h"

namespace core {

// Sales VAT register, year file "iv": key " " & counter "iv"; one line per invoice and VAT code.
struct RecIvaVendite {
    std::string mese;
    std::string numero_fattura;
    std::string data_fattura;
    std::string codice_cliente;
    double imponibile = 0;
    std::string codice_iva;
    std::string aliquota;
    double imposta = 0;
    std::string registro;
    std::string chiave_registro_numero;
    std::string data_registrazione;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(mese);
        BRIXO_CAMPO(numero_fattura);
        BRIXO_CAMPO(data_fattura);
        BRIXO_CAMPO(codice_cliente);
        BRIXO_CAMPO(imponibile);
        BRIXO_CAMPO(codice_iva);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(imposta);
        BRIXO_CAMPO(registro);
        BRIXO_CAMPO(chiave_registro_numero);
        BRIXO_CAMPO(data_registrazione);
    }
};

}  // namespace core
