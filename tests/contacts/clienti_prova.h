/*
 * Seeds an open company with four parties whose codes, names and amounts the tests compare
 * literally. One helper sets the account counter, registers a single card and returns its code;
 * the other runs it once per party and checks the code that comes back. The checks are non-fatal,
 * so a failure is reported and the seeding goes on.
 */
#pragma once
// The customers and suppliers of the list and label tests, registered the way their cards do, under the
// codes 00101-00201: Bianchi Srl (-200), Rossi Mario (full address, 1.234,50), Zeta Snc (0), Verdi Spa
// (supplier, 500).
#include <gtest/gtest.h>

#include <string>

#include "accounts/parti.h"
#include "core/contesto.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/valuta.h"
#include "support/archivi_prova.h"

namespace test {

inline std::string registra_parte_prova(core::Contesto& ctx, accounts::TipoParte tipo, int codice,
                                        accounts::SchedaParte s, const char* saldo) {
    core::RecContatore c;
    // Registration takes the number after the counter, so the counter is set one lower: 100 here
    // gives the code "00101".
    c.valore = codice - 1;
    EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "conto", c, core::SCRIVI), core::STATO_OK);
    s.saldo_iniziale = *core::Valuta::da_testo(saldo);
    auto r = accounts::registra_parte(ctx, tipo, s);
    EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << s.descrizione;
    return r.codice;
}

inline void registra_clienti_prova(core::Contesto& ctx) {
    using accounts::TipoParte;
    accounts::SchedaParte b;
    b.descrizione = "Bianchi Srl";
    b.telefono = "02 111";
    EXPECT_EQ(registra_parte_prova(ctx, TipoParte::Cliente, 101, b, "-200"), "00101");
    accounts::SchedaParte r;
    r.descrizione = "Rossi Mario";
    r.ragione_sociale_2 = "Ufficio acquisti";
    r.indirizzo = "Via Roma 1";
    r.cap = "20100";
    r.citta = "Milano";
    r.provincia = "MI";
    r.cellulare = "333 1234";
    r.fax = "02 999";
    EXPECT_EQ(registra_parte_prova(ctx, TipoParte::Cliente, 102, r, "1234,50"), "00102");
    accounts::SchedaParte z;
    z.descrizione = "Zeta Snc";
    z.fax = "02 555";
    EXPECT_EQ(registra_parte_prova(ctx, TipoParte::Cliente, 103, z, "0"), "00103");
    accounts::SchedaParte v;
    v.descrizione = "Verdi Spa";
    // A single blank rather than nothing, since the address book counts it as a telephone.
    v.telefono = " ";
    EXPECT_EQ(registra_parte_prova(ctx, TipoParte::Fornitore, 201, v, "500"), "00201");
}

}  // namespace test
