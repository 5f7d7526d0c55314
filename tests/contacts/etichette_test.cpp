// Address labels: names list, label texts, sheets of labels on the print control, layout files.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "accounts/piano_prova.h"
#include "contacts/etichette.h"
#include "clienti_prova.h"
#include "support/temp_dir.h"

namespace {

using namespace contacts;

std::string bl(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Lengths are in tenths of a millimetre: 700 by 370 is a label of 70 x 37 mm, and 45 a top margin
// of 4,5 mm. Three columns by eight rows make 24 labels a sheet. Fields not set here keep their
// defaults, which the tests below also rely on.
ImpostazioniEtichette manuale() {
    ImpostazioniEtichette e;
    e.colonne = 3;
    e.righe = 8;
    e.larghezza = 700;
    e.altezza = 370;
    e.margine_sinistro = 0;
    e.margine_superiore = 45;
    return e;
}

// Each table is one sheet of labels, and the page breaks are counted beside them. The pointers
// lead into d's own operations, so they hold only until that document changes or goes away.
std::vector<const core::OpTabella*> tabelle(const core::DocumentoStampa& d, int* pagine_nuove) {
    std::vector<const core::OpTabella*> t;
    *pagine_nuove = 0;
    for (const auto& op : d.operazioni) {
        if (auto* x = std::get_if<core::OpTabella>(&op)) t.push_back(x);
        if (std::holds_alternative<core::OpNuovaPagina>(op)) ++*pagine_nuove;
    }
    return t;
}

TEST(Labels, SheetsFillRowByRowAndTheLastOneFromTheTopLeft) {
    core::Contesto ctx;
    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    struct Caso {
        int colonne, righe, numero, fogli, ultimo_foglio;
    };
    // 25 labels on sheets of 24 need two sheets with one label on the last; 24 fill one exactly;
    // no labels give no sheet at all.
    for (Caso c : {Caso{3, 8, 25, 2, 1}, Caso{3, 8, 24, 1, 24}, Caso{2, 51, 1, 1, 1}, Caso{3, 8, 0, 0, 0}}) {
        ImpostazioniEtichette e = manuale();
        e.colonne = c.colonne;
        e.righe = c.righe;
        std::vector<std::string> testi;
        for (int i = 0; i < c.numero; ++i) testi.push_back("E" + std::to_string(i + 1));
        stampa_etichette(vsp, e, testi);
        int nuove = 0;
        auto t = tabelle(vsp.documento(), &nuove);
        ASSERT_EQ(static_cast<int>(t.size()), c.fogli) << c.numero;
        // Breaks stand between sheets, not after them: two sheets have one. The max keeps the case
        // without sheets at zero instead of -1.
        EXPECT_EQ(nuove, std::max(0, c.fogli - 1));
        if (t.empty()) continue;
        if (c.numero > c.colonne) {
            EXPECT_EQ(t[0]->cella(1, 2), "E2");
            EXPECT_EQ(t[0]->cella(2, 1), "E" + std::to_string(c.colonne + 1)) << "row by row";
        }
        const core::OpTabella& ultima = *t.back();
        int piene = 0;
        for (const auto& s : ultima.celle) piene += !s.empty();
        EXPECT_EQ(piene, c.ultimo_foglio);
        // For 25 labels this is (2 - 1) * 3 * 8 + 1, so the last sheet opens with E25.
        EXPECT_EQ(ultima.cella(1, 1), "E" + std::to_string((c.fogli - 1) * c.colonne * c.righe + 1));
    }
    // The sheet of 3 x 8 labels of 70 x 37 mm: sizes at 56.7 twips to the millimetre.
    stampa_etichette(vsp, manuale(), {"x"});
    const auto& d = vsp.documento();
    const auto& tab = std::get<core::OpTabella>(d.operazioni.at(0));
    // Settings are tenths of a millimetre and the document is in points, 20 twips each: 70 mm *
    // 56.7 / 20 = 198.45.
    EXPECT_NEAR(tab.larghezza_colonna, 700 / 10.0 * 56.7 / 20, 1e-9);
    EXPECT_NEAR(tab.altezza_riga, 370 / 10.0 * 56.7 / 20, 1e-9);
    EXPECT_EQ(tab.allineamento, 6);
    // 8 rows of 37 mm under a 4,5 mm margin pass the A4 sheet: the grid stays on its page, cut at the edge.
    EXPECT_TRUE(tab.su_un_foglio);
    // 16839.9 twips are the 297 mm of A4; the rows take 296 mm, and the margin brings them to
    // 300.5.
    EXPECT_NEAR(d.pagina.altezza, 16839.9 / 20, 1e-6);
    EXPECT_NEAR(d.pagina.margine_superiore, 45 / 10.0 * 56.7 / 20, 1e-6);
    EXPECT_EQ(d.pagina.margine_sinistro, 0);
    EXPECT_EQ(d.pagina.margine_destro, 0);
    EXPECT_EQ(d.pagina.margine_inferiore, 0);
}

TEST(Labels, ChecksOfPrintInOrder) {
    // One message comes back per call, for the first failing check, so each value filled in brings
    // up the next one; null means that nothing is missing.
    ImpostazioniEtichette e;
    e.foglio = FormatoFoglio::Personalizzato;
    EXPECT_STREQ(controlla_impostazioni(e), MSG_ALTEZZA_FOGLIO);
    e.altezza_foglio = 200;
    EXPECT_STREQ(controlla_impostazioni(e), MSG_COLONNE);
    e.colonne = 2;
    EXPECT_STREQ(controlla_impostazioni(e), MSG_RIGHE);
    e.righe = 5;
    EXPECT_EQ(controlla_impostazioni(e), nullptr);
    e.foglio = FormatoFoglio::A4;
    // The height counts only for a custom sheet: with A4 a zero passes and the height is that of
    // A4.
    e.altezza_foglio = 0;
    EXPECT_EQ(controlla_impostazioni(e), nullptr);
    EXPECT_NEAR(altezza_foglio_twips(e), 16839.9, 1e-9);
    e.foglio = FormatoFoglio::Personalizzato;
    e.altezza_foglio = 200;
    // The sheet height is in whole millimetres, unlike the label sizes: 200 * 56.7 = 11340.
    EXPECT_NEAR(altezza_foglio_twips(e), 11340, 1e-9);
}

TEST(Labels, CustomerNamesAndTheirLabelTexts) {
    test::PianoProva p;
    test::registra_clienti_prova(p.ctx);
    auto righe = elenca_nominativi(p.ctx, accounts::TipoParte::Cliente);
    ASSERT_EQ(righe.size(), 3u);
    // Name and address are padded to 31 characters each (11 + 20 and 10 + 21); the city is
    // followed by 50 blanks whatever its length, and the code closes the line.
    EXPECT_EQ(righe[1], "Rossi Mario" + bl(20) + "Via Roma 1" + bl(21) + "Milano" + bl(50) + "00102");
    EXPECT_EQ(codice_di_riga(righe[1]), "00102");
    EXPECT_EQ(elenca_nominativi(p.ctx, accounts::TipoParte::Fornitore).size(), 1u);

    auto testi = prepara_etichette(p.ctx, righe, 2);
    ASSERT_EQ(testi.size(), 6u);
    EXPECT_EQ(testi[0], testi[1]);
    EXPECT_EQ(testi[0], "Bianchi Srl\r\r  ");  // no second line; empty address; "cap citta prov" blanks stay
    EXPECT_EQ(testi[2], "Rossi Mario\rUfficio acquisti\rVia Roma 1\r20100 Milano MI");
    EXPECT_EQ(testi[3], testi[2]);
    EXPECT_EQ(testi[4].substr(0, 8), "Zeta Snc");
    // A line whose entry is gone gives no label.
    EXPECT_EQ(prepara_etichette(p.ctx, {righe[0].substr(0, righe[0].size() - 5) + "99999"}, 3).size(), 0u);
    // Labels follow the chosen lines, not the codes' order; a gone entry among them is passed over.
    auto scelte = prepara_etichette(p.ctx, {righe[2], righe[0].substr(0, righe[0].size() - 5) + "00150", righe[0]}, 1);
    ASSERT_EQ(scelte.size(), 2u);
    EXPECT_EQ(scelte[0].substr(0, 8), "Zeta Snc");
    EXPECT_EQ(scelte[1].substr(0, 11), "Bianchi Srl");

    core::RecPianoConti lungo;
    lungo.descrizione = std::string(40, 'A');
    // A name of over 31 characters is neither cut nor padded and pushes the rest to the right, so
    // the code has a fixed place only when counted from the end.
    EXPECT_EQ(riga_nominativo(lungo, "00104"), std::string(40, 'A') + bl(31) + bl(50) + "00104");
}

class LayoutFiles : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string file(const std::string& nome, const std::string& contenuto) {
        std::string f = dir.dir() + nome;
        // Binary mode keeps the line ends as given, and the temporary stream closes at the end of
        // the statement, so the file is complete when its path is returned.
        std::ofstream(f, std::ios::binary) << contenuto;
        return f;
    }
    static std::string leggi(const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(LayoutFiles, WrittenAsTwentyLinesAndReadBackUnchanged) {
    ImpostazioniEtichette e = manuale();
    e.testo[0] = "Spett.le";
    std::string f = dir.dir() + "manuale.eti";
    ASSERT_TRUE(scrivi_eti(f, e));
    // Fifteen lines of settings, then the five manual lines, empty ones included. The sheet
    // choice, columns and rows are written bare, the other numbers with a leading blank.
    EXPECT_EQ(leggi(f),
              "1\r\n 0\r\n3\r\n8\r\n 700\r\n 370\r\n 0\r\n 45\r\nCourier New\r\n 10\r\nFalse\r\nFalse\r\nFalse\r\n"
              "False\r\n 6\r\nSpett.le\r\n\r\n\r\n\r\n\r\n");
    ImpostazioniEtichette letta;
    letta.colonne = 9;
    letta.testo[3] = "vecchio";
    ASSERT_EQ(leggi_eti(f, letta), EsitoLettura::Letto);
    EXPECT_EQ(letta, e);

    // Every field changed, also lines with commas, quotes and leading blanks, and a fractional font size.
    ImpostazioniEtichette x;
    x.foglio = FormatoFoglio::Personalizzato;
    x.altezza_foglio = 250;
    x.colonne = 2;
    x.righe = 51;
    x.larghezza = 1055;
    x.altezza = 52;
    x.margine_sinistro = 999;
    x.margine_superiore = 5;
    x.carattere = {"Liberation Serif", 10.5, true, false, true, false};
    x.allineamento = 8;
    x.testo = {"  rientro", "a, b", "\"citato\"", "Città", ""};
    ASSERT_TRUE(scrivi_eti(f, x));
    ImpostazioniEtichette y;
    ASSERT_EQ(leggi_eti(f, y), EsitoLettura::Letto);
    EXPECT_EQ(y, x);
}

TEST_F(LayoutFiles, BadValuesLeaveTheirFieldAndShortFilesApplyWhatTheyHold) {
    ImpostazioniEtichette base = manuale();
    base.foglio = FormatoFoglio::Pollici11;
    struct Caso {
        const char* contenuto;
        std::function<void(ImpostazioniEtichette&)> atteso;
    };
    std::vector<Caso> casi{
        // Twelve lines: the first twelve apply.
        {"4\r\n 120\r\n2\r\n5\r\n 500\r\n 300,0\r\n 10\r\n 20.0\r\nArial\r\n 12\r\nTrue\r\nTrue\r\n",
         [](ImpostazioniEtichette& e) {
             e.foglio = FormatoFoglio::Personalizzato;
             e.altezza_foglio = 120;
             e.colonne = 2;
             e.righe = 5;
             e.larghezza = 500;
             // Both a decimal comma and a decimal point are read: 300,0 gives 300 and 20.0 gives
             // 20.
             e.altezza = 300;
             e.margine_sinistro = 10;
             e.margine_superiore = 20;
             e.carattere.nome = "Arial";
             e.carattere.dimensione = 12;
             e.carattere.grassetto = e.carattere.corsivo = true;
         }},
        // Line 1 not a sheet choice: the sheet stays, line 2 applies.
        {"7\n 33\n", [](ImpostazioniEtichette& e) { e.altezza_foglio = 33; }},
        // Out of range or not numbers: each field stays; the rest applies.
        {"1\n 1000\n100\nabc\n 10000\n -5\n 1000\n 12345678901\n\n 0\nforse\nFalse\n\n\n 9\nriga\n",
         [](ImpostazioniEtichette& e) {
             e.foglio = FormatoFoglio::A4;
             e.testo[0] = "riga";
         }},
        {"2\n 0\n 3,5\n 8x\n", [](ImpostazioniEtichette& e) {
             e.foglio = FormatoFoglio::Pollici11;
         }},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        ImpostazioniEtichette e = base, atteso = base;
        casi[i].atteso(atteso);
        ASSERT_EQ(leggi_eti(file("c.eti", casi[i].contenuto), e), EsitoLettura::Letto) << i;
        EXPECT_EQ(e, atteso) << i;
    }

    // Lines beyond the twentieth do not count; a manual line keeps to the field's 30 characters.
    std::string venti = "1\n 0\n1\n1\n 1\n 1\n 1\n 1\nX\n 9\nFalse\nFalse\nFalse\nFalse\n 0\n" + std::string(40, 'a') +
                        "\nb\nc\nd\ne\nventunesima\n";
    ImpostazioniEtichette e;
    ASSERT_EQ(leggi_eti(file("v.eti", venti), e), EsitoLettura::Letto);
    EXPECT_EQ(e.testo[0], std::string(30, 'a'));
    EXPECT_EQ(e.testo[4], "e");

    // A file of the other platform's code page.
    ASSERT_EQ(leggi_eti(file("l.eti", "1\n 0\n1\n1\n 1\n 1\n 1\n 1\nX\n 9\nFalse\nFalse\nFalse\nFalse\n 0\nCitt\xE0\n"), e),
              EsitoLettura::Letto);
    // The byte E0 before a line end is not valid UTF-8, so it is taken as the single-byte à and
    // comes back as two bytes.
    EXPECT_EQ(e.testo[0], "Città");
}

TEST_F(LayoutFiles, UnreadableFilesChangeNothing) {
    const ImpostazioniEtichette base = manuale();
    // The length is given because the zero bytes would otherwise end the string early.
    std::string binario("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (const std::string& f : {file("b.eti", binario), file("g.eti", std::string(70000, '1')),
                                 dir.dir() + "manca.eti", dir.dir()}) {
        ImpostazioniEtichette e = base;
        EXPECT_EQ(leggi_eti(f, e), EsitoLettura::Illeggibile) << f;
        EXPECT_EQ(e, base);
    }
    EXPECT_FALSE(scrivi_eti(dir.dir() + "manca/x.eti", base));
}

TEST(Labels, FieldNumbers) {
    EXPECT_EQ(mm_da_decimi(700), "70,0");
    EXPECT_EQ(mm_da_decimi(45), "4,5");
    EXPECT_EQ(decimi_da_mm("4,5"), 45);
    EXPECT_EQ(decimi_da_mm("70"), 700);
    EXPECT_EQ(decimi_da_mm("x"), -1);
    // A number that is not negative gets a blank where the minus would stand.
    EXPECT_EQ(testo_numero(10.5), " 10,5");
    EXPECT_EQ(testo_numero(-3), "-3");
}

}  // namespace
