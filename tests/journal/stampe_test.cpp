// The journal's working prints: by dates (all types with progressive totals, one type without) and the control
// print from a line number.
#include <gtest/gtest.h>

#include "giornale_prova.h"
#include "journal/colonne.h"
#include "journal/libro_giornale.h"
#include "journal/stampe.h"
#include "journal/vista.h"

namespace {

using namespace journal;

// Both prints are checked row by row as text against the same six journal lines, so a posting
// added or reordered in the constructor changes the totals, page counts and line numbers expected
// below.
struct JournalPrints : ::testing::Test, test::GiornaleProva {
    core::ControlloStampa vsp{ctx};
    const std::string R = std::string(99, '-');

    JournalPrints() {
        posta("20250115", {{fitti, "100"}, {banca, "0", "100"}});                                        // 1-2
        posta("20250310", {{fitti, "10"}, {banca, "0", "10"}}, CAUSALE_FATTURA_VENDITA, "000123");       // 3-4
        posta("20250320", {{fitti, "0", "5"}, {banca, "5"}}, CAUSALE_MOVIMENTO_GENERICO, "B", {}, std::string{});
        // The tests read the pages back from vsp.documento(), so preview is set before the first
        // print.
        vsp.anteprima(true);
    }
};

// The January posting lies before the period, so it counts only in the progressive totals: 10 + 5
// = 15 for the period, 100 + 10 + 5 = 115 progressive, on each side.
TEST_F(JournalPrints, ByDatesAllTypesPrintsPeriodAndProgressiveTotals) {
    stampa_prima_nota(ctx, vsp, "20250301", "20250331", FILTRO_TUTTE_LE_CAUSALI, "01/04/2025");
    auto p = vsp.documento().pagine();
    ASSERT_EQ(p.size(), 1u);
    std::vector<std::string> atteso = {
        R,
        "Data: 01/04/2025" + std::string(27, ' ') + "PRIMA NOTA" + std::string(33, ' ') + "Pag.  1",
        "Rossi Srl",
        R,
        "Data reg.  N. doc.          Data doc.   Prot.",
        "  Descrizione movimento                Conto                                    Dare          Avere",
        R,
        "10/03/2025 123              10/03/2025",
        "  Riga                                 Fitti passivi                           10,00" + std::string(15, ' '),
        "10/03/2025 123              10/03/2025",
        "  Riga                                 Banca c/c                     " + std::string(15, ' ') +
            "          10,00",
        R,
        // An empty document date prints as blanks.
        "20/03/2025 B                " + std::string(10, ' '),
        "  Riga                                 Fitti passivi                 " + std::string(15, ' ') +
            "           5,00",
        "20/03/2025 B                " + std::string(10, ' '),
        "  Riga                                 Banca c/c                                5,00" + std::string(15, ' '),
        R,
        "Totali periodo          Totali progressivi ",
        "Dare : 15,00            Dare : 115,00",
        "Avere: 15,00            Avere: 115,00",
        R,
    };
    EXPECT_EQ(p[0], atteso);
}

TEST_F(JournalPrints, ByDatesOfOneTypeHasNoProgressiveTotalsAndPagesBreakAsTheBook) {
    stampa_prima_nota(ctx, vsp, "20250101", "20251231", CAUSALE_FATTURA_VENDITA, "01/04/2025");
    auto p = vsp.documento().pagine();
    // 6 header rows, a rule, two rows for each of the posting's two lines, a rule, then the four
    // rows compared below: 6 + 1 + 4 + 1 + 4 = 16.
    ASSERT_EQ(p[0].size(), 16u);
    EXPECT_EQ(p[0][7].substr(0, 14), "10/03/2025 123");
    EXPECT_EQ(std::vector<std::string>(p[0].begin() + 12, p[0].end()),
              (std::vector<std::string>{"Totali periodo     ", "Dare : 10,00", "Avere: 10,00", R}));

    ctx.righe_pagina = 7;  // 6 header lines + 2 > 7: a new page after every journal line, then the totals
    // The same vsp takes a second print, and the page count below holds only if the page of the
    // first is gone.
    stampa_prima_nota(ctx, vsp, "20250101", "20251231", FILTRO_TUTTE_LE_CAUSALI, "01/04/2025");
    auto q = vsp.documento().pagine();
    // Six journal lines with a page each, plus the page of the totals.
    ASSERT_EQ(q.size(), 7u);
    EXPECT_EQ(q[1][1].substr(q[1][1].size() - 7), "Pag.  2");
    EXPECT_EQ(q[0].back(), R);
}

TEST_F(JournalPrints, ControlPrintFromANumberToTheEndOfTheFile) {
    posta("20241231", {{fitti, "1"}, {banca, "0", "1"}});  // lines 7-8, of the year before: skipped
    posta("20260105", {{fitti, "2"}, {banca, "0", "2"}});  // lines 9-10, of the year after: printed
    stampa_controllo(ctx, vsp, 6, "01/04/2025");
    auto p = vsp.documento().pagine();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][1], "Data: 01/04/2025" + std::string(22, ' ') + "CONTROLLO PRIMA NOTA" + std::string(28, ' ') +
                           "Pag.  1");
    EXPECT_EQ(p[0][5], "  Descrizione movimento                Conto                                    Dare         Avere");
    std::vector<std::string> righe(p[0].begin() + 6, p[0].end());
    ASSERT_EQ(righe.size(), 9u);
    EXPECT_EQ(righe[0], R);
    EXPECT_EQ(righe[1], "000006  20/03/2025 B                " + std::string(10, ' '));
    EXPECT_EQ(righe[3], R);
    EXPECT_EQ(righe[4].substr(0, 18), "000009  05/01/2026");
    EXPECT_EQ(righe[8], R);

    // From the last line of the file: only that line.
    stampa_controllo(ctx, vsp, 10, "01/04/2025");
    auto u = vsp.documento().pagine();
    // 6 header rows, a rule, the line's two rows and the closing rule; the first journal line of a
    // page is therefore at index 7.
    ASSERT_EQ(u[0].size(), 10u);
    EXPECT_EQ(u[0][7].substr(0, 6), "000010");
    // 0 starts at the first line; nothing to print: header and one rule.
    stampa_controllo(ctx, vsp, 0, "01/04/2025");
    EXPECT_EQ(vsp.documento().pagine()[0][7].substr(0, 6), "000001");
    stampa_controllo(ctx, vsp, 99999999, "01/04/2025");
    EXPECT_EQ(vsp.documento().pagine()[0].size(), 7u);
}

}  // namespace
