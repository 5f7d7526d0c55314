#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceMovContabile : int {
    Primaria = 0,
    DataRegistrazione = 1,
    NumeroRegistrazione = 8,
    RiferimentoPartita = 10,
    ChiaveContoData = 11,
    ChiaveGiornale = 12,
};

// Journal line, year file "mc": key the line number "00000000" from the counter "mc";
// indexes 1, 8, 10, 11 and 12.
struct RecMovContabile {
    using Indice = IndiceMovContabile;
    BRIXO_CAMPI(
        (std::string, data_registrazione),
        (std::string, numero_documento),
        (std::string, data_documento),
        (std::string, numero_protocollo),
        (std::string, codice_conto),
        (double, importo_dare),
        (double, importo_avere),
        (std::string, numero_registrazione),
        (std::string, descrizione),
        (std::string, riferimento_partita),
        (std::string, chiave_conto_data),
        (std::string, chiave_giornale),
        (std::string, tipo_documento),
        (std::string, registro_iva),
        (int16_t, iva_differita),
        (std::string, campo_riservato))
};

}  // namespace core
