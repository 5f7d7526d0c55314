// Account cards on a company made and chosen by the program: the card's lines from a date, a posting's lines, the
// document image a line names, and the card print with its running balance, pages and totals.
#include <gtest/gtest.h>

#include "accounts/piano_prova.h"
#include "core/print/colonne.h"
#include "core/print/stampa.h"
#include "core/controlli.h"
#include "reports/schede.h"
#include "reports/schede_prova.h"

namespace {

using namespace reports;

// Each test gets its own company. PianoProva is a base class, so its ctx is ready before az posts
// into it and vsp is bound to it.
struct Schede : ::testing::Test, test::PianoProva {
    test::AziendaSchede az{ctx, "2025"};
    core::ControlloStampa vsp{ctx};

    Schede() { ctx.data_oggi = "15/04/2025"; }

    // Prints through vsp and returns the document as pages of text lines, so p[0][3] is the fourth
    // line of the first page. The date is fixed here because the heading shows it.
    std::vector<std::vector<std::string>> stampa(OpzioniSchede o) {
        o.oggi = "15/04/2025";
        EXPECT_TRUE(stampa_schede(ctx, vsp, o));
        return vsp.documento().pagine();
    }
    // Options for one account's card. Each date is given twice: as a key such as "20250201", which
    // sorts as text in date order, and as the text typed.
    OpzioniSchede una(const std::string& codice, const std::string& dalla, const std::string& alla) {
        OpzioniSchede o;
        o.codice = codice;
        o.dalla = core::data_a_chiave(dalla);
        o.alla = core::data_a_chiave(alla);
        o.dalla_testo = dalla;
        o.alla_testo = alla;
        return o;
    }
};

// Copies the cells into a vector so that a whole row can be compared with one braced list.
std::vector<std::string> celle(const RigaScheda& r) { return {r.celle.begin(), r.celle.end()}; }

TEST_F(Schede, CardListsEveryLineFromTheDateInDateOrderWithItsKey) {
    std::vector<RigaScheda> righe;
    // The date is inclusive: the invoice of 1 March itself comes first, followed by the
    // collections of 10 March, 20 March and 5 April.
    ASSERT_EQ(righe_scheda(ctx, az.gamma, "20250301", righe), core::STATO_OK);
    ASSERT_EQ(righe.size(), 4u);
    using V = std::vector<std::string>;
    // Cells in order: posting date, document number, document date, protocol, description, debit,
    // credit. The number stored as "000003" shows as "3", and the side without an amount is blank,
    // not 0,00.
    EXPECT_EQ(celle(righe[0]), (V{"01/03/2025", "3", "01/03/2025", "", "Fattura n. 3", "1.220,00", ""}));
    EXPECT_EQ(celle(righe[1]), (V{"10/03/2025", "2", "15/02/2025", "", "Incasso parziale fattura n. 2", "", "300,00"}));
    EXPECT_EQ(celle(righe[2])[6], "1.000,10");
    EXPECT_EQ(celle(righe[3])[0], "05/04/2025");
    EXPECT_EQ(celle(righe[3])[6], "219,90");
    EXPECT_EQ(righe[0].chiave, az.riga[50]);
    EXPECT_EQ(righe[1].chiave, az.riga[40]);
    // From the first of January: all seven; after the last line: none. A purchase shows its protocol.
    ASSERT_EQ(righe_scheda(ctx, az.gamma, "20250101", righe), core::STATO_OK);
    EXPECT_EQ(righe.size(), 7u);
    ASSERT_EQ(righe_scheda(ctx, az.gamma, "20251231", righe), core::STATO_OK);
    EXPECT_TRUE(righe.empty());
    // The opening entry of 1 January falls before this date, so the purchase invoice leads the
    // list. Its protocol, stored as "00045", shows as 45.
    ASSERT_EQ(righe_scheda(ctx, az.beta, "20250115", righe), core::STATO_OK);
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(celle(righe[0]), (V{"15/01/2025", "7/A", "12/01/2025", "45", "Fattura 7/A", "", "500,00"}));
}

TEST_F(Schede, NoCapOnTheLinesOfACard) {
    const std::string cliente = parte(true, "MOLTE RIGHE");
    // More than the 5001 lines a card once stopped at.
    for (int i = 0; i < 5002; i += 1000) {
        journal::Movimento m{"20250601", "mg", {}, {}};
        // Five postings of 1000 lines and a last one of 2 make 5002. They hold debit lines only,
        // which registra accepts.
        for (int j = 0; j < 1000 && i + j < 5002; ++j) {
            journal::RigaMovimento r;
            r.codice_conto = cliente;
            r.dare = core::Valuta::da_double(1);
            m.righe.push_back(r);
        }
        journal::PrimaNota pn(ctx);
        std::string n;
        ASSERT_EQ(pn.registra(m, n), core::STATO_OK);
    }
    std::vector<RigaScheda> righe;
    ASSERT_EQ(righe_scheda(ctx, cliente, "20250101", righe), core::STATO_OK);
    EXPECT_EQ(righe.size(), 5002u);
}

TEST_F(Schede, PostingLinesNameEachAccountAndEndWithItsCode) {
    // The key of any one line is enough to name the posting; here it is the customer's, and all
    // three lines come back.
    const auto righe = righe_movimento(ctx, az.riga[50]);
    ASSERT_EQ(righe.size(), 3u);
    // Columns: 30 for the name, 14 for the debit, 14 for the credit, 10 blanks, then the code. A
    // debit is thus followed by 14 + 10 = 24 blanks.
    EXPECT_EQ(righe[0], core::a_sinistra("GAMMA SNC", 30) + "      1.220,00" + std::string(24, ' ') + az.gamma);
    EXPECT_EQ(righe[1], core::a_sinistra("RICAVI VENDITE", 30) + std::string(14, ' ') + "      1.000,00" +
                            std::string(10, ' ') + az.ricavi);
    // 30 + 14 + 14 + 10 = 68, plus a code of 5. codice_riga_movimento gets the account back from
    // this text alone, so the layout must stay in step with it.
    EXPECT_EQ(righe[2].size(), 73u);
    EXPECT_EQ(codice_riga_movimento(righe[2]), az.iva);
    // A name is cut to its column, "&" left as it is; a line gone lists nothing.
    EXPECT_EQ(riga_movimento("A & B CONSULENZE E SERVIZI SRL LUNGA", 5, 0, "00099"),
              "A & B CONSULENZE E SERVIZI SRL          5,00" + std::string(24, ' ') + "00099");
    EXPECT_TRUE(righe_movimento(ctx, "99999999").empty());
}

TEST_F(Schede, ImageOfInvoicesAndCreditNotesOnly) {
    // A sales invoice is looked up by its document number, here 3 in register 1.
    auto f = immagine_riga(ctx, az.riga[50]);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::tuple(f->tipo, f->registro, f->numero), std::tuple(int16_t{2}, int16_t{1}, 3.0));
    // A purchase invoice goes by its protocol, 45 in register 2; the supplier's own number, "7/A",
    // is not used.
    auto a = immagine_riga(ctx, az.fattura_beta);
    ASSERT_TRUE(a);
    EXPECT_EQ(std::tuple(a->tipo, a->registro, a->numero), std::tuple(int16_t{1}, int16_t{2}, 45.0));
    // A collection has no image although it carries the invoice's number, and a key that finds no
    // line gives an empty result too.
    EXPECT_FALSE(immagine_riga(ctx, az.riga[40]));
    EXPECT_FALSE(immagine_riga(ctx, "99999999"));
    consegna_immagine(ctx, *a);
    EXPECT_EQ(ctx.registra_immagine, 1);
    EXPECT_EQ(ctx.chiave_immagine, 45.0);
}

