#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceBeneAmmortizzabile : int {
    Primaria = 0,
    Descrizione = 1,
};

// Depreciable assets, company file "ba": key the asset number "00000"; index 1 on the
// description. The plan tables have rows 0 to 60; rows 0 to `numero_rate` form the plan.
struct RecBeneAmmortizzabile {
    using Indice = IndiceBeneAmmortizzabile;
    BRIXO_CAMPI(
        (std::string, descrizione),
        (std::string, categoria),
        (std::string, classe),
        (double, aliquota),
        (std::string, riferimento_documento),
        (std::string, data_acquisto),
        (double, costo),
        (double, importo_gia_ammortizzato),
        (double, importo_da_ammortizzare),
        (int16_t, numero_rate),
        (std::string, note),
        (int16_t, riduzione_primo_anno),
        (int16_t, dismesso),
        (int16_t, piano_manuale),
        (std::string, data_dismissione),
        (std::string, note_dismissione),
        (std::array<int16_t, 61>, anno_rata),
        (std::array<double, 61>, costo_rata),
        (std::array<double, 61>, percentuale_dedodurud),
        (std::array<double, 61>, riduzione_aumento),
        (std::array<double, 61>, percentuale_totale),
        (std::array<double, 61>, quota_dedodurud),
        (std::array<double, 61>, percentuale_anticipata),
        (std::array<double, 61>, quota_anticipata),
        (std::array<double, 61>, quota_totale),
        (std::array<std::string, 61>, nota_rata),
        (std::array<int16_t, 61>, rata_contabilizzata),
        (std::string, riservato_28),
        (std::string, riservato_29),
        (std::string, riservato_30),
        (double, riservato_31),
        (double, riservato_32),
        (double, riservato_33))
};

}  // namespace core
