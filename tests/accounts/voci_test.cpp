/*
 * Exercises the whole life of a chart entry: registration, change and deletion, including what is
 * refused and what the user is asked. A shared fixture opens a fresh chart and records the
 * messages; a test queues the answers beforehand, calls the procedure, then compares the outcome,
 * the prompts shown and the stored record. The change tests also read the log, and one runs a
 * second process that posts to the same entry meanwhile. Cases in a table share one chart, so an
 * earlier case can prepare or block a later one.
 */
#include "accounts/voci.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "core/errori.h"
#include "piano_prova.h"
#include "support/archivi_prova.h"
#include "support/processi.h"

namespace {

using namespace accounts;
using core::RISPOSTA_NO;
using core::RISPOSTA_SI;

class NewEntry : public ::testing::Test {
protected:
    test::PianoProva p;
    // The prompts alone, in the order shown. Comparing the whole list also proves that no further
    // message appeared.
    std::vector<std::string> messaggi() {
        std::vector<std::string> v;
        for (const auto& c : p.amb.messaggi.chiamate) v.push_back(c.prompt);
        return v;
    }
};

// The full code joins three parts of five digits, ledger, account and own code, with zeros for a
// level not reached: 00051 + 00052 + 00053 for the sub-account, 00051 and ten zeros for the
// ledger. The kind key is a prefix plus the trimmed description, and nature passes down from the
// ledger.
TEST_F(NewEntry, LedgerAccountAndSubAccountTakeTheNextCodesAndTheirDerivedFields) {
    EXPECT_EQ(p.registra(Livello::Mastro, "Banche", {}, NATURA_PATRIMONIALE), "00051");
    EXPECT_EQ(p.registra(Livello::Conto, "Conti correnti", "Banche"), "00052");
    EXPECT_EQ(p.registra(Livello::Sottoconto, "  Banca Intesa  ", "Conti correnti", {}, "1000,00"), "00053");
    EXPECT_TRUE(messaggi().empty()) << p.amb.messaggi.tutto();

    auto m = p.voce("00051");
    EXPECT_EQ(m.tipo_conto, "m");
    EXPECT_EQ(m.natura, "p");
    EXPECT_EQ(m.codice_completo, "000510000000000");
    EXPECT_EQ(m.chiave_tipo, "xBanche");
    auto c = p.voce("00052");
    EXPECT_EQ(c.codice_completo, "000510005200000");
    EXPECT_EQ(c.natura, "p");
    auto s = p.voce("00053");
    EXPECT_EQ(s.descrizione, "Banca Intesa");
    EXPECT_EQ(s.codice_mastro, "00051");
    EXPECT_EQ(s.codice_conto, "00052");
    EXPECT_EQ(s.codice_completo, "000510005200053");
    EXPECT_EQ(s.chiave_tipo, "sBanca Intesa");
    EXPECT_EQ(s.chiave_nominativo, "ssBanca Intesa");
    EXPECT_EQ(s.saldo_iniziale, 1000);
    EXPECT_EQ(s.saldo_finale, 1000);

    // A sub-account of "Costi diversi" takes its ledger and nature.
    std::string spesa = p.registra(Livello::Sottoconto, "Cancelleria", "Costi diversi");
    // Costi diversi is account 00010 under ledger 00004; the new code completes the fifteen
    // digits.
    EXPECT_EQ(p.voce(spesa).codice_completo, "0000400010" + spesa);
    EXPECT_EQ(p.voce(spesa).natura, "e");
    // The owner lists grow at once.
    auto mastri = descrizioni_del_tipo(p.ctx, TIPO_MASTRO);
    EXPECT_EQ(mastri, (std::vector<std::string>{"Banche", "Conti di apertura e chiusura", "Costi", "Crediti", "Debiti",
                                                "Ricavi", "Risultato economico"}));
}

// Some cases break two rules at once, which fixes the order of the checks. A duplicate description
// without an owner reports the duplicate, and an account with neither description nor ledger
// reports the ledger. The duplicate check ignores outer spaces and letter case.
TEST_F(NewEntry, InputErrorsComeInTheirOrderAndWriteNothing) {
    ASSERT_EQ(p.registra(Livello::Sottoconto, "Banca Intesa", "Costi diversi"), "00051");
    // One character over the 30 that a description may have.
    const std::string lunga(31, 'a');
    struct Caso {
        Livello livello;
        std::string descrizione, proprietario, messaggio;
    };
    const Caso casi[] = {
        {Livello::Sottoconto, "Banca Intesa", "Costi diversi", MSG_DESCRIZIONE_GIA_REGISTRATA},
        {Livello::Sottoconto, "  banca intesa ", "", MSG_DESCRIZIONE_GIA_REGISTRATA},
        {Livello::Conto, "", "", MSG_NESSUN_MASTRO},
        {Livello::Sottoconto, "Altro", "", MSG_NESSUN_CONTO},
        {Livello::Mastro, "   ", "", MSG_NESSUNA_DESCRIZIONE},
        {Livello::Mastro, lunga, "", MSG_DESCRIZIONE_LUNGA},
        {Livello::Sottoconto, "Anticipi", "Crediti clienti", MSG_RISERVATO_CLIENTI},
        {Livello::Sottoconto, "Anticipi", "Debiti verso fornitori", MSG_RISERVATO_FORNITORI},
        {Livello::Sottoconto, "Anticipi", "Costi", MSG_NESSUN_CONTO},  // a ledger is not an account
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.descrizione + "/" + c.proprietario);
        // Cleared for each case, so the prompts compared below belong to this attempt alone.
        p.amb.messaggi.azzera();
        DatiNuovaVoce d{c.livello, c.descrizione, c.proprietario, NATURA_PATRIMONIALE, {}};
        EXPECT_EQ(registra_nuova_voce(p.ctx, d).esito, EsitoNuovaVoce::Rifiutata);
        EXPECT_EQ(messaggi(), (std::vector<std::string>{c.messaggio}));
        EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, "Errore");
        // The counter stays at 51, the code of Banca Intesa: a refused entry uses up no code.
        EXPECT_EQ(p.contatore(), 51);
        EXPECT_FALSE(p.esiste("00052"));
    }
}

