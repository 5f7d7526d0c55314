// CSV files: what the file settles about its separator, decimal mark and character set, files made by
// LibreOffice Calc read by value, and our own files read back cell for cell without asking anything.
#include <gtest/gtest.h>

#include <fstream>

#include "office/csv.h"
#include "office/formato.h"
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
             {"", ';', ',', true, true}}) {
        const AnalisiCsv a = analizza_csv(c.dati);
        EXPECT_EQ(a.opzioni.separatore, c.separatore) << c.dati;
        EXPECT_EQ(a.opzioni.decimale, c.decimale) << c.dati;
        EXPECT_EQ(a.separatore_certo, c.separatore_certo) << c.dati;
        EXPECT_EQ(a.decimale_certo, c.decimale_certo) << c.dati;
        EXPECT_EQ(a.opzioni.codifica, CodificaCsv::utf8) << c.dati;
    }
    EXPECT_EQ(analizza_csv("Citt\xE0;1\n").opzioni.codifica, CodificaCsv::cp1252);
    EXPECT_EQ(analizza_csv("\xEF\xBB\xBF" "Citt\xC3\xA0;1\n").opzioni.codifica, CodificaCsv::utf8);
}

// Calc's files, as an Italian Calc saves them (made by tests/office/dati/csv/genera.sh): every amount a number,
// quoted or not, with its value; the texts whole, Windows-1252 included.
TEST(Csv, CalcFilesReadByValue) {
    for (const char* nome : {"calc_punto_e_virgola.csv", "calc_virgola.csv", "calc_1252.csv", "calc_inglese.csv"}) {
        SCOPED_TRACE(nome);
        const std::string dati = contenuto(DATI + nome);
        ASSERT_FALSE(dati.empty());
        EXPECT_FALSE(analizza_csv(dati).dubbia());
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
    virgola.codifica = CodificaCsv::cp1252;
    ASSERT_TRUE(leggi_dati_csv("\xE8,1;5\n", virgola, f).riuscita);
    EXPECT_EQ(f.testo(1, 1), "\u00e8");
    EXPECT_EQ(f.testo(1, 2), "1;5");
}

}  // namespace
}  // namespace office
