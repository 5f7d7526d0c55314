// Automated posting schemes and the posting by scheme, as regxx and MCXX call them.
#include "journal/causali_automatiche.h"

#include <gtest/gtest.h>

#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "prima_nota_prova.h"

namespace {

using namespace core;
using namespace journal;
using test::euro;

// Keeps a posting fixture with its chart of accounts and one valid scheme, from which the tests
// derive their variants by changing single rows.
class PostingSchemeTest : public ::testing::Test {
protected:
    test::PrimaNotaProva p;

    // "Fitti passivi" Dare with "gen", an empty row, "Banca c/c" Avere.
    static CausaleAutomatica affitto() {
        // Row 1 stays empty on purpose: the gap must survive saving and loading, and must not
        // become a journal line when the scheme is posted.
        CausaleAutomatica c;
        c.descrizione = "Affitto locali";
        c.righe[0] = {"Fitti passivi", "gen", SEGNO_DARE};
        c.righe[2] = {"Banca c/c", "", SEGNO_AVERE};
        return c;
    }
    // The schemes' file as text, for comparisons before and after. It belongs to the company and
    // not to a year, hence di_azienda.
    std::string ax() { return test::contenuto(p.amb.store, NomeArchivio::di_azienda("AB", "ax")); }
};

TEST_F(PostingSchemeTest, SavedSchemesReadBackReplaceWithoutAskingListInKeyOrderAndDelete) {
    ASSERT_EQ(registra_causale(p.ctx, "AFFITTO", affitto()), EsitoCausale::Registrata);
    CausaleAutomatica altra = affitto();
    altra.descrizione = "Acqua";
    altra.righe[0].aggiunta = "";
    ASSERT_EQ(registra_causale(p.ctx, "Acqua e luce", altra), EsitoCausale::Registrata);
    // Keys sort by character code, where "F" comes before "c"; an order that ignores case would
    // put "Acqua e luce" first.
    EXPECT_EQ(codici_causali(p.ctx), (std::vector<std::string>{"AFFITTO", "Acqua e luce"}));

    CausaleAutomatica letta;
    ASSERT_EQ(leggi_causale(p.ctx, "AFFITTO", letta), STATO_OK);
    EXPECT_EQ(letta, affitto());
    // The code must match whole: neither a prefix nor an empty code may fall on the nearest
    // scheme.
    EXPECT_EQ(leggi_causale(p.ctx, "AFFITT", letta), STATO_NON_TROVATO);
    EXPECT_EQ(leggi_causale(p.ctx, "", letta), STATO_NON_TROVATO);

    // The same code again replaces the scheme without a question.
    CausaleAutomatica nuova = affitto();
    nuova.righe[0].aggiunta = "feb";
    nuova.righe[5] = {"", "resto", SEGNO_DARE};  // a side on a row without account is not kept
    ASSERT_EQ(registra_causale(p.ctx, "AFFITTO", nuova), EsitoCausale::Registrata);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
    ASSERT_EQ(leggi_causale(p.ctx, "AFFITTO", letta), STATO_OK);
    // Only the side is dropped from the row without account; its text "resto" is expected back.
    nuova.righe[5].segno = "";
    EXPECT_EQ(letta, nuova);

    EXPECT_EQ(elimina_causale(p.ctx, "AFFITTO"), STATO_OK);
    EXPECT_EQ(leggi_causale(p.ctx, "AFFITTO", letta), STATO_NON_TROVATO);
    EXPECT_EQ(codici_causali(p.ctx), (std::vector<std::string>{"Acqua e luce"}));
}

TEST_F(PostingSchemeTest, SaveChecksInOrderAndARefusalWritesNothing) {
    // One departure from the valid scheme and the error it must give. `riga` is the zero-based row
    // at fault, or -1 when the error concerns the scheme as a whole.
    struct Caso {
        const char* nome;
        std::string codice;
        std::function<void(CausaleAutomatica&)> cambia;
        ErroreCausale errore;
    };
    const Caso casi[] = {
        {"no code", "", [](CausaleAutomatica&) {}, {MSG_CAUSALE_MANCANTE, -1}},
        {"an account without side", "X", [](CausaleAutomatica& c) { c.righe[4] = {"Fitti passivi", "", ""}; },
         {MSG_SCELTA_DARE_AVERE, 4}},
        {"no debit", "X", [](CausaleAutomatica& c) { c.righe[0].segno = SEGNO_AVERE; }, {MSG_NESSUNA_DARE, -1}},
        {"no credit", "X", [](CausaleAutomatica& c) { c.righe[2].segno = SEGNO_DARE; }, {MSG_NESSUNA_AVERE, -1}},
        // Only rows with an account count: a side left on an empty row is no credit row.
        {"credit only on an empty row", "X",
         [](CausaleAutomatica& c) {
             // With row 2 turned to debit, the only credit left stands on row 7, which has no
             // account, so the scheme counts as having none.
             c.righe[2].segno = SEGNO_DARE;
             c.righe[7].segno = SEGNO_AVERE;
         },
         {MSG_NESSUNA_AVERE, -1}},
    };
    // Taken once for all the cases: since a refusal writes nothing, it stays valid from one case
    // to the next.
    const std::string prima = ax();
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CausaleAutomatica c = affitto();
        caso.cambia(c);
        p.amb.messaggi.azzera();
        // The error is reported twice, in `e` for the caller and in a message to the user, and the
        // two must agree.
        ErroreCausale e;
        EXPECT_EQ(registra_causale(p.ctx, caso.codice, c, &e), EsitoCausale::Rifiutata);
        // The texts, not their addresses: a constant's literal may stand at another address in each unit.
        EXPECT_STREQ(e.messaggio, caso.errore.messaggio);
        EXPECT_EQ(e.riga, caso.errore.riga);
        ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(p.amb.messaggi.chiamate[0].prompt, caso.errore.messaggio);
        EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, "Errore");
        EXPECT_EQ(p.amb.messaggi.beeps, 1);
        EXPECT_EQ(ax(), prima);
    }
}

