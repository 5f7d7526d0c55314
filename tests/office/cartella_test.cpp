// Workbook and CSV files: what is written reads back, and what cannot be read leaves the sheet as it was.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "office/cartella.h"
#include "office/stampa_foglio.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace office {
namespace {

class Workbook : public ::testing::Test {
protected:
    test::TempDir dir;
    FoglioCalcolo f;
    std::string file(const char* nome) { return dir.dir() + nome; }

    // A sheet that reading must leave untouched.
    void SetUp() override { f.imposta_testo(1, 1, "prima"); }
    void intatto() {
        EXPECT_EQ(f.testo(1, 1), "prima");
        EXPECT_EQ(f.ultima_riga(), 1);
    }
    // A zip with the given members.
    void scrivi_zip(const std::string& percorso, const std::vector<std::pair<std::string, std::string>>& membri) {
        int e = 0;
        zip_t* z = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
        ASSERT_NE(z, nullptr);
        for (const auto& [nome, contenuto] : membri) {
            auto* copia = new std::string(contenuto);
            zip_source_t* s = zip_source_buffer(z, copia->data(), copia->size(), 0);
            ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_OVERWRITE), 0);
            testi_.emplace_back(copia);
        }
        ASSERT_EQ(zip_close(z), 0);
        testi_.clear();
    }
    std::vector<std::unique_ptr<std::string>> testi_;
};

const char* const WORKBOOK =
    "<workbook xmlns:r=\"x\"><sheets><sheet name=\"Bilancio\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char* const RELS =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

TEST_F(Workbook, WrittenWorkbookReadsBackWithFormulasAndCachedValues) {
    FoglioCalcolo s;
    s.imposta_nome("Conto 2024");
    s.imposta_testo(1, 1, "=non una formula");
    for (int r = 2; r <= 4; ++r) s.imposta_numero(r, 2, r == 4 ? 3.5 : r - 1);
    s.imposta_formula(5, 2, "Sum(B2:B4)");
    s.imposta_cella_attiva(5, 2);
    s.imposta_formato_selezione("#.##0,00");
    s.imposta_testo(6, 1, "Perdita d'esercizio");
    std::string xlsx = file("prova.XLS");
    ASSERT_TRUE(scrivi_cartella(s, xlsx, TipoFile::xlsx));

    std::string foglio_xml = test::esegui_comando("unzip -p '" + xlsx + "' xl/worksheets/sheet1.xml");
    EXPECT_NE(foglio_xml.find("<f>SUM(B2:B4)</f><v>6.5</v>"), std::string::npos) << foglio_xml;
    EXPECT_EQ(foglio_xml.find("<f>non"), std::string::npos);

    ASSERT_TRUE(leggi_cartella(xlsx, f).riuscita);
    EXPECT_EQ(f.nome(), "Conto 2024");
    EXPECT_EQ(f.titolo(), "Conto 2024");
    EXPECT_EQ(f.testo(1, 1), "=non una formula");
    EXPECT_EQ(f.formula(1, 1), "");
    EXPECT_EQ(f.formula(5, 2), "SUM(B2:B4)");
    EXPECT_EQ(f.testo_mostrato(5, 2), "6,50");
    EXPECT_EQ(f.testo(3, 2), "2");
    EXPECT_EQ(f.testo(6, 1), "Perdita d'esercizio");
}

// A formula of thirty thousand terms, a range over the whole sheet and a reference pushed off the sheet by an
// insertion: written, they read back and compute.
TEST_F(Workbook, LongChainsWholeSheetRangesAndPushedOffReferencesReadBack) {
    FoglioCalcolo s;
    std::string catena = "1";
    for (int i = 0; i < 30000; ++i) catena += "+1";
    s.imposta_formula(1, 1, catena);
    s.imposta_numero(1, 2, 1);
    s.imposta_formula(2, 1, "SUM(B1:XFD1048576)");
    s.imposta_formula(3, 1, "A1048576*2");
    s.seleziona({4, 1, 4, 1});
    s.inserisci_celle(3);
    ASSERT_EQ(s.formula(3, 1), "#REF!*2");
    const std::string xlsx = file("bordi.xlsx");
    ASSERT_TRUE(scrivi_cartella(s, xlsx, TipoFile::xlsx));

    const EsitoLettura esito = leggi_cartella(xlsx, f);
    ASSERT_TRUE(esito.riuscita) << esito.errore;
    EXPECT_EQ(f.formula(1, 1), catena);
    EXPECT_EQ(f.testo(1, 1), "30001");
    EXPECT_EQ(f.testo(2, 1), "1");
    EXPECT_EQ(f.formula(3, 1), "#REF!*2");
    EXPECT_EQ(f.testo_mostrato(3, 1), "#REF!");
}

