#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceScadenzaFornitore : int {
    Primaria = 0,
    CodiceFornitore = 3,
    DataScadenza = 5,
    ChiaveFornitoreScadenza = 7,
};

// Supplier due dates, year file "sf": key "00000000" from the counter "scafornrd";
// indexes 3, 5 and 7. `riservato_9`: the section and protocol of the purchase whose save generated the entry,
// empty in one entered by hand or stored by an earlier version. The last three fields name the payment that closed
// it, as those of a customer's due date do.
struct RecScadenzaFornitore {
    using Indice = IndiceScadenzaFornitore;
    BRIXO_CAMPI(
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, codice_fornitore),
        (double, importo),
        (std::string, data_scadenza),
        (std::string, riferimento_pagamento),
        (std::string, chiave_fornitore_scadenza),
        (std::string, tipo_pagamento),
        (std::string, riservato_9),
        (std::string, data_pagamento),
        (std::string, registrazione_pagamento),
        (std::string, anno_pagamento))
};

}  // namespace core
