/*
 * Checks the text helpers: trimming, counting and cutting by character, encoding code points as
 * UTF-8, and converting between UTF-8 and code page 1252. The tests share no state and need no
 * fixture. Several inputs mix characters of one to four bytes, so code that confuses bytes with
 * characters gives a wrong result.
 */
#include "core/testo.h"

#include <gtest/gtest.h>

namespace {

using namespace core;

TEST(Text, TrimRemovesOnlyOuterBlanksUnlessToldOtherwise) {
    struct Caso {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"", ""},
        {"    ", ""},
        {"  Cassa  ", "Cassa"},
        {"Banca  di  Roma", "Banca  di  Roma"},
        {"\tpass\t", "\tpass\t"},  // typed text keeps its tabs
        {" \tpass ", "\tpass"},
        {" è ", "è"},
    };
    for (const auto& c : casi) EXPECT_EQ(senza_spazi(c.testo), c.atteso) << '[' << c.testo << ']';
    // The second argument replaces the default set of blanks, so here tabs and line ends go too,
    // while the inner space stays.
    EXPECT_EQ(senza_spazi(" archivio mancante \r\n", " \t\r\n"), "archivio mancante");
    EXPECT_EQ(senza_spazi("\r\n", " \t\r\n"), "");
}

TEST(Text, LengthsAndPrefixesCountCharactersNotBytes) {
    const std::string testo = "Città €\xF0\x9F\x98\x80!";  // 2-, 3- and 4-byte characters
    EXPECT_EQ(lunghezza_utf8(""), 0u);
    // Five for "Città", then the space, the euro sign, the emoji and "!" make 9 characters, though
    // they take 15 bytes.
    EXPECT_EQ(lunghezza_utf8(testo), 9u);
    EXPECT_EQ(primi_caratteri(testo, 0), "");
    EXPECT_EQ(primi_caratteri(testo, 5), "Città");
    EXPECT_EQ(primi_caratteri(testo, 7), "Città €");
    EXPECT_EQ(primi_caratteri(testo, 8), "Città €\xF0\x9F\x98\x80");
    EXPECT_EQ(primi_caratteri(testo, 9), testo);
    // Asking for more characters than there are returns the whole text.
    EXPECT_EQ(primi_caratteri(testo, 100), testo);
    EXPECT_EQ(primi_caratteri("", 3), "");
}

TEST(Text, CodePointsEncodeAsUtf8) {
    std::string out;
    for (char32_t c : {U'A', U'è', U'€', U'\U0001F600'}) aggiungi_utf8(out, c);
    EXPECT_EQ(out, "Aè€\xF0\x9F\x98\x80");
}

TEST(Text, Cp1252RoundTripsWhateverTheRunsOfPlainText) {
    struct Caso {
        std::string utf8;
        std::string cp1252;
    } casi[] = {
        {"", ""},
        {"abcdefghijklmnop", "abcdefghijklmnop"},  // runs of eight and more plain bytes
        {"Società Àlfa & C. \u20ac 1.000,00 \u2014 fine", "Societ\xe0 \xc0lfa & C. \x80 1.000,00 \x97 fine"},
        {"abcdefgh\u00e8\u20acabcdefgh\u00e8", "abcdefgh\xe8\x80" "abcdefgh\xe8"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(utf8_in_cp1252(c.utf8), c.cp1252) << c.utf8;
        EXPECT_EQ(cp1252_in_utf8(c.cp1252), c.utf8) << c.utf8;
    }
    // A stray byte is one "?" wherever it stands among plain text; a character outside the code page too.
    EXPECT_EQ(utf8_in_cp1252(std::string("abcdefgh\xc3" "abcdefgh\xff", 18)), "abcdefgh?abcdefgh?");
    // The character takes three bytes in UTF-8 yet gives a single "?", and the digits on both
    // sides come through untouched.
    EXPECT_EQ(utf8_in_cp1252("0123456789\u4e2d0123456789"), "0123456789?0123456789");
}

}  // namespace