TEST_F(Workbook, CsvReadsAndWrites) {
    std::ofstream(file("a.csv")) << "Conto;Saldo\r\n\"Rossi; Mario\";1.234,5\n\"=1+1\";\"detto \"\"x\"\"\"\n";
    ASSERT_TRUE(leggi_cartella(file("a.csv"), f).riuscita);
    EXPECT_EQ(f.testo(2, 1), "Rossi; Mario");
    EXPECT_EQ(f.valore(2, 2).numero, 1234.5);
    EXPECT_EQ(f.formula(3, 1), "");  // a quoted "=" stays text
    EXPECT_EQ(f.testo(3, 2), "detto \"x\"");
    ASSERT_TRUE(scrivi_csv(f, file("b.csv")));
    std::ifstream scritto(file("b.csv"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(scritto), {}),
              "\"Conto\";\"Saldo\"\r\n\"Rossi; Mario\";\"1234,5\"\r\n\"=1+1\";\"detto \"\"x\"\"\"\r\n");
    FoglioCalcolo g;
    ASSERT_TRUE(leggi_csv(file("b.csv"), g).riuscita);
    EXPECT_EQ(g.testo(2, 1), "Rossi; Mario");
    EXPECT_EQ(g.valore(2, 2).numero, 1234.5);

    // A line break quoted in the first field does not hide the separator after it.
    FoglioCalcolo h;
    h.imposta_testo(1, 1, "prima\nseconda");
    h.imposta_testo(1, 2, "a,b");
    ASSERT_TRUE(scrivi_csv(h, file("c.csv")));
    ASSERT_TRUE(leggi_csv(file("c.csv"), g).riuscita);
    EXPECT_EQ(g.testo(1, 1), "prima\nseconda");
    EXPECT_EQ(g.testo(1, 2), "a,b");
}

// What the program writes, as CSV or as a workbook, reads back cell for cell: a one-column sheet of amounts
// (whose first line must still tell the separator), texts holding the separators, numbers that need every
// digit or would show in exponent form, texts with characters the workbook format escapes.
TEST_F(Workbook, OwnFilesReadBackByValue) {
    FoglioCalcolo s;
    const double numeri[] = {1.5, 1234.75, 0.1 + 0.2, 1e20, -123456789012.25, 1e-7, 5e-324};
    int riga = 0;
    for (double n : numeri) s.imposta_numero(++riga, 1, n);
    for (const std::string& t : {std::string("a;b"), std::string("a,b"), std::string("12,5"),
                                 std::string("riga\r\nnuova\x01\t"), std::string("nul\0dentro", 10),
                                 std::string("_x000D_ e _xD800_ scritti cos\u00ec")})
        s.imposta_testo(++riga, 1, t);
    for (TipoFile tipo : {TipoFile::csv, TipoFile::xlsx}) {
        const std::string nome = file(tipo == TipoFile::csv ? "colonna.csv" : "colonna.xlsx");
        ASSERT_TRUE(scrivi_cartella(s, nome, tipo));
        FoglioCalcolo g;
        const EsitoLettura e = leggi_cartella(nome, g);
        ASSERT_TRUE(e.riuscita) << e.errore;
        EXPECT_EQ(g.ultima_colonna(), 1) << nome;
        EXPECT_EQ(g.ultima_riga(), riga) << nome;
        for (int r = 1; r <= riga; ++r) {
            const Valore a = s.valore(r, 1), b = g.valore(r, 1);
            EXPECT_EQ(a.tipo, b.tipo) << nome << " " << r;
            EXPECT_EQ(a.numero, b.numero) << nome << " " << r;
            EXPECT_EQ(a.testo, b.testo) << nome << " " << r;
        }
    }
    std::ifstream in(file("colonna.csv"), std::ios::binary);
    const std::string csv(std::istreambuf_iterator<char>(in), {});
    const std::string atteso = "\"1,5\";\r\n\"1234,75\"\r\n\"0,30000000000000004\"\r\n100000000000000000000\r\n";
    EXPECT_EQ(csv.substr(0, atteso.size()), atteso);

    // A workbook from elsewhere: its escapes read as the characters they stand for.
    scrivi_zip(file("escape.xlsx"),
               {{"xl/workbook.xml", WORKBOOK},
                {"xl/_rels/workbook.xml.rels", RELS},
                {"xl/sharedStrings.xml", "<sst><si><t>a_x000d_b_xD83D__xDE00_ _x005F_x0041_</t></si></sst>"},
                {"xl/worksheets/sheet1.xml",
                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
                 "t=\"inlineStr\"><is><t>_x0009_</t></is></c></row></sheetData></worksheet>"}});
    ASSERT_TRUE(leggi_cartella(file("escape.xlsx"), f).riuscita);
    EXPECT_EQ(f.testo(1, 1), "a\rb\U0001F600 _x0041_");
    EXPECT_EQ(f.testo(1, 2), "\t");
}

