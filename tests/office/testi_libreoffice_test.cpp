// Round trips through LibreOffice itself (scripts/libreoffice.sh sets BRIXO_SOFFICE; skipped without it): the
// workbooks and CSV files "Salva" writes, converted by `soffice --convert-to` under an Italian locale, read
// back by value; and the text "Copia" puts on the clipboard, read by Calc as a paste reads it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "office/salvataggio.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace office {
namespace {

namespace fs = std::filesystem;

class TestiLibreOffice : public ::testing::Test {
protected:
    test::TempDir dir;
    const char* soffice = std::getenv("BRIXO_SOFFICE");

    void SetUp() override {
        if (!soffice || !*soffice) GTEST_SKIP() << "BRIXO_SOFFICE not set: run scripts/libreoffice.sh";
    }

    // `file` converted by soffice with its own profile (an Italian locale), into the folder `uscita`; `filtro`
    // as --convert-to takes it, `in_filtro` the import filter and its options when the input needs them.
    std::string converti(const std::string& file, const std::string& filtro, const std::string& estensione,
                         const std::string& in_filtro = "") {
        static int n = 0;
        const fs::path profilo = dir.path() / ("profilo" + std::to_string(++n));
        fs::create_directories(profilo / "user");
        std::ofstream(profilo / "user" / "registrymodifications.xcu")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
               "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
               "<value>it-IT</value></prop></item>\n</oor:items>\n";
        const fs::path uscita = dir.path() / ("uscita" + std::to_string(n));
        fs::create_directories(uscita);
        std::vector<std::string> argomenti = {soffice, "--headless", "-env:UserInstallation=file://" + profilo.string()};
        if (!in_filtro.empty()) argomenti.push_back("--infilter=" + in_filtro);
        for (const std::string& a : {std::string("--convert-to"), filtro, std::string("--outdir"), uscita.string(), file})
            argomenti.push_back(a);
        EXPECT_EQ(test::attendi_processo(test::avvia_processo(argomenti)), 0) << file << " -> " << filtro;
        const fs::path convertito = uscita / (fs::path(file).stem().string() + "." + estensione);
        EXPECT_TRUE(fs::exists(convertito)) << convertito;
        return convertito.string();
    }