TEST_F(NewEntry, CodesAlreadyInTheFileArePassedOverAndTheLastCodeIsNeverCut) {
    // The two records below are inserted directly, without moving the counter. With the counter at
    // 60 the next codes 61 and 62 are taken, so the search has to go on to 63 and leave the
    // counter there.
    p.imposta_contatore(60);
    core::RecPianoConti occupata = nuovo_mastro("00061", "Occupata 61", NATURA_PATRIMONIALE);
    ASSERT_EQ(test::scrivi_da_solo(p.ctx.hnd_pc, "00061", occupata, core::INSERISCI), core::STATO_OK);
    occupata = nuovo_mastro("00062", "Occupata 62", NATURA_PATRIMONIALE);
    ASSERT_EQ(test::scrivi_da_solo(p.ctx.hnd_pc, "00062", occupata, core::INSERISCI), core::STATO_OK);
    EXPECT_EQ(p.registra(Livello::Sottoconto, "Cassa", "Costi diversi"), "00063");
    EXPECT_EQ(p.voce("00063").descrizione, "Cassa");
    EXPECT_EQ(p.contatore(), 63);

    // The next code would need six digits. The entry is refused, the counter keeps its value and
    // nothing is stored.
    p.imposta_contatore(99999);
    EXPECT_EQ(p.registra(Livello::Sottoconto, "Oltre", "Costi diversi"), "");
    EXPECT_EQ(messaggi(), (std::vector<std::string>{MSG_CODICI_ESAURITI}));
    EXPECT_EQ(p.contatore(), 99999);
    EXPECT_FALSE(cerca_voce(p.ctx, "Oltre"));
}

