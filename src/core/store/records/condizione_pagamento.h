#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndiceCondizionePagamento : int {
    Primaria = 0,
    Descrizione = 1,
};

// Payment terms, global file "cpag": key the record number "0001".."2000"; index 1 on
// the description.
struct RecCondizionePagamento {
    using Indice = IndiceCondizionePagamento;
    BRIXO_CAMPI(
        (std::string, descrizione),
        (std::string, tipo_pagamento),
        (int16_t, numero_rate),
        (int16_t, intervallo_rate),
        (int16_t, giorno_scadenza),
        (int16_t, regola_agosto),
        (int16_t, salta_agosto))
};

}  // namespace core
