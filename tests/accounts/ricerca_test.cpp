/*
 * Checks the lookup lists and the as-you-type completion of account names against one small chart.
 * The fixture registers customers, suppliers, a sub-account and an agent afresh for each test and
 * shortens the lists, so the expected rows can be written out in full. The search cases pass a
 * member number and a typed text, compare the rows and the selected index, then turn the selected
 * row into what the caller receives. The completion cases reuse that chart and feed one key at a
 * time, with a source that decides which kinds of entry may be proposed.
 */
#include "accounts/ricerca.h"

#include <gtest/gtest.h>

#include "accounts/completamento.h"
#include "core/descrizioni.h"
#include "piano_prova.h"
#include "support/archivi_prova.h"

namespace {

using namespace accounts;

// A party's row: the name padded to 31 columns, then the town. Enter hands back just 30 columns of
// name, so the expected results use riempi(name, 30) instead of this helper.
std::string nc(const std::string& nome, const std::string& citta) { return riempi(nome, 31) + citta; }

// The predefined chart with customers, suppliers, a sub-account and an agent; lists of at most 3 entries.
class ChartSearch : public ::testing::Test {
protected:
    test::PianoProva p;
    void SetUp() override {
        p.parte(true, "Alfa Spa", "Milano");
        p.parte(true, "Beta & C. Snc", "Roma");
        p.parte(true, "Gamma Srl", "Torino");
        p.parte(true, "Delta", "Bari");
        p.parte(false, "Fornitore Uno", "Pisa");
        p.parte(false, "Omega Srl", "Lecce");
        p.registra(Livello::Sottoconto, "Cassa", "Costi diversi");
        // No procedure registers agents: the record as readers expect it.
        core::RecPianoConti agente;
        agente.descrizione = "Zorzi Agente";
        agente.tipo_conto = TIPO_AGENTE;
        agente.chiave_tipo = "agZorzi Agente";
        // Written straight into the file under a fixed code. The kind key, prefix plus
        // description, is filled by hand above because nothing derives it on this path.
        ASSERT_EQ(test::scrivi_da_solo(p.ctx.hnd_pc, "00090", agente, core::INSERISCI), core::STATO_OK);
        p.ctx.rec_param_lettura.max_descrizioni_ricerca = 3;
    }
};

TEST_F(ChartSearch, EachMemberListsItsEntriesFromTheTypedText) {
    struct Caso {
        int membro;
        std::string testo;
        std::vector<std::string> righe;
        int selezionata;
        std::string invio;  // what Enter on the selected line hands back
    };
    const std::string beta30 = riempi("Beta & C. Snc", 30);
    // The typed text is a starting point, not a filter: "Bz" fits no name, so the list opens at
    // Delta and still selects row 0, while "Zeta" lies past the last customer and gives no rows
    // and -1. Member 1 returns five rows although the limit is 3, and member 4 returns a row with
    // nothing selected.
    const Caso casi[] = {
        {2, "", {nc("Alfa Spa", "Milano"), nc("Beta & C. Snc", "Roma"), nc("Delta", "Bari")}, 0,
         riempi("Alfa Spa", 30)},
        {2, "beta & c. snc", {nc("Beta & C. Snc", "Roma"), nc("Delta", "Bari"), nc("Gamma Srl", "Torino")}, 0, beta30},
        {2, "Bz", {nc("Delta", "Bari"), nc("Gamma Srl", "Torino")}, 0, riempi("Delta", 30)},
        {2, "Zeta", {}, -1, ""},
        {3, "", {nc("Fornitore Uno", "Pisa"), nc("Omega Srl", "Lecce")}, 0, riempi("Fornitore Uno", 30)},
        {8, "O", {nc("Omega Srl", "Lecce")}, 0, riempi("Omega Srl", 30)},
        {7, "Fornitore", {nc("Fornitore Uno", "Pisa"), nc("Gamma Srl", "Torino"), nc("Omega Srl", "Lecce")}, 0,
         riempi("Fornitore Uno", 30)},
        {5, "Iva", {"Iva a detraibilità differita", "Iva acquisti", "Iva ad esigibilità differita"}, 0,
         "Iva a detraibilità differita"},
        {6, "Costi", {"Delta", "Fornitore Uno", "Gamma Srl"}, 0, "Delta"},
        {1, "Iva vendite", {"Iva vendite", "Omega Srl", "Profitti e perdite", "Ricavi", "Ricavi diversi"}, 0, "Iva vendite"},
        {4, "qualsiasi", {"Zorzi Agente"}, -1, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.membro) + " '" + c.testo + "'");
        ElencoRicerca e = elenca_ricerca(p.ctx, c.membro, c.testo);
        EXPECT_EQ(e.righe, c.righe);
        EXPECT_EQ(e.selezionata, c.selezionata);
        // The index is tested before use: member 4 has a row but no selection, and Enter then
        // yields an empty text.
        std::string invio = e.selezionata >= 0 ? risultato_riga(c.membro, e.righe[e.selezionata]) : "";
        EXPECT_EQ(invio, c.invio);
    }
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
}

