/*
 * Checks the editing rules of an instalment plan's grid: which texts a cell may hold while someone
 * types, and what a finished change does to the plan. Tests that change a plan start from one made
 * by calcolato(), edit it and compare rows, cell texts and the reported result. In the calculated
 * grid ricalcola_piano() takes the change and refits the following rows, so that the percentages
 * reach 100 again where they can. In the manual grid ricalcola_riga() recomputes the edited row
 * alone. A refused change must leave the plan equal to a copy taken before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/calcolo.h"
#include "assets/griglia.h"

namespace {

using namespace assets;
using core::Valuta;

// The result is dereferenced without a test, so the text must be a well-formed number with a
// decimal comma, such as "1000,55". Rates pass through here as well: "1,99" stands for 1,99 %.
Valuta v(const char* testo) { return *Valuta::da_testo(testo); }

// The first year is fixed at 2024, so row i belongs to 2024 + i. Without the option 1000 at 20 %
// gives five rows of 200; with it six, the first and the last of 100. Amount and rate must be ones
// that yield a plan, because the result is dereferenced unchecked.
Piano calcolato(const char* importo, const char* aliquota, bool riduzione = false) {
    return *calcola_piano(v(importo), v(aliquota), 2024, riduzione);
}

// ultima_riga() is an index, not a count: a plan of six rows returns 5, hence the <= in the loop.
std::vector<std::string> colonna(const Piano& p, int c) {
    std::vector<std::string> out;
    for (int i = 0; i <= p.ultima_riga(); ++i) out.push_back(testo_cella(p, i, c));
    return out;
}

constexpr auto CALCOLATA = VarianteGriglia::Calcolata;
constexpr auto MANUALE = VarianteGriglia::Manuale;

// The filter judges the whole text and not the single key, so an unfinished number such as "-"
// must pass where a minus is allowed. The anticipated percentage stops at five characters: "99,99"
// fits, "12,555" does not, while the cost base takes the eleven of "1000000,555". The note is
// measured in characters, not bytes: the accepted 40 that end in "già" take 41 bytes in UTF-8. A
// locked column refuses even the empty text.
TEST(KeyFilter, TypedTextAcceptedOrRefused) {
    struct Caso {
        VarianteGriglia variante;
        int colonna;
        const char* testo;  // what the cell would hold after the key
        bool accettato;
    } casi[] = {
        {CALCOLATA, 4, "-", true},       // a minus on an empty reduction
        {CALCOLATA, 4, "5-", false},     // not after a digit
        {CALCOLATA, 4, "-5", true},
        {CALCOLATA, 7, "-", false},      // the anticipated percentage takes no minus
        {CALCOLATA, 4, "10", true},
        {CALCOLATA, 4, "100", false},    // 1, 0, 0 leaves 10
        {CALCOLATA, 7, "100", false},
        {CALCOLATA, 7, "99,99", true},
        {CALCOLATA, 4, "-100", true},    // only 100 or more is refused
        {CALCOLATA, 7, "12,5,", false},  // a second comma
        {CALCOLATA, 7, "1,2,3", false},
        {CALCOLATA, 7, "12a", false},
        {CALCOLATA, 7, "abc", false},
        {CALCOLATA, 7, ",5", true},
        {CALCOLATA, 7, "12,555", false}, // six characters
        {CALCOLATA, 10, "a", true},
        {CALCOLATA, 10, "-", true},
        {CALCOLATA, 10, "%", true},
        {CALCOLATA, 10, "Fermo per manutenzione straordinaria già", true},   // 40 characters
        {CALCOLATA, 10, "Fermo per manutenzione straordinaria già!", false}, // 41
        {CALCOLATA, 3, "20", false},     // locked in registration and change
        {CALCOLATA, 2, "1000", false},
        {CALCOLATA, 9, "", false},
        {MANUALE, 3, "100", false},      // the ordinary percentage only in the manual plan
        {MANUALE, 3, "12,5", true},
        {MANUALE, 3, "-", false},
        {MANUALE, 2, "1000000,555", true},  // the cost base: any digits, one comma
        {MANUALE, 2, "-1", false},
        {MANUALE, 2, "1,0,0", false},
        {MANUALE, 5, "1", false},
        {VarianteGriglia::Visualizzazione, 10, "a", false},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong case; the message
    // gives the variant as its number.
    for (const auto& c : casi)
        EXPECT_EQ(filtra_tasto_piano(c.variante, c.colonna, c.testo), c.accettato)
            << static_cast<int>(c.variante) << " column " << c.colonna << " \"" << c.testo << "\"";
}

// Backspace goes through the same filter as other keys, so each shortened text must be valid by
// itself. "-12,5" passes through "-12,", "-12", "-1" and "-" to the empty text: a filter that
// refused a trailing comma or a lone minus would leave the user unable to delete.
TEST(KeyFilter, BackspaceAlwaysPasses) {
    // Whatever an accepted text loses from its end is accepted, down to the empty cell.
    for (const char* t : {"-12,5", "99,99", ",5", "-100"}) {
        std::string s = t;
        // The full text has to be accepted first, otherwise the shortened ones would not show what
        // Backspace does.
        ASSERT_TRUE(filtra_tasto_piano(CALCOLATA, 4, s)) << s;
        while (!s.empty()) {
            s.pop_back();
            EXPECT_TRUE(filtra_tasto_piano(CALCOLATA, 4, s)) << s;
        }
    }
    // The loop above empties column 4 only; the anticipated and the ordinary percentage must be
    // erasable too.
    EXPECT_TRUE(filtra_tasto_piano(CALCOLATA, 7, ""));
    EXPECT_TRUE(filtra_tasto_piano(MANUALE, 3, ""));
}

// Texts that the filter lets through half typed still need a value when the cell is left: a lone
// minus counts as 0 and a comma needs no digit before it.
TEST(KeyFilter, CellValues) {
    EXPECT_EQ(valore_cella(""), 0.0);  // an empty cell counts as 0
    EXPECT_EQ(valore_cella("-"), 0.0);
    EXPECT_EQ(valore_cella("12,5"), 12.5);
    EXPECT_EQ(valore_cella("-5"), -5.0);
    EXPECT_EQ(valore_cella(",5"), 0.5);
    EXPECT_FALSE(valore_cella("1,2,3"));
    EXPECT_FALSE(valore_cella("abc"));
}

// The rows after the edited one are refilled at the plan's rate until 100 % is reached, and the
// last takes what is left. At 20 %, -5 on row 0 gives 15, four rows of 20 bring it to 95 and a new
// row of 5 closes the plan. An increase of 20 gives 40, three rows of 20 complete the 100 and the
// fifth row goes.
TEST(Rebalance, ChangeOfReductionOrAnticipatedPercentage) {
    // With the option the first row keeps its 10 %. Row 4 cut to 0 leaves 70 before the last row,
    // which grows from 10 to 20 and needs one more row of 10. An anticipated 15 on row 3 brings
    // rows 0 to 3 to 85, so row 4 falls to 15 and row 5 is dropped.
    struct Caso {
        const char* aliquota;
        bool riduzione;
        int riga;
        int colonna;
        const char* testo;
        // This column leaves out the anticipated percentage, while Totale includes it: with 20
        // anticipated on row 0 it still reads 20,00 beside a total of 400,00.
        std::vector<std::string> percentuali;  // % Tot. of every row afterwards
        std::vector<std::string> totali;       // Totale of every row afterwards
    } casi[] = {
        {"20", false, 0, 4, "-5", {"15,00", "20,00", "20,00", "20,00", "20,00", "5,00"},
         {"150,00", "200,00", "200,00", "200,00", "200,00", "50,00"}},
        {"20", false, 0, 4, "20", {"40,00", "20,00", "20,00", "20,00"}, {"400,00", "200,00", "200,00", "200,00"}},
        {"20", false, 0, 4, "10", {"30,00", "20,00", "20,00", "20,00", "10,00"},
         {"300,00", "200,00", "200,00", "200,00", "100,00"}},
        // A reduction beyond the ordinary percentage leaves 0, not a negative total.
        {"20", false, 0, 4, "-25", {"0,00", "20,00", "20,00", "20,00", "20,00", "20,00"},
         {"0,00", "200,00", "200,00", "200,00", "200,00", "200,00"}},
        {"20", false, 0, 7, "20", {"20,00", "20,00", "20,00", "20,00"}, {"400,00", "200,00", "200,00", "200,00"}},
        // The last row of 400 is set back to the rate and gets its exact product.
        {"30", false, 0, 4, "0", {"30,00", "30,00", "30,00", "10,00"}, {"300,00", "300,00", "300,00", "100,00"}},
        {"20", true, 4, 4, "-20", {"10,00", "20,00", "20,00", "20,00", "0,00", "20,00", "10,00"},
         {"100,00", "200,00", "200,00", "200,00", "0,00", "200,00", "100,00"}},
        {"20", true, 3, 7, "15", {"10,00", "20,00", "20,00", "20,00", "15,00"},
         {"100,00", "200,00", "200,00", "350,00", "150,00"}},
    };
    for (const auto& c : casi) {
        // Rows are counted from 0 in the table and from 1 in this message; the column keeps its
        // index.
        SCOPED_TRACE(std::string("1000 at ") + c.aliquota + (c.riduzione ? " with the option" : "") + ", row " +
                     std::to_string(c.riga + 1) + " column " + std::to_string(c.colonna) + " = " + c.testo);
        // ricalcola_piano() changes the plan in place, so each case needs a new one.
        Piano p = calcolato("1000", c.aliquota, c.riduzione);
        EsitoModifica e = ricalcola_piano(p, c.riga, c.colonna, c.testo, v(c.aliquota));
        ASSERT_TRUE(e.accettata);
        EXPECT_EQ(colonna(p, COL_PERC_TOTALE), c.percentuali);
        EXPECT_EQ(colonna(p, COL_QUOTA_TOTALE), c.totali);
        // Each row is converted to Valuta before it is added, because the rows hold unrounded
        // doubles and converting their sum instead could give a slightly different total.
        Valuta somma;
        for (const auto& r : p.righe) somma += Valuta::da_double(r.quota_totale);
        EXPECT_EQ(e.totale_quote, somma);
        // Years stay consecutive and every row keeps the cost base.
        for (int i = 0; i <= p.ultima_riga(); ++i) {
            EXPECT_EQ(p.righe[static_cast<std::size_t>(i)].anno_rata, 2024 + i);
            EXPECT_EQ(testo_cella(p, i, COL_COSTO), "1.000,00");
        }
    }
}

// Rows that were there and changed are listed by index; those added or dropped at the end are only
// counted. So the new row 5 is missing from righe_cambiate, and so is the dropped row 4 in the
// second part.
TEST(Rebalance, ReportsRowsChangedAddedAndDropped) {
    Piano p = calcolato("1000", "20");
    EsitoModifica e = ricalcola_piano(p, 0, 4, "-5", v("20"));
    EXPECT_EQ(e.righe_cambiate, std::vector<int>{0});
    EXPECT_EQ(e.righe_aggiunte, 1);
    EXPECT_EQ(e.righe_tolte, 0);
    EXPECT_EQ(e.totale_quote, v("1000"));
    // This reference into the plan's rows is good only until p is replaced below. The new row
    // holds the rest, 100 - 15 - 80 = 5, and its year follows 2028.
    const RigaPiano& nuova = p.righe.back();
    EXPECT_EQ(nuova.anno_rata, 2029);
    EXPECT_EQ(nuova.riduzione_aumento, 0);
    EXPECT_EQ(nuova.percentuale_dedodurud, 5);
    EXPECT_EQ(nuova.nota_rata, "");

    p = calcolato("1000", "20");
    e = ricalcola_piano(p, 0, 7, "20", v("20"));
    EXPECT_EQ(e.righe_cambiate, std::vector<int>{0});
    EXPECT_EQ(e.righe_tolte, 1);
    EXPECT_EQ(testo_cella(p, 0, COL_QUOTA_ANTICIPATA), "200,00");
    EXPECT_EQ(e.totale_quote, v("1000"));

    // 30 %: the last row's total of 400 becomes the exact 300.
    p = calcolato("1000", "30");
    // Writing 0 where 0 already stood leaves row 0 as it was, so it is not listed. The change
    // still refits the plan: 30, 30, 40 becomes 30, 30, 30 and a new row of 10.
    e = ricalcola_piano(p, 0, 4, "0", v("30"));
    EXPECT_EQ(e.righe_cambiate, std::vector<int>{2});
    EXPECT_EQ(e.righe_aggiunte, 1);
}

TEST(Rebalance, InstalmentsAreExactProductsAndBookedRowsAreRecomputedToo) {
    Piano p = calcolato("1000,55", "20");
    // A booked row cannot be edited, but a change to another row recomputes it: the 1 stored here
    // must turn back into 1000,55 * 20 / 100 = 200,11.
    p.righe[1].rata_contabilizzata = true;
    p.righe[1].quota_totale = 1;  // whatever it held
    ASSERT_TRUE(ricalcola_piano(p, 0, 4, "-7,5", v("20")).accettata);
    EXPECT_DOUBLE_EQ(p.righe[0].quota_totale, 1000.55 * 12.5 / 100);  // 125,06875, not cut to cents
    EXPECT_EQ(testo_cella(p, 0, COL_QUOTA_TOTALE), "125,07");
    EXPECT_DOUBLE_EQ(p.righe[1].quota_totale, 1000.55 * 20 / 100);
}

TEST(Rebalance, NoteChangesOnlyTheNote) {
    Piano p = calcolato("1000", "20");
    p.righe[2].rata_contabilizzata = true;  // a booked row's note stays open in the change form
    Piano prima = p;
    // A rate of 0 would refuse a change of percentage, as the next test shows; a note is accepted
    // with it, since nothing is recalculated.
    EsitoModifica e = ricalcola_piano(p, 2, 10, "Revisione 50%", v("0"));
    ASSERT_TRUE(e.accettata);
    EXPECT_EQ(e.righe_cambiate, std::vector<int>{2});
    EXPECT_EQ(p.righe[2].nota_rata, "Revisione 50%");
    // With the note emptied again the whole plan must equal the copy, which proves that no other
    // field moved.
    p.righe[2].nota_rata.clear();
    EXPECT_EQ(p, prima);
}

// The rate must lie between 2 and 100, and 1,99 and 100,01 fall just outside. Row 1 is booked in
// every case but is the target of one only; a booked neighbour does not itself cause a refusal, as
// the test of exact products shows.
TEST(Rebalance, RefusedChangesLeaveThePlanAsItWas) {
    struct Caso {
        const char* descrizione;
        int riga;
        int colonna;
        const char* testo;
        const char* aliquota;
    } casi[] = {
        {"rate 0", 0, 4, "-5", "0"},
        {"rate 1,99", 0, 4, "-5", "1,99"},
        {"rate 100,01", 0, 4, "-5", "100,01"},
        {"text 1,2,3", 0, 7, "1,2,3", "20"},
        {"text 100", 0, 7, "100", "20"},
        {"text abc", 0, 4, "abc", "20"},
        {"locked column", 0, 5, "10", "20"},
        {"booked row", 1, 4, "-5", "20"},
        {"row outside the plan", 5, 4, "-5", "20"},
    };
    for (const auto& c : casi) {
        Piano p = calcolato("1000", "20");
        p.righe[1].rata_contabilizzata = true;
        Piano prima = p;
        EXPECT_FALSE(ricalcola_piano(p, c.riga, c.colonna, c.testo, v(c.aliquota)).accettata) << c.descrizione;
        EXPECT_EQ(p, prima) << c.descrizione;
    }
}

TEST(Rebalance, SixtyOneRowsAreTheMost) {
    // 2 % with the option: 51 rows. Row 1 at 0 needs ten rows of 2 more: 61, accepted; a second such change
    // would need 62.
    Piano p = calcolato("1000", "2", true);
    // Taking 2 from a row of 2 % leaves it at 0 and makes the plan one row longer, here from 51 to
    // 52. Rows 2 to 10 add nine more and reach 61.
    ASSERT_TRUE(ricalcola_piano(p, 1, 4, "-2", v("2")).accettata);
    EXPECT_EQ(p.righe.size(), 52u);
    for (int i = 2; i <= 10; ++i) ASSERT_TRUE(ricalcola_piano(p, i, 4, "-2", v("2")).accettata) << i;
    EXPECT_EQ(p.righe.size(), 61u);
    Piano prima = p;
    // Row 11 would bring the 62nd row, so the change is refused as a whole and not cut to fit.
    EXPECT_FALSE(ricalcola_piano(p, 11, 4, "-2", v("2")).accettata);
    EXPECT_EQ(p, prima);
}

TEST(Registration, WarnsWhenInstalmentsExceedTheAmount) {
    Piano p = calcolato("1000", "20");
    // The four rows before hold 80 %, and 20 + 10 on the last makes 110. No row follows that could
    // shrink to make up for it, so the change is accepted and the excess is left to the warning.
    EsitoModifica e = ricalcola_piano(p, 4, 7, "10", v("20"));  // the last row: 20 + 10
    ASSERT_TRUE(e.accettata);
    EXPECT_EQ(e.totale_quote, v("1100"));
    auto avviso = avviso_totale_quote(e.totale_quote, v("1000"));
    ASSERT_TRUE(avviso);
    EXPECT_EQ(avviso->messaggio, MSG_TOTALE_QUOTE_MAGGIORE);
    EXPECT_EQ(avviso->titolo, "Attenzione");
    // Equal amounts give no warning; the total has to be greater.
    EXPECT_FALSE(avviso_totale_quote(v("1000"), v("1000")));
}

TEST(ManualPlan, ChangeRecomputesItsOwnRowUnrounded) {
    Piano p = calcolato("1000", "20");
    Piano prima = p;
    // Each step starts from what the previous one stored: cost 10000, then 12,5 % for 1250, then 3
    // % anticipated for 300, together 1550.
    ASSERT_TRUE(ricalcola_riga(p, 2, COL_COSTO, "10000").accettata);
    ASSERT_TRUE(ricalcola_riga(p, 2, COL_PERC_ORDINARIA, "12,5").accettata);
    EXPECT_EQ(testo_cella(p, 2, COL_PERC_TOTALE), "12,50");
    EXPECT_EQ(testo_cella(p, 2, COL_QUOTA_ORDINARIA), "1.250,00");
    EsitoModifica e = ricalcola_riga(p, 2, COL_PERC_ANTICIPATA, "3");
    ASSERT_TRUE(e.accettata);
    EXPECT_EQ(e.righe_cambiate, std::vector<int>{2});
    EXPECT_EQ(testo_cella(p, 2, COL_QUOTA_ANTICIPATA), "300,00");
    EXPECT_EQ(testo_cella(p, 2, COL_QUOTA_TOTALE), "1.550,00");
    // Unlike ricalcola_piano(), a manual change does not refit the other rows, so the percentages
    // need not add up to 100.
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(p.righe[static_cast<std::size_t>(i)], prima.righe[static_cast<std::size_t>(i)]);

    // Negative totals stay; nothing is rounded.
    ASSERT_TRUE(ricalcola_riga(p, 0, COL_PERC_ORDINARIA, "10").accettata);
    // 10 - 15 gives -5 % and -50 on the cost of 1000, where the calculated plan would stop at 0.
    ASSERT_TRUE(ricalcola_riga(p, 0, COL_RIDUZIONE_AUMENTO, "-15").accettata);
    EXPECT_EQ(p.righe[0].percentuale_totale, -5);
    EXPECT_EQ(testo_cella(p, 0, COL_QUOTA_ORDINARIA), "-50,00");
    ASSERT_TRUE(ricalcola_riga(p, 1, COL_COSTO, "1000,55").accettata);
    ASSERT_TRUE(ricalcola_riga(p, 1, COL_PERC_ORDINARIA, "12,5").accettata);
    // The field keeps the full product of 1000,55 and 12,5 %; rounding to 125,07 happens only in
    // the cell's text.
    EXPECT_DOUBLE_EQ(p.righe[1].quota_dedodurud, 125.06875);
    EXPECT_EQ(testo_cella(p, 1, COL_QUOTA_TOTALE), "125,07");

    // An emptied cell counts as 0.
    ASSERT_TRUE(ricalcola_riga(p, 1, COL_PERC_ORDINARIA, "").accettata);
    EXPECT_EQ(p.righe[1].quota_totale, 0);
}

TEST(ManualPlan, RefusedChanges) {
    Piano p = calcolato("1000", "20");
    p.righe[1].rata_contabilizzata = true;
    Piano prima = p;
    EXPECT_FALSE(ricalcola_riga(p, 1, COL_NOTA, "nota").accettata);  // a booked row, its note included
    EXPECT_FALSE(ricalcola_riga(p, 1, COL_COSTO, "5").accettata);
    EXPECT_FALSE(ricalcola_riga(p, 0, COL_PERC_ORDINARIA, "100").accettata);
    EXPECT_FALSE(ricalcola_riga(p, 0, COL_COSTO, "1,2,3").accettata);
    EXPECT_FALSE(ricalcola_riga(p, 0, COL_QUOTA_TOTALE, "5").accettata);
    EXPECT_FALSE(ricalcola_riga(p, 7, COL_COSTO, "5").accettata);
    EXPECT_EQ(p, prima);
    // The same booked row answers differently in the two grids: the calculated one leaves its note
    // open, the manual one closes it with the rest.
    EXPECT_TRUE(modifica_consentita(CALCOLATA, p.righe[1], COL_NOTA));
    EXPECT_FALSE(modifica_consentita(CALCOLATA, p.righe[1], COL_RIDUZIONE_AUMENTO));
    EXPECT_FALSE(modifica_consentita(MANUALE, p.righe[1], COL_NOTA));
}

TEST(ManualPlan, InsertAndRemoveRows) {
    Piano p = calcolato("1000", "20", true);  // six rows
    ASSERT_EQ(p.ultima_riga(), 5);
    // A cost that differs from the other rows' 1000 shows that the new row copies the last row and
    // not the first.
    p.righe[5].costo_rata = 800;
    ASSERT_TRUE(inserisci_riga(p));
    ASSERT_EQ(p.ultima_riga(), 6);
    EXPECT_EQ(testo_cella(p, 6, COL_NUMERO), "7");
    EXPECT_EQ(p.righe[6].anno_rata, 2030);
    EXPECT_EQ(p.righe[6].costo_rata, 800);
    // Percentages and instalments start at 0, so an inserted row adds nothing to the total until
    // it is filled in.
    for (int c = COL_PERC_ORDINARIA; c <= COL_QUOTA_TOTALE; ++c) EXPECT_EQ(valore_colonna(p.righe[6], c), 0) << c;
    EXPECT_EQ(p.righe[6].nota_rata, "");

    // The last row goes, booked or not, whatever row the cursor is on.
    p.righe[6].rata_contabilizzata = true;
    // The copy is taken after the booked flag is set and loses its last row by hand, so the
    // comparison also covers the rows that stay.
    Piano senza_ultima = p;
    senza_ultima.righe.pop_back();
    ASSERT_TRUE(elimina_riga(p));
    EXPECT_EQ(p, senza_ultima);

    // Never below one row, never above 61.
    Piano una = calcolato("1000", "100");
    EXPECT_FALSE(elimina_riga(una));
    EXPECT_EQ(una.righe.size(), 1u);
    // The plan starts with 51 rows, so ten insertions reach the limit.
    Piano lunga = calcolato("1000", "2", true);
    while (lunga.righe.size() < 61) ASSERT_TRUE(inserisci_riga(lunga));
    Piano piena = lunga;
    EXPECT_FALSE(inserisci_riga(lunga));
    EXPECT_EQ(lunga, piena);
}

}  // namespace
