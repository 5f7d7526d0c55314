#pragma once
#include "core/store/record.h"

namespace core {

// Year control, year file "ct": one record, key "1". Each flag is "n" once its step is done.
struct RecControlloAnno {
    std::string chiusura_economici;
    std::string chiusura_patrimoniali;
    std::string bilancio_apertura;
    std::string trasferimento_partite;
    std::string riservato_5;
    std::string data_bilancio_apertura;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(chiusura_economici);
        BRIXO_CAMPO(chiusura_patrimoniali);
        BRIXO_CAMPO(bilancio_apertura);
        BRIXO_CAMPO(trasferimento_partite);
        BRIXO_CAMPO(riservato_5);
        BRIXO_CAMPO(data_bilancio_apertura);
    }
};

}  // namespace core
