#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its file: a field's 1-based position.
enum class IndicePagamentoDocumento : int {
    Primaria = 0,
    Riferimento = 1,
    Pagamento = 2,
};

// What paid each document, company file "pd", whatever year the document or the payment lies in: one record for
// each payment of each document, written by the unit of work of the posting that pays and emptied by the one that
// annuls it, revises it off the document or regroups it elsewhere. Key: `pagamento`, then the document's reference,
// section and protocol. `riferimento`: the document's name as a payment's line names it (party, document date and
// number); `sezione` and `protocollo` narrow it to one registration where the payment names one (a closed due date,
// a giro), empty where it names every document of that name. `pagamento`: the payment's year and posting number
// (twelve characters). `modo`: how it was joined ("scadenza" a due date it closed, "riga" its line naming the
// document, "raggruppa" its line joined to it, "giro" a deferred item whose VAT it moved). `tipo_pagamento` and
// `numero_pagamento`: the posting's type and the number its first line names, so that a refusal names it in
// any year.
struct RecPagamentoDocumento {
    using Indice = IndicePagamentoDocumento;
    BRIXO_CAMPI(
        (std::string, riferimento),
        (std::string, pagamento),
        (std::string, fornitori),
        (std::string, parte),
        (std::string, sezione),
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, protocollo),
        (std::string, anno_pagamento),
        (std::string, registrazione_pagamento),
        (std::string, data_pagamento),
        (double, importo),
        (std::string, modo),
        (std::string, tipo_pagamento),
        (std::string, numero_pagamento))
};

}  // namespace core