TEST_F(NewEntry, TextWithQuotesWildcardsOrSqlIsStoredTrimmedAndFoundExactly) {
    const std::string testi[] = {"L'Aquila \"centro\"", "R&D", "Sconti 100%", "Voce_1",
                                 "x'); DROP TABLE pc;--"};
    // Near matches for the texts above: were % and _ read as wildcards, "Sconti 100%" would also
    // fit "Sconti 1000" and "Voce_1" would fit "VoceX1".
    p.registra(Livello::Sottoconto, "Sconti 1000", "Costi diversi");
    p.registra(Livello::Sottoconto, "VoceX1", "Costi diversi");
    for (const auto& t : testi) {
        SCOPED_TRACE(t);
        std::string codice = p.registra(Livello::Sottoconto, " " + t + "  ", "Costi diversi");
        ASSERT_FALSE(codice.empty()) << p.amb.messaggi.tutto();
        auto v = cerca_voce(p.ctx, t);
        ASSERT_TRUE(v);
        // Comparing the code as well shows that the entry just registered was found, not a
        // neighbour that resembles it.
        EXPECT_EQ(v->codice, codice);
        EXPECT_EQ(v->voce.descrizione, t);
    }
    // Neither text is stored literally; each would find something if its last character worked as
    // a wildcard.
    EXPECT_FALSE(cerca_voce(p.ctx, "Sconti 100_"));
    EXPECT_FALSE(cerca_voce(p.ctx, "Voce%"));
}

