#pragma once
#include "core/store/record.h"

namespace core {

// Company list "dataz": one slot per company code.
struct RecAzienda {
    std::string ragione_sociale;
    std::string indirizzo;
    std::string citta;
    std::string partita_iva;
    int16_t codice_usato = 0;
    int16_t azienda_attiva = 0;
    std::string password;
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(ragione_sociale);
        BRIXO_CAMPO(indirizzo);
        BRIXO_CAMPO(citta);
        BRIXO_CAMPO(partita_iva);
        BRIXO_CAMPO(codice_usato);
        BRIXO_CAMPO(azienda_attiva);
        BRIXO_CAMPO(password);
    }
};

}  // namespace core
