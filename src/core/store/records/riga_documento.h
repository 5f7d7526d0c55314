#pragma once
#include "core/store/record.h"

namespace core {

// Entry rows of postings, year file "tt": key " " & counter "dati"; index 1 on the posting
// number. The four columns are the texts of one row's cells as the posting form showed them.
struct RecRigaDocumento {
    std::string numero_registrazione;
    std::string colonna_1;
    std::string colonna_2;
    std::string colonna_3;
    std::string colonna_4;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(numero_registrazione);
        BRIXO_CAMPO(colonna_1);
        BRIXO_CAMPO(colonna_2);
        BRIXO_CAMPO(colonna_3);
        BRIXO_CAMPO(colonna_4);
    }
};

}  // namespace core
