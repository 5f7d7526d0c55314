// Number formats in Italian notation and typed numbers.
#include <gtest/gtest.h>

#include "office/formato.h"

namespace office {
namespace {

TEST(NumberFormat, ShowsValuesInItalianNotation) {
    struct Caso {
        double valore;
        const char* formato;
        const char* testo;
    };
    for (const Caso& c : {Caso{6.5, "general", "6,5"}, Caso{1234.5, "#.##0,00", "1.234,50"},
                          Caso{1234.5, "###.##0,00", "1.234,50"}, Caso{-1234567.891, "#.##0,00", "-1.234.567,89"},
                          Caso{1234.5, "#.##0", "1.235"}, Caso{-1234.5, "#.##0", "-1.235"}, Caso{0, "#.###", ""},
                          Caso{0, "#.##0", "0"}, Caso{0.5, "#", "1"}, Caso{12.25, "0,0", "12,3"},
                          Caso{3, "0,000", "3,000"}, Caso{1.5, "0,00", "1,50"}, Caso{0.25, "0%", "25%"},
                          Caso{5, "\"€ \"#.##0,00", "€ 5,00"}, Caso{-5, "0;(0)", "(5)"}, Caso{0, "0;-0;\"zero\"", "zero"},
                          Caso{-0.001, "0,00", "0,00"}, Caso{0.1 + 0.2, "general", "0,3"},
                          // General: the amount whole up to fifteen significant digits, as spreadsheets show it.
                          Caso{123456789.12, "general", "123456789,12"}, Caso{9999999999.99, "General", "9999999999,99"},
                          Caso{1e12, "General", "1000000000000"}, Caso{123456789012345.6, "general", "123456789012346"},
                          Caso{1e15, "general", "1E+15"}, Caso{0.0001, "general", "0,0001"}, Caso{-0.00001, "general", "-1E-05"}}) {
        EXPECT_EQ(formatta_numero(c.valore, c.formato), c.testo) << c.valore << " " << c.formato;
    }
}

// Separators after the last placeholder show the number in thousands, one for each ("#,##0,," of a workbook,
// "#.##0.." here); between placeholders they still group. "?" keeps a blank where no digit is.
TEST(NumberFormat, TrailingSeparatorsScaleByThousandsAndQuestionMarksKeepBlanks) {
    struct Caso {
        double valore;
        const char* formato;
        const char* testo;
    };
    for (const Caso& c : {Caso{1234567890, "#.##0..", "1.235"}, Caso{1234567890, "0.", "1234568"},
                          Caso{-1234567.5, "#.##0,0.", "-1.234,6"}, Caso{1500000, "0,00..", "1,50"},
                          Caso{1234567890, "#.##0..\" mln\"", "1.235 mln"}, Caso{499, "#.##0.", "0"},
                          Caso{-400, "0.", "0"}, Caso{1234567, "#.##0", "1.234.567"},
                          Caso{0, "\"-\"??", "-  "}, Caso{5, "??0", "  5"}, Caso{1234, "?.??0", "1.234"}}) {
        EXPECT_EQ(formatta_numero(c.valore, c.formato), c.testo) << c.valore << " " << c.formato;
    }
    EXPECT_TRUE(formato_valido("#.##0,00.."));
}

TEST(NumberFormat, UnreadableFormatsAreRefused) {
    for (const char* f : {"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00", "0%", "\"x\"0"})
        EXPECT_TRUE(formato_valido(f)) << f;
    const std::string lungo = "\"" + std::string(121, 'x') + "\"#.##0";  // past what a saved workbook keeps
    for (const std::string& f : {std::string(""), std::string("abc"), std::string("0,00;0;0;0"), std::string("\"aperta"),
                                 std::string("0 E+00"), std::string("[<0]0"), std::string("[hm]:ss"),
                                 std::string("dd/mm/yyyy 0"), std::string("[$€-410"), lungo})
        EXPECT_FALSE(formato_valido(f)) << f;
}

// Formats of workbooks made elsewhere, in the grid's notation (the workbook's "." and "," swapped): locale
// and currency parts, colours, blanks of a character's width, fills, dates and times, as Calc shows them.
TEST(NumberFormat, LocaleCurrencyAndDateFormatsShowAsCalcShowsThem) {
    struct Caso {
        double valore;
        const char* formato;
        const char* testo;
    };
    for (const Caso& c : {Caso{9999999999.99, "[$-410]#.##0,00", "9.999.999.999,99"},
                          Caso{1234.5, "[$€-410]\\ #.##0,00", "€ 1.234,50"},
                          Caso{-1234.5, "#.##0,00\\ [$€-410];[Red]\\-#.##0,00\\ [$€-410]", "-1.234,50 €"},
                          Caso{0.125, "[$-410]0,00%", "12,50%"},
                          Caso{1234.5, "_-* #.##0,00_-", " 1.234,50 "},
                          Caso{5, "[$-410]General", "5"},
                          Caso{5, "@", "5"},
                          Caso{45731, "[$-410]dd/mm/yyyy", "15/03/2025"},
                          Caso{45351, "d/m/yy", "29/2/24"},
                          Caso{45731, "dd,mm,yyyy", "15.03.2025"},
                          Caso{45731, "dddd d mmmm yyyy", "sabato 15 marzo 2025"},
                          Caso{45731, "ddd d mmm", "sab 15 mar"},
                          Caso{45731.75, "dd/mm/yyyy hh:mm:ss", "15/03/2025 18:00:00"},
                          Caso{0.75, "h:mm AM/PM", "6:00 PM"},
                          Caso{0.0416666666666667, "hh:mm", "01:00"},
                          Caso{1, "dd/mm/yyyy", "31/12/1899"},
                          Caso{-1, "dd/mm/yyyy", "###"},
                          // Elapsed hours, minutes and seconds run past a day; a negative one takes a minus.
                          Caso{7.520833333333333, "[hh]:mm", "180:30"},
                          Caso{7.520833333333333, "hh:mm", "12:30"},
                          Caso{7.520833333333333, "[H]:MM:SS", "180:30:00"},
                          Caso{7.520833333333333, "[mm]:ss", "10830:00"},
                          Caso{0.0625, "[ss]", "5400"},
                          Caso{0.0625, "[h]", "1"},
                          Caso{-0.8125, "[hh]:mm", "-19:30"},
                          Caso{-0.00001, "[hh]:mm", "00:00"},
                          Caso{1e12, "[hh]:mm", "###"},
                          // A separator after the number's end is a literal text.
                          Caso{0.125, "0,0%.", "12,5%,"},
                          Caso{0.125, "0%,", "13%."}}) {
        EXPECT_TRUE(formato_valido(c.formato)) << c.formato;
        EXPECT_EQ(formatta_numero(c.valore, c.formato), c.testo) << c.valore << " " << c.formato;
    }
}

// Scientific, fraction and accounting formats of other programs (in the grid's notation) are kept and shown
// as those programs show them; what they cannot hold is still refused.
TEST(NumberFormat, ScientificFractionAndAccountingFormatsShow) {
    struct Caso {
        double valore;
        const char* formato;
        const char* testo;
    };
    const char* contabile = "_-* #.##0,00\\ \"€\"_-;\\-* #.##0,00\\ \"€\"_-;_-* \"-\"??\\ \"€\"_-;_-@_-";
    const char* contabile_excel = "_(* #.##0,00_);_(* (#.##0,00);_(* \"-\"??_);_(@_)";
    for (const Caso& c : {Caso{12345.678, "0,00E+00", "1,23E+04"}, Caso{-0.000123, "0,00E+00", "-1,23E-04"},
                          Caso{0, "0,00E+00", "0,00E+00"}, Caso{99999, "0,0E+00", "1,0E+05"},
                          Caso{12345, "##0,0E+0", "12,3E+3"}, Caso{1e300, "0,00E+00", "1,00E+300"},
                          Caso{1.5, "# ?/?", "1 1/2"}, Caso{0.75, "?/?", "3/4"}, Caso{2, "# ?/?", "2"},
                          Caso{-1.25, "# ?/?", "-1 1/4"}, Caso{3.14159, "# ?\?/?\?", "3 14/99"},
                          Caso{3.14159, "# ?\?\?/?\?\?", "3 16/113"}, Caso{0.3, "0/100", "30/100"},
                          Caso{1.3, "# ?/4", "1 1/4"}, Caso{0.99, "# ?/?", "1"}, Caso{0.5, "0,0??", "0,5  "},
                          Caso{1234.5, contabile, " 1.234,50 € "}, Caso{-1234.5, contabile, "-1.234,50 € "},
                          Caso{0, contabile, " -   € "}, Caso{-1234.5, contabile_excel, " (1.234,50)"},
                          Caso{5, "_€0", " 5"},
                          // Past what a fraction or an exponent holds: general notation, the smallest exponent.
                          Caso{1e20, "?/?", "1E+20"}, Caso{1e300, "# ?/4", "1E+300"},
                          Caso{5e-324, "0,00E+00", "4,94E-324"}, Caso{0.1, "0,0E+0", "1,0E-1"}}) {
        EXPECT_TRUE(formato_valido(c.formato)) << c.formato;
        EXPECT_EQ(formatta_numero(c.valore, c.formato), c.testo) << c.valore << " " << c.formato;
    }
    for (const char* f : {"0E+", "0,00E+00 0", "# ?/? 0", "0/0/0", "# ?/?;0;0;0", "?/1234567890"})
        EXPECT_FALSE(formato_valido(f)) << f;
    EXPECT_EQ(formatta_numero(5, "0/ "), "5/ ");  // a "/" with no denominator after it is a literal text
    // Which formats show a date: the 1904 date system moves those cells only.
    for (const char* f : {"dd/mm/yyyy", "mmm-yy", "[$-410]d mmmm", "dd/mm/yyyy hh:mm"})
        EXPECT_TRUE(formato_data(f)) << f;
    for (const char* f : {"", "general", "hh:mm", "mm:ss", "0,00", "# ?/?", "\"d\"0"})
        EXPECT_FALSE(formato_data(f)) << f;
}

// A text is shown through the format's section for texts, the fourth or a lone one with "@"; any other format
// leaves it as it is.
TEST(NumberFormat, TextsShowThroughTheTextSection) {
    for (const auto& [formato, mostrato] : std::vector<std::pair<const char*, const char*>>{
             {"\"testo \"@", "testo ciao"},
             {"0,00;\\-0,00;\"zero\";\"nota: \"@\\!", "nota: ciao!"},
             {"_-* #.##0,00_-;\\-* #.##0,00_-;_-* \"-\"??_-;_-@_-", " ciao "},
             {";;;\"nascosto\"", "nascosto"},
             {"0,00", "ciao"},
             {"[$-410]General", "ciao"},
             {"0;\"t\"@", "ciao"}})
        EXPECT_EQ(formatta_testo("ciao", formato), mostrato) << formato;
    EXPECT_EQ(formatta_numero(5, "\"n \"@\" pezzi\""), "n 5 pezzi");
}

TEST(TypedNumber, ItalianNotationAndPlainDecimals) {
    struct Caso {
        const char* testo;
        std::optional<double> valore;
    };
    for (const Caso& c : {Caso{"1.234,5", 1234.5}, Caso{"1234,5", 1234.5}, Caso{"-12", -12.0}, Caso{"12.5", 12.5},
                          Caso{"1.234", 1234.0}, Caso{"1.234.567", 1234567.0}, Caso{"+3", 3.0},
                          Caso{"Rossi Mario", std::nullopt}, Caso{"1,2,3", std::nullopt}, Caso{"12.5,1", std::nullopt},
                          Caso{"", std::nullopt}, Caso{"-", std::nullopt}, Caso{"1e5", std::nullopt}}) {
        EXPECT_EQ(leggi_numero_italiano(c.testo), c.valore) << c.testo;
    }
}

// The text a number is copied and edited as reads back as the same number, and is never in exponent form.
TEST(TypedNumber, ExactTextReadsBackTheSameNumber) {
    for (double n : {9999999999.99, 1234567890.12, 123456789.12, 0.1 + 0.2, 1.125, -1e20, 5e-324, 0.0, 1e-7}) {
        const std::string t = testo_numero_esatto(n);
        EXPECT_EQ(t.find('E'), std::string::npos) << t;
        EXPECT_EQ(leggi_numero_italiano(t), n) << t;
    }
    EXPECT_EQ(testo_numero_esatto(9999999999.99), "9999999999,99");
}

}  // namespace
}  // namespace office