TEST_F(Schede, PrintOfASupplierCarriesTheBalanceAndTakesTheOpeningEntryOffOnce) {
    // The range leaves out the opening entry and the January invoice, yet both bear on the balance
    // carried in: -1.000 - 500 = -1.500, the entry not being counted a second time.
    auto p = stampa(una(az.beta, "01/02/2025", "31/03/2025"));
    ASSERT_EQ(p.size(), 1u);
    const auto& r = p[0];
    // 8 heading lines, two printed lines for each of the 2 movements, and 6 lines of totals with
    // their rules.
    ASSERT_EQ(r.size(), 8u + 4 + 6);
    EXPECT_EQ(r[0], regola_scheda());
    EXPECT_EQ(r[1], "Data: 15/04/2025                      SCHEDA CONTABILE      Dalla data: 01/02/2025      Pag. 1");
    EXPECT_EQ(r[2], core::a_sinistra("Rossi Srl", 40) + std::string(20, ' ') + "Alla  data: 31/03/2025");
    EXPECT_EQ(r[3], "Conto: BETA SPA");
    EXPECT_EQ(r[8], "20/02/2025 7/A              12/01/2025       ");
    // The running balance stands on the second line of each movement: -1.500 + 200 = -1.300, then
    // -1.300 - 100 = -1.400.
    EXPECT_EQ(r[9], std::string(11, ' ') + core::a_sinistra("Pagamento 7/A", 36) + "         200,00" +
                        std::string(15, ' ') + "       -1.300,00");
    EXPECT_EQ(r[10], "10/03/2025 9                05/03/2025  52   ");
    EXPECT_EQ(r[11].substr(r[11].size() - 16), "       -1.400,00");
    EXPECT_EQ(r[12], regola_scheda());
    EXPECT_EQ(r[13], "Totali periodo           Saldo iniz. :        -1.000,00");
    // The left column covers the printed period only, the right one the year up to the end date:
    // credits are 100 in the period, but 500 + 100 = 600 overall.
    EXPECT_EQ(r[14], "Dare : 200,00            Prog. dare  :           200,00");
    EXPECT_EQ(r[15], "Avere: 100,00            Prog. Avere :           600,00");
    // -1.000 + 200 - 600 = -1.400, which must agree with the last running balance above.
    EXPECT_EQ(r[16], "Saldo: 100,00            Saldo Finale:        -1.400,00");
    EXPECT_EQ(r[17], regola_scheda());
}

