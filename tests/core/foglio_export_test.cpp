#include "core/print/foglio_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <thread>

#include "core/contesto.h"
#include "core/foglio_prova.h"
#include "support/processi.h"
#include "support/temp_dir.h"

namespace core {
namespace {

namespace fs = std::filesystem;

using test::AvviatoreRegistrato;
using test::FinestraProva;
using test::FoglioProva;

// One member of a workbook (a zip), read with unzip.
std::string membro_zip(const std::string& file, const std::string& membro) {
    return test::esegui_comando("unzip -p '" + file + "' " + membro);
}

std::string testo_xml(std::string s) {
    const std::pair<const char*, const char*> entita[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [da, a] : entita) {
        for (std::size_t p = s.find(da); p != std::string::npos; p = s.find(da, p + 1))
            s.replace(p, strlen(da), a);
    }
    return s;
}

// The cells of the first sheet of a workbook: reference -> value ("s:" text, "n:" number, "f:" formula).
std::map<std::string, std::string> leggi_celle(const std::string& file) {
    std::vector<std::string> testi;
    std::string condivisi = membro_zip(file, "xl/sharedStrings.xml");
    std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(condivisi.begin(), condivisi.end(), si); it != std::sregex_iterator();
         ++it)
        testi.push_back(testo_xml((*it)[1]));
    std::map<std::string, std::string> celle;
    std::string foglio = membro_zip(file, "xl/worksheets/sheet1.xml");
    std::regex c("<c r=\"([A-Z]+[0-9]+)\"( t=\"s\")?[^>]*>(<f>([^<]*)</f>)?<v>([^<]*)</v></c>");
    for (auto it = std::sregex_iterator(foglio.begin(), foglio.end(), c); it != std::sregex_iterator();
         ++it) {
        const auto& m = *it;
        std::string valore = m[5];
        if (m[2].matched) {
            celle[m[1]] = "s:" + testi.at(std::stoul(valore));
        } else if (m[3].matched) {
            celle[m[1]] = "f:" + testo_xml(m[4]) + "=" + valore;
        } else {
            celle[m[1]] = "n:" + valore;
        }
    }
    return celle;
}

class SheetExportTest : public ::testing::Test {
protected:
    SheetExportTest() {
        ctx.cartella_dati = dati.dir();
        ctx.messaggi = &messaggi;
        ctx.rec_param_lettura.usa_excel = 1.0;
        ctx.rec_param_lettura.percorso_excel = "/usr/bin/libreoffice";
        fs::create_directories(dati.path() / "Temp");
    }
    void riempi(Foglio& f) {
        auto& g = static_cast<FoglioProva&>(f);
        g.testo_in(1, 1, "Cassa");
        g.imposta_numero(1, 2, 1234.5);
    }

    test::TempDir dati;
    Contesto ctx;
    MessaggiRegistrati messaggi;
    FinestraProva finestra;
    AvviatoreRegistrato avviatore;
};

TEST_F(SheetExportTest, ExportWritesSheet1AndOpensItInTheExternalProgram) {
    Foglio& f = *inizia_esportazione(ctx, finestra);
    riempi(f);
    concludi_esportazione(ctx, finestra, avviatore);

    std::string file = dati.dir() + "Temp/Foglio1.xlsx";
    EXPECT_EQ(file_esportazione(ctx), file);
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].first, "/usr/bin/libreoffice");
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file}) << "the file is one argument";
    EXPECT_EQ(finestra.chiamate, (std::vector<std::string>{"scarica", "nascondi", "scarica"}));
    EXPECT_TRUE(messaggi.chiamate.empty());
}

