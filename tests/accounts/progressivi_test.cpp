/*
 * Checks that posting a debit and a credit to a chart entry raises the totals of that entry, of
 * its account and of its ledger, each once, and keeps every final balance at opening plus debit
 * minus credit. The fixture writes a small chart, the tests post through aggiorna_progressivi, and
 * controlla reads the stored entries back. Other tests cover missing entries, a caller's
 * transaction that is not confirmed, rounding, and two processes posting at the same time.
 */
#include "accounts/progressivi.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "core/store/file_dati.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"
#include "support/processi.h"

namespace {

using namespace core;
using namespace accounts;

Valuta V(double v) { return Valuta::da_double(v); }

// A chart entry as the chart forms write it: a mastro names itself, a conto names its mastro and itself.
RecPianoConti voce(const std::string& descrizione, const std::string& tipo, const std::string& mastro,
                   const std::string& conto, double saldo_iniziale = 0) {
    RecPianoConti r;
    r.descrizione = descrizione;
    r.tipo_conto = tipo;
    r.codice_mastro = mastro;
    r.codice_conto = conto;
    r.saldo_iniziale = saldo_iniziale;
    // An entry without postings has its final balance equal to the opening one, the state from
    // which the expected sums below start.
    r.saldo_finale = saldo_iniziale;
    return r;
}

// One ledger, one account under it and two customers under that account. Opening balances of 40
// and 10 make the levels differ, so a total written to the wrong entry shows.
class RunningTotalsTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    File<RecPianoConti> pc;

    void SetUp() override {
        amb.scegli("AB", "2025");
        amb.crea_file_anno({"pc"});
        ASSERT_EQ(apri_file(amb.ctx, pc, PIANO_CONTI, 1), STATO_OK);
        scrivi("00001", voce("Crediti", "m", "00001", ""));
        scrivi("00005", voce("Clienti", "cc", "00001", "00005", 40));
        scrivi("00100", voce("Rossi Mario", "c", "00001", "00005", 10));
        scrivi("00101", voce("Bianchi Anna", "c", "00001", "00005"));
    }
    void scrivi(const std::string& codice, const RecPianoConti& r) {
        ASSERT_EQ(test::scrivi_da_solo(pc, codice, r, SCRIVI), STATO_OK);
    }
    RecPianoConti leggi(const std::string& codice) {
        RecPianoConti r;
        EXPECT_EQ(pc.leggi_uguale(codice, r), STATO_OK) << codice;
        return r;
    }
    // Debit, credit and final balance of an entry.
    void controlla(const std::string& codice, double dare, double avere, double saldo) {
        RecPianoConti r = leggi(codice);
        // Compared within a few units of the last binary digit, because sums such as 100.1 have no
        // exact double.
        EXPECT_DOUBLE_EQ(r.progressivo_dare, dare) << codice;
        EXPECT_DOUBLE_EQ(r.progressivo_avere, avere) << codice;
        EXPECT_DOUBLE_EQ(r.saldo_finale, saldo) << codice;
    }
};

TEST_F(RunningTotalsTest, ALineRaisesTheEntryItsLedgerAndItsAccountOnceAndATakeBackRestoresThem) {
    // Fills fields that a posting has no business with; they are compared at the end to show that
    // the rewrite of the entry keeps them.
    RecPianoConti prima = leggi("00100");
    prima.tabella_riservata_1[0] = "slot zero";
    prima.condizione_pagamento = "R.D. 30 gg. d.f.";
    scrivi("00100", prima);

    // The same 100 goes to three entries: 10 + 100 = 110 on the customer, 40 + 100 = 140 on the
    // account, 0 + 100 = 100 on the ledger. The other customer stays at zero.
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(100.0), V(0)), STATO_OK);
    controlla("00100", 100, 0, 110);
    controlla("00005", 100, 0, 140);
    controlla("00001", 100, 0, 100);
    controlla("00101", 0, 0, 0);

    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(0.1), V(0.2)), STATO_OK);
    controlla("00100", 100.1, 0.2, 109.9);
    controlla("00005", 100.1, 0.2, 139.9);
    controlla("00001", 100.1, 0.2, 99.9);

    // A line is taken back by posting its amounts with the opposite sign. All three levels must
    // return to exactly 0, with no remainder from the tenths.
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(-0.1), V(-0.2)), STATO_OK);
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(-100.0), V(0)), STATO_OK);
    controlla("00100", 0, 0, 10);
    controlla("00005", 0, 0, 40);
    controlla("00001", 0, 0, 0);

    RecPianoConti dopo = leggi("00100");
    EXPECT_EQ(dopo.descrizione, "Rossi Mario");
    EXPECT_EQ(dopo.condizione_pagamento, "R.D. 30 gg. d.f.");
    EXPECT_EQ(dopo.tabella_riservata_1[0], "slot zero");
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(RunningTotalsTest, ALedgerOrAccountPostedDirectlyIsAddedOnce) {
    struct Caso {
        const char* conto;
        // What each posting adds to the ledger and to the account. The ledger has no account code,
        // so only itself rises; account 00005 names itself as its account and must still be added
        // once, not twice.
        double mastro, conto_cc;
    } casi[] = {{"00001", 25, 0}, {"00005", 25, 25}};
    // The sums carry over from case to case: after both postings the ledger stands at 50 and the
    // account at 25, with a balance of 65.
    double mastro = 0, conto_cc = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.conto);
        EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, c.conto, V(25), V(0)), STATO_OK);
        mastro += c.mastro;
        conto_cc += c.conto_cc;
        controlla("00001", mastro, 0, mastro);
        controlla("00005", conto_cc, 0, 40 + conto_cc);
    }
    controlla("00100", 0, 0, 10);
}

