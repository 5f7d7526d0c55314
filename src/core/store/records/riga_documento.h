#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceRigaDocumento : int {
    Primaria = 0,
    NumeroRegistrazione = 1,
};

// Entry rows of postings, year file "tt": key " " & counter "dati"; index 1 on the posting
// number. The four columns are the texts of one row's cells as the posting form showed them.
struct RecRigaDocumento {
    using Indice = IndiceRigaDocumento;
    BRIXO_CAMPI(
        (std::string, numero_registrazione),
        (std::string, colonna_1),
        (std::string, colonna_2),
        (std::string, colonna_3),
        (std::string, colonna_4))
};

}  // namespace core
