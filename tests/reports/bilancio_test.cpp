// The balance sheet's line table: its sort and the plan of a section.
#include <gtest/gtest.h>

#include "reports/bilancio.h"

namespace {

using namespace reports;

core::Valuta euro(const char* t) { return *core::Valuta::da_testo(t); }

TEST(OrdinaRigheBilancio, AscendingByKeyWithTheFreeSlotsLastInTheirOrder) {
    struct Caso {
        RigheBilancio prima, dopo;
    };
    const RigaBilancio a{"00005", euro("1"), "000010000500000"}, b{"00006", euro("2"), "000020000600000"};
    const RigaBilancio vuota1{"x", euro("3"), ""}, vuota2{"y", euro("4"), ""};
    const RigaBilancio libera{"0", {}, "0"}, uguale{"00099", euro("5"), "000010000500000"};
    const std::vector<Caso> casi = {
        {{}, {}},
        {{a}, {a}},
        {{b, vuota1, a, vuota2}, {a, b, vuota1, vuota2}},
        {{a, b}, {a, b}},                      // already in order: stays as it was
        {{b, libera, a}, {libera, a, b}},      // the income statement's free slot "0" comes first
        {{b, a, uguale}, {a, uguale, b}},      // equal keys keep their order
        {{vuota2, b, vuota1}, {b, vuota2, vuota1}},
    };
    for (const Caso& c : casi) {
        RigheBilancio r = c.prima;
        ordina_righe_bilancio(r);
        EXPECT_EQ(r, c.dopo);
    }
}

TEST(PianoSezione, ResultAndBalancingTotalGoWhereTheStatementBalances) {
    // No chart: lines show their codes, no heading.
    PianoBilancio piano;
    const RigheBilancio righe = {{"00001", euro("300"), "1"}, {"00002", -euro("100"), "2"}, {"00003", {}, "3"}};
    const TotaliProspetto t = totali_prospetto(righe);
    EXPECT_EQ(t.positivi, euro("300"));
    EXPECT_EQ(t.negativi, euro("100"));
    EXPECT_EQ(t.differenza, euro("200"));
    struct Atteso {
        Sezione s;
        std::vector<std::string> codici;
        std::optional<bool> utile;
        const char* pareggio;
    };
    // A debit difference: a profit among the liabilities and a loss among the revenues.
    for (const Atteso& a : std::vector<Atteso>{{Sezione::Attivita, {"00001"}, std::nullopt, "300"},
                                               {Sezione::Passivita, {"00002"}, true, "300"},
                                               {Sezione::Costi, {"00001"}, std::nullopt, "300"},
                                               {Sezione::Ricavi, {"00002"}, false, "300"}}) {
        PianoSezione p = piano_sezione(a.s, righe, t, piano);
        std::vector<std::string> codici;
        for (const auto& v : p.voci) {
            EXPECT_FALSE(v.intestazione);
            EXPECT_EQ(v.descrizione, v.codice);
            EXPECT_GT(v.importo, core::Valuta{});
            codici.push_back(v.codice);
        }
        EXPECT_EQ(codici, a.codici);
        EXPECT_EQ(p.utile, a.utile);
        EXPECT_EQ(p.risultato, euro("200"));
        EXPECT_EQ(p.pareggio, euro(a.pareggio));
    }
    // Equal totals: no result line.
    const TotaliProspetto pari = totali_prospetto({{"00001", euro("5"), "1"}, {"00002", -euro("5"), "2"}});
    for (Sezione s : SEZIONI) EXPECT_FALSE(piano_sezione(s, righe, pari, piano).utile);
}

}  // namespace
