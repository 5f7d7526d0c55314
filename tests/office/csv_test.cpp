// CSV files: what the file settles about its separator, decimal mark and character set, files made by
// LibreOffice Calc read by value in every character set it writes, and our own files read back cell for cell in
// each separator, decimal mark and character set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <tuple>

#include "core/testo.h"
#include "office/csv.h"
#include "office/formato.h"
#include "office/helpers/csv_calc.h"
#include "support/temp_dir.h"

namespace office {
namespace {

const std::string DATI = DATI_CSV;

std::string contenuto(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A number is read in the file's notation only: never as another amount.
TEST(Csv, NumbersReadInTheFilesNotationOnly) {
    struct Caso {
        const char* testo;
        char decimale;
        std::optional<double> atteso;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"1.125", '.', 1.125},          {"1.125", ',', 1125},       {"-0.375", '.', -0.375},
             {"-0.375", ',', std::nullopt},  {"12.5", ',', std::nullopt}, {"1,234.5", '.', 1234.5},
             {"1.234,5", '.', std::nullopt}, {"1.234.567,25", ',', 1234567.25}, {"1234.567,25", ',', std::nullopt},
             {"0,3", ',', 0.3},              {"+5", ',', 5},             {"1E+20", ',', 1e20},
             {"1,5E-3", ',', 0.0015},        {"1 234", ',', std::nullopt}, {",5", ',', std::nullopt},
             {"5,", ',', std::nullopt},      {"1.23", ',', std::nullopt}, {"", ',', std::nullopt}}) {
        EXPECT_EQ(leggi_numero_file(c.testo, c.decimale), c.atteso) << c.testo << " " << c.decimale;
    }
}

TEST(Csv, TheFileSettlesWhatItCanAndLeavesTheRestOpen) {
    struct Caso {
        std::string dati;
        char separatore, decimale;
        bool separatore_certo, decimale_certo;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"Voce;Importo\r\nAffitto;0,3\r\n", ';', ',', true, true},
             {"Voce,Importo\nAffitto,\"0,3\"\nLuce,12\n", ',', ',', true, true},
             {"a,b\n1.125,-0.375\n", ',', '.', true, true},
             {"a\tb\n1,5\t2\n", '\t', ',', true, true},
             // "1.125" alone reads both ways; "1,5" beside "2.5" disagree.
             {"a;b\n1.125;2\n", ';', ',', true, false},
             {"1,5;2.5\n", ';', ',', true, false},
             // A column of "1,5": decimals, or two columns of whole numbers.
             {"1,5\n2,25\n", ';', ',', false, true},
             // A ";" in the first record's text, while "," splits every record alike.
             {"Nome;Cognome,Eta,Citta\nRossi Mario,40,Roma\n", ',', ',', false, true},
             {"Titolo\n\na;b\n", ';', ',', true, true},
             // "," splits these records alike, but through their quoted fields.
             {"\"a\";\"b\";-0,375\n\"c\";\"1,5\";\"x\"\n\"d\";\"1,5\"\n", ';', ',', true, true},
             // A ";" in the quotes of a field that follows a tab or a ",": ";" would cut through it.
             {"1\t\"a;b\"\n", '\t', ',', true, true},
             {"1,\"a;b\"\n2,\"c\"\n", ',', ',', true, true},
             {"", ';', ',', true, true}}) {
        const AnalisiCsv a = analizza_csv(c.dati);
        EXPECT_EQ(a.opzioni.separatore, c.separatore) << c.dati;
        EXPECT_EQ(a.opzioni.decimale, c.decimale) << c.dati;
        EXPECT_EQ(a.separatore_certo, c.separatore_certo) << c.dati;
        EXPECT_EQ(a.decimale_certo, c.decimale_certo) << c.dati;
        EXPECT_EQ(a.opzioni.codifica, Codifica{}) << c.dati;
        EXPECT_TRUE(a.codifica_certa) << c.dati;
    }
}

