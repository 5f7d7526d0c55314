// The journal check: day balances in fixed point, one message per unbalanced day, in date order.
#include <gtest/gtest.h>

#include "giornale_prova.h"
#include "journal/verifica.h"

namespace {

using namespace journal;

struct JournalCheck : ::testing::Test, test::GiornaleProva {};

TEST_F(JournalCheck, ReportsEachUnbalancedDayOnceInDateOrderWithoutTolerance) {
    posta("20250203", {{fitti, "112,50"}, {banca, "0", "100"}});
    posta("20250210", {{fitti, "10"}, {banca, "0", "5"}});
    posta("20250210", {{fitti, "0", "5,10"}});
    // 0,10 + 0,20 against 0,30: equal in fixed point, not in doubles.
    posta("20250315", {{fitti, "0,10"}, {fitti, "0,20"}, {banca, "0", "0,30"}});
    // Two unbalanced postings of one day that cancel out.
    posta("20250320", {{fitti, "7"}});
    posta("20250320", {{banca, "0", "7"}});
    // The last day of the journal, a ten-thousandth off: reported with an amount that shows as zero.
    posta("20251231", {{fitti, "1,0001"}, {banca, "0", "1"}});
    // Entered last, dated first: the check goes by date, as its progress shows.
    posta("20250105", {{fitti, "3"}, {banca, "0", "3"}});
    amb.messaggi.azzera();

    std::vector<std::string> visti;
    EXPECT_EQ(verifica_prima_nota(ctx, [&](const std::string& d, int32_t) { visti.push_back(d); }), 3);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 4u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Sbilancio di 12,50 il giorno 03/02/2025");
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "ATTENZIONE");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, "Sbilancio di -0,10 il giorno 10/02/2025");
    EXPECT_EQ(amb.messaggi.chiamate[2].prompt, "Sbilancio di 0,00 il giorno 31/12/2025");
    EXPECT_EQ(amb.messaggi.chiamate[3].prompt, "Operazione effettuata");
    EXPECT_EQ(amb.messaggi.chiamate[3].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(amb.messaggi.beeps, 3);
    ASSERT_EQ(visti.size(), 14u);
    EXPECT_EQ(visti.front(), "05/01/2025");
    EXPECT_EQ(visti.back(), "31/12/2025");
    EXPECT_EQ(massimo_verifica(ctx), 14);
}

TEST_F(JournalCheck, EmptyJournalAndLinesOfEarlierYearsGiveOnlyTheClosingMessage) {
    EXPECT_EQ(massimo_verifica(ctx), 100);
    posta("20241231", {{fitti, "5"}});  // carried over: before the working year
    amb.messaggi.azzera();
    EXPECT_EQ(verifica_prima_nota(ctx), 0);
    EXPECT_EQ(amb.messaggi.tutto(), "Operazione effettuata");
}

}  // namespace