TEST_F(SheetExportTest, AThreeColumnTableReadsBack) {
    if (!test::strumento_presente("unzip")) GTEST_SKIP() << "unzip missing";
    auto& g = static_cast<FoglioProva&>(*inizia_esportazione(ctx, finestra));
    const char* intestazioni[] = {"Conto", "Descrizione", "Saldo"};
    for (int c = 1; c <= 3; ++c) g.testo_in(1, c, intestazioni[c - 1]);
    g.testo_in(2, 1, "01.001");
    g.testo_in(2, 2, "Cassa & <valori>");
    g.imposta_numero(2, 3, 1234.5);
    g.testo_in(3, 1, "01.002");
    g.testo_in(3, 2, "=Banca");
    g.imposta_numero(3, 3, -20.25);
    g.imposta_formula(4, 3, "Sum(C2:C3)");
    g.celle[{4, 3}].numero = 1214.25;
    concludi_esportazione(ctx, finestra, avviatore);

    std::map<std::string, std::string> attese = {
        {"A1", "s:Conto"},
        {"B1", "s:Descrizione"},
        {"C1", "s:Saldo"},
        {"A2", "s:01.001"},
        {"B2", "s:Cassa & <valori>"},
        {"C2", "n:1234.5"},
        {"A3", "s:01.002"},
        {"B3", "s:=Banca"},
        {"C3", "n:-20.25"},
        {"C4", "f:SUM(C2:C3)=1214.25"},
    };
    EXPECT_EQ(leggi_celle(dati.dir() + "Temp/Foglio1.xlsx"), attese);
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{dati.dir() + "Temp/Foglio1.xlsx"});
}

TEST_F(SheetExportTest, WithoutTheSpreadsheetProgramTheSheetStaysOnScreen) {
    ctx.rec_param_lettura.usa_excel = 0;
    finestra.mostrata = false;
    Foglio& f = *inizia_esportazione(ctx, finestra);
    riempi(f);
    concludi_esportazione(ctx, finestra, avviatore);
    EXPECT_TRUE(finestra.chiamate.empty());
    EXPECT_TRUE(avviatore.avviati.empty());
    EXPECT_FALSE(fs::exists(file_esportazione(ctx)));
}

TEST_F(SheetExportTest, ASheetTheUserKeepsIsNotHandedBackToBeWrittenOver) {
    finestra.tenuta = true;
    finestra.grid.testo_in(1, 1, "Mio");
    EXPECT_EQ(inizia_esportazione(ctx, finestra), nullptr);
    EXPECT_EQ(finestra.chiamate, std::vector<std::string>{"scarica"});
    EXPECT_EQ(finestra.grid.testo(1, 1), "Mio");
}

TEST_F(SheetExportTest, ExportingTwiceOverwritesTheSameFile) {
    riempi(finestra.grid);
    ASSERT_TRUE(esporta_foglio_excel(ctx, finestra, avviatore));
    finestra.grid.testo_in(1, 1, "Banca");
    finestra.grid.testo_in(7, 3, "altro");
    ASSERT_TRUE(esporta_foglio_excel(ctx, finestra, avviatore));
    std::vector<std::string> presenti;
    for (const auto& e : fs::directory_iterator(dati.path() / "Temp"))
        presenti.push_back(e.path().filename());
    EXPECT_EQ(presenti, std::vector<std::string>{"Foglio1.xlsx"});
    if (!test::strumento_presente("unzip")) GTEST_SKIP() << "unzip missing";
    std::string testi = membro_zip(file_esportazione(ctx), "xl/sharedStrings.xml");
    EXPECT_NE(testi.find("Banca"), std::string::npos);
    EXPECT_EQ(testi.find("Cassa"), std::string::npos);
}

TEST_F(SheetExportTest, AnUnwritableFileLeavesTheSheetVisible) {
    fs::remove_all(dati.path() / "Temp");
    std::ofstream(dati.path() / "Temp") << "not a folder";
    riempi(finestra.grid);
    EXPECT_FALSE(esporta_foglio_excel(ctx, finestra, avviatore));
    EXPECT_EQ(finestra.chiamate, std::vector<std::string>{"ripristina"});
    EXPECT_TRUE(finestra.visibile());
    EXPECT_TRUE(avviatore.avviati.empty());
    EXPECT_FALSE(finestra.grid.celle.empty()) << "the user keeps the sheet";
    EXPECT_TRUE(messaggi.chiamate.empty());
}

TEST_F(SheetExportTest, AMissingProgramLeavesTheSheetVisible) {
    ctx.rec_param_lettura.percorso_excel = dati.dir() + "manca/excel";
    AvviatoreSistema sistema;
    riempi(finestra.grid);
    EXPECT_FALSE(esporta_foglio_excel(ctx, finestra, sistema));
    EXPECT_EQ(finestra.chiamate, std::vector<std::string>{"ripristina"});
    EXPECT_TRUE(messaggi.chiamate.empty());
}

