#include <gtest/gtest.h>

#include "accounts/piano_conti.h"

namespace {

using namespace accounts;
using core::RecPianoConti;

TEST(ChartOfAccounts, DerivedFieldsFollowTheKindAndTheParent) {
    // A new company registers a ledger, an account under it, a sub-account under that, then a customer and a
    // supplier, and a sub-account of "Costi diversi".
    RecPianoConti mastro = nuovo_mastro("00051", "Immobilizzazioni", NATURA_PATRIMONIALE);
    RecPianoConti conto = nuovo_conto("00052", "Fabbricati", mastro);
    RecPianoConti sotto = nuovo_sottoconto("00053", "Capannone", conto);
    RecPianoConti cliente = nuovo_cliente("00054", "Verdi Snc");
    RecPianoConti fornitore = nuovo_fornitore("00055", "Neri Spa");
    RecPianoConti costi = nuovo_conto("00010", "Costi diversi", nuovo_mastro("00004", "Costi", NATURA_ECONOMICA));
    RecPianoConti spesa = nuovo_sottoconto("00056", "Cancelleria", costi);

    struct Caso {
        const RecPianoConti* voce;
        const char *tipo, *natura, *mastro, *conto, *completo, *chiave_tipo, *chiave_nominativo;
    };
    const Caso casi[] = {
        {&mastro, "m", "p", "00051", "", "000510000000000", "xImmobilizzazioni", "ssImmobilizzazioni"},
        {&conto, "cc", "p", "00051", "00052", "000510005200000", "xFabbricati", "ssFabbricati"},
        {&sotto, "s", "p", "00051", "00052", "000510005200053", "sCapannone", "ssCapannone"},
        {&cliente, "c", "p", "00001", "00005", "000010000500054", "cVerdi Snc", "cfVerdi Snc"},
        {&fornitore, "f", "p", "00002", "00006", "000020000600055", "fNeri Spa", "cfNeri Spa"},
        {&spesa, "s", "e", "00004", "00010", "000040001000056", "sCancelleria", "ssCancelleria"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.completo);
        EXPECT_EQ(c.voce->tipo_conto, c.tipo);
        EXPECT_EQ(c.voce->natura, c.natura);
        EXPECT_EQ(c.voce->codice_mastro, c.mastro);
        EXPECT_EQ(c.voce->codice_conto, c.conto);
        EXPECT_EQ(c.voce->codice_completo, c.completo);
        EXPECT_EQ(c.voce->chiave_tipo, c.chiave_tipo);
        EXPECT_EQ(c.voce->chiave_nominativo, c.chiave_nominativo);
        EXPECT_EQ(c.voce->saldo_finale, 0.0);
    }

    // A changed description takes its keys with it.
    cliente.descrizione = "Verdi & Figli Snc";
    aggiorna_chiavi(cliente);
    EXPECT_EQ(cliente.chiave_tipo, "cVerdi & Figli Snc");
    EXPECT_EQ(cliente.chiave_nominativo, "cfVerdi & Figli Snc");
}

TEST(ChartOfAccounts, BalancesRoundToFourDecimalsHalvesAwayFromZero) {
    // The rule of every amount: a tie goes away from zero whatever the digit before it, negatives mirrored.
    struct Caso {
        double importo, atteso;
    };
    const Caso casi[] = {
        // Ties.
        {0.12345, 0.1235},
        {-0.12345, -0.1235},
        {2.00025, 2.0003},
        {-2.00025, -2.0003},
        {2.00015, 2.0002},
        {1234.56785, 1234.5679},
        {-1234.56785, -1234.5679},
        {0.00005, 0.0001},
        {-0.00005, -0.0001},
        {99999.99995, 100000.0},
        {-99999.99995, -100000.0},
        // Not ties: the nearest value; the decimal value counts, not the binary one.
        {0.123451, 0.1235},
        {-0.1234499, -0.1234},
        {2.00004999, 2.0},
        {-0.00004, 0.0},
        {100.005, 100.005},
        {0.1 + 0.2, 0.3},
        {1300.0, 1300.0},
        {-350.0, -350.0},
        {1234567.89, 1234567.89},
        // Beyond the digits a double keeps at the fourth decimal: left as it is.
        {1.0e15, 1.0e15},
        {-1.0e15, -1.0e15},
    };
    for (const auto& c : casi) EXPECT_EQ(arrotonda_saldo(c.importo), c.atteso) << c.importo;
}

}  // namespace
