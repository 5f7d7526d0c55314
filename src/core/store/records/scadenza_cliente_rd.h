#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceScadenzaClienteRd : int {
    Primaria = 0,
    CodiceCliente = 3,
    DataScadenza = 5,
    ChiaveClienteScadenza = 7,
};

// Customer due dates by direct remittance, year file "sd": key "00000000" from the counter
// "scaclird"; indexes 3, 5 and 7. The last three fields name the collection that closed it: its registration
// date, its number and the year of its journal; empty while none does (`riferimento_incasso`, the day it was
// closed, stays when the collection is annulled).
struct RecScadenzaClienteRd {
    using Indice = IndiceScadenzaClienteRd;
    BRIXO_CAMPI(
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, codice_cliente),
        (double, importo),
        (std::string, data_scadenza),
        (std::string, riferimento_incasso),
        (std::string, chiave_cliente_scadenza),
        (std::string, riservato_8),
        (std::string, riservato_9),
        (std::string, riservato_10),
        (std::string, riservato_11),
        (double, riservato_12),
        (double, riservato_13),
        (std::string, data_pagamento),
        (std::string, registrazione_pagamento),
        (std::string, anno_pagamento))
};

}  // namespace core