TEST_F(SheetExportTest, AMissingTempFolderIsCreated) {
    fs::remove_all(dati.path() / "Temp");
    riempi(finestra.grid);
    EXPECT_TRUE(esporta_foglio_excel(ctx, finestra, avviatore));
    EXPECT_TRUE(fs::exists(file_esportazione(ctx)));
}

TEST_F(SheetExportTest, SavingTheSheetUsesItsName) {
    riempi(finestra.grid);
    finestra.nome_campo = "  Conto economico ";
    EXPECT_EQ(salva_foglio_xls(ctx, finestra, avviatore), "");
    std::string file = dati.dir() + "Temp/Conto_economico.xlsx";
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_EQ(avviatore.avviati[0].second, std::vector<std::string>{file});
    EXPECT_TRUE(finestra.chiamate.empty()) << "the window stays";

    finestra.nome_campo = "";
    salva_foglio_xls(ctx, finestra, avviatore);
    EXPECT_TRUE(fs::exists(dati.dir() + "Temp/.xlsx"));
}

// A sheet not written is not opened: an earlier file of that name would be shown as this sheet. The reason is
// given back for the window to show; the program's own failure stays silent.
TEST_F(SheetExportTest, ASheetNotWrittenIsNotOpenedAndTheReasonIsGiven) {
    finestra.nome_campo = "Bilancio";
    const std::string file = dati.dir() + "Temp/Bilancio.xlsx";
    std::ofstream(file) << "un foglio di prima";

    riempi(finestra.grid);
    finestra.grid.testo_in(3, 2, std::string(MASSIMO_TESTO_CELLA + 1, 'x'));
    std::string errore = salva_foglio_xls(ctx, finestra, avviatore);
    EXPECT_NE(errore.find("la cella B3 contiene più di 32.767 caratteri"), std::string::npos) << errore;
    EXPECT_TRUE(avviatore.avviati.empty());

    finestra.grid.testo_in(3, 2, "breve");
    fs::remove_all(dati.path() / "Temp");
    std::ofstream(dati.path() / "Temp") << "not a folder";
    errore = salva_foglio_xls(ctx, finestra, avviatore);
    EXPECT_EQ(errore, "impossibile scrivere il file " + file +
                          ": controllare che nella cartella Temp dei dati si possa scrivere e che il disco non sia pieno");
    EXPECT_TRUE(avviatore.avviati.empty());

    fs::remove(dati.path() / "Temp");
    avviatore.riesce = false;
    EXPECT_EQ(salva_foglio_xls(ctx, finestra, avviatore), "");
    EXPECT_EQ(avviatore.avviati.size(), 1u);
    EXPECT_TRUE(finestra.chiamate.empty());
    EXPECT_TRUE(messaggi.chiamate.empty());
}

TEST(SheetFileName, OnlySafeCharacters) {
    EXPECT_EQ(nome_file_foglio("Conto economico"), "Conto_economico.xlsx");
    EXPECT_EQ(nome_file_foglio(""), ".xlsx");
    EXPECT_EQ(nome_file_foglio("../../etc/passwd"), ".._.._etc_passwd.xlsx");
    EXPECT_EQ(nome_file_foglio("Attività 2013"), "Attività_2013.xlsx");
    EXPECT_EQ(nome_file_foglio("a:b*c"), "a_b_c.xlsx");
    EXPECT_EQ(nome_file_foglio("Costi € 2×3"), "Costi___2_3.xlsx");
    EXPECT_EQ(nome_file_foglio("a\\b"), "a_b.xlsx");
}

TEST(XlsxNumberFormat, FromTheItalianNotation) {
    EXPECT_EQ(formato_numero_xlsx("###.##0,00"), "###,##0.00");
    EXPECT_EQ(formato_numero_xlsx("#.##0"), "#,##0");
    EXPECT_EQ(formato_numero_xlsx("0,000"), "0.000");
    EXPECT_EQ(formato_numero_xlsx("#"), "#");
    EXPECT_EQ(formato_numero_xlsx("general"), "");
    EXPECT_EQ(formato_numero_xlsx(""), "");
    EXPECT_EQ(formato_numero_xlsx("#.##0,00 \"a.b,c\""), "#,##0.00 \"a.b,c\"");
}

