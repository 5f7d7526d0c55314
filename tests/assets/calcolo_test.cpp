/*
 * Checks the depreciation plan arithmetic and the refusals that come before planning, with no form
 * or archive involved. Amounts and rates enter as Italian text through v, calcola_piano returns a
 * plan or nothing, and its rows are compared mostly as the text the grid shows, so rounding and
 * format are tested together. The check tests compare whole Rifiuto values, and the last one plays
 * refusals into recorded messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/calcolo.h"

namespace assets {
// Stays in namespace assets because GoogleTest finds PrintTo by argument-dependent lookup; a
// failed comparison then prints the refusal's contents instead of raw bytes.
void PrintTo(const Rifiuto& r, std::ostream* os) {
    *os << "{\"" << r.messaggio << "\", " << r.stile << ", \"" << r.titolo << "\", " << static_cast<int>(r.campo) << "}";
}
}  // namespace assets

namespace {

using namespace assets;
using core::Valuta;

// Only for literals that parse, with a decimal comma as in "66,67": the result is dereferenced
// without a check.
Valuta v(const char* testo) { return *Valuta::da_testo(testo); }

// One column of every row as the grid shows it.
std::vector<std::string> colonna(const Piano& p, int c) {
    std::vector<std::string> out;
    // ultima_riga is the last row's index, not a count, hence <=; a one-row plan returns 0.
    for (int i = 0; i <= p.ultima_riga(); ++i) out.push_back(testo_cella(p, i, c));
    return out;
}

// Joins prima, n copies of s and dopo: ripeti("20,00", 4, {"10,00"}, {"10,00"}) gives six entries,
// the 10,00 at both ends.
std::vector<std::string> ripeti(const std::string& s, int n, std::vector<std::string> prima = {},
                                std::vector<std::string> dopo = {}) {
    prima.insert(prima.end(), static_cast<std::size_t>(n), s);
    prima.insert(prima.end(), dopo.begin(), dopo.end());
    return prima;
}

// Without the option the row count is 100 / rate, rounded: 35 gives 2,86, so 3 rows. Each row
// keeps the full rate, and the last instalment takes what is left: 1000 - 350 - 350 = 300. With
// the option the first row has half the rate, one row is added and the last percentage is the
// rest: at 15, 7,50 + 6 x 15 leaves 2,50.
TEST(PlanComputation, RowsRatesAndInstalments) {
    struct Caso {
        const char* importo;
        const char* aliquota;
        bool riduzione;
        std::vector<std::string> percentuali;
        std::vector<std::string> quote;
    } casi[] = {
        {"1000", "20", false, ripeti("20,00", 5), ripeti("200,00", 5)},
        {"1000", "30", false, ripeti("30,00", 3), {"300,00", "300,00", "400,00"}},
        {"1000", "40", false, ripeti("40,00", 2), {"400,00", "600,00"}},  // 2,5 rows round to even
        {"1000", "35", false, ripeti("35,00", 3), {"350,00", "350,00", "300,00"}},
        {"1000", "15", false, ripeti("15,00", 7), ripeti("150,00", 6, {}, {"100,00"})},
        {"1000", "66,67", false, {"66,67"}, {"1.000,00"}},
        {"1000", "100", false, {"100,00"}, {"1.000,00"}},
        {"1000", "20", true, ripeti("20,00", 4, {"10,00"}, {"10,00"}),
         ripeti("200,00", 4, {"100,00"}, {"100,00"})},
        {"1000", "40", true, {"20,00", "40,00", "40,00"}, {"200,00", "400,00", "400,00"}},
        {"1000", "100", true, {"50,00", "50,00"}, {"500,00", "500,00"}},
        // Each instalment rounded half away from zero on the exact product.
        {"1000,01", "20", false, ripeti("20,00", 5), ripeti("200,00", 4, {}, {"200,01"})},
        {"10,25", "10", false, ripeti("10,00", 10), ripeti("1,03", 9, {}, {"0,98"})},
        {"12345,67", "12,5", true, ripeti("12,50", 7, {"6,25"}, {"6,25"}),
         ripeti("1.543,21", 7, {"771,60"}, {"771,60"})},
        {"999,99", "25", true, ripeti("25,00", 3, {"12,50"}, {"12,50"}),
         ripeti("250,00", 3, {"125,00"}, {"124,99"})},
        {"2500", "15", true, ripeti("15,00", 6, {"7,50"}, {"2,50"}), ripeti("375,00", 6, {"187,50"}, {"62,50"})},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.importo) + " at " + c.aliquota + (c.riduzione ? " with the option" : ""));
        auto p = calcola_piano(v(c.importo), v(c.aliquota), 2024, c.riduzione);
        // Fatal, because the lines below dereference the plan.
        ASSERT_TRUE(p);
        EXPECT_EQ(colonna(*p, COL_PERC_ORDINARIA), c.percentuali);
        EXPECT_EQ(colonna(*p, COL_PERC_TOTALE), c.percentuali);
        EXPECT_EQ(colonna(*p, COL_QUOTA_TOTALE), c.quote);
        // The instalments add up to the amount exactly.
        Valuta somma;
        // Converts each instalment before adding, so the sum is made in Valuta and not in double:
        // 9 x 1,03 + 0,98 is exactly 10,25.
        for (const auto& r : p->righe) somma += Valuta::da_double(r.quota_totale);
        EXPECT_EQ(somma, v(c.importo));
    }
}

TEST(PlanComputation, EveryRowCarriesYearCostAndUnroundedOrdinaryInstalment) {
    auto p = calcola_piano(v("1000"), v("66,67"), 2024, false);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->ultima_riga(), 0);
    EXPECT_EQ(testo_cella(*p, 0, COL_NUMERO), "1");
    // The ordinary instalment stays at rate times cost, while the total of this single row takes
    // the whole amount.
    EXPECT_EQ(testo_cella(*p, 0, COL_QUOTA_ORDINARIA), "666,70");
    EXPECT_EQ(testo_cella(*p, 0, COL_QUOTA_TOTALE), "1.000,00");

    p = calcola_piano(v("1000,01"), v("20"), anno_acquisto("15/03/2024"), false);
    ASSERT_TRUE(p);
    for (int i = 0; i <= p->ultima_riga(); ++i) {
        const RigaPiano& r = p->righe[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.anno_rata, 2024 + i);
        EXPECT_EQ(testo_cella(*p, i, COL_NUMERO), std::to_string(i + 1));
        EXPECT_DOUBLE_EQ(r.costo_rata, 1000.01);
        // The unrounded 20% of 1000,01, the same in each row, even the last, whose total is
        // 200,01.
        EXPECT_DOUBLE_EQ(r.quota_dedodurud, 200.002);
        EXPECT_EQ(r.riduzione_aumento, 0);
        EXPECT_EQ(r.percentuale_anticipata, 0);
        EXPECT_EQ(r.quota_anticipata, 0);
        EXPECT_EQ(r.nota_rata, "");
        EXPECT_FALSE(r.rata_contabilizzata);
    }
}

// 100 / 2 gives 50 rows; with the option they become 1 + 49 x 2 + 1 = 100 over 51 rows, the last
// in 2024 + 50.
TEST(PlanComputation, LowestRateGivesFiftyOneRowsWithTheOptionAndFiftyWithout) {
    auto con = calcola_piano(v("1000"), v("2"), 2024, true);
    auto senza = calcola_piano(v("1000"), v("2"), 2024, false);
    ASSERT_TRUE(con && senza);
    EXPECT_EQ(con->righe.size(), 51u);
    EXPECT_EQ(senza->righe.size(), 50u);
    EXPECT_EQ(testo_cella(*con, 0, COL_PERC_TOTALE), "1,00");
    EXPECT_EQ(testo_cella(*con, 50, COL_PERC_TOTALE), "1,00");
    EXPECT_EQ(con->righe.back().anno_rata, 2074);
    core::RecBeneAmmortizzabile rec;
    ASSERT_TRUE(piano_in_record(*con, rec));
    // The record's instalment count leaves out the option's extra row: 51 rows are stored as 50.
    EXPECT_EQ(rec.numero_rate, 50);
}

TEST(PlanComputation, RateOutsideTwoToHundredGivesNoPlan) {
    // 1,99 and 100,01 lie one hundredth outside the limits; the limits themselves are accepted
    // below.
    for (const char* a : {"0", "1", "1,99", "100,01", "-20"})
        EXPECT_FALSE(calcola_piano(v("1000"), v(a), 2024, false)) << a;
    EXPECT_TRUE(calcola_piano(v("1000"), v("2"), 2024, false));
    EXPECT_TRUE(calcola_piano(v("1000"), v("100"), 2024, true));
}

// Registration looks first at cost less what is already depreciated, then at the rate, then at the
// date. The change check has no message for the first: with 1000 - 1000 and rate 1 it answers with
// the minimum rate, and with a good rate it just beeps at an amount of zero or less.
TEST(PlanChecks, RefusalsInTheFormsOrder) {
    // A default Rifiuto is still a refusal, shown as a beep without a message; acceptance is
    // nullopt.
    const Rifiuto beep{};
    const Rifiuto minima{MSG_ALIQUOTA_MINIMA, 48, "", CampoBene::Aliquota};
    const Rifiuto massima{MSG_ALIQUOTA_MASSIMA, 48, "", CampoBene::Aliquota};
    // The date is refused in the field's own words, with the reason.
    auto data = [](const std::string& perche) {
        return Rifiuto{"La data inserita non è valida: " + perche, 48, "Errore", CampoBene::Data};
    };
    const Rifiuto manca = data("manca la data");
    const Rifiuto negativo{MSG_IMPORTO_NEGATIVO, 48, "", CampoBene::Nessuno};
    const Rifiuto zero{MSG_IMPORTO_ZERO, 48, "", CampoBene::Nessuno};
    struct Caso {
        const char* costo;
        const char* gia;
        const char* importo;
        const char* aliquota;
        const char* data;
        std::optional<Rifiuto> registrazione;
        std::optional<Rifiuto> variazione;
    } casi[] = {
        {"1000", "0", "1000", "20", "15/03/2024", std::nullopt, std::nullopt},
        {"1000", "0", "1000", "2", "15/03/2024", std::nullopt, std::nullopt},
        {"1000", "0", "1000", "100", "15/03/2024", std::nullopt, std::nullopt},
        {"1000", "1200", "-200", "20", "15/03/2024", negativo, beep},
        {"1000", "1000", "0", "20", "15/03/2024", zero, beep},
        {"1000", "0", "1000", "0", "15/03/2024", beep, beep},  // also an empty rate
        {"1000", "0", "1000", "1,99", "15/03/2024", minima, minima},
        {"1000", "0", "1000", "100,01", "15/03/2024", massima, massima},
        {"1000", "0", "0", "20", "15/03/2024", beep, beep},  // amount to depreciate not computed yet
        {"1000", "0", "1000", "20", "__/__/2024", manca, manca},
        {"1000", "0", "1000", "20", "", manca, manca},
        {"1000", "0", "1000", "20", "30/02/2024", data("febbraio 2024 ha 29 giorni"),
         data("febbraio 2024 ha 29 giorni")},
        {"1000", "0", "1000", "20", "15/03/1899", data("l'anno deve essere tra il 1900 e il 2099"),
         data("l'anno deve essere tra il 1900 e il 2099")},
        {"1000", "0", "1000", "20", "15/3_/2024", data("il mese è incompleto"),
         data("il mese è incompleto")},
        // The first failing check wins.
        {"1000", "1000", "0", "1", "", zero, minima},
        {"1000", "0", "1000", "1", "", minima, minima},
    };
    for (const auto& c : casi) {
        // Filled by position, so the order must follow the fields of DatiPianifica.
        DatiPianifica d{v(c.costo), v(c.gia), v(c.importo), v(c.aliquota), c.data};
        SCOPED_TRACE(std::string(c.costo) + " - " + c.gia + " at " + c.aliquota + " on " + c.data);
        EXPECT_EQ(controlla_pianifica_registrazione(d), c.registrazione);
        EXPECT_EQ(controlla_pianifica_variazione(d), c.variazione);
    }
}

TEST(PlanChecks, RateFieldAcceptsTwoToHundred) {
    EXPECT_EQ(controlla_aliquota(v("1,99"))->messaggio, MSG_ALIQUOTA_MINIMA);
    EXPECT_EQ(controlla_aliquota(v("100,01"))->messaggio, MSG_ALIQUOTA_MASSIMA);
    EXPECT_FALSE(controlla_aliquota(v("2")));
    EXPECT_FALSE(controlla_aliquota(v("100")));
}

TEST(PlanChecks, ShowingARefusalBeepsThenShowsItsMessage) {
    core::MessaggiRegistrati m;
    core::Contesto ctx;
    ctx.messaggi = &m;
    mostra_rifiuto(ctx, Rifiuto{});  // a zero rate: the beep alone
    EXPECT_EQ(m.beeps, 1);
    EXPECT_TRUE(m.chiamate.empty());
    mostra_rifiuto(ctx, *controlla_aliquota(v("1,99")));
    // The count runs on from the first refusal: one with a message beeps once too.
    EXPECT_EQ(m.beeps, 2);
    ASSERT_EQ(m.chiamate.size(), 1u);
    EXPECT_EQ(m.chiamate[0].prompt, "La percentuale non può essere minore del 2%");
    EXPECT_EQ(m.chiamate[0].stile, 48);
    EXPECT_EQ(m.chiamate[0].titolo, "");
}

}  // namespace