// A byte-order mark settles UTF-8, UTF-16 or UTF-32 (whose mark starts as UTF-16's), and so do bytes that are
// UTF-8; anything else is open, with a proposal: UTF-16 where NUL bytes fill every
// other place, UTF-32 where they fill three places of four, else the set that reads the likeliest words:
// Windows-1252 for Italian (for its punctuation too), ISO-8859-15 for a euro sign with no byte of Windows-1252's
// own, DOS's CP858 and Mac Roman for their letters and euro signs, also where Windows-1252 leaves a byte
// undefined, and for DOS's lines; Windows-1250 and Windows-1257 for their languages' words; Windows-1252 for its
// signs ("×", "÷", "²", "½"), which Windows-1251 reads as letters. The proposal reads
// the separator and decimal mark right.
TEST(Csv, TheCharacterSetIsSettledByAMarkOrProposed) {
    using namespace std::string_literals;
    struct Caso {
        std::string dati;
        Codifica codifica;
        bool certa;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"Citt\xC3\xA0;1,5\n", {UTF8, false}, true},
             {"\xEF\xBB\xBF" "Citt\xC3\xA0;1,5\n", {UTF8, true}, true},
             {"\xFF\xFE" "C\0\xE0\0;\0" "1\0,\0" "5\0\n\0"s, {UTF16LE, true}, true},
             {"\xFE\xFF\0C\0\xE0\0;\0" "1\0,\0" "5\0\n"s, {UTF16BE, true}, true},
             {"C\0\xE0\0;\0" "1\0,\0" "5\0\n\0"s, {UTF16LE, false}, false},
             {"\0C\0\xE0\0;\0" "1\0,\0" "5\0\n"s, {UTF16BE, false}, false},
             {"\xFF\xFE\0\0" "C\0\0\0\xE0\0\0\0;\0\0\0" "1\0\0\0,\0\0\0" "5\0\0\0\n\0\0\0"s, {"UTF-32LE", true}, true},
             {"\0\0\xFE\xFF" "\0\0\0C\0\0\0\xE0\0\0\0;\0\0\0" "1\0\0\0,\0\0\0" "5\0\0\0\n"s, {"UTF-32BE", true}, true},
             {"Citt\xE0;1,5\n", {WINDOWS1252, false}, false},
             {"\xA4 1.000,00;\xA6" "conto;1,5\n", {"ISO-8859-15", false}, false},
             {"\x80 1.000,00;\xA4;1,5\n", {WINDOWS1252, false}, false},
             {"Citt\x85;perch\x82;1,5\n", {CP858, false}, false},
             {"\xD5 1.000,00;cos\x8D;1,5\n", {CP858, false}, false},
             {"Citt\x88;caff\x8F;1,5\n", {MAC_ROMAN, false}, false},
             {"\xDB 1.000,00;pi\x9D;1,5\n", {MAC_ROMAN, false}, false},
             // UTF-32 without its mark, whose NULs are no UTF-16's.
             {"C\0\0\0\xE0\0\0\0;\0\0\0" "1\0\0\0,\0\0\0" "5\0\0\0\n\0\0\0"s, {"UTF-32LE", false}, false},
             {"\0\0\0C\0\0\0\xE0\0\0\0;\0\0\0" "1\0\0\0,\0\0\0" "5\0\0\0\n"s, {"UTF-32BE", false}, false},
             // A word processor's punctuation is Windows', not DOS's "ù", "à", "ò" nor the Mac's; and so is an
             // Italian text of accented letters alone.
             {"Consulenza \x97 marzo;1,5\n", {WINDOWS1252, false}, false},
             {"Fattura\x85;1,5\n", {WINDOWS1252, false}, false},
             {"\x95 voce;1,5\n", {WINDOWS1252, false}, false},
             {"Ditta \x93Rossi\x94;1,5\n", {WINDOWS1252, false}, false},
             {"\xE0 \xE8 \xEC \xF2 \xF9 \x80;1,5\n", {WINDOWS1252, false}, false},
             // Italian capitals at a word's end, not the Mac's "»" and "…"; Italian accented letters, capitals,
             // "ñ ß « »" beside each other, not Central European ones.
             {"CAFF\xC8;PERCH\xC9;1,5\n", {WINDOWS1252, false}, false},
             {"\xE0\xE8\xE9\xEC\xF2\xF9 \xC0\xC8\xC9 \x80 \xE7 \xF1 \xDF \xAB\xBB;1,5\n", {WINDOWS1252, false}, false},
             // DOS's box lines; a Central European letter inside a word; Latvian names in Windows-1257.
             {"\xDA\xC4\xC4\xC4\xBF;1,5\n", {CP858, false}, false},
             {"Ko\xE8" "evje;1,5\n", {"WINDOWS-1250", false}, false},
             // Italian names with their accent after a vowel, not Slovenian "Noč".
             {"No\xE8 Rossi;Citt\xE0;1,5\n", {WINDOWS1252, false}, false},
             {"J\xE2nis B\xE7rzi\xF2\xF0;1,5\n", {"WINDOWS-1257", false}, false},
             // Bytes that are UTF-8 are UTF-8, even where another set reads them likelier (Mac Roman's "c’è").
             {"Non c\xD5\x8F problema;1,5\n", {UTF8, false}, true},
             {"\xCE\x93\xCE\xB9\xCF\x8E\xCF\x81\xCE\xB3\xCE\xBF\xCF\x82;1,5\n", {UTF8, false}, true},
             // Signs alone in Windows-1252, not Cyrillic letters ("30 Ч 40").
             {"Tavolo 30 \xD7 40;1,5\n", {WINDOWS1252, false}, false},
             {"Quota 10 \xF7 2;1,5\n", {WINDOWS1252, false}, false},
             {"Superficie 12 m\xB2;1,5\n", {WINDOWS1252, false}, false},
             {"Peso \xBD kg;1,5\n", {WINDOWS1252, false}, false}}) {
        const AnalisiCsv a = analizza_csv(c.dati);
        EXPECT_EQ(a.opzioni.codifica, c.codifica) << c.dati;
        EXPECT_EQ(a.codifica_certa, c.certa) << c.dati;
        EXPECT_EQ(a.dubbia(), !c.certa) << c.dati;
        EXPECT_EQ(a.opzioni.separatore, ';') << c.dati;
        EXPECT_TRUE(a.separatore_certo && a.decimale_certo) << c.dati;
        FoglioCalcolo f;
        ASSERT_TRUE(leggi_dati_csv(c.dati, a.opzioni, f).riuscita) << c.dati;
        EXPECT_EQ(f.valore(1, f.ultima_colonna()).numero, 1.5) << c.dati;
    }
}

// The set is proposed from the bytes beyond ASCII wherever they fall: Calc's Windows-1252 file whose first
// accent comes after its first megabyte is proposed in Windows-1252 and reads by value; read as UTF-8, each
// accent is named.
TEST(Csv, TheSetIsProposedFromBytesBeyondAsciiPastTheFirstMegabyte) {
    const std::string dati = contenuto(DATI + "calc_1252_lungo.csv");
    ASSERT_GT(dati.find('\xE8'), std::size_t{1} << 20);
    const AnalisiCsv a = analizza_csv(dati);
    EXPECT_EQ(a.opzioni.codifica, (Codifica{WINDOWS1252, false}));
    EXPECT_FALSE(a.codifica_certa);
    EXPECT_FALSE(lettura_vicina(dati, WINDOWS1252));
    FoglioCalcolo f;
    std::vector<std::string> non_lette;
    ASSERT_TRUE(leggi_dati_csv(dati, a.opzioni, f, &non_lette).riuscita);
    EXPECT_TRUE(non_lette.empty());
    EXPECT_EQ(f.ultima_riga(), 25003);
    EXPECT_EQ(f.testo(25002, 1), "Caff\u00e8 No\u00e8");
    EXPECT_EQ(f.testo(25003, 3), "Forl\u00ec");
    EXPECT_EQ(f.valore(25003, 2).numero, -0.375);
    EXPECT_EQ(dubbi_codifica(dati, {UTF8, false}),
              std::vector<std::string>{"6 sequenze di byte che non sono caratteri di UTF-8 (mostrate come \u00ab\uFFFD\u00bb)"});
}

