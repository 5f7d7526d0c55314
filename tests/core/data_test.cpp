/*
 * Checks the calendar date type: leap years and month lengths, reading and writing the dd/mm/yyyy
 * screen form and the yyyymmdd key form, and month steps across years. The tests share no state
 * and can run in any order.
 */
#include "core/data.h"

#include <gtest/gtest.h>

using core::Data;

namespace {

TEST(Date, GregorianLeapYears) {
    EXPECT_FALSE(Data::bisestile(1900));
    EXPECT_TRUE(Data::bisestile(2000));
    EXPECT_TRUE(Data::bisestile(2024));
    EXPECT_FALSE(Data::bisestile(2023));
    EXPECT_FALSE(Data::bisestile(2100));
    EXPECT_EQ(Data::giorni_del_mese(2024, 2), 29);
    EXPECT_EQ(Data::giorni_del_mese(2100, 2), 28);
    EXPECT_EQ(Data::giorni_del_mese(2013, 4), 30);
    EXPECT_EQ(Data::giorni_del_mese(2013, 12), 31);
    // A month outside the year has 0 days, so no day number fits it.
    EXPECT_EQ(Data::giorni_del_mese(2013, 13), 0);
}

TEST(Date, ReadsOnlyExistingDatesInBothForms) {
    EXPECT_EQ(Data::da_schermo("29/02/2024"), (Data{2024, 2, 29}));
    EXPECT_EQ(Data::da_chiave("20240229"), (Data{2024, 2, 29}));
    // Texts that look almost right are refused as well: a one-digit day, dashes for slashes,
    // underscores where digits belong.
    for (const char* t : {"31/02/2024", "29/02/2023", "00/01/2024", "01/13/2024", "ab/01/2024", "1/05/2013",
                          "01-05-2013", "__/__/____", ""})
        EXPECT_FALSE(Data::da_schermo(t)) << t;
    for (const char* t : {"20240230", "2024013", "2024-1-1", "20241300"}) EXPECT_FALSE(Data::da_chiave(t)) << t;
    Data d{2013, 3, 5};
    EXPECT_EQ(d.schermo(), "05/03/2013");
    EXPECT_EQ(d.chiave(), "20130305");
    EXPECT_EQ(Data::da_chiave(d.chiave()), d);
}

TEST(Date, MonthArithmetic) {
    struct Caso {
        Data da;
        int mesi;
        Data attesa;
    } casi[] = {
        {{2013, 1, 31}, 1, {2013, 2, 28}},  {{2024, 1, 31}, 1, {2024, 2, 29}},  {{2013, 11, 30}, 2, {2014, 1, 30}},
        {{2014, 1, 15}, -1, {2013, 12, 15}}, {{2013, 3, 31}, -13, {2012, 2, 29}}, {{2013, 12, 1}, 24, {2015, 12, 1}},
    };
    // The day is cut to the target month's last: 31/03/2013 less 13 months lands in February 2012,
    // a leap year, hence 29.
    for (const auto& c : casi) EXPECT_EQ(c.da.aggiungi_mesi(c.mesi), c.attesa) << c.da.schermo() << " " << c.mesi;

    // avanza_mesi changes its arguments in place, so each check starts from the result before it.
    int anno = 2013, mese = 12;
    Data::avanza_mesi(anno, mese, 1);
    EXPECT_EQ(anno * 100 + mese, 201401);
    Data::avanza_mesi(anno, mese, -1);
    EXPECT_EQ(anno * 100 + mese, 201312);
    Data::avanza_mesi(anno, mese, 5);
    EXPECT_EQ(anno * 100 + mese, 201405);

    EXPECT_EQ((Data{2016, 2, 3}).fine_mese(), (Data{2016, 2, 29}));
    EXPECT_EQ((Data{2013, 9, 3}).fine_mese(), (Data{2013, 9, 30}));
    EXPECT_LT((Data{2013, 12, 31}), (Data{2014, 1, 1}));
}

}  // namespace
