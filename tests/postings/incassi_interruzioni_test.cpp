// Collections posted by a process killed at random moments: every posting is whole (four journal lines, one entry
// row, its running totals) or absent, and an item is closed exactly when a posting collects it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "postings/incassi_prova.h"
#include "support/processi.h"

namespace {

// Number of open items the first test creates and of invoices its worker is told to collect, so
// the two must stay equal.
constexpr int FATTURE = 20;

// Cross-checks the store after a kill without knowing how many collections got through: the
// journal is read first, and entry rows, due dates and the customer's running credit must all
// agree with it. An empty journal passes too, with no item closed and a zero total.
void controlla(test::IncassiProva& p) {
    std::map<std::string, int> righe;
    std::set<long> incassate;
    core::Valuta avere_cliente;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        ++righe[r.numero_registrazione];
        if (r.codice_conto == p.rossi) {
            avere_cliente += core::Valuta::da_double(r.importo_avere);
            // Only the last six characters of the reference hold the document number, so a shorter
            // reference would make substr throw.
            incassate.insert(std::stol(r.riferimento_partita.substr(r.riferimento_partita.size() - 6)));
        }
    }
    for (const auto& [n, quante] : righe) EXPECT_EQ(quante, 4) << n;
    std::map<std::string, int> righe_documento;
    for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) ++righe_documento[r.numero_registrazione];
    EXPECT_EQ(righe_documento.size(), righe.size());
    for (const auto& [n, quante] : righe_documento) EXPECT_EQ(quante, 1) << n;

    for (const auto& [k, s] : p.tutti(core::SCADENZE_CLIENTI_RD)) {
        // Dropping the first digit gives the number the worker used: item "100001" becomes
        // "00001", then 1.
        const long numero = std::stol(s.numero_documento.substr(1));
        // Equality checks both directions: a closed item without a posting fails, and so does a
        // posting whose item is still open.
        EXPECT_EQ(!s.riferimento_incasso.empty(), incassate.count(numero) > 0) << s.numero_documento;
    }
    core::RecPianoConti cliente;
    EXPECT_EQ(p.ctx.hnd_pc.leggi_uguale(p.rossi, cliente), core::STATO_OK);
    EXPECT_EQ(core::Valuta::da_double(cliente.progressivo_avere), avere_cliente);
}

TEST(CollectionInterruptions, KilledPostingLeavesEachCollectionWholeWithItsDueDates) {
    test::IncassiProva p;
    // Items run from 100001 to 100020; the month-end condition turns 1 February into the
    // 29/02/2024 due date named in the worker's rows.
    for (int i = 1; i <= FATTURE; ++i) p.scadenza("ROSSI SPA", "100", std::to_string(100000 + i), "20240201");
    test::uccidi_a_caso({COLLECTIONS_WORKER, p.amb.dir.dir(), std::to_string(FATTURE)}, 150324,
                        [&] { controlla(p); });
    // The run timed whole collected every invoice.
    EXPECT_TRUE(partite_aperte(p.ctx, postings::lato_incasso(), p.rossi).empty());
}

TEST(CollectionInterruptions, KilledRevisionsLeaveTheOldOrTheNewPostingWhole) {
    test::IncassiProva p;
    p.scadenza("ROSSI SPA", "100", "100001", "20240201");
    postings::Incasso f = test::IncassiProva::movimento(postings::lato_incasso(), "ROSSI SPA", "100");
    f.righe[0] = test::IncassiProva::riga("1", "01/02/2024", "100", "1", "29/02/2024");
    ASSERT_EQ(postings::registra_incasso(p.ctx, postings::lato_incasso(), f).esito,
              postings::EsitoIncasso::Registrato);
    test::uccidi_a_caso({COLLECTIONS_WORKER, p.amb.dir.dir(), "rivedi", "10"}, 120324, [&] {
        std::map<std::string, int> righe;
        for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) ++righe[r.numero_registrazione];
        // This must stop the lambda on failure, because the lines below dereference begin().
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe.begin()->second, 4);
        // Every revision keeps the rows before it: the posting standing has its own.
        int proprie = 0;
        for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) proprie += r.numero_registrazione == righe.begin()->first;
        EXPECT_EQ(proprie, 1);
        // The customer is credited 101, the 100 received plus the discount of 1, while the bank is
        // debited only 100. A revision that added its amounts without removing the old ones would
        // show 202 and 200.
        for (const auto& [conto, dare, avere] : {std::tuple{p.rossi, "0", "101"}, std::tuple{p.banca, "100", "0"}}) {
            core::RecPianoConti c;
            ASSERT_EQ(p.ctx.hnd_pc.leggi_uguale(conto, c), core::STATO_OK);
            EXPECT_EQ(core::Valuta::da_double(c.progressivo_dare), test::euro(dare)) << conto;
            EXPECT_EQ(core::Valuta::da_double(c.progressivo_avere), test::euro(avere)) << conto;
        }
        // The item must stay closed through each revision, whichever posting survived the kill.
        EXPECT_EQ(partite_aperte(p.ctx, postings::lato_incasso(), p.rossi).size(), 0u);
    });
}

}  // namespace