TEST(XlsxWorkbookWrite, TextsNumbersFormulasAndFormats) {
    if (!test::strumento_presente("unzip")) GTEST_SKIP() << "unzip missing";
    test::TempDir dir;
    FoglioProva f;
    f.nome_foglio = "Bilancio: 2013";
    f.testo_in(1, 1, "=1+1");
    f.testo_in(1, 2, "Perdita & \"utile\"");
    f.imposta_numero(2, 2, 1234.5);
    f.celle[{2, 2}].formato = "#.##0,00";
    f.celle[{2, 2}].grassetto = true;
    f.imposta_formula(3, 2, "Sum(B1:B2)");
    f.celle[{3, 2}].numero = 1234.5;
    std::string file = dir.dir() + "prova.XLS";
    ASSERT_TRUE(scrivi_cartella_xlsx(f, file));

    std::string foglio = membro_zip(file, "xl/worksheets/sheet1.xml");
    std::string testi = membro_zip(file, "xl/sharedStrings.xml");
    std::string stili = membro_zip(file, "xl/styles.xml");
    std::string cartella = membro_zip(file, "xl/workbook.xml");
    EXPECT_NE(testi.find("=1+1"), std::string::npos);
    EXPECT_NE(foglio.find("<c r=\"A1\" t=\"s\">"), std::string::npos)
        << "a text that looks like a formula stays text";
    EXPECT_EQ(foglio.find("<f>1+1</f>"), std::string::npos);
    EXPECT_NE(testi.find("Perdita &amp; \"utile\""), std::string::npos);
    EXPECT_NE(foglio.find("<v>1234.5</v>"), std::string::npos);
    EXPECT_NE(foglio.find("<f>SUM(B1:B2)</f><v>1234.5</v>"), std::string::npos);
    EXPECT_NE(stili.find("formatCode=\"#,##0.00\""), std::string::npos);
    EXPECT_NE(stili.find("<b/>"), std::string::npos);
    EXPECT_NE(cartella.find("name=\"Bilancio 2013\""), std::string::npos);
}

TEST(XlsxWorkbookWrite, FontsTopBorderAndFittedWidths) {
    if (!test::strumento_presente("unzip")) GTEST_SKIP() << "unzip missing";
    test::TempDir dir;
    FoglioProva f;
    f.imposta_testo(1, 1, "Elenco beni");
    f.imposta_numero(2, 2, 12.5);
    f.imposta_carattere({1, 1, 1, 2}, "ARIAL", 10, true);
    f.imposta_bordo_superiore({2, 2, 2, 2});
    f.adatta_colonne({1, 1, 2, 2});
    EXPECT_EQ(f.larghezza_colonna(1), 11);
    EXPECT_EQ(f.cella(1, 1).testo, "Elenco beni") << "a font keeps the cell's value";
    std::string file = dir.dir() + "prova.XLS";
    ASSERT_TRUE(scrivi_cartella_xlsx(f, file));
    std::string foglio = membro_zip(file, "xl/worksheets/sheet1.xml");
    std::string stili = membro_zip(file, "xl/styles.xml");
    EXPECT_NE(stili.find("<name val=\"ARIAL\"/>"), std::string::npos) << stili;
    EXPECT_NE(stili.find("<top style=\"medium\">"), std::string::npos) << stili;
    EXPECT_NE(foglio.find("<col min=\"1\" max=\"1\" width=\"11.7"), std::string::npos) << foglio;
}

