#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceRitenuta : int {
    Primaria = 0,
    DataRegistrazione = 1,
    CodiceFornitore = 2,
    ChiaveFornitoreData = 3,
};

// Withholding-tax entries, year file "ra": key "00000000" from the counter "mra";
// indexes 1, 2 and 3.
struct RecRitenuta {
    using Indice = IndiceRitenuta;
    BRIXO_CAMPI(
        (std::string, data_registrazione),
        (std::string, codice_fornitore),
        (std::string, chiave_fornitore_data),
        (double, importo_soggetto),
        (double, importo_non_soggetto),
        (double, aliquota),
        (double, ritenuta),
        (double, importo_corrisposto),
        (std::string, causale),
        (double, riservato_10),
        (std::string, riservato_11),
        (std::string, riservato_12),
        (std::string, riservato_13),
        (double, riservato_14),
        (double, riservato_15),
        (double, riservato_16),
        (double, riservato_17))
};

}  // namespace core
