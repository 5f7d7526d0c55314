// The journal view's rows: journal order, a blank row before each posting, the type filter, the column texts
// and the cap on line rows.
#include <gtest/gtest.h>

#include "giornale_prova.h"
#include "journal/revisione.h"
#include "journal/vista.h"

namespace {

using namespace journal;

struct JournalView : ::testing::Test, test::GiornaleProva {
    std::vector<std::string> righe(const std::vector<RigaVista>& v) {
        std::vector<std::string> out;
        for (const auto& r : v) {
            std::string s;
            for (const auto& c : r.colonne) s += c + "|";
            out.push_back(r.separatore() ? "" : s);
        }
        return out;
    }
};

TEST_F(JournalView, RowsInJournalOrderWithSeparatorsAndTheColumnsAsShown) {
    std::string cliente = parte(true, "Bianchi & Figli");
    // Posted out of journal order: the payment, then the invoice of the same day, then a posting without number.
    posta("20250310", {{banca, "0", "1234,5"}, {cliente, "1234,5"}}, CAUSALE_PAGAMENTO_FATTURA, "A/9");
    posta("20250310", {{cliente, "1234,5", "0", "Fattura R & B"}, {fitti, "0", "1234,5"}}, CAUSALE_FATTURA_VENDITA,
          "000123", {}, std::string{});
    posta("20250310", {{fitti, "7"}, {banca, "0", "7"}});
    posta("20250311", {{fitti, "0", "5"}, {banca, "5"}}, CAUSALE_FATTURA_ACQUISTO, "A/123", "00045");
    posta("20250312", {{fitti, "1"}, {banca, "0", "1"}});

    auto v = righe(elenca_movimenti(ctx, "20250310", "20250311", FILTRO_TUTTE_LE_CAUSALI));
    std::vector<std::string> atteso = {
        // Found by the positioning read (journal key = the date alone): no blank row before it.
        "10/03/2025||10/03/2025||Riga|Fitti passivi|7,00||",
        "10/03/2025||10/03/2025||Riga|Banca c/c||7,00|",
        "",
        // Empty document date: nothing shown; the number without its zeros; the "&" as it is.
        "10/03/2025|123|||Fattura R & B|Bianchi & Figli|1.234,50||",
        "10/03/2025|123|||Riga|Fitti passivi||1.234,50|",
        "",
        "10/03/2025|A/9|10/03/2025||Riga|Banca c/c||1.234,50|",
        "10/03/2025|A/9|10/03/2025||Riga|Bianchi & Figli|1.234,50||",
        "",
        "11/03/2025|A/123|11/03/2025|45|Riga|Fitti passivi||5,00|",
        "11/03/2025|A/123|11/03/2025|45|Riga|Banca c/c|5,00||",
    };
    EXPECT_EQ(v, atteso);

    // One type: only its lines, still a blank row before each posting (here also before the first).
    auto fv = elenca_movimenti(ctx, "20250301", "20251231", CAUSALE_FATTURA_VENDITA);
    ASSERT_EQ(fv.size(), 3u);
    EXPECT_TRUE(fv[0].separatore());
    EXPECT_EQ(fv[1].codice_conto, cliente);
    // A posting without number on a later day than the start gets its blank row like any other.
    auto dopo = elenca_movimenti(ctx, "20250311", "20250312", "tt");
    ASSERT_EQ(dopo.size(), 6u);
    EXPECT_TRUE(dopo[0].separatore());
    EXPECT_TRUE(dopo[3].separatore());
}

TEST_F(JournalView, MissingAccountIsReportedAndLeavesNoCodeAndTheCapCountsLineRowsOnly) {
    std::string tolto = registra(accounts::Livello::Sottoconto, "Conto tolto", "Costi diversi");
    posta("20250301", {{fitti, "1", "0"}, {tolto, "0", "1"}}, CAUSALE_MOVIMENTO_GENERICO, "1");
    sql("DELETE FROM pc WHERE chiave = '" + tolto + "';");
    amb.messaggi.azzera();
    auto v = elenca_movimenti(ctx, "20250301", "20250301", "tt");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].codice_conto, "");
    EXPECT_EQ(v[2].colonne[5], "");
    EXPECT_FALSE(v[2].separatore());
    EXPECT_NE(amb.messaggi.tutto().find("364"), std::string::npos) << amb.messaggi.tutto();

    for (int i = 0; i < 3; ++i) posta("20250302", {{fitti, "1"}, {banca, "0", "1"}}, "mg", "2");
    amb.messaggi.azzera();
    auto limitate = elenca_movimenti(ctx, "20250302", "20250302", "tt", 3);
    // Two line rows of the first posting, a blank row, one of the second.
    ASSERT_EQ(limitate.size(), 5u);
    EXPECT_TRUE(limitate[0].separatore());
    EXPECT_FALSE(limitate[4].separatore());
}

TEST_F(JournalView, TheViewAndTheRevisionListTakeTheOneAllTypesFilter) {
    // Both headers in one file, the filter defined once: with it both lists show every line of every type.
    posta("20250305", {{fitti, "3"}, {banca, "0", "3"}}, CAUSALE_FATTURA_ACQUISTO, "A/1");
    posta("20250306", {{banca, "2"}, {fitti, "0", "2"}}, CAUSALE_INCASSO_FATTURA, "7");
    posta("20250307", {{fitti, "1"}, {banca, "0", "1"}});
    std::size_t vista = 0, revisione = 0;
    for (const auto& r : elenca_movimenti(ctx, "20250301", "20250331", FILTRO_TUTTE_LE_CAUSALI))
        vista += r.separatore() ? 0 : 1;
    for (const auto& r : elenca_registrazioni(ctx, "20250301", "20250331", FILTRO_TUTTE_LE_CAUSALI))
        revisione += r.numero.empty() ? 0 : 1;
    EXPECT_EQ(vista, 6u);
    EXPECT_EQ(revisione, 6u);
}

}  // namespace
