#pragma once
#include "core/store/record.h"

namespace core {

// Depreciable assets, company file "ba": key the asset number "00000"; index 1 on the
// description. The plan tables have rows 0 to 60; rows 0 to `numero_rate` form the plan.
struct RecBeneAmmortizzabile {
    std::string descrizione;
    std::string categoria;
    std::string classe;
    double aliquota = 0;
    std::string riferimento_documento;
    std::string data_acquisto;
    double costo = 0;
    double importo_gia_ammortizzato = 0;
    double importo_da_ammortizzare = 0;
    int16_t numero_rate = 0;
    std::string note;
    int16_t riduzione_primo_anno = 0;
    int16_t dismesso = 0;
    int16_t piano_manuale = 0;
    std::string data_dismissione;
    std::string note_dismissione;
    std::array<int16_t, 61> anno_rata{};
    std::array<double, 61> costo_rata{};
    std::array<double, 61> percentuale_dedodurud{};
    std::array<double, 61> riduzione_aumento{};
    std::array<double, 61> percentuale_totale{};
    std::array<double, 61> quota_dedodurud{};
    std::array<double, 61> percentuale_anticipata{};
    std::array<double, 61> quota_anticipata{};
    std::array<double, 61> quota_totale{};
    std::array<std::string, 61> nota_rata{};
    std::array<int16_t, 61> rata_contabilizzata{};
    std::string riservato_28;
    std::string riservato_29;
    std::string riservato_30;
    double riservato_31 = 0;
    double riservato_32 = 0;
    double riservato_33 = 0;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(descrizione);
        BRIXO_CAMPO(categoria);
        BRIXO_CAMPO(classe);
        BRIXO_CAMPO(aliquota);
        BRIXO_CAMPO(riferimento_documento);
        BRIXO_CAMPO(data_acquisto);
        BRIXO_CAMPO(costo);
        BRIXO_CAMPO(importo_gia_ammortizzato);
        BRIXO_CAMPO(importo_da_ammortizzare);
        BRIXO_CAMPO(numero_rate);
        BRIXO_CAMPO(note);
        BRIXO_CAMPO(riduzione_primo_anno);
        BRIXO_CAMPO(dismesso);
        BRIXO_CAMPO(piano_manuale);
        BRIXO_CAMPO(data_dismissione);
        BRIXO_CAMPO(note_dismissione);
        BRIXO_CAMPO(anno_rata);
        BRIXO_CAMPO(costo_rata);
        BRIXO_CAMPO(percentuale_dedodurud);
        BRIXO_CAMPO(riduzione_aumento);
        BRIXO_CAMPO(percentuale_totale);
        BRIXO_CAMPO(quota_dedodurud);
        BRIXO_CAMPO(percentuale_anticipata);
        BRIXO_CAMPO(quota_anticipata);
        BRIXO_CAMPO(quota_totale);
        BRIXO_CAMPO(nota_rata);
        BRIXO_CAMPO(rata_contabilizzata);
        BRIXO_CAMPO(riservato_28);
        BRIXO_CAMPO(riservato_29);
        BRIXO_CAMPO(riservato_30);
        BRIXO_CAMPO(riservato_31);
        BRIXO_CAMPO(riservato_32);
        BRIXO_CAMPO(riservato_33);
    }
};

}  // namespace core
