#pragma once
#include "core/store/record.h"

namespace core {

// Notebook and notecard pages, global file "nn": key of 4 characters, one record per page.
struct RecNota {
    BRIXO_CAMPI(
        (std::string, testo_pagina),
        (std::string, riservato_1),
        (std::string, riservato_2),
        (std::string, riservato_3),
        (std::string, riservato_4),
        (int32_t, riservato_5))
};

}  // namespace core