TEST(XlsxWorkbookWrite, AFailureLeavesThePreviousFile) {
    test::TempDir dir;
    std::string file = dir.dir() + "prova.XLS";
    std::ofstream(file) << "precedente";
    FoglioProva f;
    f.limite_colonne = 100000;
    f.imposta_numero(1, 20000, 1);  // beyond the workbook's last column
    EXPECT_FALSE(scrivi_cartella_xlsx(f, file));
    std::ifstream in(file);
    std::string contenuto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contenuto, "precedente");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(SheetBalanceInsert, TheBalanceGoesInTheCellToTheRight) {
    Contesto ctx;
    FoglioProva f;
    f.testo_in(1, 1, "Cassa");
    f.testo_in(1, 2, "Banca");  // overwritten by the balance of Cassa before it is read
    f.testo_in(2, 1, "Nessun conto");
    f.testo_in(3, 2, "Banca");
    std::vector<std::string> cercati;
    CercaSaldoConto saldo = [&](const std::string& d) -> std::optional<double> {
        cercati.push_back(d);
        if (d == "Cassa") return 100.5;
        if (d == "Banca") return -20;
        return std::nullopt;
    };
    inserisci_saldi_foglio(ctx, f, saldo);

    // Row 1: "Banca" is never looked up, the balance written over it is (as this grid shows a number).
    EXPECT_EQ(cercati, (std::vector<std::string>{"Cassa", "100.500000", "Nessun conto", "Banca"}));
    EXPECT_EQ(f.cella(1, 2).tipo, Cella::Tipo::numero);
    EXPECT_EQ(f.cella(1, 2).numero, 100.5);
    EXPECT_EQ(f.cella(1, 2).formato, "###.##0,00");
    EXPECT_EQ(f.cella(2, 2).tipo, Cella::Tipo::vuota);
    EXPECT_EQ(f.cella(3, 3).numero, -20);
    EXPECT_EQ(f.sel, (Area{3, 3, 3, 3})) << "the last cell written is the current cell";
}

TEST(SheetBalanceInsert, WithoutEuroTheFormatHasNoDecimals) {
    Contesto ctx;
    ctx.modo_euro = 0;
    FoglioProva f;
    f.testo_in(1, 1, "Cassa");
    inserisci_saldi_foglio(ctx, f, [](const std::string&) { return std::optional<double>(1); });
    EXPECT_EQ(f.cella(1, 2).formato, "###.##0");
}

TEST(SheetAutoSum, RowColumnBlockAndSingleCell) {
    struct Caso {
        Area sel;
        int riga, colonna;  // where the formula goes; 0: nowhere
        std::string formula;
        int beeps;
    };
    const Caso casi[] = {
        {{2, 2, 9, 2}, 10, 2, "Sum(B2:B9)", 0},  // B2:B9 -> B10
        {{2, 2, 2, 6}, 2, 7, "Sum(B2:F2)", 0},   // B2:F2 -> G2
        {{2, 2, 9, 3}, 0, 0, "", 0},             // B2:C9: nothing
        {{2, 2, 2, 2}, 0, 0, "", 1},             // B2: a beep
    };
    for (const auto& c : casi) {
        Contesto ctx;
        MessaggiRegistrati m;
        ctx.messaggi = &m;
        FoglioProva f;
        f.sel = c.sel;
        somma_automatica_foglio(ctx, f);
        EXPECT_EQ(m.beeps, c.beeps);
        if (c.riga == 0) {
            EXPECT_TRUE(f.celle.empty());
        } else {
            ASSERT_EQ(f.celle.size(), 1u);
            EXPECT_EQ(f.cella(c.riga, c.colonna).formula, c.formula);
        }
    }
}

TEST(SheetAutoSum, AGridFaultBeeps) {
    Contesto ctx;
    MessaggiRegistrati m;
    ctx.messaggi = &m;
    FoglioProva f;
    f.sel = {1, 255, 1, 256};  // the sum would go past the last column
    somma_automatica_foglio(ctx, f);
    f.guasto = true;
    somma_automatica_foglio(ctx, f);
    EXPECT_EQ(m.beeps, 2);
    EXPECT_TRUE(m.chiamate.empty());
}

TEST(SystemLauncher, StartsWithoutAShellAndPassesTheFileAsOneArgument) {
    test::TempDir dir;
    std::string file = dir.dir() + "nome con spazi; e \"virgolette\".xlsx";
    AvviatoreSistema avviatore;
    ASSERT_TRUE(avviatore.avvia("/usr/bin/touch", {file}));
    for (int i = 0; i < 200 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(avviatore.avvia(dir.dir() + "non-esiste", {file}));
    EXPECT_FALSE(avviatore.avvia("", {file}));
}

}  // namespace
}  // namespace core