// An empty name is accepted because a scheme may have empty rows; a name that is given must exist
// and be at the level that takes postings.
TEST_F(PostingSchemeTest, RowAccountsAcceptEntriesThatTakePostingsOnly) {
    EXPECT_TRUE(conto_di_causale(p.ctx, ""));
    EXPECT_TRUE(conto_di_causale(p.ctx, "Fitti passivi"));
    EXPECT_FALSE(conto_di_causale(p.ctx, "Banche"));         // a conto
    EXPECT_FALSE(conto_di_causale(p.ctx, "Costi diversi"));  // a mastro
    EXPECT_FALSE(conto_di_causale(p.ctx, "Nessun conto"));
}

class SchemePostingTest : public PostingSchemeTest {
protected:
    // A grid ready to post: the amounts go on rows 0 and 2, where the scheme has its accounts, and
    // the document date stays empty.
    MovimentoGenerico griglia(const char* dare, const char* avere) {
        MovimentoGenerico g = movimento_da_causale(affitto());
        g.data_registrazione = "31/01/2025";
        g.righe[0].dare = euro(dare);
        g.righe[2].avere = euro(avere);
        return g;
    }
};

TEST_F(SchemePostingTest, SchemeRowsPostAsAGenericPosting) {
    // The scheme gives the description, accounts and added texts, while both amounts start empty.
    // RigaGenerica holds no side: it shows only in the column where an amount is typed.
    MovimentoGenerico g = movimento_da_causale(affitto());
    EXPECT_EQ(g.descrizione, "Affitto locali");
    EXPECT_EQ(g.righe[0], (RigaGenerica{"Fitti passivi", "gen", {}, {}}));
    EXPECT_EQ(g.righe[1], RigaGenerica{});
    EXPECT_EQ(g.righe[2], (RigaGenerica{"Banca c/c", "", {}, {}}));

    // A known start makes the numbers below predictable: the next value is 8.
    p.imposta("mc", 7);
    g = griglia("1200", "1200");
    auto r = registra_da_causale(p.ctx, g);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata) << p.amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "8");
    // Each line takes a counter value, and the posting is numbered after its first line: keys 8
    // and 9, both with posting 8. The empty grid row takes none, so the counter ends at 7 + 2 = 9.
    EXPECT_EQ(p.chiavi_giornale(), (std::vector<std::string>{"00000008/8", "00000009/8"}));
    auto righe = p.giornale();
    EXPECT_EQ(righe[0].rec.descrizione, "Affitto locali gen");
    // The space between description and added text is written even when that text is empty.
    EXPECT_EQ(righe[1].rec.descrizione, "Affitto locali ");
    EXPECT_EQ(righe[0].rec.tipo_documento, "mg");
    EXPECT_EQ(righe[0].rec.data_documento, "20250131");  // none typed: the registration date
    // The item reference is the account code followed directly by the document date, here the one
    // taken from the registration.
    EXPECT_EQ(righe[0].rec.riferimento_partita, p.fitti + "20250131");
    EXPECT_EQ(righe[1].rec.codice_conto, p.banca);
    // Debit, credit and balance, the last being debit less credit: 1200 - 0 here, 0 - 1200 for the
    // bank.
    EXPECT_EQ(p.totali(p.fitti), "1200,00/0,00/1200,00");
    EXPECT_EQ(p.totali(p.banca), "0,00/1200,00/-1200,00");
    PrimaNota pn(p.ctx);
    MovimentoRegistrato letto;
    ASSERT_EQ(pn.leggi("8", letto), STATO_OK);
    // The document rows keep account names, not codes, and amounts as text with a leading space;
    // the unused side is " 0", not empty. The blank grid row is not kept.
    EXPECT_EQ(letto.righe_documento, (std::vector<RigaDocumento>{{"Fitti passivi", "gen", " 1200", " 0"},
                                                                 {"Banca c/c", "", " 0", " 1200"}}));
    EXPECT_EQ(p.contatore("mc"), 9);
    EXPECT_EQ(p.contatore("dati"), 2);
    // The generic revision reads it back.
    RevisioneGenerica rev;
    ASSERT_EQ(carica_revisione(p.ctx, "8", rev), STATO_OK);
    EXPECT_EQ(rev.dati.descrizione, "Affitto locali");
}

