#pragma once
// The journal book printed for good as its window proposes it: from `dalla` to `alla` ("yyyymmdd"), numbered on
// from the counters read, pages numbered.
#include <string>

#include "journal/libro_giornale.h"

namespace test {

inline journal::OpzioniGiornale libro_numerato(const journal::StatoGiornale& st, const std::string& dalla,
                                               const std::string& alla) {
    journal::OpzioniGiornale o;
    o.dalla = dalla;
    o.alla = alla;
    o.numero_iniziale = st.numero_proposto;
    o.numera_pagine = true;
    o.pagina_iniziale = st.pagina_proposta.value_or(1);
    o.definitiva = true;
    return o;
}

}  // namespace test