// Decoding: a unit that is no character is U+FFFD and the text after it keeps its alignment; a character cut
// at the end is one U+FFFD, and so is each byte Windows-1252 leaves undefined; a converter that holds a letter
// back for an accent lets it out at the end; a set the system does not know reads nothing. No set makes more
// than three bytes of a byte.
TEST(Csv, BytesDecodeWithinTheirBound) {
    using namespace std::string_literals;
    std::size_t sostituiti = 0;
    EXPECT_EQ(decodifica("a\0\0\xDC" "b\0"s, UTF16LE, &sostituiti), "a\uFFFDb");
    EXPECT_EQ(decodifica("a\0b"s, UTF16LE, &sostituiti), "a\uFFFD");
    EXPECT_EQ(decodifica("Citt\xC3", UTF8, &sostituiti), "Citt\uFFFD");
    // A sequence no character has costs itself alone, past U+10FFFF too, which iconv lets through from UTF-8 and
    // writes from UCS-4; the letters beside it stay.
    for (const auto& [byte, nome, testo] : {std::tuple{"M\xC3\xBCller \xF4\x90\x80\x80" "a"s, UTF8, "M\u00fcller \uFFFDa"},
                                            std::tuple{"\xF8\x88\x80\x80\x80\xC3\xA0"s, UTF8, "\uFFFD\u00e0"},
                                            std::tuple{"a\xC0\xAF\xED\xA0\x80\xE2\x82" "b"s, UTF8, "a\uFFFD\uFFFD\uFFFDb"},
                                            std::tuple{"\0\0\x11\0\xFC\0\0\0"s, "UCS-4LE", "\uFFFD\u00fc"}}) {
        std::size_t n = 0;
        EXPECT_EQ(decodifica(byte, nome, &n), testo) << nome;
        const std::string_view atteso = testo;
        EXPECT_EQ(n, static_cast<std::size_t>(std::count(atteso.begin(), atteso.end(), '\xEF'))) << nome;
    }
    EXPECT_EQ(decodifica("\x81\x8D\x8F\x90\x9D\x80", WINDOWS1252, &sostituiti), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\u20ac");
    EXPECT_EQ(sostituiti, 8u);
    EXPECT_EQ(decodifica("\xD5\x8D", CP858), "\u20ac\u00ec");
    EXPECT_EQ(decodifica("ab", "CP1258"), "ab");
    EXPECT_EQ(decodifica("\xE0\xE1", "CP1255"), "\u05D0\u05D1");
    EXPECT_EQ(decodifica("\xFF\xFE" "a\0"s, "UTF-16LE"), "a");
    EXPECT_EQ(decodifica("abc", "NESSUNA-CODIFICA"), std::nullopt);
    EXPECT_FALSE(codifica_nota("ISO-8859-1//TRANSLIT"));
    std::string tutti;
    for (int b = 0; b < 256; ++b) tutti += static_cast<char>(b);
    for (const char* nome : {UTF8, UTF16LE, UTF16BE, "UTF-32LE", "UCS-4LE", WINDOWS1252, "ISO-8859-15", "CP850", CP858, MAC_ROMAN, "CP1258",
                             "SHIFT_JIS", "UTF-7"}) {
        const auto t = decodifica(tutti + tutti, nome);
        ASSERT_TRUE(t) << nome;
        EXPECT_LE(t->size(), BYTE_PER_BYTE_LETTO * 512) << nome;
        EXPECT_TRUE(core::utf8_valido(*t)) << nome;
    }
    // The names a user types stand for the set the file's mark settles.
    EXPECT_EQ(codifica_del_file("\xFE\xFF\0a"s, "utf-16"), (Codifica{UTF16BE, true}));
    EXPECT_EQ(codifica_del_file("a\0"s, " Utf 16 "), (Codifica{UTF16LE, false}));
    EXPECT_EQ(codifica_del_file("a", "cp1252"), (Codifica{WINDOWS1252, false}));
    EXPECT_EQ(codifica_del_file("a", "latin1"), (Codifica{"LATIN1", false}));
    // Calc's "IBM850" is the set it writes, with the euro.
    EXPECT_EQ(codifica_del_file("a", "ibm 850"), (Codifica{CP858, false}));
    // A set whose one byte makes several characters is read whole, wherever the output's room would run out: in
    // TSCII "\x87" is three (a consonant cluster), every one kept in its place however many the text holds.
    const auto una = decodifica("\x87" "abcde", "TSCII");
    ASSERT_TRUE(una);
    std::string sillabe, attese;
    for (int n = 1; n <= 330; ++n) {
        sillabe += "\x87" "abcde";
        attese += *una;
        if (n >= 150) { EXPECT_EQ(decodifica(sillabe, "TSCII"), attese) << n; }
    }
}

// Calc's files, as an Italian Calc saves them (made by tests/office/dati/csv/genera.sh): every amount a number,
// quoted or not, with its value; the texts whole, Windows-1252 included.
TEST(Csv, CalcFilesReadByValue) {
    for (const char* nome : {"calc_punto_e_virgola.csv", "calc_virgola.csv", "calc_1252.csv", "calc_inglese.csv"}) {
        SCOPED_TRACE(nome);
        const std::string dati = contenuto(DATI + nome);
        ASSERT_FALSE(dati.empty());
        // Bytes that are not UTF-8 leave the set open: the proposal is Calc's.
        const AnalisiCsv a = analizza_csv(dati);
        EXPECT_TRUE(a.separatore_certo && a.decimale_certo);
        EXPECT_EQ(a.codifica_certa, std::string(nome) != "calc_1252.csv");
        FoglioCalcolo f;
        const EsitoLettura e = leggi_csv(DATI + nome, f);
        ASSERT_TRUE(e.riuscita) << e.errore;
        EXPECT_EQ(f.ultima_riga(), 6);
        EXPECT_EQ(f.ultima_colonna(), 3);
        EXPECT_EQ(f.testo(1, 2), "Importo");
        EXPECT_EQ(f.testo(2, 1), "Citt\u00e0");
        EXPECT_EQ(f.testo(2, 3), "pi\u00f9; meno, \u20ac \u00abcaff\u00e8\u00bb");
        EXPECT_EQ(f.testo(3, 3), "detto \"cos\u00ec\"");
        const double importi[] = {0.3, 1234.5, -0.375, 1.125, 9999999999.99};
        for (int r = 2; r <= 6; ++r) {
            ASSERT_EQ(f.valore(r, 2).tipo, Valore::Tipo::numero) << r;
            EXPECT_EQ(f.valore(r, 2).numero, importi[r - 2]) << r;
        }
        EXPECT_EQ(f.testo(4, 3), "n. 12");
        EXPECT_EQ(f.valore(6, 3).numero, 22);
        EXPECT_EQ(f.testo_mostrato(6, 2), "9999999999,99");
    }
}

// Calc's files of Western, Greek and Cyrillic letters in each character set it writes, read as Calc reads them:
// the set a mark settles, or the one the user picks over the proposal (ISO-8859-1, which shares every letter
// of this file with the proposal); the amount shown grouped is a number. Saved over with the file's own
// options, the file keeps its set, its mark and its separator and reads back the same.
TEST(Csv, CalcFilesInEveryCharacterSetReadByValueAndKeptBySaving) {
    struct Caso {
        const char* nome;
        Codifica codifica;
        bool certa;
        char separatore;
        bool occidentale;  // Calc wrote "?" for the letters the set lacks
    };
    test::TempDir dir;
    for (const Caso& c : std::initializer_list<Caso>{{"calc_utf16.csv", {UTF16LE, true}, true, ';', false},
                                                    {"calc_utf16be.csv", {UTF16BE, true}, true, ';', false},
                                                    {"calc_utf16_tab.csv", {UTF16LE, true}, true, '\t', false},
                                                    {"calc_utf32.csv", {"UTF-32LE", true}, true, ';', false},
                                                    {"calc_1252_insiemi.csv", {WINDOWS1252, false}, false, ';', true},
                                                    {"calc_iso8859_15.csv", {"ISO-8859-15", false}, false, ';', true},
                                                    {"calc_iso8859_1.csv", {"ISO-8859-1", false}, false, ';', true}}) {
        SCOPED_TRACE(c.nome);
        const std::string dati = contenuto(DATI + c.nome);
        ASSERT_FALSE(dati.empty());
        const AnalisiCsv a = analizza_csv(dati);
        if (c.nome != std::string("calc_iso8859_1.csv")) { EXPECT_EQ(a.opzioni.codifica, c.codifica); }
        EXPECT_EQ(a.codifica_certa, c.certa);
        EXPECT_EQ(a.opzioni.separatore, c.separatore);
        EXPECT_TRUE(a.separatore_certo && a.decimale_certo);
        OpzioniCsv o = a.opzioni;
        o.codifica = codifica_del_file(dati, c.codifica.nome);
        EXPECT_EQ(o.codifica, c.codifica);

        auto controlla = [&](const FoglioCalcolo& f) {
            EXPECT_EQ(f.ultima_riga(), 4);
            EXPECT_EQ(f.ultima_colonna(), 3);
            const bool euro = c.codifica.nome != "ISO-8859-1";
            EXPECT_EQ(f.testo(2, 1), euro ? "\u0160conto" : "?conto");
            EXPECT_EQ(f.testo(2, 3), euro ? "\u20ac 1.000,00" : "? 1.000,00");
            EXPECT_EQ(f.testo(3, 1), "Citt\u00e0");
            EXPECT_EQ(f.testo(3, 3), "\u00abcaff\u00e8\u00bb; pi\u00f9, meno");
            EXPECT_EQ(f.testo(4, 1), c.occidentale ? "????????" : "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac");
            EXPECT_EQ(f.testo(4, 3), c.occidentale ? "?????????" : "\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430");
            const double importi[] = {1234.56, -0.375, 9999999999.99};
            for (int r = 2; r <= 4; ++r) {
                EXPECT_EQ(f.valore(r, 2).tipo, Valore::Tipo::numero) << r;
                EXPECT_EQ(f.valore(r, 2).numero, importi[r - 2]) << r;
            }
        };
        FoglioCalcolo f;
        ASSERT_TRUE(leggi_dati_csv(dati, o, f).riuscita);
        controlla(f);

        const std::string file = dir.dir() + c.nome;
        ASSERT_TRUE(scrivi_csv(f, file, o));
        const std::string scritto = contenuto(file);
        EXPECT_EQ(scritto.substr(0, 2), dati.substr(0, 2));  // the mark, or the first letter
        const AnalisiCsv b = analizza_csv(scritto);
        EXPECT_EQ(b.opzioni.separatore, c.separatore);
        EXPECT_EQ(b.codifica_certa, c.certa);
        if (c.certa) { EXPECT_EQ(b.opzioni.codifica, c.codifica); }
        FoglioCalcolo g;
        ASSERT_TRUE(leggi_dati_csv(scritto, o, g).riuscita);
        controlla(g);
    }
}

// Calc's Italian text in every Western set: Windows-1252 (capitals, "ñ ß « »"), ISO-8859-15, ISO-8859-1, UTF-8,
// the sets of old PCs, IBM850 with its euro (code page 858) and Mac Roman, which hold bytes Windows-1252 leaves
// undefined; Italian capitals in Windows-1252; Windows-1252 whose only bytes beyond ASCII are a word processor's
// punctuation; Windows-1250 (Slovenian names) and Windows-1257 (Lithuanian and Latvian names); Italian names in
// Windows-1252; Russian in Windows-1251 and KOI8-R, Greek in Windows-1253, Turkish in Windows-1254; UTF-32 without its
// mark; a Greek name in UTF-8; the files of few letters beyond ASCII (signs, capitals, two words alone, Hebrew,
// Arabic, the euro of ISO-8859-15): each proposed in its own set with no close call, every letter read as Calc wrote it, nothing said against
// the set; saved over with the file's options they keep the set, which the written file proposes again, and read
// back the same.
TEST(Csv, CalcFilesProposedInTheirSetAndKeptBySaving) {
    using Testi = std::array<std::array<const char*, 2>, 3>;
    struct Caso {
        const char *nome, *insieme;
        Testi testi;
        std::array<double, 3> importi;
        bool dos = false;    // bytes Windows-1252 leaves undefined
        bool certa = false;  // UTF-8, which no other set reads likelier
    };
    const Testi italiano{{{"Citt\u00e0", "\u20ac 1.000,00"},
                          {"Perch\u00e9 cos\u00ec", "\u00abcaff\u00e8\u00bb; pi\u00f9, pu\u00f2"},
                          {"\u00c8 gi\u00e0 l\u00ec: \u00c0\u00c8\u00c9\u00cc\u00d2\u00d9", "N\u00b0 5, \u00fc \u00f1 \u00e7 \u00df"}}};
    Testi latino1 = italiano;
    latino1[0][1] = "? 1.000,00";
    const std::array<double, 3> importi{1234.56, -0.375, 9999999999.99};
    const Testi cirillico{{{"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432", "\u041c\u043e\u0441\u043a\u0432\u0430"},
                           {"\u041e\u043b\u044c\u0433\u0430 \u0421\u043c\u0438\u0440\u043d\u043e\u0432\u0430", "\u0421\u0430\u043d\u043a\u0442-\u041f\u0435\u0442\u0435\u0440\u0431\u0443\u0440\u0433"},
                           {"\u0421\u0435\u0440\u0433\u0435\u0439 \u041a\u0443\u0437\u043d\u0435\u0446\u043e\u0432", "\u041d\u043e\u0432\u043e\u0441\u0438\u0431\u0438\u0440\u0441\u043a"}}};
    const Caso casi[] = {
        {"calc_1252_italiano.csv", WINDOWS1252, italiano, importi},
        {"calc_iso8859_15_italiano.csv", "ISO-8859-15", italiano, importi},
        // ISO-8859-1 reads every byte of it as Windows-1252 does.
        {"calc_iso8859_1_italiano.csv", WINDOWS1252, latino1, importi},
        {"calc_utf8.csv", UTF8, italiano, importi, false, true},
        {"calc_ibm850.csv", CP858, italiano, importi, true},
        {"calc_mac_roman.csv", MAC_ROMAN, italiano, importi, true},
        {"calc_1252_maiuscole.csv", WINDOWS1252,
         {{{"CAFF\u00c8", "PERCH\u00c9 NO"}, {"CITT\u00c0 DI CASTELLO", "COS\u00cc \u00c8"},
           {"PI\u00d9 SPESE", "PU\u00d2 ATTENDERE"}}},
         importi},
        {"calc_1257.csv", "WINDOWS-1257",
         {{{"Vilnius", "\u0104\u017euolas \u0160imkus"}, {"R\u012bga", "J\u0101nis B\u0113rzi\u0146\u0161"},
           {"\u0160iauliai", "R\u016bta \u017demait\u0117"}}},
         importi},
        {"calc_1252_punteggiatura.csv", WINDOWS1252,
         {{{"Consulenza \u2014 marzo", "Fattura\u2026"}, {"\u2022 voce", "Ditta \u201cRossi\u201d"},
           {"Saldo \u2013 aprile", "l\u2019acconto"}}},
         {1250.5, -0.375, 9999999999.99}},
        {"calc_1250.csv", "WINDOWS-1250",
         {{{"Ko\u010devje", "Janez Novak"}, {"\u010crnomelj", "Mojca Kova\u010di\u010d"},
           {"\u0160kofja Loka", "\u017diga \u0160u\u0161ter\u0161i\u010d"}}},
         {1234.56, -0.375, 9999999999.99}},
        // Italian names and towns with an accent on their last letter, after a vowel too ("Noè").
        {"calc_1252_cognomi.csv", WINDOWS1252,
         {{{"No\u00e8 Rossi", "Citt\u00e0 di Castello"}, {"Niccol\u00f2 Cant\u00f9", "Forl\u00ec"},
           {"Mos\u00e8 Bert\u00e8", "Canicatt\u00ec"}}},
         importi},
        // Russian in Windows-1251 and KOI8-R, Greek in Windows-1253, Turkish in Windows-1254.
        {"calc_1251.csv", "WINDOWS-1251", cirillico, importi},
        {"calc_koi8r.csv", "KOI8-R", cirillico, importi},
        {"calc_1253.csv", "WINDOWS-1253",
         {{{"\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2", "\u0391\u03b8\u03ae\u03bd\u03b1"},
           {"\u039c\u03b1\u03c1\u03af\u03b1 \u039d\u03b9\u03ba\u03bf\u03bb\u03ac\u03bf\u03c5", "\u0398\u03b5\u03c3\u03c3\u03b1\u03bb\u03bf\u03bd\u03af\u03ba\u03b7"},
           {"\u039d\u03af\u03ba\u03bf\u03c2 \u0393\u03b5\u03c9\u03c1\u03b3\u03af\u03bf\u03c5", "\u03a0\u03ac\u03c4\u03c1\u03b1"}}},
         importi},
        {"calc_1254.csv", "WINDOWS-1254",
         {{{"Ay\u015fe Y\u0131lmaz", "\u0130stanbul"}, {"Do\u011fan G\u00fcne\u015f", "Kad\u0131k\u00f6y"},
           {"\u00c7a\u011fr\u0131 \u00d6zt\u00fcrk", "\u015ei\u015fli"}}},
         importi},
        {"calc_utf32_senza_bom.csv", "UTF-32LE",
         {{{"\u0160conto", "\u20ac 1.000,00"}, {"Citt\u00e0", "\u00abcaff\u00e8\u00bb; pi\u00f9, meno"},
           {"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430"}}},
         {1234.56, -0.375, 9999999999.99}},
        // A Greek name in UTF-8: UTF-8, settled.
        {"calc_utf8_greco.csv", UTF8,
         {{{"\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2 \u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2", "\u0391\u03b8\u03ae\u03bd\u03b1"},
           {"Rossi SRL", "Milano"}, {"Bianchi SPA", "Roma"}}},
         importi, false, true},
    };
    std::vector<Caso> tutti(std::begin(casi), std::end(casi));
    for (const dati_calc::FileCalc& c : dati_calc::FILE_CALC_POCHE_LETTERE)
        tutti.push_back({c.nome, c.insieme, c.testi, dati_calc::IMPORTI_CALC});
    test::TempDir dir;
    for (const Caso& c : tutti) {
        SCOPED_TRACE(c.nome);
        const std::string dati = contenuto(DATI + c.nome);
        ASSERT_FALSE(dati.empty());
        const AnalisiCsv a = analizza_csv(dati);
        EXPECT_EQ(a.opzioni.codifica, (Codifica{c.insieme, false}));
        EXPECT_EQ(a.codifica_certa, c.certa);
        EXPECT_TRUE(a.separatore_certo && a.decimale_certo);
        EXPECT_EQ(dubbi_codifica(dati, a.opzioni.codifica), std::vector<std::string>{});
        // The bytes speak plainly for the set: no close call.
        EXPECT_FALSE(lettura_vicina(dati, c.insieme));
        if (c.dos) { EXPECT_EQ(dubbi_codifica(dati, {WINDOWS1252, false}).size(), 1u); }
        auto controlla = [&](const FoglioCalcolo& f) {
            EXPECT_EQ(f.ultima_riga(), 4);
            for (int r = 2; r <= 4; ++r) {
                EXPECT_EQ(f.testo(r, 1), c.testi[r - 2][0]);
                EXPECT_EQ(f.testo(r, 3), c.testi[r - 2][1]);
                EXPECT_EQ(f.valore(r, 2).numero, c.importi[r - 2]);
            }
        };
        FoglioCalcolo f;
        std::vector<std::string> non_lette;
        ASSERT_TRUE(leggi_dati_csv(dati, a.opzioni, f, &non_lette).riuscita);
        EXPECT_TRUE(non_lette.empty());
        controlla(f);
        const std::string file = dir.dir() + c.nome;
        ASSERT_TRUE(scrivi_csv(f, file, a.opzioni));
        const std::string scritto = contenuto(file);
        EXPECT_EQ(analizza_csv(scritto).opzioni, a.opzioni);
        FoglioCalcolo g;
        ASSERT_TRUE(leggi_dati_csv(scritto, a.opzioni, g).riuscita);
        controlla(g);
    }
}

// A close call between the sets is told with a word each reads its own way: after "Ecc", Windows' ellipsis or
// DOS's "à"; a Spanish name in Windows-1252 or a Polish one in Windows-1250; Mac Roman's "c’è" whose bytes are
// UTF-8's "cՏ"; Arabic, which no weighed set reads as likely words. None where the bytes speak plainly for the set, where the others read every byte alike, or for a
// set the proposal never weighs.
TEST(Csv, ACloseCallBetweenSetsIsToldWithAWord) {
    struct Caso {
        std::string dati;
        const char *nome, *altra, *parola, *parola_vicina;
    };
    for (const Caso& c : std::initializer_list<Caso>{
             {"Voce;Importo\r\nEcc\x85;1,5\r\n", WINDOWS1252, CP858, "Ecc\u2026", "Ecc\u00e0"},
             {"Sig. Mu\xF1oz;1,5\n", WINDOWS1252, "WINDOWS-1250", "Mu\u00f1oz", "Mu\u0144oz"},
             {"Non c\xD5\x8F problema;1,5\n", MAC_ROMAN, UTF8, "c\u2019\u00e8", "c\u054f"},
             // Arabic in Windows-1256, whose letters no weighed set makes likely: any other reading is as close.
             {"Ditta \xE3\xD1\xCD\xC8\xC7 \xC7\xE1\xDA\xD1\xC8\xED\xC9;1,5\n", MAC_ROMAN, "KOI8-R", "\u201e\u2014\u00d5\u00bb\u00ab", "\u0426\u044f\u043c\u0445\u0433"}}) {
        const auto vicina = lettura_vicina(c.dati, c.nome);
        ASSERT_TRUE(vicina) << c.dati;
        EXPECT_EQ(vicina->codifica, c.altra);
        EXPECT_EQ(vicina->parola, c.parola);
        EXPECT_EQ(vicina->parola_vicina, c.parola_vicina);
    }
    for (const auto& [dati, nome] : {std::pair{"Citt\xE0;pi\xF9 \x80;1,5\n", WINDOWS1252},
                                     std::pair{"Consulenza \x97 marzo;1,5\n", WINDOWS1252},
                                     std::pair{"Citt\x85;perch\x82;1,5\n", CP858},
                                     std::pair{"Ecc\x85;1,5\n", "ISO-8859-1"}})
        EXPECT_FALSE(lettura_vicina(dati, nome)) << dati << " " << nome;
}

// A byte the chosen set shows as a control character is not read: Windows-1252's euro in ISO-8859-15.
TEST(Csv, BytesReadAsControlCharactersAreNamed) {
    const Codifica latino9{"ISO-8859-15", false};
    EXPECT_EQ(dubbi_codifica("\x80 1.000,00;1,5\n", latino9),
              std::vector<std::string>{"un byte che in ISO-8859-15 \u00e8 un carattere di controllo (non mostrato)"});
    FoglioCalcolo f;
    std::vector<std::string> non_lette;
    ASSERT_TRUE(leggi_dati_csv("\x80 1.000,00;\x85\x93;1,5\n", {';', ',', latino9}, f, &non_lette).riuscita);
    EXPECT_EQ(non_lette, std::vector<std::string>{"3 byte che in ISO-8859-15 sono caratteri di controllo (non mostrati)"});
    EXPECT_TRUE(dubbi_codifica("\x80 1.000,00;1,5\n", {WINDOWS1252, false}).empty());
}

// What the sheet writes reads back the same, settled by the file alone: amounts that look like thousands get
// a zero more, texts that would read as numbers (or as the mark of such a text) are marked, and bytes that are
// not UTF-8 are read as Windows-1252 when they enter the sheet.
TEST(Csv, OwnFilesReadBackWithoutAsking) {
    test::TempDir dir;
    FoglioCalcolo s;
    const double numeri[] = {1.125, -1.125, 999.125, 1000.125, 0.125, 1e20, 0.1 + 0.2, 5e-324, -7};
    int riga = 0;
    for (double n : numeri) s.imposta_numero(++riga, 1, n);
    for (const char* t : {"12,5", "1.125", "00123", "1E5", "=\"x\"", "=\"", "=1+1", "a;b\r\nc", "Citt\xE0"})
        s.imposta_testo(++riga, 1, t);
    EXPECT_EQ(s.testo(riga, 1), "Citt\u00e0");
    const std::string file = dir.dir() + "propria.csv";
    ASSERT_TRUE(scrivi_csv(s, file));
    const std::string scritto = contenuto(file);
    for (const char* campo : {"\"1,1250\";\r\n\"-1,1250\"\r\n\"999,1250\"\r\n\"1000,125\"\r\n\"0,125\"\r\n",
                              "\"=\"\"12,5\"\"\"",
                              "\"=\"\"=\"\"\"\"x\"\"\"\"\"\"\""})
        EXPECT_NE(scritto.find(campo), std::string::npos) << campo << "\n" << scritto;
    EXPECT_FALSE(analizza_csv(scritto).dubbia());

    FoglioCalcolo g;
    ASSERT_TRUE(leggi_csv(file, g).riuscita);
    EXPECT_EQ(g.ultima_riga(), riga);
    for (int r = 1; r <= riga; ++r) {
        EXPECT_EQ(g.valore(r, 1).tipo, s.valore(r, 1).tipo) << r;
        EXPECT_EQ(g.valore(r, 1).numero, s.valore(r, 1).numero) << r;
        EXPECT_EQ(g.valore(r, 1).testo, s.valore(r, 1).testo) << r;
    }
    EXPECT_NE(scritto.substr(0, 3), "\xEF\xBB\xBF");

    // UTF-8 whose letters would read likelier in Mac Roman ("cՏ" is the Mac's "c’è") needs no mark: UTF-8 is
    // settled by its bytes.
    FoglioCalcolo mac;
    mac.imposta_testo(1, 1, "Non c\u054f problema");
    ASSERT_TRUE(scrivi_csv(mac, file));
    EXPECT_EQ(contenuto(file).substr(0, 3), "\"No");
    EXPECT_FALSE(analizza_csv(contenuto(file)).dubbia());
    ASSERT_TRUE(leggi_csv(file, g).riuscita);
    EXPECT_EQ(g.testo(1, 1), "Non c\u054f problema");
}

// Whatever the sheet's shape, our file settles its own separator and decimal mark and reads back cell by cell:
// a column of amounts (where "1,5;" over "1234,75" once split at ","), a row, a cell, texts holding ";" or ",",
// rows of amounts that "," splits alike through their quotes.
TEST(Csv, OwnFilesOfEveryShapeReadBackCellByCell) {
    struct Cella {
        int riga, colonna;
        Valore valore;
    };
    const auto n = Valore::di_numero;
    const auto t = Valore::di_testo;
    const std::vector<std::vector<Cella>> casi = {
        {{1, 1, n(1.5)}, {2, 1, n(1234.75)}},
        {{1, 1, n(1.5)}, {2, 1, n(1234.75)}, {3, 1, n(-0.375)}, {4, 1, n(12)}},
        {{1, 1, n(1.5)}, {1, 2, n(2.25)}, {1, 3, n(-3)}},
        {{1, 1, n(0.5)}},
        {{1, 1, n(7)}},
        {{1, 1, t("a,b")}},
        {{1, 1, t("a;b")}, {2, 1, t("c,d")}, {2, 2, n(1.5)}},
        {{1, 1, n(1.5)}, {2, 1, t("x,y")}, {3, 1, t("1,5")}, {3, 2, t("p\tq")}},
        {{2, 3, n(1.125)}, {4, 1, n(99.5)}},
        // Rows of different lengths, each with one amount: "," alone would split every row alike.
        {{1, 2, n(-0.017)}, {3, 3, n(0.8735)}, {4, 2, n(2.799)}},
    };
    test::TempDir dir;
    const std::string file = dir.dir() + "forma.csv";
    for (const auto& celle : casi) {
        FoglioCalcolo s;
        for (const Cella& c : celle) {
            if (c.valore.tipo == Valore::Tipo::numero) s.imposta_numero(c.riga, c.colonna, c.valore.numero);
            else s.imposta_testo(c.riga, c.colonna, c.valore.testo);
        }
        ASSERT_TRUE(scrivi_csv(s, file));
        const std::string scritto = contenuto(file);
        const AnalisiCsv a = analizza_csv(scritto);
        EXPECT_FALSE(a.dubbia()) << scritto;
        EXPECT_EQ(a.opzioni.separatore, ';') << scritto;
        FoglioCalcolo g;
        ASSERT_TRUE(leggi_csv(file, g).riuscita) << scritto;
        EXPECT_EQ(g.ultima_riga(), s.ultima_riga()) << scritto;
        EXPECT_EQ(g.ultima_colonna(), s.ultima_colonna()) << scritto;
        for (const Cella& c : celle) {
            const Valore v = g.valore(c.riga, c.colonna);
            EXPECT_TRUE(v.tipo == c.valore.tipo && v.numero == c.valore.numero && v.testo == c.valore.testo)
                << scritto << " " << nome_cella(c.riga, c.colonna);
        }
    }
}

// The sheet written in every character set, separator and decimal mark reads back cell for cell: separator and
// decimal mark settled by the file, the set by its mark or as it was written. A character the set lacks is
// named with its cell, and nothing is written.
TEST(Csv, OwnFilesReadBackInEveryCharacterSet) {
    struct Insieme {
        Codifica codifica;
        const char* lettere;  // letters the set holds
        const char* manca;    // one it lacks, or nullptr
    };
    const Insieme insiemi[] = {
        {{UTF8, false}, "\u20ac \u0160 \u03a9 \u0416 \U0001F600", nullptr},
        {{UTF8, true}, "\u20ac \u03a9", nullptr},
        {{UTF16LE, true}, "\u20ac \u0160 \u03a9 \u0416 \U0001F600", nullptr},
        {{UTF16BE, true}, "\u20ac \u03a9 \U0001F600", nullptr},
        {{UTF16LE, false}, "\u20ac \u03a9", nullptr},
        {{"UTF-32LE", true}, "\u20ac \u0160 \u03a9 \U0001F600", nullptr},
        {{"UTF-32BE", true}, "\u20ac \u0416", nullptr},
        {{WINDOWS1252, false}, "\u20ac \u0160 \u00e0", "\u0081"},  // a byte it leaves undefined reads otherwise
        {{"ISO-8859-1", false}, "\u00e0 \u00a4 \u0080", "\u20ac"},
        {{"ISO-8859-15", false}, "\u20ac \u0160 \u00e0", "\u00a4"},
        {{"WINDOWS-1251", false}, "\u0416 \u0436 \u20ac", "\u00e0"},
        {{"CP850", false}, "\u00e0 \u00c7", "\u20ac"},
        {{CP858, false}, "\u00e0 \u00ec \u20ac \u00b0", "\u0131"},
        {{MAC_ROMAN, false}, "\u00e8 \u00f9 \u20ac \u00cc", "\u00a4"},
    };
    test::TempDir dir;
    const std::string file = dir.dir() + "insieme.csv";
    for (const Insieme& i : insiemi) {
        for (char separatore : {';', ',', '\t'}) {
            for (char decimale : {',', '.'}) {
                const OpzioniCsv o{separatore, decimale, i.codifica};
                SCOPED_TRACE(i.codifica.nome + (i.codifica.bom ? " BOM " : " ") + separatore + decimale);
                FoglioCalcolo s;
                s.imposta_testo(1, 1, i.lettere);
                s.imposta_numero(1, 2, 1.125);
                s.imposta_numero(2, 1, -1234.5);
                s.imposta_testo(2, 2, "a;b,c\td \"e\"");
                s.imposta_testo(3, 1, "1.125");
                s.imposta_numero(3, 3, 7);
                ASSERT_EQ(carattere_mancante_csv(s, o), "");
                ASSERT_TRUE(scrivi_csv(s, file, o));
                const std::string scritto = contenuto(file);
                const AnalisiCsv a = analizza_csv(scritto);
                EXPECT_TRUE(a.separatore_certo && a.decimale_certo);
                EXPECT_EQ(a.opzioni.separatore, separatore);
                EXPECT_EQ(a.opzioni.decimale, decimale);
                if (i.codifica.bom) { EXPECT_EQ(a.opzioni.codifica, i.codifica); }
                OpzioniCsv lette = a.opzioni;
                lette.codifica = codifica_del_file(scritto, i.codifica.nome);
                EXPECT_EQ(lette.codifica, i.codifica);
                FoglioCalcolo g;
                ASSERT_TRUE(leggi_dati_csv(scritto, lette, g).riuscita);
                EXPECT_EQ(g.ultima_riga(), 3);
                EXPECT_EQ(g.ultima_colonna(), 3);
                s.per_celle([&](int r, int c) {
                    const Valore x = s.valore(r, c), y = g.valore(r, c);
                    EXPECT_TRUE(x.tipo == y.tipo && x.numero == y.numero && x.testo == y.testo) << nome_cella(r, c) << " " << y.testo;
                    return true;
                });
                if (i.manca) {
                    s.imposta_testo(3, 2, std::string("x") + i.manca);
                    EXPECT_EQ(carattere_mancante_csv(s, o), std::string("il carattere \u00ab") + i.manca + "\u00bb (cella B3)");
                    EXPECT_FALSE(scrivi_csv(s, file, o));
                    EXPECT_EQ(contenuto(file), scritto);
                }
            }
        }
    }
}

// Bytes that are no character of the set are read as U+FFFD and named; a set the system does not know is
// refused; the preview of a file's start leaves out the record it cuts.
TEST(Csv, BytesOutsideTheSetAreNamedAndThePreviewCutsWholeRecords) {
    using namespace std::string_literals;
    OpzioniCsv o;
    FoglioCalcolo f;
    std::vector<std::string> non_lette;
    ASSERT_TRUE(leggi_dati_csv("Citt\xE0;1\n", o, f, &non_lette).riuscita);
    EXPECT_EQ(f.testo(1, 1), "Citt\uFFFD");
    EXPECT_EQ(non_lette, std::vector<std::string>{"una sequenza di byte che non \u00e8 un carattere di UTF-8 (mostrata come "
                                                  "\u00ab\uFFFD\u00bb)"});
    o.codifica.nome = "NESSUNA";
    const EsitoLettura e = leggi_dati_csv("a;1\n", o, f);
    EXPECT_FALSE(e.riuscita);
    EXPECT_EQ(e.errore, "la codifica dei caratteri NESSUNA non \u00e8 conosciuta");
    EXPECT_EQ(f.testo(1, 1), "Citt\uFFFD");

    o.codifica = {UTF16LE, true};
    const std::string dati = "\xFF\xFE" "a\0;\0" "1\0\n\0" "b\0;\0" "2\0"s;
    EXPECT_EQ(anteprima_csv(dati.substr(0, 12), o, 5, false), (std::vector<std::vector<std::string>>{{"a", "1"}}));
    EXPECT_EQ(anteprima_csv(dati.substr(0, 17), o, 5, false), (std::vector<std::vector<std::string>>{{"a", "1"}}));
    EXPECT_EQ(anteprima_csv(dati, o, 5), (std::vector<std::vector<std::string>>{{"a", "1"}, {"b", "2"}}));

    // A set the bytes plainly are not is named as well, so that "Salva" asks before it writes over them: an 8-bit
    // file read as UTF-16 keeps none of its line breaks.
    non_lette.clear();
    o.codifica = {UTF16LE, false};
    ASSERT_TRUE(leggi_dati_csv("Citt\xE0;1\nb;2\n", o, f, &non_lette).riuscita);
    EXPECT_EQ(non_lette, std::vector<std::string>{"righe che in UTF-16LE non si leggono (il file non \u00e8 scritto in "
                                                  "questa codifica)"});
    EXPECT_EQ(dubbi_codifica("a;1\nb;2\n", {UTF16LE, false}), non_lette);
    EXPECT_EQ(dubbi_codifica(dati, {UTF16LE, true}), std::vector<std::string>{});
}

// The options the user chooses in the text import read the same bytes otherwise; the preview shows them so.
TEST(Csv, ChosenOptionsAndPreview) {
    const std::string dati = "a;b\n1.125;x\n";
    OpzioniCsv punto;
    punto.decimale = '.';
    FoglioCalcolo f;
    ASSERT_TRUE(leggi_dati_csv(dati, punto, f).riuscita);
    EXPECT_EQ(f.valore(2, 1).numero, 1.125);
    EXPECT_EQ(anteprima_csv(dati, punto, 5), (std::vector<std::vector<std::string>>{{"a", "b"}, {"1,125", "x"}}));
    EXPECT_EQ(anteprima_csv(dati, OpzioniCsv{}, 1), (std::vector<std::vector<std::string>>{{"a", "b"}}));
    OpzioniCsv virgola;
    virgola.separatore = ',';
    virgola.codifica.nome = WINDOWS1252;
    ASSERT_TRUE(leggi_dati_csv("\xE8,1;5\n", virgola, f).riuscita);
    EXPECT_EQ(f.testo(1, 1), "\u00e8");
    EXPECT_EQ(f.testo(1, 2), "1;5");
}


// A file past the sheet's cells or columns is known to be so without making the sheet, as the read counts them:
// empty fields count for nothing; the line breaks and separators of a set that reads ASCII as ASCII count alike.
TEST(Csv, PastTheLimitsIsKnownAsTheReadRefusesIt) {
    auto righe = [](std::size_t n, const std::string& riga) {
        std::string s;
        s.reserve(n * riga.size());
        for (std::size_t i = 0; i < n; ++i) s += riga;
        return s;
    };
    const std::size_t coppie = MASSIMO_CELLE_LETTE / 2;
    OpzioniCsv latino;
    latino.codifica.nome = WINDOWS1252;
    OpzioniCsv virgola;
    virgola.separatore = ',';
    struct Caso {
        std::string dati;
        OpzioniCsv opzioni;
        bool oltre;
    };
    for (const Caso& c : {Caso{righe(coppie, "1;2\n"), {}, false},
                          Caso{righe(coppie, "1;2\n") + "3", {}, true},
                          Caso{righe(coppie, "1;2;;\r\n") + ";;", {}, false},
                          Caso{"Citt\xE0;\n" + righe(coppie, "\xE8;2\n"), latino, true},
                          Caso{righe(coppie, "1;2\n") + "3", virgola, false},
                          Caso{righe(MASSIMO_COLONNE, "1;"), {}, false},
                          Caso{righe(MASSIMO_COLONNE + 1, "1;"), {}, true}}) {
        SCOPED_TRACE(c.dati.substr(0, 12));
        EXPECT_EQ(csv_oltre_limiti(c.dati, c.opzioni), c.oltre);
        FoglioCalcolo f;
        const EsitoLettura e = leggi_dati_csv(c.dati, c.opzioni, f);
        EXPECT_EQ(e.riuscita, !c.oltre);
        EXPECT_EQ(e.errore, c.oltre ? FILE_TROPPO_GRANDE : "");
    }
}

}  // namespace
}  // namespace office
