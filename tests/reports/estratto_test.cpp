// Statements on a company made and chosen by the program: the items of a party on screen and in print, every item
// or the open ones, and the pages of the print.
#include <gtest/gtest.h>

#include "accounts/piano_prova.h"
#include "core/print/stampa.h"
#include "reports/estratto.h"
#include "reports/schede_prova.h"

namespace {

using namespace reports;
using journal::ModoPartite;

struct Estratto : ::testing::Test, test::PianoProva {
    test::AziendaSchede az{ctx, "2025"};
    core::ControlloStampa vsp{ctx};

    std::vector<std::string> elenco(const std::string& codice, ModoPartite modo) {
        std::vector<RigaEstratto> righe;
        EXPECT_EQ(righe_estratto(ctx, codice, modo, righe), core::STATO_OK);
        std::vector<std::string> v;
        for (const auto& r : righe) {
            // Each line carries its key at its end and beside it; a separator none.
            EXPECT_EQ(r.chiave.empty() ? std::string(" ") : r.testo.substr(101), r.chiave.empty() ? r.testo : r.chiave);
            v.push_back(r.testo);
        }
        return v;
    }
    std::vector<std::vector<std::string>> stampa(const std::string& codice, ModoPartite modo) {
        EXPECT_TRUE(stampa_estratto(ctx, vsp, codice, voce(codice), modo, "15/04/2025"));
        return vsp.documento().pagine();
    }
    // A party's lines with one reference each per item: `righe` lines of 1,00 on the party in one posting.
    void partita(const std::string& codice, const std::string& numero, int righe) {
        std::vector<test::RigaSchede> v;
        for (int i = 0; i < righe; ++i) v.push_back({codice, "1", "0", "Riga " + std::to_string(i + 1)});
        const std::string totale = std::to_string(righe);
        v.push_back({az.banca, "0", totale.c_str(), "Banca"});
        test::posta_schede(ctx, "20250601", "mg", {numero, "20250601", "", ""}, v);
    }
};

TEST_F(Estratto, HistoryListsEveryItemAfterASeparatorInReferenceOrder) {
    const auto v = elenco(az.gamma, ModoPartite::Storico);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], " ");
    EXPECT_EQ(v[1], "1                10/01/2025 Fattura n. 1                              1.220,00" + std::string(23, ' ') +
                        az.riga[11]);
    EXPECT_EQ(v[2], "1                10/01/2025 Incasso fattura n. 1                                    1.220,00" +
                        std::string(9, ' ') + az.riga[20]);
    EXPECT_EQ(v[3], " ");
    const std::vector<int> ordine{30, 40, 50, 60, 70};
    const std::vector<std::size_t> posti{4, 5, 7, 8, 9};
    for (std::size_t i = 0; i < ordine.size(); ++i) EXPECT_EQ(v[posti[i]].substr(101), az.riga[ordine[i]]);
    EXPECT_EQ(v[6], " ");
}

TEST_F(Estratto, OpenItemsLeaveOutWhatIsSettledToTheCent) {
    // Invoice 3 of 1.220,00 settled by 1.000,10 and 219,90 is closed; invoice 2 of 610,00 has 300,00 collected.
    const auto v = elenco(az.gamma, ModoPartite::Aperte);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0], " ");
    EXPECT_EQ(v[1].substr(101), az.riga[30]);
    EXPECT_EQ(v[2].substr(101), az.riga[40]);
    // A party without lines lists nothing.
    EXPECT_TRUE(elenco(parte(true, "SENZA RIGHE"), ModoPartite::Storico).empty());
}

TEST_F(Estratto, NoCapOnTheLinesOfAParty) {
    const std::string c = parte(true, "MOLTE PARTITE");
    for (int i = 0; i < 3; ++i) partita(c, std::to_string(100 + i), 400);
    const auto v = elenco(c, ModoPartite::Storico);
    EXPECT_EQ(v.size(), 3u * 401);
    // The last item, well past a thousand lines, is still whole and open.
    EXPECT_EQ(elenco(c, ModoPartite::Aperte).size(), 3u * 401);
}

