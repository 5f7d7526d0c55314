// "Salva": every text the sheet can hold reopens as it was, in a workbook and in CSV; what a file cannot
// hold is refused with its reason before the file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "office/salvataggio.h"
#include "support/temp_dir.h"

namespace office {
namespace {

// The same values; with `formule` the same formulas too (CSV keeps their values).
void stesse_celle(const FoglioCalcolo& a, const FoglioCalcolo& b, const std::string& traccia, bool formule) {
    a.per_celle([&](int r, int c) {
        const Valore x = a.valore(r, c), y = b.valore(r, c);
        EXPECT_EQ(x.tipo, y.tipo) << traccia << " " << nome_cella(r, c);
        EXPECT_EQ(x.numero, y.numero) << traccia << " " << nome_cella(r, c);
        EXPECT_EQ(x.testo, y.testo) << traccia << " " << nome_cella(r, c);
        if (formule) {
            EXPECT_EQ(a.formula(r, c), b.formula(r, c)) << traccia << " " << nome_cella(r, c);
        }
        return true;
    });
    EXPECT_EQ(a.ultima_riga(), b.ultima_riga()) << traccia;
}

std::string contenuto(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Salva : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string file(const std::string& nome) { return dir.dir() + nome; }
    // Saved as `tipo` and opened again.
    void andata_e_ritorno(const FoglioCalcolo& s, TipoFile tipo, const std::string& traccia) {
        const std::string nome = file(tipo == TipoFile::csv ? "testi.csv" : "testi.xlsx");
        const EsitoScrittura e = salva_foglio(s, nome, tipo);
        ASSERT_TRUE(e.riuscita) << traccia << ": " << e.errore;
        FoglioCalcolo g;
        const EsitoLettura l = leggi_cartella(nome, g);
        ASSERT_TRUE(l.riuscita) << traccia << ": " << l.errore;
        stesse_celle(s, g, traccia, tipo == TipoFile::xlsx);
    }
};

TEST_F(Salva, EveryTextTheSheetHoldsReopens) {
    std::string controlli;
    for (char c = 1; c < 0x20; ++c) controlli += c;
    FoglioCalcolo s;
    int r = 0;
    for (const std::string& t : {controlli, std::string("a\0b", 3), std::string("riga\r\nnuova\rvecchia\n"),
                                 std::string("\xEF\xBF\xBE e \xEF\xBF\xBF"), std::string("_x0041_ _x005F_ _xFFFE_ _x"), std::string("_x0041\0 _x0042\x01", 15),
                                 std::string("\xF0\x9F\x98\x80 \xE2\x82\xAC")})
        s.imposta_testo(++r, 1, t);
    // Bytes that are not UTF-8 enter the sheet as Windows-1252, and so reopen.
    s.imposta_testo(++r, 1, "Citt\xE0 \x80 \xED\xA0\x80");
    EXPECT_EQ(s.testo(r, 1), "Citt\u00e0 \u20ac \u00ed\u00a0\u20ac");
    // Formulas whose text or value holds what XML cannot: a control character, a carriage return, U+FFFF.
    s.imposta_formula(1, 2, "\"a\x01" "b\"");
    s.imposta_formula(2, 2, "A1");
    s.imposta_formula(3, 2, "IF(1,\"a\rb\",A3)");
    s.imposta_formula(4, 2, "\"_x0041_\xEF\xBF\xBF\"");
    ASSERT_EQ(s.testo(1, 2), "a\x01" "b");
    for (TipoFile tipo : {TipoFile::xlsx, TipoFile::csv}) andata_e_ritorno(s, tipo, tipo == TipoFile::csv ? "csv" : "xlsx");
}

// A workbook's cell holds 32.767 characters, the escapes of the format not counted: a text that long reopens
// whole, a longer one is refused naming its cell, and the file already there stays as it was. CSV holds it.
TEST_F(Salva, TextsPastAWorkbooksCellAreSaidNotCut) {
    std::string escape;
    while (escape.size() + 7 <= core::MASSIMO_TESTO_CELLA) escape += "_x0041_";
    escape += std::string(core::MASSIMO_TESTO_CELLA - escape.size(), '\x01');
    FoglioCalcolo s;
    s.imposta_testo(1, 1, escape);
    s.imposta_testo(2, 1, std::string(core::MASSIMO_TESTO_CELLA - 1, 'x') + "\xC3\xA8");
    andata_e_ritorno(s, TipoFile::xlsx, "al limite");

    std::ofstream(file("prima.xlsx")) << "prima";
    FoglioCalcolo lungo;
    lungo.imposta_numero(1, 1, 1);
    lungo.imposta_testo(3, 2, std::string(40000, 'y'));
    const EsitoScrittura e = salva_foglio(lungo, file("prima.xlsx"), TipoFile::xlsx);
    EXPECT_FALSE(e.riuscita);
    EXPECT_EQ(e.errore,
              "la cella B3 contiene 40.000 caratteri: una cartella xlsx ne tiene al massimo 32.767 per cella (il "
              "formato CSV li tiene tutti)");
    EXPECT_EQ(contenuto(file("prima.xlsx")), "prima");
    // The same as a formula's value.
    lungo.imposta_testo(3, 2, std::string(core::MASSIMO_TESTO_CELLA, 'y'));
    lungo.imposta_formula(4, 2, "\"" + std::string(core::MASSIMO_TESTO_CELLA + 1, 'z') + "\"");
    EXPECT_NE(salva_foglio(lungo, file("prima.xlsx"), TipoFile::xlsx).errore.find("B4"), std::string::npos);
    andata_e_ritorno(lungo, TipoFile::csv, "csv");
    // Nothing left beside them.
    std::vector<std::string> nomi;
    for (const auto& f : std::filesystem::directory_iterator(dir.path())) nomi.push_back(f.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    EXPECT_EQ(nomi, (std::vector<std::string>{"prima.xlsx", "testi.csv", "testi.xlsx"}));
}

// More cells than a file reopens: refused before anything is written, as a workbook and as CSV; the cap of one
// paste keeps a sheet from getting there in one go. As many as a file reopens go round.
TEST_F(Salva, SheetsPastTheReadersBoundAreRefusedBeforeWriting) {
    FoglioCalcolo s;
    std::string righe;
    for (std::size_t i = 1; i <= MASSIMO_CELLE_LETTE; ++i) righe += std::to_string(i % 10) + "\n";
    s.incolla(1, 1, righe);
    ASSERT_EQ(s.ultima_riga(), static_cast<int>(MASSIMO_CELLE_LETTE));
    andata_e_ritorno(s, TipoFile::csv, "un milione");

    EXPECT_THROW(s.incolla(1, 2, righe + "1\n"), std::length_error);
    EXPECT_EQ(s.ultima_colonna(), 1);
    s.imposta_numero(static_cast<int>(MASSIMO_CELLE_LETTE) + 1, 1, 1);
    for (TipoFile tipo : {TipoFile::xlsx, TipoFile::csv}) {
        const std::string nome = file(tipo == TipoFile::csv ? "troppe.csv" : "troppe.xlsx");
        const EsitoScrittura e = salva_foglio(s, nome, tipo);
        EXPECT_FALSE(e.riuscita);
        EXPECT_EQ(e.errore, "il foglio ha più di 1.000.000 celle, più di quante un file ne riapra: dividerne i dati "
                            "in più file, ciascuno entro questo limite, e salvarli uno alla volta");
        EXPECT_FALSE(std::filesystem::exists(nome));
    }
}

// Texts and formulas past what the workbook reader keeps: refused as xlsx before anything is written, whether
// texts (the file keeps one copy of a text many cells hold) or formulas (each kept parsed). Just within, the
// sheet goes round.
TEST_F(Salva, TextsAndFormulasPastTheReadersBoundAreRefusedBeforeWriting) {
    const std::string testo(32000, 'x');
    std::string formula = "A1";
    while (formula.size() < 1000) formula += "+A1";
    struct Caso {
        const char* nome;
        int celle;
        bool formule;
    };
    for (const Caso& caso : {Caso{"testi", 2100, false}, Caso{"formule", 1100, true}}) {
        FoglioCalcolo s;
        for (int r = 1; r <= caso.celle; ++r) {
            if (caso.formule) s.imposta_formula(r, 2, formula);
            else s.imposta_testo(r, 1, testo);
        }
        const EsitoScrittura e = salva_foglio(s, file("grande.xlsx"), TipoFile::xlsx);
        EXPECT_FALSE(e.riuscita) << caso.nome;
        EXPECT_EQ(e.errore, "il foglio ha più di 64 MB di testi e formule, più di quanti una cartella xlsx ne riapra "
                            "(il formato CSV tiene i testi e i valori delle formule)")
            << caso.nome;
        EXPECT_FALSE(std::filesystem::exists(file("grande.xlsx"))) << caso.nome;
    }
    FoglioCalcolo s;
    for (int r = 1; r <= 2000; ++r) s.imposta_testo(r, 1, testo);
    andata_e_ritorno(s, TipoFile::xlsx, "2.000 testi");
}

// More different number formats than the other programs keep: "Salva" refuses them with what to do; a
// workbook of so many made elsewhere opens with the first MASSIMO_FORMATI, the cells of those beyond showing
// their values without one, and named; saved, its progress is heard from start to end.
TEST_F(Salva, FormatsPastTheBoundAreRefusedOrOpenWithoutTheirFormatAndSavingShowsProgress) {
    FoglioCalcolo s;
    const int celle = static_cast<int>(MASSIMO_FORMATI) + 10;
    for (int i = 1; i <= celle; ++i) {
        s.imposta_numero(i, 1, i);
        s.imposta_cella_attiva(i, 1);
        s.imposta_formato_selezione("0\\ \"n" + std::to_string(i) + "\"");
    }
    const std::string nome = file("formati.xlsx");
    const EsitoScrittura rifiuto = salva_foglio(s, nome, TipoFile::xlsx);
    EXPECT_FALSE(rifiuto.riuscita);
    EXPECT_NE(rifiuto.errore.find("64.000 formati numerici diversi"), std::string::npos) << rifiuto.errore;
    EXPECT_FALSE(std::filesystem::exists(nome));

    ASSERT_TRUE(core::scrivi_cartella_xlsx(s, nome));  // as another program writes it
    Cartella c;
    const EsitoLettura l = leggi_cartella(nome, c);
    ASSERT_TRUE(l.riuscita) << l.errore;
    EXPECT_EQ(c.non_lette, std::vector<std::string>{FORMATI_OLTRE});
    const FoglioCalcolo& g = c.fogli[0];
    const int ultimo = static_cast<int>(MASSIMO_FORMATI);
    EXPECT_EQ(g.testo_mostrato(1, 1), "1 n1");
    EXPECT_EQ(g.testo_mostrato(ultimo, 1), std::to_string(ultimo) + " n" + std::to_string(ultimo));
    EXPECT_EQ(g.testo_mostrato(ultimo + 1, 1), std::to_string(ultimo + 1));
    EXPECT_EQ(g.valore(celle, 1).numero, celle);

    std::vector<double> sentite;
    const EsitoScrittura e =
        salva_foglio({&g}, nome, TipoFile::xlsx, [&](double frazione) { sentite.push_back(frazione); });
    ASSERT_TRUE(e.riuscita) << e.errore;
    ASSERT_GE(sentite.size(), 3u);
    EXPECT_TRUE(std::is_sorted(sentite.begin(), sentite.end()));
    EXPECT_GT(sentite.front(), 0);
    EXPECT_LT(sentite.front(), 0.5);
    EXPECT_EQ(sentite.back(), 1);
    Cartella riletta;
    ASSERT_TRUE(leggi_cartella(nome, riletta).riuscita);
    EXPECT_TRUE(riletta.non_lette.empty());
    EXPECT_EQ(riletta.fogli[0].testo_mostrato(ultimo, 1), g.testo_mostrato(ultimo, 1));
}

TEST_F(Salva, AFailedWriteIsSaid) {
    FoglioCalcolo s;
    s.imposta_testo(1, 1, "x");
    for (TipoFile tipo : {TipoFile::xlsx, TipoFile::csv}) {
        const EsitoScrittura e = salva_foglio(s, file("manca/cartella.xlsx"), tipo);
        EXPECT_FALSE(e.riuscita);
        EXPECT_EQ(e.errore, "impossibile scrivere il file: controllare che la cartella esista, che vi si possa "
                            "scrivere e che il disco non sia pieno, o salvarlo in un'altra cartella");
    }
}

// Texts within what the sheet keeps that make a file past the size it reopens: refused, and nothing left, with
// what to do; a workbook, which takes more bytes for the same values, could go as CSV.
TEST_F(Salva, AFilePastTheSizeTheSheetReopensIsRefusedWithWhatToDo) {
    FoglioCalcolo s;
    for (int r = 1; r <= 1700; ++r) s.imposta_testo(r, 1, std::to_string(r) + std::string(32000, 'x'));
    const std::string dividere =
        "il file supererebbe 50 MB, più di quanti il foglio ne riapra: dividerne i dati in più file, ciascuno entro "
        "questo limite, e salvarli uno alla volta";
    for (TipoFile tipo : {TipoFile::xlsx, TipoFile::csv}) {
        const std::string nome = file(tipo == TipoFile::csv ? "grande.csv" : "grande.xlsx");
        const EsitoScrittura e = salva_foglio(s, nome, tipo);
        EXPECT_FALSE(e.riuscita);
        EXPECT_EQ(e.errore, tipo == TipoFile::csv ? dividere
                                                  : dividere + ", o salvarlo come CSV (che tiene i valori in meno spazio)");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << nome;
    }
}

}  // namespace
}  // namespace office
