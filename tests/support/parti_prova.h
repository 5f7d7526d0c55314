#pragma once
// Customers and suppliers registered through their cards' save, as a user makes them.
#include <gtest/gtest.h>

#include <string>

#include "accounts/parti.h"
#include "support/ambiente.h"

namespace test {

// A party with only its name; its code.
inline std::string registra_parte(Ambiente& amb, accounts::TipoParte tipo, const std::string& nome) {
    accounts::SchedaParte scheda;
    scheda.descrizione = nome;
    auto r = accounts::registra_parte(amb.ctx, tipo, scheda);
    EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
    return r.codice;
}

}  // namespace test
