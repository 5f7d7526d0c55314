/*
 * Checks how core::Valuta reads, writes, rounds and divides amounts, which it counts as a signed
 * 64-bit number of ten-thousandths. Each test walks a table of inputs and expected results, and
 * prints the input when a case fails. The first tests compare raw counts with da_testo,
 * da_decimillesimi and da_double. The later ones write both amounts and expected results as
 * Italian text through euro, so a fault in da_testo would show up in them too.
 */
#include "core/valuta.h"

#include <gtest/gtest.h>

using core::Valuta;

namespace {

// Dereferences the parsed result without testing it, so the text must be one that da_testo
// accepts. Refused text has to be tested through da_testo itself, as RefusesMalformedText does.
Valuta euro(const char* testo) { return *Valuta::da_testo(testo); }

// Dots may be left out, but where present they separate groups of three digits. Either side of the
// comma may be empty: ",5" is 0,5 and counts 5000, "7," counts 70000. The last case is the largest
// amount read here, eighteen nines.
TEST(Amount, ReadsItalianText) {
    struct Caso {
        const char* testo;
        int64_t decimillesimi;
    } casi[] = {
        {"1.234,56", 12345600}, {"1234,5", 12345000},          {",5", 5000},      {"7,", 70000},
        {"-12", -120000},       {"0,0001", 1},                 {"1.000.000", 10000000000}, {"007", 70000},
        {"99.999.999.999.999,9999", 999999999999999999},
    };
    for (const auto& c : casi) {
        auto v = Valuta::da_testo(c.testo);
        // Stops the test on a refusal, because the next line reads through v.
        ASSERT_TRUE(v) << c.testo;
        EXPECT_EQ(v->decimillesimi(), c.decimillesimi) << c.testo;
    }
}

// A fifth decimal is refused, not rounded, and so is an explicit plus sign. "100.000.000.000.000"
// lies one ten-thousandth above the largest amount accepted in ReadsItalianText.
TEST(Amount, RefusesMalformedText) {
    for (const char* testo : {"", "-", ",", "1,2,3", "12,,5", "12a", "a12", "1 234", "1.23,4", "1..234", ".123",
                              "1.2345", "12.", "1,23456", "--1", "+1", "123.456.7890", "100.000.000.000.000",
                              "1,2a"})
        EXPECT_FALSE(Valuta::da_testo(testo)) << testo;
}

// Two decimals are the default, rounded from the four that are held. The carry can lengthen the
// number: 9999950 is 999,995, which becomes 1000,00 and so gains a thousands dot in formatta but
// not in formatta_semplice. A negative amount keeps its sign in front of the first group.
TEST(Amount, FormatsWithThousandsAndDecimalComma) {
    struct Caso {
        int64_t decimillesimi;
        const char* formattato;
        const char* semplice;
    } casi[] = {
        {12345600, "1.234,56", "1234,56"},
        {0, "0,00", "0,00"},
        {1, "0,00", "0,00"},
        {50, "0,01", "0,01"},  // half a cent goes away from zero
        {-50, "-0,01", "-0,01"},
        {49, "0,00", "0,00"},
        {9999950, "1.000,00", "1000,00"},
        {1000000, "100,00", "100,00"},
        {1234560000, "123.456,00", "123456,00"},
        {-12345678910, "-1.234.567,89", "-1234567,89"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Valuta::da_decimillesimi(c.decimillesimi).formatta(), c.formattato) << c.decimillesimi;
        EXPECT_EQ(Valuta::da_decimillesimi(c.decimillesimi).formatta_semplice(), c.semplice) << c.decimillesimi;
    }
    EXPECT_EQ(euro("1234,5678").formatta(4), "1.234,5678");
    // With no decimals the comma goes as well, and the half in 1234,5 still rounds away from zero.
    EXPECT_EQ(euro("1234,5").formatta(0), "1.235");
}

// The rounding follows the decimal number as written, not its binary approximation: 0.1 + 0.2 is
// slightly above 0.3 as a double and must still count 3000. A fifth decimal of 5 moves away from
// zero, so 12.34565 gives 123457 and its negative gives -123457.
TEST(Amount, FromDoubleRoundsToTheFourthDecimalWithoutBinaryNoise) {
    struct Caso {
        double valore;
        int64_t decimillesimi;
    } casi[] = {
        {100.005, 1000050}, {0.1 + 0.2, 3000}, {1.00005, 10001},  {-1.00005, -10001}, {0.00001, 0},
        {0.00005, 1},       {57.39, 573900},   {-87.5, -875000}, {0, 0},             {1234567.89, 12345678900},
        // Either side of the short way taken for numbers of four decimals exactly below 1e11.
        {-0.0001, -1},      {99999999999.9999, 999999999999999}, {123456789012.3456, 1234567890123456},
        {12.34565, 123457}, {-12.34565, -123457},
    };
    for (const auto& c : casi) EXPECT_EQ(Valuta::da_double(c.valore).decimillesimi(), c.decimillesimi) << c.valore;
    EXPECT_DOUBLE_EQ(euro("1.234,56").in_double(), 1234.56);
}

// 10050 is 1,005, exactly half a cent, and goes to 1,01, while 10049 falls back to 1. Cutting
// drops the decimals beyond the cent towards zero, so -1,0099 becomes -1 and not -1,01.
TEST(Amount, RoundsAndCutsToTheCent) {
    EXPECT_EQ(Valuta::da_decimillesimi(10050).arrotonda_centesimo(), euro("1,01"));
    EXPECT_EQ(Valuta::da_decimillesimi(-10050).arrotonda_centesimo(), euro("-1,01"));
    EXPECT_EQ(Valuta::da_decimillesimi(10049).arrotonda_centesimo(), euro("1"));
    EXPECT_EQ(Valuta::da_decimillesimi(10099).tronca_centesimo(), euro("1"));
    EXPECT_EQ(Valuta::da_decimillesimi(-10099).tronca_centesimo(), euro("-1"));
}

// The euro is rounded straight from the four decimals. 2,4999 must give 2: rounded to the cent
// first it would be 2,50 and then 3.
TEST(Amount, RoundsToWholeEurosHalfAwayFromZero) {
    const std::pair<const char*, const char*> casi[] = {
        {"1.145,50", "1146"}, {"210,55", "211"}, {"2999,49", "2999"}, {"2999,50", "3000"}, {"-0,50", "-1"},
        {"-0,49", "0"},       {"2,4999", "2"},   {"-2,6", "-3"},      {"0", "0"},          {"-1.234,5", "-1235"},
    };
    for (const auto& [da, a] : casi) EXPECT_EQ(euro(da).arrotonda_euro(), euro(a)) << da;
}

// Only the finished product is rounded. 22 % of 4,7499 is 1,044978 and gives 1,04, whereas an
// amount first rounded to 4,75 would give 1,05.
TEST(Amount, PercentageToTheCentOnTheExactProduct) {
    struct Caso {
        const char* importo;
        const char* aliquota;
        const char* atteso;
    } casi[] = {
        {"4,75", "22", "1,05"},         // 1,045 exactly: the half goes up
        {"-4,75", "22", "-1,05"},       // a credit note mirrors its invoice
        {"4,7499", "22", "1,04"},
        {"1.000", "22,5", "225"},
        {"1.234,56", "60", "740,74"},   // a pro-rata of 60
        {"1.000", "0,375", "3,75"},     // an interest rate with decimals
        {"100", "0", "0"},
        // The product of the two fixed-point values leaves int64 far behind.
        {"99.999.999.999.999,9999", "22", "22.000.000.000.000"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(euro(c.importo).percentuale_al_centesimo(euro(c.aliquota)), euro(c.atteso))
            << c.importo << " al " << c.aliquota;
}

// The result is amount times part over total, divided by one plus the rate, and it keeps four
// decimals. For the first row 3540 * 1220 / 1770 is 2440, and 2440 / 1,22 is 2000. A total of zero
// gives zero instead of a division.
TEST(Amount, TaxableShareOfAVatInclusiveAmountIsRoundedOnce) {
    struct Caso {
        const char* importo;
        const char* parte;
        const char* totale;
        const char* aliquota;
        const char* atteso;
    } casi[] = {
        {"3540", "1220", "1770", "22", "2000"},
        {"3540", "550", "1770", "10", "1000"},
        {"100", "4", "9", "22", "36,4299"},  // the share rounded first (44,4444) would give 36,4298
        {"-100", "1", "3", "0", "-33,3333"},
        {"100", "1", "0", "22", "0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(euro(c.importo).quota_scorporata(euro(c.parte), euro(c.totale), euro(c.aliquota)), euro(c.atteso))
            << c.importo << " " << c.parte << "/" << c.totale << " al " << c.aliquota;
}

// Same share without the VAT step, rounded to the cent: 200 * 1 / 3 is 66,666... and gives 66,67.
// A zero total again gives zero.
TEST(Amount, ProportionalShareToTheCentOnTheExactProduct) {
    struct Caso {
        const char* importo;
        const char* parte;
        const char* totale;
        const char* atteso;
    } casi[] = {
        {"100", "1", "3", "33,33"},
        {"200", "1", "3", "66,67"},
        {"0,05", "1", "2", "0,03"},     // 0,025: the half goes away from zero
        {"-0,05", "1", "2", "-0,03"},
        {"0,05", "-1", "2", "-0,03"},
        {"0,05", "1", "-2", "-0,03"},  // the sign of the total counts too
        {"122", "100", "122", "100"},   // a gross amount less its VAT at 22 %
        {"10", "100", "104", "9,62"},   // at 4 %: 9,615...
        {"100", "1", "0", "0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(euro(c.importo).quota_al_centesimo(euro(c.parte), euro(c.totale)), euro(c.atteso))
            << c.importo << " " << c.parte << "/" << c.totale;
}

// Each instalment is the total divided by the count and cut to the cent, and the first also takes
// what is left. For 1.000,0001 in three, two instalments are 333,33 and the first is 1.000,0001
// less 666,66, that is 333,3401. Decimals below the cent therefore end up on the first one.
TEST(Amount, SplitsCutToTheCentWithTheRemainderOnTheFirst) {
    struct Caso {
        const char* totale;
        int rate;
        std::vector<const char*> attese;
    } casi[] = {
        {"100", 3, {"33,34", "33,33", "33,33"}},
        {"57,39", 3, {"19,13", "19,13", "19,13"}},  // 19.13 * 100 is 1912.99.. as a double
        {"1,15", 1, {"1,15"}},
        {"0,01", 3, {"0,01", "0", "0"}},
        {"10", 4, {"2,5", "2,5", "2,5", "2,5"}},
        {"0", 2, {"0", "0"}},
        {"1.000,0001", 3, {"333,3401", "333,33", "333,33"}},
    };
    for (const auto& c : casi) {
        auto rate = euro(c.totale).ripartisci(c.rate);
        // Both lists are read with the same index below, so unequal lengths must end the test
        // here.
        ASSERT_EQ(rate.size(), c.attese.size()) << c.totale;
        Valuta somma;
        for (size_t i = 0; i < rate.size(); ++i) {
            EXPECT_EQ(rate[i], euro(c.attese[i])) << c.totale << " rata " << i + 1;
            somma += rate[i];
        }
        // Whatever the cut removes, the instalments must add up to the total exactly.
        EXPECT_EQ(somma, euro(c.totale));
    }
    // No instalments gives an empty list, without dividing by zero.
    EXPECT_TRUE(euro("100").ripartisci(0).empty());
}

}  // namespace
