// Purchase invoices posted by two processes at once, each with the protocol its form would propose: the later
// save finds the protocol taken (before or inside its unit of work), moves to the next free one, and no
// protocol of the section is used twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "postings/acquisti_prova.h"
#include "support/processi.h"

namespace {

TEST(PurchaseConcurrency, TwoProcessesNeverShareAProtocol) {
    test::AcquistiProva p;
    const int fatture = 60;
    pid_t a = test::avvia_processo({POSTINGS_ACQUISTI_WORKER, p.amb.dir.dir(), std::to_string(fatture), "A"});
    pid_t b = test::avvia_processo({POSTINGS_ACQUISTI_WORKER, p.amb.dir.dir(), std::to_string(fatture), "B"});
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);

    std::set<std::string> protocolli;
    int massimo = 0;
    for (const auto& [k, r] : p.tutti(core::IVA_ACQUISTI)) {
        EXPECT_TRUE(protocolli.insert(r.chiave_registro_protocollo).second) << r.chiave_registro_protocollo;
        massimo = std::max(massimo, std::stoi(r.numero_protocollo));
    }
    EXPECT_EQ(protocolli.size(), 2u * fatture);
    EXPECT_EQ(p.contatore("prot1"), massimo);
    std::map<std::string, int> righe;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) ++righe[r.numero_registrazione];
    EXPECT_EQ(righe.size(), 2u * fatture);
    for (const auto& [n, q] : righe) EXPECT_EQ(q, 3) << n;
}

}  // namespace