TEST_F(Schede, WithoutTheOpeningFlagNothingIsTakenOff) {
    // A record with default values replaces the whole of record "1", and with it the flag
    // AziendaSchede had set.
    core::RecControlloAnno ct;
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_ct, "1", ct, core::AGGIORNA), core::STATO_OK);
    auto p = stampa(una(az.beta, "01/01/2025", "15/01/2025"));
    ASSERT_EQ(p.size(), 1u);
    // The "ap" line and the invoice: -1.000 - 1.000 - 500.
    EXPECT_EQ(p[0][9].substr(p[0][9].size() - 16), "       -2.000,00");
    EXPECT_EQ(p[0][11].substr(p[0][11].size() - 16), "       -2.500,00");
}

TEST_F(Schede, PagesBreakAfterTwentyNineLinesAndCountPerCard) {
    const std::string cliente = parte(true, "AAA QUARANTA");
    journal::Movimento m{"20250601", "mg", {}, {}};
    for (int j = 0; j < 40; ++j) {
        journal::RigaMovimento r;
        r.codice_conto = cliente;
        r.dare = core::Valuta::da_double(1);
        // The numbered texts let the test tell which line ends a page.
        r.descrizione = "Riga " + std::to_string(j + 1);
        m.righe.push_back(r);
    }
    // One credit of 40 balances the 40 debits of 1. It is on another account, so the customer's
    // card keeps 40 lines.
    journal::RigaMovimento contro;
    contro.codice_conto = az.banca;
    contro.avere = core::Valuta::da_double(40);
    m.righe.push_back(contro);
    {
        journal::PrimaNota pn(ctx);
        std::string n;
        ASSERT_EQ(pn.registra(m, n), core::STATO_OK);
    }
    auto p = stampa(una(cliente, "01/01/2025", "31/12/2025"));
    ASSERT_EQ(p.size(), 2u);
    // 29 movements of two printed lines make 58, between the 8 heading lines and a closing rule.
    // The totals wait for the last page.
    ASSERT_EQ(p[0].size(), 8u + 58 + 1);
    EXPECT_EQ(p[0].back(), regola_scheda());
    EXPECT_NE(p[0][p[0].size() - 2].find("Riga 29"), std::string::npos);
    EXPECT_NE(p[1][1].find("Pag.  2"), std::string::npos);
    // The 11 movements left take 22 lines, and the 6 lines of totals follow them.
    EXPECT_EQ(p[1].size(), 8u + 22 + 6);

    // All customers with movements, in name order: each card from "Pag. 1" on a page of its own, no page after
    // the last.
    OpzioniSchede tutti = una("", "01/01/2025", "31/12/2025");
    tutti.quali = SchedeDaStampare::Clienti;
    tutti.solo_movimentati = true;
    p = stampa(tutti);
    // Two pages for the 40 lines and one for GAMMA's seven.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0][3], "Conto: AAA QUARANTA");
    EXPECT_EQ(p[2][3], "Conto: GAMMA SNC");
    EXPECT_NE(p[2][1].find("Pag. 1"), std::string::npos);
}

