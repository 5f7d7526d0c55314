// Whole-sheet work on a sheet that holds A1 and XFD1048576: formats, pasting and the balances of "Aggiorna
// dati" reach the cells the sheet keeps, never the 17 billion between them; a small block of empty cells
// still takes a format that what is typed there afterwards shows.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "office/foglio.h"

namespace office {
namespace {

int celle_tenute(const FoglioCalcolo& f) {
    int n = 0;
    f.per_celle([&](int, int) {
        ++n;
        return true;
    });
    return n;
}

class FarCell : public ::testing::Test {
protected:
    FoglioCalcolo f;
    void SetUp() override {
        f.imposta_testo(1, 1, "Cassa");
        f.imposta_numero(MASSIMO_RIGHE, MASSIMO_COLONNE, 2.5);
        f.seleziona({1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE});
    }
};

TEST_F(FarCell, WholeSelectionFormatsReachTheKeptCellsAndASmallBlockItsEmptyOnesToo) {
    Carattere c;
    c.nome = "Courier New";
    c.dimensione = 12;
    c.grassetto = true;
    f.imposta_carattere_selezione(c);
    f.imposta_riempimento_selezione(0xFF);
    f.imposta_bordi_selezione(1, -1, -1, 4, 4, -1, -1, 4);
    f.imposta_formato_selezione("#.##0,00");
    f.imposta_allineamento_selezione(ALLINEA_CENTRO_CELLE);
    EXPECT_EQ(celle_tenute(f), 2);
    for (auto [r, col] : {std::pair{1, 1}, {MASSIMO_RIGHE, MASSIMO_COLONNE}}) {
        const FormatoCella& x = f.formato_cella(r, col);
        EXPECT_EQ(x.carattere, c);
        EXPECT_TRUE(x.riempimento);
        EXPECT_EQ(x.colore_sfondo, 0xFF);
        EXPECT_EQ(std::vector<int>({x.bordi.sinistro, x.bordi.destro, x.bordi.inferiore}), std::vector<int>({1, 0, 4}));
        EXPECT_EQ(x.formato, "#.##0,00");
        EXPECT_EQ(x.allineamento, ALLINEA_CENTRO_CELLE);
    }
    EXPECT_EQ(f.trova(1, 1)->colonne_centrate, MASSIMO_COLONNE);
    EXPECT_EQ(f.trova(MASSIMO_RIGHE, MASSIMO_COLONNE)->colonne_centrate, 1);
    EXPECT_EQ(f.testo_mostrato(MASSIMO_RIGHE, MASSIMO_COLONNE), "2,50");
    EXPECT_EQ(f.testo(1, 1), "Cassa");

    // A whole column is over a million cells: the same.
    f.seleziona({1, 2, MASSIMO_RIGHE, 2});
    f.imposta_allineamento_selezione(ALLINEA_DESTRA);
    EXPECT_EQ(celle_tenute(f), 2);
    f.imposta_da_utente(5, 2, "7");
    EXPECT_EQ(f.formato_cella(5, 2).allineamento, ALLINEA_GENERALE);

    // A small block: every cell of it, so that what is typed there shows the format.
    f.seleziona({2, 3, 3, 4});
    f.imposta_allineamento_selezione(ALLINEA_DESTRA);
    EXPECT_EQ(celle_tenute(f), 3 + 4);
    f.imposta_da_utente(3, 4, "7");
    EXPECT_EQ(f.formato_cella(3, 4).allineamento, ALLINEA_DESTRA);
}

// A column copied from the sheet is a line for each of its million rows: only its filled fields make cells.
TEST_F(FarCell, PastedEmptyFieldsMakeNoCellsAndEmptyTheFilledOnes) {
    f.incolla(1, 2, "Banca" + std::string(MASSIMO_RIGHE - 1, '\n') + "4\n");
    EXPECT_EQ(celle_tenute(f), 4);
    EXPECT_EQ(f.testo(1, 2), "Banca");
    EXPECT_EQ(f.valore(MASSIMO_RIGHE, 2).numero, 4);

    // Fields as typed; a formula the sheet refuses goes in as a text; an empty field empties a filled cell.
    f.incolla(1, 1, "\t\n=SUM(\t1,5\t=B2*2\n");
    EXPECT_EQ(f.testo(1, 1), "");
    EXPECT_EQ(f.testo(1, 2), "");
    EXPECT_EQ(f.testo(2, 1), "=SUM(");
    EXPECT_EQ(f.valore(2, 2).numero, 1.5);
    EXPECT_EQ(f.testo(2, 3), "3");
    EXPECT_EQ(f.valore(MASSIMO_RIGHE, 2).numero, 4);

    // A field past the last column is refused, those before it are pasted.
    EXPECT_THROW(f.incolla(1, MASSIMO_COLONNE, "a\tb"), std::invalid_argument);
    EXPECT_EQ(f.testo(1, MASSIMO_COLONNE), "a");
}

// "Aggiorna dati" looks up the cells that hold something; a balance written into an empty cell is read in its
// turn, as every cell of the used area is.
TEST_F(FarCell, BalancesGoBesideTheKeptCells) {
    f.imposta_testo(MASSIMO_RIGHE, 1, "Banca");
    core::Contesto ctx;
    ctx.modo_euro = 1;
    std::vector<std::string> cercati;
    core::inserisci_saldi_foglio(ctx, f, [&](const std::string& d) -> std::optional<double> {
        cercati.push_back(d);
        if (d == "Cassa") return 10.5;
        if (d == "Banca") return -3;
        return std::nullopt;
    });
    EXPECT_EQ(cercati, (std::vector<std::string>{"Cassa", "10,5", "Banca", "-3", "2,5"}));
    EXPECT_EQ(f.valore(1, 2).numero, 10.5);
    EXPECT_EQ(f.testo_mostrato(MASSIMO_RIGHE, 2), "-3,00");
    EXPECT_EQ(f.cella_attiva(), std::make_pair(MASSIMO_RIGHE, 2));
    EXPECT_EQ(celle_tenute(f), 5);
}

// Merged areas: refused when they cannot be, and moved with their cells by insertions and deletions.
TEST(MergedCells, RefusedOverlapsAndMovesWithTheirCells) {
    FoglioCalcolo f;
    f.unisci({2, 2, 3, 4});  // B2:D3
    for (const Area& a : {Area{5, 5, 5, 5}, Area{3, 4, 6, 6}, Area{1, 1, MASSIMO_RIGHE + 1, 1}})
        EXPECT_THROW(f.unisci(a), std::invalid_argument) << core::riferimento_area(a);
    struct Caso {
        const char* cosa;
        Area selezione;
        int modo;
        bool inserisci;
        std::vector<Area> dopo;
    };
    for (const Caso& c : {Caso{"row inserted above", {1, 1, 1, 1}, 3, true, {{3, 2, 4, 4}}},
                          Caso{"row inserted below", {9, 1, 9, 1}, 3, true, {{2, 2, 3, 4}}},
                          Caso{"column deleted inside", {1, 3, 1, 3}, 4, false, {{2, 2, 3, 3}}},
                          Caso{"its first row deleted", {2, 1, 2, 1}, 3, false, {}},
                          Caso{"cells moved down through it", {1, 3, 1, 3}, 2, true, {}},
                          Caso{"cells moved down beside it", {1, 6, 1, 6}, 2, true, {{2, 2, 3, 4}}}}) {
        FoglioCalcolo g;
        g.unisci({2, 2, 3, 4});
        g.seleziona(c.selezione);
        if (c.inserisci) g.inserisci_celle(c.modo);
        else g.elimina_celle(c.modo);
        EXPECT_EQ(g.celle_unite(), c.dopo) << c.cosa;
    }
}

}  // namespace
}  // namespace office
