// Random working years through the engine: a fixed set of seeds in the suite, split in groups so that CTest runs
// them side by side; scripts/anno_casuale.sh runs new seeds (ANNO_SEME, ANNO_QUANTI) and shrinks what fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "libri/anno.h"

namespace {

// The data folders in memory where the machine has it.
const bool in_memoria = [] {
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    return true;
}();

std::string racconto(uint64_t seme, const libri::Anno& a, const libri::Esito& e) {
    std::string s = "seme " + std::to_string(seme) + ": " + e.invariante +
                    (e.passo > 0 ? " (passo " + std::to_string(e.passo) + ")" : " (a fine anno)") + ": " +
                    e.dettaglio + "\n" + libri::testo(a);
    for (const std::string& d : e.diario) s += "  " + d + "\n";
    return s;
}

constexpr int SEMI_PER_GRUPPO = 6;

class AnnoCasuale : public ::testing::TestWithParam<int> {};

TEST_P(AnnoCasuale, EveryBookReachesTheEndOfTheYearWithNothingPrintedChanged) {
    for (int i = 0; i < SEMI_PER_GRUPPO; ++i) {
        const uint64_t seme = static_cast<uint64_t>(GetParam() * SEMI_PER_GRUPPO + i);
        const libri::Anno a = libri::genera(seme);
        const libri::Esito e = libri::esegui(a);
        EXPECT_FALSE(e.rotto) << racconto(seme, a, e);
    }
}

INSTANTIATE_TEST_SUITE_P(Semi, AnnoCasuale, ::testing::Range(0, 4));

// New seeds from the environment, each failure shrunk to its fewest steps: skipped unless ANNO_SEME is set.
TEST(AnnoCasualeLungo, NewSeeds) {
    const char* base = std::getenv("ANNO_SEME");
    if (!base) GTEST_SKIP() << "ANNO_SEME not set";
    const char* quanti = std::getenv("ANNO_QUANTI");
    const uint64_t da = std::strtoull(base, nullptr, 10);
    const uint64_t n = quanti ? std::strtoull(quanti, nullptr, 10) : 100;
    for (uint64_t seme = da; seme < da + n; ++seme) {
        const libri::Anno a = libri::genera(seme);
        const libri::Esito e = libri::esegui(a);
        if (!e.rotto) continue;
        const libri::Anno r = libri::riduci(a, e);
        const libri::Esito x = libri::esegui(r);
        ADD_FAILURE() << "SEME FALLITO " << seme << "\n"
                      << racconto(seme, r, x) << "(" << a.passi.size() << " passi ridotti a " << r.passi.size()
                      << ")\n";
    }
}

}  // namespace
