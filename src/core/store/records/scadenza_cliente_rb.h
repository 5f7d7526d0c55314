#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceScadenzaClienteRb : int {
    Primaria = 0,
    CodiceCliente = 3,
    DataScadenza = 5,
};

// Customer due dates by bank receipt, year file "st": key "00000000" from the counter
// "scaclitr"; indexes 3 and 5.
struct RecScadenzaClienteRb {
    using Indice = IndiceScadenzaClienteRb;
    BRIXO_CAMPI(
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, codice_cliente),
        (double, importo),
        (std::string, data_scadenza),
        (std::string, riservato_6),
        (std::string, riservato_7),
        (std::string, riservato_8))
};

}  // namespace core
