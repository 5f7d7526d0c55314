#pragma once
#include "core/store/record.h"

namespace core {

// Purchase VAT register, year file "ia": key " " & counter "ia"; one line per document and
// VAT code.
struct RecIvaAcquisti {
    std::string mese;
    std::string numero_protocollo;
    std::string numero_documento;
    std::string data_documento;
    std::string codice_fornitore;
    double imponibile = 0;
    std::string codice_iva;
    std::string aliquota;
    double imposta = 0;
    std::string registro;
    std::string chiave_registro_protocollo;
    std::string data_registrazione;
    std::string campo_riservato;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(mese);
        BRIXO_CAMPO(numero_protocollo);
        BRIXO_CAMPO(numero_documento);
        BRIXO_CAMPO(data_documento);
        BRIXO_CAMPO(codice_fornitore);
        BRIXO_CAMPO(imponibile);
        BRIXO_CAMPO(codice_iva);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(imposta);
        BRIXO_CAMPO(registro);
        BRIXO_CAMPO(chiave_registro_protocollo);
        BRIXO_CAMPO(data_registrazione);
        BRIXO_CAMPO(campo_riservato);
    }
};

}  // namespace core