TEST_F(SchemePostingTest, RefusalsWriteNothing) {
    // An empty `titolo` means that the title is not compared for that case.
    struct Caso {
        const char* nome;
        std::function<void(MovimentoGenerico&)> cambia;
        std::string messaggio;
        std::string titolo;
    };
    // For an imbalance the message is the difference itself, 1200 - 1199,99 = 0,01. The row
    // without amount also leaves the grid unbalanced, yet only its own message is expected, so
    // that check comes before the balance.
    const Caso casi[] = {
        {"unbalanced", [](MovimentoGenerico& g) { g.righe[2].avere = euro("1199,99"); }, "0,01", "SBILANCIO"},
        {"a row left without amount", [](MovimentoGenerico& g) { g.righe[2].avere = {}; }, MSG_CONTO_SENZA_IMPORTO,
         "Errore"},
        {"document after registration", [](MovimentoGenerico& g) { g.data_documento = "01/02/2025"; },
         MSG_DATA_PRECEDENTE, ""},
        {"registration outside the working year", [](MovimentoGenerico& g) { g.data_registrazione = "31/12/2024"; },
         "La data inserita non è valida: la data non è nell'anno di lavoro 2025", ""},
        {"invalid document date", [](MovimentoGenerico& g) { g.data_documento = "31/02/2025"; },
         "La data inserita non è valida: febbraio 2025 ha 28 giorni", ""},
    };
    const std::string prima = p.stato_archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        MovimentoGenerico g = griglia("1200", "1200");
        c.cambia(g);
        p.amb.messaggi.azzera();
        EXPECT_EQ(registra_da_causale(p.ctx, g).esito, EsitoRegistrazione::Rifiutata);
        ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u) << p.amb.messaggi.tutto();
        EXPECT_EQ(p.amb.messaggi.chiamate[0].prompt, c.messaggio);
        if (c.titolo != "") {
            EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, c.titolo);
        }
        EXPECT_EQ(p.stato_archivi(), prima);
    }

    // An account renamed in the chart after the scheme was stored.
    ASSERT_EQ(accounts::varia_voce(p.ctx, p.banca, "Banca c/c", "Banca c/c", "Banca sede", {}),
              accounts::EsitoVariazione::Variata);
    // The rename itself changes the archives, so the comparison needs a new starting state.
    const std::string rinominato = p.stato_archivi();
    p.amb.messaggi.azzera();
    // The grid still carries the old name "Banca c/c". Schemes refer to accounts by name, so a
    // rename in the chart leaves them pointing at nothing.
    MovimentoGenerico g = griglia("1200", "1200");
    EXPECT_EQ(registra_da_causale(p.ctx, g).esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(p.amb.messaggi.tutto(), "Un conto (Banca c/c) non risulta più registrato nel piano dei conti");
    EXPECT_EQ(p.stato_archivi(), rinominato);
}

// A grid without rows gives Registrata although nothing is posted; only the empty number tells the
// caller so.
TEST_F(SchemePostingTest, NoSchemeLoadedWritesNothing) {
    const std::string prima = p.stato_archivi();
    MovimentoGenerico g;
    g.data_registrazione = "31/01/2025";
    auto r = registra_da_causale(p.ctx, g);
    EXPECT_EQ(r.esito, EsitoRegistrazione::Registrata);
    EXPECT_EQ(r.numero, "");
    EXPECT_EQ(p.stato_archivi(), prima);
}

}  // namespace
