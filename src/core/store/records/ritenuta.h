#pragma once
#include "core/store/record.h"

namespace core {

// Withholding-tax entries, year file "ra": key "00000000" from the counter "mra";
// indexes 1, 2 and 3.
struct RecRitenuta {
    std::string data_registrazione;
    std::string codice_fornitore;
    std::string chiave_fornitore_data;
    double importo_soggetto = 0;
    double importo_non_soggetto = 0;
    double aliquota = 0;
    double ritenuta = 0;
    double importo_corrisposto = 0;
    std::string causale;
    double riservato_10 = 0;
    std::string riservato_11;
    std::string riservato_12;
    std::string riservato_13;
    double riservato_14 = 0;
    double riservato_15 = 0;
    double riservato_16 = 0;
    double riservato_17 = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(data_registrazione);
        BRIXO_CAMPO(codice_fornitore);
        BRIXO_CAMPO(chiave_fornitore_data);
        BRIXO_CAMPO(importo_soggetto);
        BRIXO_CAMPO(importo_non_soggetto);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(ritenuta);
        BRIXO_CAMPO(importo_corrisposto);
        BRIXO_CAMPO(causale);
        BRIXO_CAMPO(riservato_10);
        BRIXO_CAMPO(riservato_11);
        BRIXO_CAMPO(riservato_12);
        BRIXO_CAMPO(riservato_13);
        BRIXO_CAMPO(riservato_14);
        BRIXO_CAMPO(riservato_15);
        BRIXO_CAMPO(riservato_16);
        BRIXO_CAMPO(riservato_17);
    }
};

}  // namespace core