class EntryChange : public NewEntry {
protected:
    // Reads the whole log. A file that cannot be opened gives an empty string, so "no log yet" and
    // "nothing logged" compare alike.
    std::string log() {
        std::ifstream f(core::percorso_log(p.ctx), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

// The warning is chosen from the code alone, without looking at the chart. 00051, the first code
// given to a new entry, has none; 00025 has a warning but no original description to quote.
TEST_F(EntryChange, PredefinedEntriesWarnWithTheirOriginalDescription) {
    EXPECT_EQ(avviso_voce_predefinita("00051"), "");
    std::string iva = avviso_voce_predefinita("00012");
    EXPECT_EQ(iva.substr(0, 60), "Si sta variando un mastro o conto o sottoconto predefinito i");
    EXPECT_TRUE(iva.ends_with("L'impostazione originaria è: Iva vendite")) << iva;
    EXPECT_TRUE(avviso_voce_predefinita("00025").ends_with("L'impostazione originaria è: "));
    EXPECT_TRUE(avviso_voce_predefinita("00022").ends_with(": Crediti clienti ric. bancarie"));
}

// A change of letter case is neither a duplicate of the entry itself nor a rename to be confirmed,
// so no message may appear.
TEST_F(EntryChange, OpeningBalanceAndLetterCaseChangeWithoutQuestionsAndAreLogged) {
    std::string banca = p.registra(Livello::Sottoconto, "banca", "Costi diversi", {}, "100");
    p.posta(banca, 30, 50);
    EXPECT_EQ(varia_voce(p.ctx, banca, "banca", "banca", "Banca ", *core::Valuta::da_testo("250,50")),
              EsitoVariazione::Variata);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
    auto r = p.voce(banca);
    EXPECT_EQ(r.descrizione, "Banca");
    EXPECT_EQ(r.chiave_tipo, "sBanca");
    EXPECT_EQ(r.saldo_iniziale, 250.5);
    EXPECT_EQ(r.progressivo_dare, 30);
    // 250,50 + 30 - 50 = 230,50: the closing balance is worked out again from the new opening one,
    // and the postings stay as they were.
    EXPECT_EQ(r.saldo_finale, 230.5);
    EXPECT_NE(log().find("Variata voce del piano dei conti " + banca + " banca / Banca "), std::string::npos) << log();
}

TEST_F(EntryChange, ARenameIsCheckedAskedAndRebuildsTheKeysOfItsKind) {
    std::string cliente = p.parte(true, "Verdi Snc", "Torino");
    p.registra(Livello::Sottoconto, "Cassa", "Costi diversi");

    // Refusals first: each leaves the entry as it was and writes no log line.
    struct Caso {
        std::string nuova;
        int risposta;
        EsitoVariazione esito;
        std::string messaggio;
    };
    // An empty or already used description is refused outright; a valid new one leads to the
    // question, and answering no leaves the entry alone. "cassa" collides with Cassa because
    // letter case is ignored.
    const Caso casi[] = {
        {"  ", 0, EsitoVariazione::Rifiutata, MSG_DESCRIZIONE_MANCANTE},
        {"cassa", 0, EsitoVariazione::Rifiutata, MSG_DESCRIZIONE_GIA_REGISTRATA},
        {"Verdi & Figli", RISPOSTA_NO, EsitoVariazione::NonConfermata, DOMANDA_DESCRIZIONE_CAMBIATA},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nuova);
        p.amb.messaggi.azzera();
        // An answer is queued just for the case that reaches the question; 0 stands for none
        // expected.
        if (c.risposta) p.amb.messaggi.risposte = {c.risposta};
        EXPECT_EQ(varia_voce(p.ctx, cliente, "Verdi Snc", "Verdi Snc", c.nuova, {}), c.esito);
        EXPECT_EQ(messaggi(), (std::vector<std::string>{c.messaggio}));
        EXPECT_EQ(p.voce(cliente).descrizione, "Verdi Snc");
    }
    EXPECT_EQ(log(), "");

    p.amb.messaggi.azzera();
    p.amb.messaggi.risposte = {RISPOSTA_SI};
    EXPECT_EQ(varia_voce(p.ctx, cliente, "Verdi Snc", "Verdi Snc", "Verdi & Figli", {}), EsitoVariazione::Variata);
    EXPECT_EQ(p.amb.messaggi.chiamate.at(0).stile, core::MSG_DOMANDA_NO);
    auto r = p.voce(cliente);
    // Both keys contain the description and must follow it, each with the prefix of its kind. The
    // town shows that the other fields of the record survive the rename.
    EXPECT_EQ(r.chiave_tipo, "cVerdi & Figli");
    EXPECT_EQ(r.chiave_nominativo, "cfVerdi & Figli");
    EXPECT_EQ(r.citta, "Torino");

    // Nothing looked up, or the entry gone: nothing written, no log line added.
    std::string prima = log();
    EXPECT_EQ(varia_voce(p.ctx, "", "", "x", "Nuova", {}), EsitoVariazione::NessunaVoce);
    EXPECT_EQ(varia_voce(p.ctx, "00999", "Sparita", "Sparita", "Sparita", {}), EsitoVariazione::NessunaVoce);
    EXPECT_EQ(log(), prima);
    EXPECT_FALSE(cerca_voce(p.ctx, "Nuova"));
}

// The other process adds 1 to the debit total 300 times while this one keeps rewriting the opening
// balance of the same record. If a change wrote back totals read earlier, postings made in between
// would be lost and the sum would fall short of 300.
TEST_F(EntryChange, RunningTotalsPostedByAnotherProcessMeanwhileAreKept) {
    std::string banca = p.registra(Livello::Sottoconto, "Banca", "Costi diversi");
    pid_t altro = test::avvia_processo({ACCOUNTS_WORKER, p.amb.dir.dir(), "AB", "2025", "progressivi", "300", banca, "1"});
    ASSERT_GT(altro, 0);
    // Change the opening balance over and over while the other process posts.
    auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for the first posting, so that the changes really overlap with the other process.
    while (p.voce(banca).progressivo_dare == 0 && std::chrono::steady_clock::now() < fine) {}
    int volte = 0;
    while (p.voce(banca).progressivo_dare < 300 && std::chrono::steady_clock::now() < fine) {
        ++volte;
        // The n-th round sets the opening balance to n units, n * 100 cents, so the stored value
        // must equal the number of rounds. The description stays the same, so no question is
        // asked.
        ASSERT_EQ(varia_voce(p.ctx, banca, "Banca", "Banca", "Banca", core::Valuta::da_centesimi(volte * 100)),
                  EsitoVariazione::Variata);
    }
    // Waits for the worker to end before the final reads, and checks that it finished without
    // error.
    EXPECT_EQ(test::attendi_processo(altro), 0);
    EXPECT_GT(volte, 1);
    auto r = p.voce(banca);
    EXPECT_EQ(r.saldo_iniziale, volte);
    EXPECT_EQ(r.progressivo_dare, 300);
    EXPECT_EQ(r.saldo_finale, volte + 300);
    // The postings reach the account above as well, so its total must be complete too.
    EXPECT_EQ(p.voce(CONTO_COSTI_DIVERSI).progressivo_dare, 300);
}

class EntryDeletion : public NewEntry {};

// The entries are set up so that each refusal has a single cause. Mossa is posted with 100 on both
// sides: its balance is zero, yet the recorded values still block deletion, just as an opening
// balance does without any posting.
TEST_F(EntryDeletion, RefusalsAndTheQuestion) {
    std::string mastro = p.registra(Livello::Mastro, "Banche");
    std::string conto = p.registra(Livello::Conto, "Conti correnti", "Banche");
    std::string mossa = p.registra(Livello::Sottoconto, "Mossa", "Costi diversi");
    p.posta(mossa, 100, 100);
    p.registra(Livello::Sottoconto, "Con saldo", "Costi diversi", {}, "5");
    std::string libera = p.registra(Livello::Sottoconto, "Libera", "Costi diversi");

    struct Caso {
        std::string descrizione;
        std::vector<int> risposte;
        EsitoCancellazione esito;
        std::vector<std::string> messaggi;
    };
    // The order of the cases matters. Banche is refused while Conti correnti belongs to it and can
    // be deleted once that account is gone; Libera survives the first answer and is removed by the
    // second.
    const Caso casi[] = {
        {"", {}, EsitoCancellazione::Vuota, {}},
        {"Inesistente", {}, EsitoCancellazione::NonTrovata, {}},
        {"Crediti clienti", {}, EsitoCancellazione::Rifiutata, {MSG_CONTO_PREDEFINITO}},
        {"Mossa", {}, EsitoCancellazione::Rifiutata, {MSG_VALORI_REGISTRATI}},
        {"Con saldo", {}, EsitoCancellazione::Rifiutata, {MSG_VALORI_REGISTRATI}},
        {"Banche", {}, EsitoCancellazione::Rifiutata, {MSG_CONTI_ASSOCIATI}},
        {"Libera", {RISPOSTA_NO}, EsitoCancellazione::NonConfermata, {DOMANDA_CANCELLAZIONE}},
        {"Libera", {RISPOSTA_SI}, EsitoCancellazione::Cancellata, {DOMANDA_CANCELLAZIONE}},
        {"Conti correnti", {RISPOSTA_SI}, EsitoCancellazione::Cancellata, {DOMANDA_CANCELLAZIONE}},
        {"Banche", {RISPOSTA_SI}, EsitoCancellazione::Cancellata, {DOMANDA_CANCELLAZIONE}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.descrizione);
        p.amb.messaggi.azzera();
        // Replaces the queue for each case; a refusal is expected before any question, so those
        // cases need no answer.
        p.amb.messaggi.risposte = c.risposte;
        EXPECT_EQ(cancella_voce(p.ctx, c.descrizione), c.esito);
        EXPECT_EQ(messaggi(), c.messaggi);
    }
    EXPECT_FALSE(p.esiste(libera));
    EXPECT_FALSE(p.esiste(conto));
    EXPECT_FALSE(p.esiste(mastro));
    EXPECT_TRUE(p.esiste(mossa));
}

TEST_F(EntryDeletion, EntriesWithoutADescriptionStillKeepTheirLedger) {
    std::string mastro = p.registra(Livello::Mastro, "Banche");
    std::string conto = p.registra(Livello::Conto, "Conti correnti", "Banche");
    // An account whose description is empty is absent from the description index, not from the chart.
    core::RecPianoConti r = p.voce(conto);
    r.descrizione.clear();
    // The keys are derived from the description, so they are rebuilt before the record is written
    // back.
    aggiorna_chiavi(r);
    ASSERT_EQ(test::scrivi_da_solo(p.ctx.hnd_pc, conto, r, core::AGGIORNA), core::STATO_OK);
    // If the check overlooked the account, this queued yes would let the deletion through and the
    // ledger would be gone.
    p.amb.messaggi.risposte = {RISPOSTA_SI};
    EXPECT_EQ(cancella_voce(p.ctx, "Banche"), EsitoCancellazione::Rifiutata);
    EXPECT_TRUE(p.esiste(mastro));
}

}  // namespace
