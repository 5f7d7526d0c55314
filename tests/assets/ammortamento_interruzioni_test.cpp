// Booking runs killed at random moments in another process: a year is booked on every asset or on none.
#include <gtest/gtest.h>

#include <cstdio>

#include "assets/azienda_beni.h"
#include "assets/officina.h"
#include "support/processi.h"

namespace {

constexpr int BENI = 150;
constexpr int GIRI = 6;

TEST(BookingInterruptions, AKilledRunLeavesTheYearBookedEverywhereOrNowhere) {
    test::AziendaBeni a;
    // Bought in 2025, so row 0 of each plan is 2025 and the 2026 instalment is a later row.
    for (int i = 0; i < BENI; ++i)
        test::registra_bene_prova(a.ctx, "Bene " + std::to_string(1000 + i), "", "", "01/01/2025", 100000, 20);
    // Opens its own archive at each call and counts two things: 2026 rows, which must be 150, and
    // the booked flags among them, which must be 0 or 150. A count between the two, such as 70,
    // means that part of a run was kept.
    auto controlla = [&] {
        assets::ArchivioBeni ba(a.ctx);
        int prenotati = 0, righe = 0;
        for (const auto& r : ba.scorri()) {
            // numero_rate is the index of the last row, not the number of rows, hence <=.
            for (int k = 0; k <= r.numero_rate; ++k)
                if (r.anno_rata[static_cast<std::size_t>(k)] == 2026) {
                    ++righe;
                    prenotati += r.rata_contabilizzata[static_cast<std::size_t>(k)];
                }
            EXPECT_EQ(r.rata_contabilizzata[0], 0) << "another year was touched";
        }
        EXPECT_EQ(righe, BENI);
        EXPECT_TRUE(prenotati == 0 || prenotati == BENI) << prenotati << " of " << BENI << " booked";
    };
    int completi = test::uccidi_a_caso({ASSETS_AMMORTATORE, a.amb.dir.dir(), std::to_string(GIRI)}, 261226, controlla);
    std::printf("booking runs killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