    static FoglioCalcolo letto(const std::string& file) {
        FoglioCalcolo f;
        const EsitoLettura e = leggi_cartella(file, f);
        EXPECT_TRUE(e.riuscita) << file << ": " << e.errore;
        return f;
    }
};

// Calc keeps fifteen significant digits (0,30000000000000004 comes back 0,3): the amounts hold no more.
const double IMPORTI[] = {9999999999.99, 1234567890.12, 123456789.12, 0.3, 1.125, -0.375, 1e20};

void stessi_valori(const FoglioCalcolo& atteso, const FoglioCalcolo& f, const std::string& traccia) {
    atteso.per_celle([&](int r, int c) {
        const Valore a = atteso.valore(r, c), b = f.valore(r, c);
        EXPECT_EQ(b.tipo, a.tipo) << traccia << " " << nome_cella(r, c) << " " << b.testo;
        EXPECT_EQ(b.numero, a.numero) << traccia << " " << nome_cella(r, c);
        EXPECT_EQ(b.testo, a.testo) << traccia << " " << nome_cella(r, c);
        return true;
    });
}

// Amounts, and texts with what XML cannot hold (control characters, U+FFFF), escapes written as text,
// Windows-1252 bytes: written as a workbook, Calc reads every value; saved again by Calc as xlsx, as ods (and
// that as xlsx) and as Italian CSV, they read back the same. ODF holds no control characters and no U+FFFF: the
// ods round trip leaves those texts out, and Calc's ods the tab. (Calc holds no carriage return: none here.)
TEST_F(TestiLibreOffice, WorkbookTextsAndAmountsSurviveCalc) {
    FoglioCalcolo s, senza_controlli;
    int r = 0;
    for (double n : IMPORTI) {
        s.imposta_numero(++r, 1, n);
        senza_controlli.imposta_numero(r, 1, n);
    }
    const std::pair<std::string, bool> testi[] = {{"Citt\xE0 \x80", true},        {"a\x01" "b\x1F" "c", false},
                                                  {"riga\nnuova", true}, {"a\tb", false}, {"_x0041_ e _x005F_", true},
                                                  {"fine \xEF\xBF\xBF", false},   {"\u00abcaff\u00e8\u00bb", true}};
    r = 0;
    for (const auto& [t, odf] : testi) {
        s.imposta_testo(++r, 2, t);
        if (odf) senza_controlli.imposta_testo(r, 2, t);
    }
    s.imposta_formula(1, 3, "A5*2");
    senza_controlli.imposta_formula(1, 3, "A5*2");
    const std::string xlsx = (dir.path() / "nostro.xlsx").string();
    ASSERT_TRUE(salva_foglio(s, xlsx, TipoFile::xlsx).riuscita);

    stessi_valori(s, letto(converti(xlsx, "xlsx:Calc MS Excel 2007 XML", "xlsx")), "xlsx");
    const std::string ods = converti(xlsx, "ods", "ods");
    stessi_valori(senza_controlli, letto(converti(ods, "xlsx:Calc MS Excel 2007 XML", "xlsx")), "ods");
    // CSV holds no formulas: their values.
    stessi_valori(s, letto(converti(xlsx, "csv:Text - txt - csv (StarCalc):59,34,76,1", "csv")), "csv");
}

// Our CSV, as Calc imports a CSV file: ";" fields, Italian decimals, UTF-8. Every amount and text comes
// across. Not here: a text that reads as a number, which we mark as ="..." and Calc reads as a number anyway;
// a text Calc takes for an amount ("€ 5"); a carriage return, which Calc turns into a line feed.
TEST_F(TestiLibreOffice, CsvAmountsAndTextsSurviveCalc) {
    FoglioCalcolo s;
    int r = 0;
    for (double n : IMPORTI) s.imposta_numero(++r, 1, n);
    r = 0;
    for (const char* t : {"Citt\u00e0", "detto \"cos\u00ec\"", "a;b, c", "due\nrighe", "\u20ac"}) s.imposta_testo(++r, 2, t);
    const std::string csv = (dir.path() / "nostro.csv").string();
    ASSERT_TRUE(salva_foglio(s, csv, TipoFile::csv).riuscita);
    // Calc's import options: ";" and '"', UTF-8, from line 1, no column formats, Italian.
    const std::string in_filtro = "Text - txt - csv (StarCalc):59,34,76,1,,1040";
    stessi_valori(s, letto(converti(csv, "xlsx:Calc MS Excel 2007 XML", "xlsx", in_filtro)), "csv -> xlsx");
}

// Our CSV in the character sets a file keeps when saved over, as Calc imports it told the set (Calc's numbers:
// 65535 UTF-16, 22 ISO-8859-15, 1 Windows-1252, 4 IBM850 with its euro, 2 Mac Roman) and the separator: every
// amount and text comes across.
TEST_F(TestiLibreOffice, CsvInEveryCharacterSetSurvivesCalc) {
    struct Caso {
        OpzioniCsv opzioni;
        const char* filtro;
        const char* lettere;
    };
    const Caso casi[] = {
        {{';', ',', {UTF16LE, true}}, "Text - txt - csv (StarCalc):59,34,65535,1,,1040", "\u0160conto \u03a9 \u0416"},
        {{'\t', ',', {UTF16LE, true}}, "Text - txt - csv (StarCalc):9,34,65535,1,,1040", "\u20ac \u0394"},
        {{';', ',', {"ISO-8859-15", false}}, "Text - txt - csv (StarCalc):59,34,22,1,,1040", "\u20ac \u0160conto \u00e0"},
        {{';', ',', {WINDOWS1252, false}}, "Text - txt - csv (StarCalc):59,34,1,1,,1040", "\u20ac \u0160conto \u00e0"},
        {{';', ',', {CP858, false}}, "Text - txt - csv (StarCalc):59,34,4,1,,1040", "\u20ac \u00ec \u00c8 \u00b0"},
        {{';', ',', {MAC_ROMAN, false}}, "Text - txt - csv (StarCalc):59,34,2,1,,1040", "\u20ac \u00e8 \u00f9 \u00cc"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        FoglioCalcolo s;
        int r = 0;
        for (double v : IMPORTI) s.imposta_numero(++r, 1, v);
        s.imposta_testo(1, 2, c.lettere);
        s.imposta_testo(2, 2, "detto \"cos\u00ec\"; a, b");
        const std::string csv = (dir.path() / ("codifica" + std::to_string(++n) + ".csv")).string();
        ASSERT_TRUE(salva_csv(s, csv, c.opzioni).riuscita);
        stessi_valori(s, letto(converti(csv, "xlsx:Calc MS Excel 2007 XML", "xlsx", c.filtro)), c.filtro);
    }
}

// What "Copia" puts on the clipboard (tab-separated fields, the amounts with every digit) read by Calc as it
// reads a paste of text, Italian: the same numbers.
TEST_F(TestiLibreOffice, CopiedAmountsPasteIntoCalcAsTheSameNumbers) {
    FoglioCalcolo s;
    for (int c = 1; c <= static_cast<int>(std::size(IMPORTI)); ++c) s.imposta_numero(1, c, IMPORTI[c - 1]);
    std::string appunti;
    for (int c = 1; c <= s.ultima_colonna(); ++c) appunti += (c > 1 ? "\t" : "") + s.testo_modifica(1, c);
    const std::string testo = (dir.path() / "appunti.txt").string();
    std::ofstream(testo, std::ios::binary) << appunti << "\n";
    const FoglioCalcolo f = letto(converti(testo, "xlsx:Calc MS Excel 2007 XML", "xlsx", "Text - txt - csv (StarCalc):9,34,76,1,,1040"));
    stessi_valori(s, f, "appunti");
}

}  // namespace
}  // namespace office