TEST_F(Estratto, PrintOfTheOpenItems) {
    const auto p = stampa(az.gamma, ModoPartite::Aperte);
    ASSERT_EQ(p.size(), 1u);
    const std::vector<std::string> attese{
        regola_estratto(),
        "Data: 15/04/2025                    ESTRATTO CONTO                            Pag. 1",
        "Rossi Srl",
        "Cliente: GAMMA SNC",
        regola_estratto(),
        "N. doc.          Data doc.  Descrizione movimento                         Dare         Avere",
        " ",
        " ",
        "2                15/02/2025 Fattura n. 2                                610,00              ",
        "2                15/02/2025 Incasso parziale fattura n. 2                             300,00",
        regola_estratto(),
        "Saldo iniz. :            0,00",
        "Prog. dare  :        3.050,00",
        "Prog. Avere :        2.740,00",
        "Saldo Finale:          310,00",
        regola_estratto()};
    EXPECT_EQ(p[0], attese);
}

TEST_F(Estratto, PagesOfAHistoryOfThreeItemsOfTwentyLines) {
    const std::string c = parte(true, "TRE PARTITE");
    for (int i = 0; i < 3; ++i) partita(c, std::to_string(200 + i), 20);
    const auto p = stampa(c, ModoPartite::Storico);
    ASSERT_EQ(p.size(), 2u);
    ASSERT_EQ(p[0].size(), 7u + 21 + 21 + 17 + 1);
    EXPECT_EQ(p[0][7], " ");
    EXPECT_EQ(p[0][28], " ");
    EXPECT_EQ(p[0][49], " ");
    EXPECT_NE(p[0][65].find("Riga 16"), std::string::npos);
    EXPECT_EQ(p[0][66], regola_estratto());
    EXPECT_NE(p[1][1].find("Pag. 2"), std::string::npos);
    ASSERT_EQ(p[1].size(), 7u + 4 + 6);
    EXPECT_NE(p[1][10].find("Riga 20"), std::string::npos);
}

TEST_F(Estratto, SupplierHeaderAndAPartyWithoutLines) {
    auto p = stampa(az.beta, ModoPartite::Storico);
    EXPECT_EQ(p[0][3], "Fornitore: BETA SPA");
    // The opening entry's line is in no item (no reference): three items, the payment with its invoice.
    std::size_t separatori = 0;
    for (const auto& r : p[0]) separatori += r == " ";
    EXPECT_EQ(separatori, 1u + 2);
    const std::string vuoto = parte(false, "SENZA RIGHE SPA");
    p = stampa(vuoto, ModoPartite::Storico);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].size(), 7u + 6);
}

TEST_F(Estratto, PrintListsTheLinesTheScreenLists) {
    // A reference that sorts below the party's code and twelve zeros: no document date, a number beginning with
    // a sign.
    test::posta_schede(ctx, "20250601", "mg", {"#1", "", "", ""},
                       {{az.gamma, "7", "0", "Senza data"}, {az.banca, "0", "7", "Banca"}});
    const auto v = elenco(az.gamma, ModoPartite::Storico);
    ASSERT_EQ(v.size(), 12u);
    // An empty document date keeps its columns.
    EXPECT_EQ(v[1].substr(0, 39), "#1" + std::string(15, ' ') + std::string(10, ' ') + " Senza data" + " ");
    const auto p = stampa(az.gamma, ModoPartite::Storico);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][8], v[1].substr(0, 92));
}

}  // namespace

namespace {

TEST(SaldoPartita, OpenWhenTheSumRoundedToTheCentIsNotZero) {
    struct Caso {
        std::vector<std::pair<double, double>> righe;
        bool aperta;
    };
    const std::vector<Caso> casi{
        {{{1220, 0}, {0, 1000.10}, {0, 219.90}}, false},  // the double sum leaves -2.8e-14
        {{{610, 0}, {0, 300}}, true},
        {{{100.004, 0}, {0, 100}}, false},
        {{{100.01, 0}, {0, 100}}, true},
        {{{0, 0.005}}, true},  // half a cent rounds away from zero
        {{}, false},
    };
    for (const auto& c : casi) {
        journal::SaldoPartita s;
        for (auto [dare, avere] : c.righe) s.aggiungi(dare, avere);
        EXPECT_EQ(s.aperta(), c.aperta) << c.righe.size();
    }
}

}  // namespace