// One cell in the sheet's middle and one in its last (XFD1048576): the workbook and the CSV file hold those
// cells and the rows, not the billions of empty cells between, and read back the same; the print, as wide as
// the used columns on every row, is refused.
TEST_F(Workbook, AFarCellWritesAndReadsBackAndIsNotPrinted) {
    const int meta_r = MASSIMO_RIGHE / 2, meta_c = MASSIMO_COLONNE / 2;
    FoglioCalcolo s;
    s.imposta_testo(1, 1, "inizio");
    s.imposta_numero(meta_r, meta_c, 2.5);
    s.imposta_formula(MASSIMO_RIGHE, MASSIMO_COLONNE, "SUM(A1:XFD1048575)");
    auto stesse_celle = [&](const FoglioCalcolo& g) {
        EXPECT_EQ(g.ultima_riga(), MASSIMO_RIGHE);
        EXPECT_EQ(g.ultima_colonna(), MASSIMO_COLONNE);
        EXPECT_EQ(g.testo(1, 1), "inizio");
        EXPECT_EQ(g.valore(meta_r, meta_c).numero, 2.5);
        EXPECT_EQ(g.valore(MASSIMO_RIGHE, MASSIMO_COLONNE).numero, 2.5);
    };

    ASSERT_TRUE(scrivi_cartella(s, file("lontana.xlsx"), TipoFile::xlsx));
    ASSERT_TRUE(leggi_cartella(file("lontana.xlsx"), f).riuscita);
    stesse_celle(f);
    EXPECT_EQ(f.formula(MASSIMO_RIGHE, MASSIMO_COLONNE), "SUM(A1:XFD1048575)");

    // A row ends at its last filled cell, but for the first, which shows the separator; an empty row is an
    // empty line.
    ASSERT_TRUE(scrivi_cartella(s, file("lontana.csv"), TipoFile::csv));
    auto righe_vuote = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i) t += "\r\n";
        return t;
    };
    const std::string atteso = "\"inizio\"" + std::string(MASSIMO_COLONNE - 1, ';') + "\r\n" +
                               righe_vuote(meta_r - 2) + std::string(meta_c - 1, ';') + "\"2,5\"\r\n" +
                               righe_vuote(MASSIMO_RIGHE - meta_r - 1) +
                               std::string(MASSIMO_COLONNE - 1, ';') + "\"2,5\"\r\n";
    std::ifstream in(file("lontana.csv"), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == atteso);
    FoglioCalcolo g;
    ASSERT_TRUE(leggi_csv(file("lontana.csv"), g).riuscita);
    stesse_celle(g);

    try {
        documento_foglio(s);
        ADD_FAILURE() << "printed";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), STAMPA_TROPPO_GRANDE);
    }
}

