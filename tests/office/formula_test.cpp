// The sheet's formulas: canonical text, values, errors, recalculation and the moves of insert and delete.
#include <gtest/gtest.h>

#include "office/foglio.h"
#include "office/formula.h"

namespace office {
namespace {

// Tests formulas at two levels: Formula::analizza with testo() for parsing and canonical text, and
// FoglioCalcolo for values, recalculation, edits and sorting. Sheet tests fill cells by row and
// then column, both counted from 1, and read formula() for the text a cell now holds and testo()
// for its result. Failures take two forms: text that cannot be parsed throws ErroreFormula, while
// a computation that fails leaves an error such as #DIV/0! as the cell's value. Insert and delete
// act on the active cell or the selection, so that has to be set before them.
TEST(FormulaText, ReadsBackInOneCanonicalText) {
    struct Caso {
        const char* scritta;
        const char* canonica;
    };
    // The leading "=" and the spaces go, names and references become capitals, ";" becomes "," and
    // 1.50 loses its last zero. Quoted text keeps its small letters, and the "$" signs stay.
    for (const Caso& c : {Caso{"=Sum(b2:b4)", "SUM(B2:B4)"}, Caso{"sum( $a$1 , b2 )", "SUM($A$1,B2)"},
                          Caso{"=-A1^2+(b3*1.50)", "-A1^2+(B3*1.5)"}, Caso{"if(a1>=2;\"sì\";\"no\")", "IF(A1>=2,\"sì\",\"no\")"},
                          Caso{"round(average(A1:C3),2)", "ROUND(AVERAGE(A1:C3),2)"}, Caso{"B5+B7", "B5+B7"}}) {
        EXPECT_EQ(Formula::analizza(c.scritta).testo(), c.canonica) << c.scritta;
    }
}

TEST(FormulaText, RefusesWhatItCannotCompute) {
    // Among these are a missing operand, an unclosed call or quote, an unknown function, two
    // operands with no operator, references to another sheet or workbook and a missing argument.
    // Rows start at 1, so A0 is no cell, and XFE is one column past the last, XFD.
    for (const char* f : {"B1+", "SUM(", "SUM(B1", "FOO(A1)", "A1 B1", "Sheet2!A1", "[1]Foglio1!A1", "\"aperta",
                          "ROUND(A1)", "", "=", "A0", "XFE1", "HYPERLINK(\"http://x\",\"x\")"}) {
        EXPECT_THROW(Formula::analizza(f), ErroreFormula) << f;
    }
    // Nesting deep enough to exhaust the stack is refused; the depth a real formula uses is not.
    const std::string n(10000, '(');
    EXPECT_THROW(Formula::analizza(n + "1" + std::string(10000, ')')), ErroreFormula);
    // Signs nest without any parenthesis, so a bound on parentheses alone would not stop this one.
    EXPECT_THROW(Formula::analizza(std::string(10000, '-') + "1"), ErroreFormula);
    // Redundant parentheses are kept in the canonical text, so all 50 pairs come back.
    EXPECT_EQ(Formula::analizza(n.substr(0, 50) + "B1" + std::string(50, ')')).testo(),
              n.substr(0, 50) + "B1" + std::string(50, ')'));
}

// Chains of operators compute at any length; nesting that uses every level of the grammar is bounded, and a
// formula at the bound still copies, prints and computes.
TEST(FormulaText, ChainsOfAnyLengthComputeAndNestingIsBounded) {
    struct Caso {
        const char* primo;
        const char* termine;
        const char* valore;
    };
    // Each term is appended 30000 times, so 1+1+... gives 1 + 30000 = 30001 and 1-1-... gives 1 -
    // 30000 = -29999. In 1=1=1... each comparison yields 1, which the next one compares with 1
    // again.
    for (const Caso& c : {Caso{"1", "+1", "30001"}, Caso{"1", "-1", "-29999"}, Caso{"2", "*1", "2"},
                          Caso{"8", "/1", "8"}, Caso{"1", "^1", "1"}, Caso{"1", "=1", "1"},
                          Caso{"SUM(1", "+1", "30001"}}) {
        std::string formula = "=" + std::string(c.primo);
        for (int i = 0; i < 30000; ++i) formula += c.termine;
        // Only the SUM case opens a parenthesis; its chain grows inside the argument and is closed
        // here.
        if (formula.find('(') != std::string::npos) formula += ")";
        FoglioCalcolo f;
        f.imposta_da_utente(1, 1, formula);
        EXPECT_EQ(f.testo(1, 1), c.valore) << c.termine;
        // formula() gives the text without its "=", and the chains are already canonical, so they
        // must come back letter for letter.
        EXPECT_EQ("=" + f.formula(1, 1), formula);
        const Formula copia = Formula::analizza(formula);
        EXPECT_EQ(Formula(copia).testo(), formula.substr(1));
    }

    // Each level goes through comparison, sum, product, power, sign and parenthesis before the
    // next begins, so one level here costs far more nesting than one bare parenthesis.
    auto annidata = [](int livelli) {
        std::string s;
        for (int i = 0; i < livelli; ++i) s += "1=1+1*1^-(";
        return s + "1" + std::string(static_cast<std::size_t>(livelli), ')');
    };
    FoglioCalcolo f;
    f.imposta_formula(1, 1, annidata(64));
    EXPECT_EQ(f.formula(1, 1), annidata(64));
    // From the inside out, 1^-(1) is 1, 1*1 is 1, 1+1 is 2, and 1=2 gives 0. The next level has
    // 1^-(0), again 1, so each level ends at 0.
    EXPECT_EQ(f.testo(1, 1), "0");
    // The bound must hold by each road: mixed operators, parentheses alone, and nesting inside a
    // function's argument.
    for (const std::string& troppo : {annidata(10000), std::string(10000, '(') + "1" + std::string(10000, ')'),
                                      "SUM(" + annidata(500) + ")"}) {
        // The message itself is checked, so the exception is caught by hand; ADD_FAILURE reports a
        // formula that was accepted and lets the remaining cases run.
        try {
            f.imposta_da_utente(1, 1, "=" + troppo);
            ADD_FAILURE() << "accepted";
        } catch (const ErroreFormula& e) {
            // The first formula has 10000 levels of ten characters, a 1 and 10000 closing
            // parentheses, 110001 characters in all; a message quoting it whole would be as long.
            EXPECT_LT(std::string(e.what()).size(), 200u) << "the message quotes the formula's start only";
        }
    }
    // Three refused entries later, A1 still holds the formula set before them.
    EXPECT_EQ(f.formula(1, 1), annidata(64));
}

// Googletest builds a new fixture for each test, so each starts from an empty sheet. mostra reads
// the text as displayed, with the cell's number format applied.
class FormulaValue : public ::testing::Test {
protected:
    FoglioCalcolo f;
    std::string mostra(int r, int c) { return f.testo_mostrato(r, c); }
};

TEST_F(FormulaValue, ValuesOfOperatorsAndFunctions) {
    f.imposta_numero(1, 1, 2);     // A1
    f.imposta_numero(2, 1, -3.5);  // A2
    f.imposta_testo(3, 1, "testo");
    struct Caso {
        const char* formula;
        const char* valore;
    };
    // The sign binds tighter than the power, so -A1^2 is (-2)^2 = 4. Comparisons give 1 or 0, SUM
    // skips the text in A3 (2 - 3.5 = -1.5) while A3+1 fails on it, and an empty cell such as A9
    // reads as 0. ROUND takes halves away from zero, and gives 2.68 for 2.675 although the nearest
    // double lies just below it. Formulas use a decimal point, results a comma.
    for (const Caso& c : {Caso{"A1+A2*2", "-5"}, Caso{"-A1^2", "4"}, Caso{"(A1+1)/4", "0,75"}, Caso{"A1>A2", "1"},
                          Caso{"A1<>2", "0"}, Caso{"SUM(A1:A3)", "-1,5"}, Caso{"ABS(A2)", "3,5"},
                          Caso{"ROUND(2.675,2)", "2,68"}, Caso{"ROUND(-2.5,0)", "-3"}, Caso{"MIN(A1:A3)", "-3,5"},
                          Caso{"MAX(A1:A3)", "2"}, Caso{"AVERAGE(A1:A2)", "-0,75"}, Caso{"IF(A1>1,10,20)", "10"},
                          Caso{"IF(A1>5,10)", "0"}, Caso{"A3&\"x\"" , ""}, Caso{"1/0", "#DIV/0!"},
                          Caso{"A3+1", "#VALUE!"}, Caso{"AVERAGE(B1:B2)", "#DIV/0!"}, Caso{"A9", "0"}}) {
        // "&" is not an accepted operator: the case must throw, and its expected value is not
        // used.
        if (std::string(c.formula).find('&') != std::string::npos) {
            EXPECT_THROW(f.imposta_formula(5, 5, c.formula), ErroreFormula);
            continue;
        }
        f.imposta_formula(5, 5, c.formula);
        EXPECT_EQ(f.testo(5, 5), c.valore) << c.formula;
    }
}

TEST_F(FormulaValue, RecalculatesInDependencyOrderAndMarksCycles) {
    f.imposta_formula(1, 3, "C2*2");  // C1 reads C2, written later
    f.imposta_formula(2, 3, "A1+1");
    f.imposta_numero(1, 1, 4);
    EXPECT_EQ(f.testo(1, 3), "10");
    // C1 comes before C2 in the sheet but depends on it. Recalculating in sheet order would read
    // the old C2, 5, and leave 10; in dependency order C2 becomes 10 first and C1 20.
    f.imposta_numero(1, 1, 9);
    EXPECT_EQ(f.testo(1, 3), "20");

    // C1 stands outside the cycle but reaches it through C2, which reads A1, so it takes the error
    // too.
    f.imposta_formula(1, 1, "B1");  // A1 -> B1 -> A1
    f.imposta_formula(1, 2, "A1+1");
    EXPECT_EQ(f.testo(1, 1), "#VALUE!");
    EXPECT_EQ(f.testo(1, 2), "#VALUE!");
    EXPECT_EQ(f.testo(1, 3), "#VALUE!");  // reads the cycle
    // With B1 a plain 1, A1 is 1, C2 is 2 and C1 is 4: no error may linger in the cells that were
    // marked.
    f.imposta_numero(1, 2, 1);            // the cycle broken
    EXPECT_EQ(f.testo(1, 1), "1");
    EXPECT_EQ(f.testo(1, 3), "4");
}

TEST_F(FormulaValue, LongChainsOfRunningTotals) {
    f.imposta_numero(1, 1, 1);
    // Every cell reads the one above, so row r holds r and the last result rests on a chain of
    // 50000 cells. A recalculation that called itself once per cell would go that deep on the
    // stack.
    for (int r = 2; r <= 50000; ++r) f.imposta_formula(r, 1, "A" + std::to_string(r - 1) + "+1");
    EXPECT_EQ(f.testo(50000, 1), "50000");
}

TEST_F(FormulaValue, BadFormulaLeavesTheCellAsItWas) {
    f.imposta_numero(2, 2, 7);
    EXPECT_THROW(f.imposta_formula(2, 2, "SUM("), ErroreFormula);
    EXPECT_EQ(f.testo(2, 2), "7");
    // Blanks do not throw here, unlike the empty text given straight to Formula::analizza.
    f.imposta_formula(2, 2, "   ");  // an empty formula leaves the contents
    EXPECT_EQ(f.testo(2, 2), "7");
}

TEST_F(FormulaValue, TextStartingWithEqualsStaysText) {
    // imposta_testo stores its argument untouched, while imposta_da_utente interprets it: a
    // leading "=" makes a formula, and "1.234,5" is read with a dot for thousands and a comma for
    // decimals.
    f.imposta_testo(1, 1, "=SUM(B1:B2)");
    EXPECT_EQ(f.formula(1, 1), "");
    EXPECT_EQ(f.testo(1, 1), "=SUM(B1:B2)");
    EXPECT_EQ(f.cella(1, 1).tipo, core::Cella::Tipo::testo);
    f.imposta_da_utente(2, 1, "=sum(b1:b2)");  // typed by the user: a formula
    EXPECT_EQ(f.formula(2, 1), "SUM(B1:B2)");
    f.imposta_da_utente(3, 1, "1.234,5");
    EXPECT_EQ(f.valore(3, 1).numero, 1234.5);
}

// Inserting and deleting move the cells and the references behind them.
TEST_F(FormulaValue, InsertAndDeleteMoveReferences) {
    // B2, B3 and B4 hold 1, 2 and 3, so the sum stays 6 as long as none of them is lost.
    for (int r = 2; r <= 4; ++r) f.imposta_numero(r, 2, r - 1);
    f.imposta_formula(5, 2, "SUM(B2:B4)");
    f.imposta_formula(1, 4, "$B$4*2");
    f.imposta_cella_attiva(3, 1);
    f.inserisci_celle(3);  // a row above row 3
    // Row 3 lies inside B2:B4, so the range grows to take in the new empty row, and the sum itself
    // moves from B5 to B6. The "$" signs do not pin a reference against an insertion: $B$4 follows
    // its cell to $B$5.
    EXPECT_EQ(f.formula(6, 2), "SUM(B2:B5)");
    EXPECT_EQ(f.formula(1, 4), "$B$5*2");
    EXPECT_EQ(f.testo(6, 2), "6");
    f.imposta_cella_attiva(3, 1);
    f.elimina_celle(3);
    EXPECT_EQ(f.formula(5, 2), "SUM(B2:B4)");
    EXPECT_EQ(f.testo(5, 2), "6");

    f.imposta_formula(1, 3, "B2*10");  // C1
    f.imposta_cella_attiva(1, 2);
    f.elimina_celle(4);  // column B
    // The formula moves from C1 to B1 and loses the cell it read; the lost reference becomes #REF!
    // and the rest of the text stays.
    EXPECT_EQ(f.formula(1, 2), "#REF!*10");
    EXPECT_EQ(f.testo(1, 2), "#REF!");
    EXPECT_EQ(f.formula(4, 1), "");  // B5's sum went with its column
}

TEST_F(FormulaValue, CellModesMoveOnlyTheirBand) {
    f.imposta_numero(2, 2, 1);  // B2
    f.imposta_numero(2, 3, 2);  // C2
    f.imposta_formula(1, 5, "B2+C2");
    f.seleziona({2, 2, 2, 2});
    f.inserisci_celle(2);  // B2 moves down, C2 stays
    EXPECT_EQ(f.formula(1, 5), "B3+C2");
    f.seleziona({3, 2, 3, 2});
    f.elimina_celle(1);  // B3 deleted, cells right of it move left
    EXPECT_EQ(f.formula(1, 5), "#REF!+C2");
    // The modes run from 1 to 4: 1 moves cells along their rows, 2 along their columns, 3 works on
    // whole rows and 4 on whole columns.
    EXPECT_THROW(f.inserisci_celle(5), std::invalid_argument);
}

TEST_F(FormulaValue, RangeShrinksWhenPartlyDeletedAndDiesWhenWhollyDeleted) {
    f.imposta_formula(1, 1, "SUM(B2:B6)");
    f.imposta_formula(1, 3, "SUM(B3:B4)");
    f.seleziona({3, 1, 4, 1});
    // Mode 3 takes whole rows although only column A is selected. B2:B6 loses two of its five rows
    // and becomes B2:B4; B3:B4 has nothing left.
    f.elimina_celle(3);
    EXPECT_EQ(f.formula(1, 1), "SUM(B2:B4)");
    EXPECT_EQ(f.formula(1, 3), "SUM(#REF!)");
}

// A range over the whole sheet reads the cells it holds, in order: its values, its first error, and again
// after an edit.
TEST_F(FormulaValue, ARangeOverTheWholeSheetComputes) {
    f.imposta_numero(1, 2, 1);                             // B1
    f.imposta_numero(MASSIMO_RIGHE, MASSIMO_COLONNE, 2);  // XFD1048576
    f.imposta_testo(MASSIMO_RIGHE, 2, "testo");
    struct Caso {
        const char* formula;
        const char* valore;
    };
    // The range spans over 17 billion positions, so it can only be computed by visiting the cells
    // that exist. The average is 3/2, so neither the text nor the empty cells are counted. Corners
    // may come in reverse order, and the last range leaves out both numbers.
    for (const Caso& c : {Caso{"SUM(B1:XFD1048576)", "3"}, Caso{"MIN(XFD1048576:B1)", "1"},
                          Caso{"MAX(B1:XFD1048576,5)", "5"}, Caso{"AVERAGE(B1:XFD1048576)", "1,5"},
                          Caso{"SUM(C1:XFD1048575)", "0"}}) {
        f.imposta_formula(1, 1, c.formula);
        EXPECT_EQ(f.testo(1, 1), c.valore) << c.formula;
    }
    f.imposta_formula(1, 1, "SUM(B1:XFD1048576)");
    f.imposta_numero(1, 2, 5);
    EXPECT_EQ(f.testo(1, 1), "7");
    f.imposta_formula(70000, 3, "1/0");
    f.imposta_formula(80000, 3, "XFD1+#REF!");
    // Both errors lie in the range; the one in row 70000 comes first and is the one reported.
    EXPECT_EQ(f.testo(1, 1), "#DIV/0!");
}

// Sort on a signed key; empty keys stay last.
TEST_F(FormulaValue, SortsRowsAndColumnsOnASignedKey) {
    const double valori[][2] = {{3, 30}, {1, 10}, {2, 20}};
    for (int i = 0; i < 3; ++i) {
        f.imposta_numero(2 + i, 2, valori[i][0]);
        f.imposta_numero(2 + i, 3, valori[i][1]);
    }
    f.imposta_testo(5, 3, "x");  // row 5 has no key
    // The flag true sorts rows, and the key is a column of the sheet, not a position in the range:
    // 2 is column B.
    f.ordina({2, 2, 5, 3}, true, 2);
    EXPECT_EQ(f.testo(2, 3), "10");
    EXPECT_EQ(f.testo(4, 3), "30");
    EXPECT_EQ(f.testo(5, 3), "x");
    f.ordina({2, 2, 5, 3}, true, -3);  // descending on column C: texts after numbers, reversed
    EXPECT_EQ(f.testo(2, 3), "x");
    EXPECT_EQ(f.testo(3, 3), "30");
    f.ordina({2, 2, 5, 3}, true, 1);  // left of the range: its first column
    EXPECT_EQ(f.testo(2, 2), "1");
    EXPECT_THROW(f.ordina({2, 2, 5, 3}, true, 9), std::invalid_argument);

    FoglioCalcolo g;
    g.imposta_testo(1, 1, "b");
    g.imposta_testo(1, 2, "A");
    g.imposta_testo(1, 3, "c");
    // With false the columns are sorted, and the key 1 is a row.
    g.ordina({1, 1, 1, 3}, false, 1);
    EXPECT_EQ(g.testo(1, 1), "A");
    EXPECT_EQ(g.testo(1, 3), "c");
}

// Lines with an empty key keep their order after the sorted ones, empty lines counted; cells outside the
// range stay; a range over the whole sheet sorts what it holds.
TEST_F(FormulaValue, SortKeepsEmptyKeyLinesInPlaceOrderAndCellsOutsideTheRange) {
    f.imposta_testo(2, 3, "k");  // row 2: empty key
    f.imposta_numero(4, 2, 2);   // row 3 empty
    f.imposta_numero(4, 3, 20);
    f.imposta_testo(5, 3, "m");
    f.imposta_numero(6, 2, 1);
    f.imposta_testo(4, 1, "fuori");
    f.imposta_testo(5, 4, "fuori");
    // The keys are in rows 6 (1) and 4 (2), which come first. Rows 2, 3, 5 and 7 follow in their
    // old order, so the empty row 3 still separates "k" from "m".
    f.ordina({2, 2, 7, 3}, true, 2);
    const std::vector<std::vector<std::string>> attese = {
        {"", "1", ""}, {"", "2", "20"}, {"fuori", "", "k"}, {"", "", ""}, {"", "", "m"}, {"", "", ""}};
    for (int r = 2; r <= 7; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(f.testo(r, c), attese[static_cast<std::size_t>(r - 2)][static_cast<std::size_t>(c - 1)])
                << nome_cella(r, c);
    EXPECT_EQ(f.testo(5, 4), "fuori");

    FoglioCalcolo g;
    g.imposta_numero(MASSIMO_RIGHE, 2, 1);
    g.imposta_numero(1, 2, 2);
    g.imposta_numero(1, MASSIMO_COLONNE, 3);
    // Descending on column B, row 1 with 2 stays first and the 1 climbs from the last row to row
    // 2; the empty rows come after them.
    g.ordina({1, 1, MASSIMO_RIGHE, MASSIMO_COLONNE}, true, -2);
    EXPECT_EQ(g.testo(1, 2), "2");
    EXPECT_EQ(g.testo(1, MASSIMO_COLONNE), "3");
    EXPECT_EQ(g.testo(2, 2), "1");
    EXPECT_EQ(g.ultima_riga(), 2);
}

// A reference pushed past the last row or column becomes #REF!, a range's far end stops at the edge; a value
// that would be pushed off refuses the insertion and nothing moves, a cell with only a format goes.
TEST_F(FormulaValue, InsertionPushingPastTheEdgeGivesRefOrIsRefused) {
    f.imposta_formula(1, 1, "A1048576+1");
    f.imposta_formula(1, 2, "SUM(A5:A1048576)");
    f.imposta_formula(1, 3, "SUM($A$1048575:A1048576)");
    f.imposta_formula(1, 4, "XFD1*2");
    f.imposta_numero(5, 1, 4);
    f.seleziona({2, 1, 3, 1});
    f.inserisci_celle(3);  // rows 2 and 3
    // Two rows go in, so a reference to the last row would point two rows past the edge. In B1 the
    // start moves from A5 to A7 and the end stays at the edge, while a range starting at row
    // 1048575 has its start pushed off too and is lost whole.
    EXPECT_EQ(f.formula(1, 1), "#REF!+1");
    EXPECT_EQ(f.testo_mostrato(1, 1), "#REF!");
    EXPECT_EQ(f.formula(1, 2), "SUM(A7:A1048576)");
    EXPECT_EQ(f.testo(1, 2), "4");
    EXPECT_EQ(f.formula(1, 3), "SUM(#REF!)");
    f.seleziona({1, 2, 1, 2});
    f.inserisci_celle(4);  // column B
    EXPECT_EQ(f.formula(1, 5), "#REF!*2");
    // A formula holding #REF! must still parse, or its own text could not be entered again.
    for (int c : {1, 5}) EXPECT_NO_THROW(Formula::analizza(f.formula(1, c)));

    FoglioCalcolo g;
    g.imposta_numero(MASSIMO_RIGHE, 2, 7);  // B1048576
    g.imposta_formula(1, 1, "B1048576");
    // Moving column B's cells down and inserting a whole row would both push the 7 off the sheet;
    // after the refusal the value and the reference to it must be intact.
    for (int modo : {2, 3}) {
        g.seleziona({1, 2, 1, 2});
        EXPECT_THROW(g.inserisci_celle(modo), std::invalid_argument) << modo;
        EXPECT_EQ(g.testo(MASSIMO_RIGHE, 2), "7");
        EXPECT_EQ(g.formula(1, 1), "B1048576");
    }
    g.seleziona({1, 3, 1, 3});
    g.inserisci_celle(2);  // cells down in column C only: B stays
    g.seleziona({1, 1, 1, 1});
    g.inserisci_celle(4);
    EXPECT_EQ(g.testo(MASSIMO_RIGHE, 3), "7");
    EXPECT_EQ(g.formula(1, 2), "C1048576");
    g.imposta_numero(3, MASSIMO_COLONNE, 1);  // XFD3
    EXPECT_NO_THROW(g.inserisci_celle(1));    // row 1 moves right, row 3 stays
    // From row 3, moving the cells right or inserting a whole column would push off the value in
    // XFD3.
    for (int modo : {1, 4}) {
        g.seleziona({3, 1, 3, 1});
        EXPECT_THROW(g.inserisci_celle(modo), std::invalid_argument) << modo;
    }
    EXPECT_EQ(g.testo(3, MASSIMO_COLONNE), "1");

    FoglioCalcolo h;
    h.seleziona({MASSIMO_RIGHE, 1, MASSIMO_RIGHE, 1});
    h.imposta_formato_selezione("0,00");
    h.imposta_altezze(MASSIMO_RIGHE, MASSIMO_RIGHE, 30);
    h.imposta_numero(2, 1, 1);
    h.seleziona({1, 1, 1, 1});
    // The last row has a format and a height but no value, so the insertion goes ahead and both
    // are dropped.
    h.inserisci_celle(3);
    EXPECT_EQ(h.testo(3, 1), "1");
    EXPECT_EQ(h.formato_cella(MASSIMO_RIGHE, 1).formato, "");
    EXPECT_EQ(h.altezza_riga(MASSIMO_RIGHE), ALTEZZA_PREDEFINITA);
}

TEST_F(FormulaValue, SizesAndFormatsRefuseBadValuesAndKeepThePrevious) {
    f.imposta_larghezze(2, 3, 12);
    EXPECT_THROW(f.imposta_larghezze(2, 3, 0), std::invalid_argument);
    EXPECT_THROW(f.imposta_altezze(1, 1, -4), std::invalid_argument);
    EXPECT_EQ(f.larghezza_colonna(3), 12);
    EXPECT_EQ(f.altezza_riga(1), ALTEZZA_PREDEFINITA);
    f.imposta_numero(1, 1, 1234.5);
    f.imposta_cella_attiva(1, 1);
    f.imposta_formato_selezione("#.##0,00");
    EXPECT_THROW(f.imposta_formato_selezione("abc"), std::invalid_argument);
    EXPECT_EQ(f.formato_selezione(), "#.##0,00");
    EXPECT_EQ(mostra(1, 1), "1.234,50");
    EXPECT_THROW(f.imposta_nome(""), std::invalid_argument);
    EXPECT_EQ(f.nome(), "Foglio1");
}

TEST_F(FormulaValue, ARangeFormatReachesEveryCellBetweenExistingOnesAndFittingShowsFormattedFormulas) {
    f.imposta_testo(1, 1, "Codice");
    f.imposta_testo(1, 2, "Nome");
    f.imposta_numero(2, 1, 1234.5);
    f.imposta_testo(2, 5, "Dopo");
    f.imposta_formula(3, 3, "A2*1000");
    // Several cells of A1:C3 do not exist yet. They must gain the format too, while the existing
    // ones keep their contents and E2, outside the range, stays as it is.
    f.seleziona({1, 1, 3, 3});
    f.imposta_formato_selezione("#.##0,00");
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(f.cella(r, c).formato, "#.##0,00") << r << "," << c;
    EXPECT_EQ(f.cella(4, 1).formato, "");
    EXPECT_EQ(f.testo(1, 1), "Codice");
    EXPECT_EQ(f.testo(1, 2), "Nome");
    EXPECT_EQ(mostra(2, 1), "1.234,50");
    EXPECT_EQ(f.testo(2, 5), "Dopo");
    EXPECT_EQ(f.cella(2, 5).formato, "");
    f.adatta_colonne({1, 1, 3, 3});
    // The width is the longest displayed text plus 2. C3 is 1234.5 * 1000, shown in 12 characters;
    // in column A "1.234,50" with 8 beats "Codice" with 6.
    EXPECT_EQ(f.larghezza_colonna(3), 12 + 2);  // "1.234.500,00"
    EXPECT_EQ(f.larghezza_colonna(1), 8 + 2);
}

}  // namespace
}  // namespace office