TEST_F(Schede, AllSuppliersTakeAgentsAndTheFiltersReadTheStoredYear) {
    // A supplier without movements and one with a closing balance of 0.
    parte(false, "ZETA SENZA RIGHE");
    OpzioniSchede o = una("", "01/01/2025", "31/12/2025");
    o.quali = SchedeDaStampare::Fornitori;
    // Gathers the account names in print order from the "Conto: " line of each page heading; 7 is
    // the length of that label. A card running over two pages would give its name twice.
    auto conti = [&](const OpzioniSchede& x) {
        std::vector<std::string> v;
        for (const auto& pagina : stampa(x))
            for (const auto& riga : pagina)
                if (riga.rfind("Conto: ", 0) == 0) v.push_back(riga.substr(7));
        return v;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(conti(o), (V{"BETA SPA", "ZETA SENZA RIGHE"}));
    // The filters are switched on one at a time over the same options, so each result shows the
    // effect of one filter. ZETA fails both, having neither movements nor a balance.
    o.solo_movimentati = true;
    EXPECT_EQ(conti(o), (V{"BETA SPA"}));
    o.solo_movimentati = false;
    o.solo_saldo_non_zero = true;
    EXPECT_EQ(conti(o), (V{"BETA SPA"}));
    o.quali = SchedeDaStampare::Sottoconti;
    o.solo_saldo_non_zero = false;
    o.solo_movimentati = true;
    const auto s = conti(o);
    EXPECT_NE(std::find(s.begin(), s.end(), "RICAVI VENDITE"), s.end());
    // GAMMA has movements, so the filter would let it through: it is missing because customers are
    // not among the Sottoconti.
    EXPECT_EQ(std::find(s.begin(), s.end(), "GAMMA SNC"), s.end());
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
}

TEST_F(Schede, AmountsAreNeverCutAndTextsAreCutToTheirColumn) {
    core::RecMovContabile r;
    r.data_registrazione = "20250101";
    r.tipo_documento = "mg";
    r.numero_documento = "NUMERO-DOCUMENTO-LUNGHISSIMO";
    r.descrizione = std::string(50, 'x');
    // A value ending in .5 is held exactly by a double, so no rounding blurs the text expected.
    r.importo_dare = 123456789012.5;
    auto righe = righe_stampa_scheda(r, core::Valuta::da_double(-123456789012.5));
    EXPECT_EQ(righe[0].substr(11, 17), "NUMERO-DOCUMENTO-");
    // The description stops at 36 characters and the amount starts right after it: its 18
    // characters overrun the usual 15 and push the rest of the line to the right instead of losing
    // digits.
    EXPECT_EQ(righe[1].substr(11, 37), std::string(36, 'x') + "1");
    EXPECT_NE(righe[1].find("123.456.789.012,50"), std::string::npos);
    // The balance is printed as passed in, sign included, and not worked out from the record's
    // debit.
    EXPECT_NE(righe[1].find("-123.456.789.012,50"), std::string::npos);
}

}  // namespace