// Each bad file gives a reason and changes nothing.
TEST_F(Workbook, BadFilesLeaveTheSheetUnchanged) {
    std::ofstream(file("aperta.csv")) << "a;\"b\nc;d\n";
    std::ofstream(file("testo.xlsx")) << "non sono una cartella";
    std::string foglio_ok = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
    auto con_foglio = [&](const std::string& xml) {
        return std::vector<std::pair<std::string, std::string>>{
            {"xl/workbook.xml", WORKBOOK}, {"xl/_rels/workbook.xml.rels", RELS}, {"xl/worksheets/sheet1.xml", xml}};
    };
    scrivi_zip(file("esterna.xlsx"),
               con_foglio("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><f>[1]Foglio1!A1</f><v>1</v></c></row></sheetData></worksheet>"));
    scrivi_zip(file("funzione.xlsx"),
               con_foglio("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><f>VLOOKUP(B1,C1:D2,2)</f></c></row></sheetData></worksheet>"));
    scrivi_zip(file("rotta.xlsx"), con_foglio("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1"));
    scrivi_zip(file("senza_foglio.xlsx"), {{"xl/workbook.xml", WORKBOOK}});
    scrivi_zip(file("entita.xlsx"),
               con_foglio("<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">]><worksheet><sheetData>&a;</sheetData></worksheet>"));
    std::string molte = "<worksheet><sheetData><row r=\"1\">";
    for (std::size_t i = 0; i <= MASSIMO_CELLE_LETTE; ++i) molte += "<c r=\"A1\"/>";
    scrivi_zip(file("molte.xlsx"), con_foglio(molte + "</row></sheetData></worksheet>"));
    scrivi_zip(file("grande.xlsx"),
               con_foglio(foglio_ok + std::string(MASSIMO_BYTE_SCOMPATTATI, ' ')));

    for (const char* nome : {"aperta.csv", "testo.xlsx", "esterna.xlsx", "funzione.xlsx", "rotta.xlsx",
                             "senza_foglio.xlsx", "entita.xlsx", "molte.xlsx", "grande.xlsx", "manca.xlsx"}) {
        EsitoLettura e = leggi_cartella(file(nome), f);
        EXPECT_FALSE(e.riuscita) << nome;
        EXPECT_FALSE(e.errore.empty()) << nome;
        intatto();
    }
    EXPECT_NE(leggi_cartella(file("funzione.xlsx"), f).errore.find("A1"), std::string::npos);
    scrivi_zip(file("buona.xlsx"), con_foglio(foglio_ok));
    EXPECT_TRUE(leggi_cartella(file("buona.xlsx"), f).riuscita);
    EXPECT_EQ(f.nome(), "Bilancio");
}

TEST(SheetPrint, HeaderAndFooterNameTheSheetAndPage) {
    FoglioCalcolo f;
    f.imposta_nome("Clienti");
    for (int r = 1; r <= 150; ++r) f.imposta_numero(r, 1, r);
    core::DocumentoStampa d = documento_foglio(f);
    auto pagine = d.pagine();
    ASSERT_GE(pagine.size(), 2u);
    EXPECT_EQ(pagine[0].front(), "Clienti");
    EXPECT_EQ(pagine[1].back(), "Pag. 2");
    EXPECT_EQ(testo_intestazione("&A - p. &P && co.", "X", 3), "X - p. 3 & co.");
}

// An ordinary sheet prints as columns of their widths: numbers to the right, long texts cut, an empty row and
// empty cells as blanks, a formatted empty cell widening the grid, trailing blanks dropped.
TEST(SheetPrint, LinesKeepTheColumnsOfAnOrdinarySheet) {
    FoglioCalcolo f;
    f.imposta_testo(1, 1, "Conto");
    f.imposta_numero(1, 2, 1234.5);
    f.imposta_cella_attiva(1, 2);
    f.imposta_formato_selezione("#.##0,00");
    f.imposta_testo(1, 4, "una descrizione lunga");
    f.imposta_numero(3, 1, 123456789012);
    f.imposta_testo(3, 3, "x");
    f.imposta_larghezze(3, 3, 4);
    f.seleziona({4, 5, 4, 5});
    f.imposta_riempimento_selezione(0xFF);
    auto corpo = [&](bool griglia) {
        f.griglia_stampa = griglia;
        auto pagina = documento_foglio(f).pagine().at(0);
        return std::vector<std::string>(pagina.begin() + 2, pagina.begin() + 6);
    };
    EXPECT_EQ(corpo(true), (std::vector<std::string>{"Conto     |  1.234,50|    |una descri|",
                                                     "          |          |    |          |",
                                                     "123456789012|          |x   |          |",
                                                     "          |          |    |          |"}));
    EXPECT_EQ(corpo(false), (std::vector<std::string>{"Conto        1.234,50      una descri", "",
                                                      "123456789012            x", ""}));
}

}  // namespace
}  // namespace office
