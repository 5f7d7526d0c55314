#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceAzienda : int {
    Primaria = 0,
    RagioneSociale = 1,
};

// Company list "dataz": one slot per company code.
struct RecAzienda {
    using Indice = IndiceAzienda;
    BRIXO_CAMPI(
        (std::string, ragione_sociale),
        (std::string, indirizzo),
        (std::string, citta),
        (std::string, partita_iva),
        (int16_t, codice_usato),
        (int16_t, azienda_attiva),
        (std::string, password))
};

}  // namespace core
