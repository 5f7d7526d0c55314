/*
 * Checks the printed chart of accounts line by line, and the tree that shows the same chart on
 * screen levels. The fixture runs a print through one print control and reads the finished pages
 * back as lists of lines, which are compared with a heading and entry lines built here. One case
 * follows the layout by ledger, another the alphabetical one with its page break and an amount
 * wider than its column. The tree case registers its own entries and compares the children level
 * by level.
 */
#include "accounts/stampa_piano.h"

#include <gtest/gtest.h>

#include "accounts/albero.h"
#include "accounts/ricerca.h"
#include "core/testo.h"
#include "piano_prova.h"

namespace {

using namespace accounts;

constexpr const char* OGGI = "03/02/2026";
// Four zero amounts right-aligned in columns of 16, 15, 15 and 16: 62 characters, the tail of a
// line whose entry has neither balances nor postings.
const std::string ZERI = std::string(12, ' ') + "0,00" + std::string(11, ' ') + "0,00" + std::string(11, ' ') +
                         "0,00" + std::string(12, ' ') + "0,00";

class ChartPrint : public ::testing::Test {
protected:
    test::PianoProva p;
    // Built from p.ctx, so p has to be declared first.
    core::ControlloStampa vsp{p.ctx};

    // Runs one print and returns the pages held by the print control. A second call in the same
    // test is expected to start again from page 0.
    std::vector<std::vector<std::string>> stampa(OpzioniStampaPiano o) {
        stampa_piano_conti(p.ctx, vsp, o, OGGI);
        return vsp.documento().pagine();
    }
    // Five lines open a page, so its first line of content has index 5.
    static std::vector<std::string> intestazione(int pagina) {
        return {regola_stampa_piano(), titolo_stampa_piano(OGGI, pagina), test::NOME_ROSSI, regola_stampa_piano(),
                INTESTAZIONE_COLONNE_PIANO};
    }
};

TEST_F(ChartPrint, HeaderLines) {
    EXPECT_EQ(regola_stampa_piano().size(), 190u);  // 95 overlines of two bytes
    EXPECT_EQ(titolo_stampa_piano(OGGI, 1), "Data: 03/02/2026                        PIANO DEI CONTI"
                                            "                               Pag.  1");
}

TEST_F(ChartPrint, ByLedgerOfANewCompanyBalanceSheetThenIncomeStatement) {
    p.parte(true, "Cliente Uno");
    auto pagine = stampa({});
    ASSERT_EQ(pagine.size(), 1u);
    std::vector<std::string> attese = intestazione(1);
    // Each level is indented one column further and padded one less: 30 + 2, 1 + 30 + 1, 2 + 30.
    // The amounts therefore start after 32 columns at all three levels.
    auto m = [](const std::string& d) { return riempi(d, 30) + "  " + ZERI; };
    auto c = [](const std::string& d) { return " " + riempi(d, 30) + " " + ZERI; };
    auto s = [](const std::string& d) { return "  " + riempi(d, 30) + ZERI; };
    // A blank line precedes each ledger, and a second one separates the balance sheet from the
    // income statement. The order is not alphabetical, and the registered customer does not
    // appear.
    for (const std::string& r :
         {std::string(" "), m("Crediti"), c("Crediti clienti"), std::string(" "), m("Debiti"),
          c("Debiti verso fornitori"), c("Imposta Valore Aggiunto"), s("Iva acquisti"), s("Iva vendite"),
          s("Iva corrispettivi"), s("Iva indetraibile"), s("Iva ad esigibilità differita"),
          s("Iva a detraibilità differita"), std::string(" "), m("Conti di apertura e chiusura"),
          c("Bilanci di apertura e chiusura"), s("Bilancio apertura"), s("Bilancio di chiusura"), std::string(" "),
          std::string(" "), m("Ricavi"), c("Ricavi diversi"), s("Abbuoni su acquisti"), std::string(" "), m("Costi"),
          c("Costi diversi"), s("Abbuoni su vendite"), std::string(" "), m("Risultato economico"),
          c("Riepilogo del conto economico"), s("Profitti e perdite"), regola_stampa_piano()})
        attese.push_back(r);
    EXPECT_EQ(pagine[0], attese);

    // Customers only on request, under their ledger.
    pagine = stampa({OrdineStampa::PerMastro, true, false});
    // The heading, a blank line, Crediti and Crediti clienti take indexes 0 to 7.
    EXPECT_EQ(pagine[0][8], s("Cliente Uno"));
}

TEST_F(ChartPrint, AlphabeticalBreaksAfterSixtyOneEntriesAndNeverCutsAnAmount) {
    // 24 predefined entries and 46 more: 70 in all.
    for (int i = 0; i < 46; ++i) p.registra(Livello::Sottoconto, "Voce " + std::to_string(100 + i), "Costi diversi");
    std::string grande = p.registra(Livello::Sottoconto, "Zeta grande", "Costi diversi", {}, "-350");
    p.posta(grande, 1234567890.12, 0);

    auto pagine = stampa({OrdineStampa::Alfabetico});
    ASSERT_EQ(pagine.size(), 2u);
    // Heading, 61 entries and the closing rule. Zeta grande brings the chart to 71 entries, which
    // leaves 10 for the second page.
    ASSERT_EQ(pagine[0].size(), 5u + 61 + 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pagine[0][i], intestazione(1)[i]);
    EXPECT_EQ(pagine[0][5], " " + riempi("Abbuoni su acquisti", 30) + ZERI);
    // The ledger and account above carry the large debit as well: their lines grow by one character.
    EXPECT_EQ(pagine[0][11], "*" + riempi("Costi", 30) + "            0,00" + "1.234.567.890,12" + "           0,00" +
                                "1.234.567.890,12");
    // The usual width is 1 + 30 + 62 = 93. Indexes 11 and 12 are Costi and Costi diversi. Lengths
    // are counted in characters because an accented letter takes two bytes.
    for (int i = 5; i < 66; ++i)
        EXPECT_EQ(core::lunghezza_utf8(pagine[0][i]), i == 11 || i == 12 ? 94u : 93u) << pagine[0][i];
    EXPECT_EQ(pagine[0].back(), regola_stampa_piano());
    EXPECT_EQ(pagine[1][1], titolo_stampa_piano(OGGI, 2));
    EXPECT_TRUE(pagine[1][1].ends_with("Pag.  2"));
    EXPECT_EQ(pagine[1].size(), 5u + 10 + 1);
    // The last entry: a debit wider than its column pushes the line wider.
    EXPECT_EQ(pagine[1][14], " " + riempi("Zeta grande", 30) + "         -350,00" + "1.234.567.890,12" +
                                 "           0,00" + "1.234.567.540,12");
}

TEST(ChartTree, LedgersAccountsAndSubAccountsInAlphabeticalOrder) {
    test::PianoProva p;
    p.registra(Livello::Mastro, "Attività", {}, NATURA_PATRIMONIALE);
    p.registra(Livello::Conto, "Banche", "Attività");
    p.registra(Livello::Sottoconto, "Unicredit", "Banche");
    p.registra(Livello::Sottoconto, "Banca Intesa", "Banche");
    p.parte(true, "Cliente Uno");

    NodoAlbero a = albero_piano_conti(p.ctx).value();
    // Takes the direct children alone, so each level is compared by itself.
    auto testi = [](const NodoAlbero& n) {
        std::vector<std::string> v;
        for (const auto& f : n.figli) v.push_back(f.testo);
        return v;
    };
    EXPECT_EQ(a.testo, "Piano dei conti");
    EXPECT_EQ(testi(a), (std::vector<std::string>{"Mastri patrimoniali", "Mastri economici"}));
    const NodoAlbero& pat = a.figli[0];
    // Unlike the print by ledger, the tree sorts by name: below, Banca Intesa comes before
    // Unicredit although it was registered after it.
    EXPECT_EQ(testi(pat), (std::vector<std::string>{"Attività", "Conti di apertura e chiusura", "Crediti", "Debiti"}));
    EXPECT_EQ(testi(a.figli[1]), (std::vector<std::string>{"Costi", "Ricavi", "Risultato economico"}));
    EXPECT_EQ(testi(pat.figli[0].figli.at(0)), (std::vector<std::string>{"Banca Intesa", "Unicredit"}));
    EXPECT_EQ(testi(pat.figli[1].figli.at(0)), (std::vector<std::string>{"Bilancio apertura", "Bilancio di chiusura"}));
    // The customers' account has no children: customers are not shown.
    EXPECT_EQ(pat.figli[2].figli.at(0).testo, "Crediti clienti");
    EXPECT_TRUE(pat.figli[2].figli[0].figli.empty());
    // A space sorts before letters, so "Iva a detraibilità" precedes "Iva acquisti", which
    // precedes "Iva ad".
    EXPECT_EQ(testi(pat.figli[3].figli[1]),
              (std::vector<std::string>{"Iva a detraibilità differita", "Iva acquisti", "Iva ad esigibilità differita",
                                        "Iva corrispettivi", "Iva indetraibile", "Iva vendite"}));
}

}  // namespace
