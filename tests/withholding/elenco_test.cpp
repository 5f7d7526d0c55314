// Reading the entries: the view's rows and total, the annulment's lines and the deletion.
#include <gtest/gtest.h>

#include "support/sql.h"
#include "withholding/elenco.h"
#include "withholding/ritenute_prova.h"

namespace {

using core::Valuta;

// Starts from the same four entries, whose numbers follow the order of saving and not the dates:
// 00000001 is of 15/03, 00000002 of 02/01, 00000003 of 10/02 and 00000004 of 20/02.
class WithholdingLists : public ::testing::Test {
protected:
    test::AziendaRitenute a;
    core::Contesto& ctx = a.ctx;

    void SetUp() override { a.registra_quattro(); }

    // Returns the keys in the order the reader visits them, so a test compares selection and order
    // at once.
    std::vector<std::string> chiavi(const withholding::FiltroRitenute& f) {
        core::File<core::RecRitenuta> ra;
        EXPECT_EQ(core::apri_ritenute(ctx, ra), core::STATO_OK);
        std::vector<std::string> v;
        EXPECT_EQ(withholding::leggi_ritenute(ctx, ra, f, {},
                                              [&](const std::string& k, const core::RecRitenuta&) { v.push_back(k); }),
                  core::STATO_OK);
        return v;
    }
};

TEST_F(WithholdingLists, TheReaderGoesInDateOrderWithinItsFilter) {
    // A second entry on 20/02 comes after the first one of that date.
    a.registra(a.dati("20/02/2011", "ROSSI MARIO", 1000, 20, 0, "stesso giorno"));
    using V = std::vector<std::string>;
    // Number 00000001 comes last because its date, 15/03, is the latest.
    EXPECT_EQ(chiavi({}), (V{"00000002", "00000003", "00000004", "00000005", "00000001"}));
    // The filter lists first date, last date, year, payee code and, at the end, whether to go by
    // number. A field left empty sets no limit. Both dates belong to the range, so 10/02 and 20/02
    // are found.
    EXPECT_EQ(chiavi({"20110210", "20110220", {}, {}}), (V{"00000003", "00000004", "00000005"}));
    EXPECT_EQ(chiavi({{}, {}, "2011", a.rossi}), (V{"00000002", "00000005", "00000001"}));
    EXPECT_EQ(chiavi({{}, {}, "2012", {}}), V{});
    // By number, within the same filter.
    EXPECT_EQ(chiavi({"20110210", {}, "2011", {}, true}), (V{"00000001", "00000003", "00000004", "00000005"}));
}

TEST_F(WithholdingLists, TheViewShowsEachEntryWithItsPayeeAndTheTotalWithheld) {
    auto v = withholding::registrazioni_ritenute(ctx, "20110101", "20111231");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->righe.size(), 4u);
    using R = std::array<std::string, withholding::COLONNE_VISUALIZZAZIONE>;
    EXPECT_EQ(v->righe[0], (R{"02/01/2011", "ROSSI MARIO", "333,33", "20,00", "66,67", "50,00", "316,66",
                              "Compenso gennaio"}));
    EXPECT_EQ(v->righe[3], (R{"15/03/2011", "ROSSI MARIO", "1.000,00", "20,00", "200,00", "0,00", "800,00",
                              "Compenso marzo"}));
    // 66,67 + 100,00 + 0,00 + 200,00, in cents.
    EXPECT_EQ(v->totale, Valuta::da_centesimi(36667));
    // Both ends included; an end before the start shows nothing.
    auto febbraio = withholding::registrazioni_ritenute(ctx, "20110210", "20110220");
    ASSERT_TRUE(febbraio);
    EXPECT_EQ(febbraio->righe.size(), 2u);
    // Only VERDI ANNA's 100,00 counts; the other row of February, NERI SPA's, withheld nothing.
    EXPECT_EQ(febbraio->totale, Valuta::da_centesimi(10000));
    auto vuota = withholding::registrazioni_ritenute(ctx, "20111231", "20110101");
    // A reversed range is a valid request with an empty answer, unlike a failed read, which gives
    // no value at all.
    ASSERT_TRUE(vuota);
    EXPECT_TRUE(vuota->righe.empty());
    EXPECT_TRUE(vuota->totale.zero());
}

