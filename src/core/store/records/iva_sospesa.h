#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceIvaSospesa : int {
    Primaria = 0,
    ChiaveDocumento = 1,
    DataDocumento = 3,
};

// Deferred VAT items: of sales invoices in company file "is" (key the number "00000000" from the counter
// "is"), of purchase invoices in company file "if" (counter "isf"). The two templates differ only in the
// width of the index on `chiave_documento` (20 and 50). The last three fields name the posting that moved the item's
// VAT (a collection or payment with the giro, or the giro of a date given by hand): its registration date, its
// number and the year of its journal; empty while none does (an item dated without a giro moved nothing).
struct RecIvaSospesa {
    using Indice = IndiceIvaSospesa;
    BRIXO_CAMPI(
        (std::string, chiave_documento),
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, registro),
        (std::string, codice_conto),
        (std::string, data_incasso),
        (double, imponibile),
        (double, imposta),
        (double, totale_documento),
        (std::string, campo_riservato_1),
        (double, campo_riservato_2),
        (std::string, numero_protocollo),
        (std::string, data_registrazione),
        (double, campo_riservato_3),
        (double, campo_riservato_4),
        (std::string, data_pagamento),
        (std::string, registrazione_pagamento),
        (std::string, anno_pagamento))
    // Its primary key in its file, as the last read found it: not a field, never written. Two instalments of
    // one document paid on one day differ by it alone.
    std::string chiave_archivio;
};

}  // namespace core
