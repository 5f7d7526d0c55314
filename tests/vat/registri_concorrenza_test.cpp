// Manual sales register lines written by two processes at once: every line gets a number of its own.
#include <gtest/gtest.h>

#include <set>

#include "postings/vendite_prova.h"
#include "support/processi.h"

namespace {

TEST(ManualRegisterConcurrency, TwoProcessesTakeDistinctNumbers) {
    test::VenditeProva p;
    pid_t a = test::avvia_processo({VAT_WORKER, p.amb.dir.dir(), "100", "1", "1"});
    pid_t b = test::avvia_processo({VAT_WORKER, p.amb.dir.dir(), "100", "2", "1"});
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    std::set<std::string> chiavi, documenti;
    for (const auto& [k, r] : p.tutti(core::IVA_VENDITE)) {
        chiavi.insert(k);
        documenti.insert(r.chiave_registro_numero);
    }
    EXPECT_EQ(chiavi.size(), 200u);
    EXPECT_EQ(documenti.size(), 200u);
    EXPECT_EQ(p.contatore("iv"), 41 + 200);
}

}  // namespace