TEST_F(WithholdingLists, AnnulmentLinesHoldDatePayeeAmountAndNumberInTheirColumns) {
    // Only a first date is given, so 00000003, 00000004 and 00000001 are listed in date order.
    auto righe = withholding::elenco_annullamento(ctx, "20110210");
    ASSERT_TRUE(righe);
    ASSERT_EQ(righe->size(), 3u);
    const std::string& t = (*righe)[0].testo;
    EXPECT_EQ(t, "10/02/2011 VERDI ANNA                           100,00" + std::string(30, ' ') + "00000003");
    // Ten characters of date, a blank, thirty of name, thirteen of amount, thirty blanks and eight
    // digits of number make 92.
    EXPECT_EQ(t.size(), 92u);
    EXPECT_EQ((*righe)[0].chiave, "00000003");
    EXPECT_EQ((*righe)[2].chiave, "00000001");
    // A name with "&" stays as it is; an amount wider than its column pushes the number right.
    EXPECT_EQ(withholding::riga_annullamento("20110101", "A & B", Valuta::da_centesimi(12345678901), "00000009"),
              "01/01/2011 A & B                         123.456.789,01" + std::string(30, ' ') + "00000009");
}

TEST_F(WithholdingLists, AnEntryWhosePayeeLeftTheChartShowsABlankName) {
    // Only the chart loses the payee; the entry keeps a code that now leads to no name.
    ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pc, a.verdi), core::STATO_OK);
    auto v = withholding::registrazioni_ritenute(ctx, "20110101", "20111231");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->righe[1][1], "");
    auto righe = withholding::elenco_annullamento(ctx, "20110210");
    ASSERT_TRUE(righe);
    // The name is replaced by thirty blanks, so amount and number stay in their columns.
    EXPECT_EQ((*righe)[0].testo.substr(11, 30), std::string(30, ' '));
}

TEST_F(WithholdingLists, AFailedReadIsReportedNotTakenForTheEnd) {
    // This entry is second by date, so the failure comes after a row was already read. The view
    // must then return nothing, not the one row it had.
    test::guasta_letture(a.percorso_anno(), "ra", "00000003");
    EXPECT_FALSE(withholding::registrazioni_ritenute(ctx, "20110101", "20111231"));
    EXPECT_FALSE(a.amb.messaggi.tutto().empty());
    test::ripara_letture(a.percorso_anno(), "ra");
}

TEST_F(WithholdingLists, AnnulmentDeletesOneEntryAndNeverLowersTheCounter) {
    EXPECT_EQ(withholding::annulla_ritenuta(ctx, "00000004"), withholding::EsitoAnnullamento::Cancellata);
    // A number already gone has an outcome of its own and raises no message.
    EXPECT_EQ(withholding::annulla_ritenuta(ctx, "00000004"), withholding::EsitoAnnullamento::NonTrovata);
    EXPECT_TRUE(a.amb.messaggi.tutto().empty()) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.voci().size(), 3u);
    EXPECT_EQ(a.contatore(), 4);
    // The deleted 00000004 was the highest number. The counter still stands at 4, so the next
    // entry takes 00000005 and a number once given out is not used again.
    EXPECT_EQ(a.registra(a.dati("20/03/2011", "NERI SPA", 1000, 20, 0, "")), "00000005");
}

TEST_F(WithholdingLists, AFailedDeleteIsReportedAndTheEntryStays) {
    // The trigger makes SQLite abort every DELETE on the table, which is a way to get a failed
    // write while reads keep working.
    test::esegui_sql(a.percorso_anno(), "CREATE TRIGGER blocca BEFORE DELETE ON ra BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_EQ(withholding::annulla_ritenuta(ctx, "00000002"), withholding::EsitoAnnullamento::Fallita);
    EXPECT_NE(a.amb.messaggi.tutto().find("8539"), std::string::npos) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.voci().size(), 4u);
}

}  // namespace