TEST_F(RunningTotalsTest, AFailedReadSkipsItsLevelWithoutUsingAnEarlierRecord) {
    // The posting before leaves a full record behind: none of it may be used for the missing entry.
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(10), V(0)), STATO_OK);

    // The codes of the account and ledger come from the entry, so when the entry is missing no
    // level may move. The amount of 70 would stand out if it reached the earlier record.
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00999", V(70), V(0)), STATO_NON_TROVATO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Posizione:  10"), std::string::npos);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Operazione: lettura dati"), std::string::npos);
    controlla("00100", 10, 0, 20);
    controlla("00005", 10, 0, 50);
    controlla("00001", 10, 0, 10);

    // An entry whose mastro is gone: the entry and its conto still get the line.
    amb.messaggi.azzera();
    // Ledger 00009 does not exist. The customer gets 5 and the account goes from 10 to 15, balance
    // 55, while the status still reports the failed read. Position 13 in the message, against 10
    // above, tells which read it was.
    scrivi("00102", voce("Verdi Luca", "c", "00009", "00005"));
    EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00102", V(5), V(0)), STATO_NON_TROVATO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Posizione:  13"), std::string::npos);
    controlla("00102", 5, 0, 5);
    controlla("00005", 15, 0, 55);
    controlla("00001", 10, 0, 10);
}

TEST_F(RunningTotalsTest, RunsInsideTheCallersUnitAndReportsOnlyWhenTheCallerSays) {
    // Collects the errors in place of showing them, so that no message box waits on the user while
    // the transaction is held open.
    Segnalazioni rinvio;
    {
        UnitaDiLavoro unita(pc);
        ASSERT_EQ(unita.stato(), STATO_OK);
        EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00100", V(100), V(0), &rinvio), STATO_OK);
        // The failed posting does not end the caller's unit: the ledger still reads 100 from the
        // first one, and the caller decides what becomes of both.
        EXPECT_EQ(aggiorna_progressivi(amb.ctx, pc, "00999", V(100), V(0), &rinvio), STATO_NON_TROVATO);
        controlla("00001", 100, 0, 100);
        EXPECT_TRUE(amb.messaggi.chiamate.empty());  // nothing shown while the transaction is open
    }  // not confirmed: the caller's save failed
    // Leaving the block without confirming undoes the posting on all three levels, though it had
    // returned STATO_OK.
    controlla("00100", 0, 0, 10);
    controlla("00005", 0, 0, 40);
    controlla("00001", 0, 0, 0);
    // Shown after the unit has ended. Showing also empties the collection, so the same error is
    // not reported twice.
    rinvio.mostra(amb.ctx);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Archivio: piano conti"), std::string::npos);
    EXPECT_TRUE(rinvio.vuota());
}

TEST(FinalBalance, OpeningPlusDebitMinusCreditToTheFourthDecimal) {
    RecPianoConti r;
    r.saldo_iniziale = 50;
    r.progressivo_dare = 30;
    r.progressivo_avere = 100;
    // 50 + 30 - 100 = -20: a final balance may go below zero.
    calcola_saldo_finale(r);
    EXPECT_EQ(r.saldo_finale, -20);
    r.saldo_iniziale = 0.1;
    r.progressivo_dare = 0.2;
    r.progressivo_avere = 0;
    calcola_saldo_finale(r);
    EXPECT_EQ(r.saldo_finale, 0.3);  // not 0.30000000000000004
}

TEST_F(RunningTotalsTest, TwoProcessesPostingToOneAccountEndWithTheExactSum) {
    pc.chiudi();
    // Each worker posts its amount 500 times: 500 x 0.10 = 50 and 500 x 0.25 = 125, together 175.
    // Both are started before either is waited for, so their postings can overlap; an update lost
    // between reading and writing would leave less than 175.
    pid_t a = test::avvia_processo({ACCOUNTS_WORKER, amb.dir.dir(), "AB", "2025", "progressivi", "500", "00100", "0.10"});
    pid_t b = test::avvia_processo({ACCOUNTS_WORKER, amb.dir.dir(), "AB", "2025", "progressivi", "500", "00100", "0.25"});
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    // Reopened only after both workers have ended, so the totals read are final: 10 + 175 = 185
    // and 40 + 175 = 215.
    ASSERT_EQ(apri_file(amb.ctx, pc, PIANO_CONTI, 1), STATO_OK);
    controlla("00100", 175, 0, 185);
    controlla("00005", 175, 0, 215);
    controlla("00001", 175, 0, 175);
}

}  // namespace
