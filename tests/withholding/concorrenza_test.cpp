// Saves from other processes on one data directory: two at once, and one killed at random moments.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "support/processi.h"
#include "withholding/ritenute_prova.h"

namespace {

TEST(WithholdingConcurrency, TwoProcessesSavingAtOnceNeverShareANumber) {
    test::AziendaRitenute a;
    constexpr int PER_PROCESSO = 200;
    const std::string n = std::to_string(PER_PROCESSO);
    pid_t p1 = test::avvia_processo({WITHHOLDING_REGISTRATORE, a.amb.dir.dir(), n});
    pid_t p2 = test::avvia_processo({WITHHOLDING_REGISTRATORE, a.amb.dir.dir(), n});
    ASSERT_GT(p1, 0);
    ASSERT_GT(p2, 0);
    EXPECT_EQ(test::attendi_processo(p1), 0);
    EXPECT_EQ(test::attendi_processo(p2), 0);
    auto v = a.voci();
    EXPECT_EQ(v.size(), 2u * PER_PROCESSO);
    EXPECT_EQ(v.back().first, core::chiave_con_zeri(2 * PER_PROCESSO));
    EXPECT_EQ(a.contatore(), 2 * PER_PROCESSO);
}

TEST(WithholdingConcurrency, AKilledSaveLeavesNoEntryAboveTheCounter) {
    test::AziendaRitenute a;
    auto controlla = [&] {
        auto v = a.voci();
        const int32_t contatore = a.contatore();
        ASSERT_GE(contatore, 0);
        if (!v.empty()) {
            EXPECT_LE(v.back().first, core::chiave_con_zeri(contatore));
        }
        // Every number handed out is in the file: none was used up by a save that did not land.
        EXPECT_EQ(static_cast<int32_t>(v.size()), contatore);
    };
    int completi = test::uccidi_a_caso({WITHHOLDING_REGISTRATORE, a.amb.dir.dir(), "60"}, 651122, controlla);
    std::printf("withholding saves killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
