#pragma once
// Payment terms of one instalment by direct remittance at the end of the document's month, for fixtures whose
// parties need open items.
#include <gtest/gtest.h>

#include <string>

#include "core/store/file_dati.h"
#include "support/archivi_prova.h"

namespace test {

inline void condizione_fine_mese(core::Contesto& ctx, const std::string& chiave, const std::string& descrizione) {
    core::File<core::RecCondizionePagamento> cpag;
    ASSERT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
    core::RecCondizionePagamento c;
    c.descrizione = descrizione;
    c.tipo_pagamento = "rd";
    c.numero_rate = 1;
    c.giorno_scadenza = 30;
    ASSERT_EQ(test::scrivi_da_solo(cpag, chiave, c, core::SCRIVI), core::STATO_OK);
}

}  // namespace test
