// The custom balance sheet's previous-year column: its formulas are the period column's, moved from B to C.
#include <gtest/gtest.h>

#include "office/formula.h"

namespace {

TEST(SpostaColonna, EveryReferenceAndRangeEndInColumnBGoesToC) {
    const std::pair<const char*, const char*> casi[] = {
        {"B1-B2", "C1-C2"},
        {"ABS(B1)", "ABS(C1)"},
        {"$B$2", "$C$2"},
        {"B$3+$B4", "C$3+$C4"},
        {"IF(B1>0,\"B1\",B2)", "IF(C1>0,\"B1\",C2)"},
        {"SUM(A1:B5)", "SUM(A1:C5)"},
        {"SUM(B1:B5)*D2", "SUM(C1:C5)*D2"},
        {"10/2", "10/2"},
    };
    for (const auto& [prima, dopo] : casi) {
        office::Formula f = office::Formula::analizza(prima);
        f.sposta_colonna(2, 3);
        EXPECT_EQ(f.testo(), dopo) << prima;
    }
}

}  // namespace