TEST_F(ChartSearch, EarlierEntriesComeFirstWhenTheOptionIsOn) {
    p.ctx.rec_param_lettura.ricerca_con_precedenti = 1;
    ElencoRicerca e = elenca_ricerca(p.ctx, 2, "Delta");
    // The limit of 3 does not cap the whole list: two customers precede Delta and two start from
    // it, four rows in all. The selected index equals the number of earlier rows, here 2.
    EXPECT_EQ(e.righe, (std::vector<std::string>{nc("Alfa Spa", "Milano"), nc("Beta & C. Snc", "Roma"),
                                                 nc("Delta", "Bari"), nc("Gamma Srl", "Torino")}));
    EXPECT_EQ(e.selezionata, 2);
    // Earlier entries of another kind end that part too: the sub-accounts stop at the suppliers.
    e = elenca_ricerca(p.ctx, 5, "Abbuoni su acquisti");
    EXPECT_EQ(e.righe.front(), "Abbuoni su acquisti");
    EXPECT_EQ(e.selezionata, 0);
}

class Completion : public ChartSearch {};

// The expected result holds, in order, whether the key was handled, the new text, where the
// selected rest starts and how long it is. "Iv" plus a gives a start of 3 and 28 - 3 = 25 selected
// characters; the à counts as one, though UTF-8 stores it in two bytes. A proposal brings the
// stored letter case; with no acceptable entry the typed text stays, so "al" plus f gives "alf".
TEST_F(Completion, KeysTypedAtTheEndProposeTheNextEntryOfAnAcceptedKind) {
    const std::string iva_det = "Iva a detraibilità differita";
    struct Caso {
        std::string testo;
        int cursore;
        char32_t tasto;
        FonteConti fonte;
        Completamento atteso;
    };
    const Caso casi[] = {
        {"Iv", 2, U'a', fonte_tutte(), {true, iva_det, 3, 25}},
        {"iva ", 4, U'v', fonte_tutte(), {true, "Iva vendite", 5, 6}},
        {"I", 1, U'v', fonte_tutte(), {true, "Iv", 2, 0}},            // two characters: no lookup
        {"Iva", 3, TASTO_BACKSPACE, fonte_tutte(), {true, "Iv", 2, 0}},
        {"", 0, TASTO_BACKSPACE, fonte_tutte(), {}},                   // the field's own
        {"Iva", 1, U'x', fonte_tutte(), {}},                           // typing in the middle
        {iva_det, 3, U'x', fonte_tutte(), {}},                         // over a proposal's selected rest
        {"Iva", 3, TASTO_INVIO, fonte_tutte(), {}},
        {"Iva", 3, TASTO_TAB, fonte_tutte(), {}},
        {"Cost", 4, U'i', fonte_tutte(), {true, "Costi", 5, 0}},       // exact, though "Costi diversi" follows
        {"Cre", 3, U'd', fonte_movimentabili(), {true, "Cred", 4, 0}}, // next is the ledger "Crediti": refused
        {"Cre", 3, U'd', fonte_tutte(), {true, "Crediti", 4, 3}},
        {"al", 2, U'f', fonte_tipo(TIPO_CLIENTE), {true, "Alfa Spa", 3, 5}},
        {"al", 2, U'f', fonte_tipo(TIPO_FORNITORE), {true, "alf", 3, 0}},
        {"Ome", 3, U'g', fonte_clienti_fornitori(), {true, "Omega Srl", 4, 5}},
        {"Ca", 2, U's', fonte_tipo(TIPO_SOTTOCONTO), {true, "Cassa", 3, 2}},
        {"Ca", 2, U'x', fonte_tipo(TIPO_SOTTOCONTO), {true, "Cax", 3, 0}},
    };
    for (const auto& c : casi) {
        // The key is traced as a number because Backspace, Enter and Tab have no printable form.
        SCOPED_TRACE(c.testo + " + " + std::to_string(static_cast<int>(c.tasto)));
        EXPECT_EQ(completa_nome_conto(p.ctx, c.testo, c.cursore, c.tasto, c.fonte), c.atteso);
    }
}

TEST_F(Completion, DescriptionsComeFromTheDictionary) {
    core::memorizza_descrizione(p.ctx, "Pagamento affitto");
    core::memorizza_descrizione(p.ctx, "Pagamento bolletta");
    // The 12 typed characters "Pagamento bo" rule out the first stored text; the second has 18, so
    // 6 are selected from position 12.
    EXPECT_EQ(completa_descrizione(p.ctx, "Pagamento b", 11, U'o'),
              (Completamento{true, "Pagamento bolletta", 12, 6}));
    EXPECT_EQ(completa_descrizione(p.ctx, "Pa", 2, U'x'), (Completamento{true, "Pax", 3, 0}));
}

}  // namespace
