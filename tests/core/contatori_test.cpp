/*
 * Exercises the numbering of records from counters that several processes share: a counter sits in
 * "pr" under the name of the file it numbers, and the numbered records go into "mc" or "iv". The
 * fixture selects a working set, creates the files and reads counters back through a handle of its
 * own. Tests seed counters or records, take numbers, then compare the returned status, the number,
 * the stored counter and the recorded messages. Contention comes from real CORE_WORKER processes
 * on the same directory, so locks have to hold between processes and not just between threads.
 */
#include "core/contatori.h"
#include "core/errori.h"
#include "core/store/records/iva_vendite.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "core/store/file_dati.h"
#include "core/store/records/mov_contabile.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"
#include "support/processi.h"
#include "support/sql.h"

namespace {

using namespace core;

class CountersTest : public ::testing::Test {
protected:
    // Owned by the fixture, so it outlives the File handles and units of work that test bodies
    // open on its store and context as locals.
    test::Ambiente amb;
    void SetUp() override {
        amb.scegli("AB", "2025");
        amb.crea_file_anno({"pr", "mc"});
    }
    // Another instance that takes the "mc" lock and keeps it until killed; -1 when it did not get there.
    pid_t avvia_bloccante() {
        // The worker gets this path as its last argument, and the file's appearance is taken as
        // the sign that the lock is held. It is polled every 10 ms for about 20 seconds; the
        // return looks once more, so a file that shows up right at the deadline still counts.
        std::string segnale = amb.dir.dir() + "pronto";
        pid_t p = test::avvia_processo({CORE_WORKER, amb.dir.dir(), "AB", "2025", "blocca", segnale});
        auto inizio = std::chrono::steady_clock::now();
        while (!std::filesystem::exists(segnale) &&
               std::chrono::steady_clock::now() - inizio < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(segnale) ? p : -1;
    }
    int32_t valore(const std::string& chiave) {
        File<RecContatore> pr;
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
        // returning int32_t does not allow.
        EXPECT_EQ(pr.apri(amb.store, nome_file(amb.ctx, "pr")), STATO_OK);
        RecContatore c;
        pr.leggi_uguale(chiave, c);
        return c.valore;
    }
};

TEST_F(CountersTest, FourProcessesNeverShareANumber) {
    std::vector<pid_t> figli;
    // All four are started before the first wait, so their insertions overlap and compete for one
    // counter; 4 × 250 gives the 1000 expected below.
    for (int i = 0; i < 4; ++i)
        figli.push_back(test::avvia_processo({CORE_WORKER, amb.dir.dir(), "AB", "2025", "movimenti", "250"}));
    for (pid_t p : figli) EXPECT_EQ(test::attendi_processo(p), 0);

    EXPECT_EQ(valore("mc"), 1000);
    File<RecMovContabile> mc;
    ASSERT_EQ(mc.apri(amb.store, nome_file(amb.ctx, "mc")), STATO_OK);
    RecMovContabile m;
    // A set keeps distinct keys, and zero padding makes text order equal number order, so 1000
    // entries running from 00000001 to 00001000 leave no gap.
    std::set<std::string> chiavi;
    std::set<std::string> processi;
    while (mc.successivo(m) == STATO_OK) {
        chiavi.insert(mc.chiave_record());
        // Relies on each worker writing a description of its own: four different texts show that
        // records of all four got in.
        processi.insert(m.descrizione);
    }
    ASSERT_EQ(chiavi.size(), 1000u);
    EXPECT_EQ(*chiavi.begin(), "00000001");
    EXPECT_EQ(*chiavi.rbegin(), "00001000");
    EXPECT_EQ(processi.size(), 4u);
}

TEST_F(CountersTest, AProcessKilledWhileHoldingTheLockBlocksNobody) {
    pid_t p = avvia_bloccante();
    // Must stop the test before the kill: with a pid of -1, kill would signal every process this
    // user may signal.
    ASSERT_GT(p, 0);
    kill(p, SIGKILL);
    // Waits until the child has really ended, so the calls below meet what a dead process leaves
    // behind and not one still dying.
    test::attendi_processo(p);

    File<RecContatore> pr;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    int32_t numero = 0;
    EXPECT_EQ(prendi_numero(amb.ctx, pr, "mc", numero), STATO_OK);
    EXPECT_EQ(numero, 1);  // the dead process's raise was never committed
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(CountersTest, InsertMovesPastNumbersAlreadyInTheFile) {
    File<RecContatore> pr;
    File<RecMovContabile> mc;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, mc, MOV_CONTABILI, 1), STATO_OK);
    RecMovContabile m;
    for (int n = 1; n <= 120; ++n) ASSERT_EQ(test::scrivi_da_solo(mc, chiave_con_zeri(n), m, SCRIVI), STATO_OK);
    RecContatore c;
    // The counter lags behind the file: 118, 119 and 120 are already keys, so the insert has to
    // step over them to 121 and leave the counter there.
    c.valore = 117;
    c.valore_testo = "testo";
    ASSERT_EQ(test::scrivi_da_solo(pr, "mc", c, SCRIVI), STATO_OK);

    int32_t numero = 0;
    m.descrizione = "nuovo";
    EXPECT_EQ(inserisci_movimento(amb.ctx, pr, mc, m, numero), STATO_OK);
    EXPECT_EQ(numero, 121);
    EXPECT_EQ(valore("mc"), 121);
    ASSERT_EQ(mc.leggi_uguale("00000121", m), STATO_OK);
    EXPECT_EQ(m.descrizione, "nuovo");
    ASSERT_EQ(pr.leggi_uguale("mc", c), STATO_OK);
    EXPECT_EQ(c.valore_testo, "testo");  // raising the counter keeps its text
}

// A write a trigger refuses is a failed write, not a taken key: the numbered insert must stop at once.
TEST_F(CountersTest, AWriteRefusedOtherThanByAKeyClashFailsInsteadOfTryingTheNextNumber) {
    File<RecContatore> pr;
    File<RecMovContabile> mc;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, mc, MOV_CONTABILI, 1), STATO_OK);
    // SQLite reports RAISE(ABORT) as a constraint failure, the same family as a duplicate key, so
    // the two can be told apart only by the finer error code.
    test::esegui_sql(amb.dir.dir() + "2025AB.sqlite",
                     "CREATE TRIGGER blocca BEFORE INSERT ON mc BEGIN SELECT RAISE(ABORT, 'no'); END;");
    int32_t numero = 0;
    EXPECT_EQ(inserisci_movimento(amb.ctx, pr, mc, RecMovContabile{}, numero), STATO_SCRITTURA_RIFIUTATA);
    RecMovContabile m;
    EXPECT_EQ(mc.successivo(m), STATO_NON_TROVATO);
    // Zero or one will do, as the single attempt may or may not leave its raise behind; a higher
    // value would mean that further numbers were tried.
    EXPECT_LE(valore("mc"), 1);
}

TEST_F(CountersTest, ANumberThatNoLongerFitsItsKeyIsRefused) {
    amb.crea_file_anno({"iv"});
    File<RecContatore> pr;
    File<RecIvaVendite> iv;
    File<RecMovContabile> mc;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, iv, IVA_VENDITE, 1), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, mc, MOV_CONTABILI, 1), STATO_OK);
    RecContatore c;
    c.valore = 9999999;  // the next " 10000000" would be 9 characters
    ASSERT_EQ(test::scrivi_da_solo(pr, "iv", c, SCRIVI), STATO_OK);
    // This key has no leading space, so its limit lies one digit further: 99999999 still fits in
    // eight places, 100000000 does not.
    c.valore = 99999999;
    ASSERT_EQ(test::scrivi_da_solo(pr, "mc", c, SCRIVI), STATO_OK);
    int32_t numero = 0;
    EXPECT_EQ(inserisci_numerato(amb.ctx, pr, iv, "iv", FormatoChiave::Spazio, RecIvaVendite{}, 244, 245, numero),
              STATO_CHIAVE_TROPPO_LUNGA);
    EXPECT_EQ(inserisci_movimento(amb.ctx, pr, mc, RecMovContabile{}, numero), STATO_CHIAVE_TROPPO_LUNGA);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    EXPECT_EQ(valore("iv"), 9999999);  // nothing written, not even the raised counter
    EXPECT_EQ(valore("mc"), 99999999);
    RecMovContabile m;
    EXPECT_EQ(mc.successivo(m), STATO_NON_TROVATO);
}

TEST_F(CountersTest, ReportsInsideTheCallersUnitWaitForItsEnd) {
    installa_segnalazioni(amb.ctx);
    File<RecContatore> pr;
    File<RecMovContabile> mc;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    ASSERT_EQ(apri_file(amb.ctx, mc, MOV_CONTABILI, 1), STATO_OK);
    int32_t numero = 0;
    {
        // Spans both failing calls and is never committed; the closing brace destroys it, which
        // undoes the seeded counter and lets the held messages out.
        UnitaDiLavoro unita(pr);
        ASSERT_EQ(unita.stato(), STATO_OK);
        RecContatore c;
        c.valore = 99999999;
        ASSERT_EQ(pr.scrivi("mc", c, SCRIVI), STATO_OK);
        EXPECT_EQ(inserisci_movimento(amb.ctx, pr, mc, RecMovContabile{}, numero), STATO_CHIAVE_TROPPO_LUNGA);
        // Fails for a different reason than the call before, an unknown counter key; its 31 is the
        // position searched for in the text below, which ties that message to this call.
        EXPECT_EQ(prendi_numero(amb.ctx, pr, "nessuno", numero, 31, 32), STATO_NON_TROVATO);
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    }
    // Shown once the unit is over (rolled back here), in the order they happened.
    ASSERT_GE(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("ha superato il numero"), std::string::npos);
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  31"), std::string::npos) << amb.messaggi.tutto();
}

// Zeros fill up to eight places unless a width is given, while the space form puts one space in
// front and does not pad, so its length grows with the number.
TEST(NumberedKeys, Formats) {
    EXPECT_EQ(chiave_con_zeri(42), "00000042");
    EXPECT_EQ(chiave_con_zeri(7, 5), "00007");
    EXPECT_EQ(chiave_con_spazio(7), " 7");
    EXPECT_EQ(chiave_con_spazio(123), " 123");
}

}  // namespace

namespace {

TEST_F(CountersTest, WaitingOnABusyFileAsksAndGivingUpWritesNothing) {
    pid_t p = avvia_bloccante();
    ASSERT_GT(p, 0);

    int aggiornamenti = 0, domande = 0;
    // The second callback decides whether to go on: its first call makes domande 1 and answers
    // true, its second makes it 2 and answers false, which ends the wait with STATO_IN_USO.
    amb.store.imposta_attesa([&] { ++aggiornamenti; },
                             [&] { return ++domande < 2; },  // wait once more, then give up
                             std::chrono::milliseconds(100));
    File<RecContatore> pr;
    ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
    int32_t numero = 0;
    EXPECT_EQ(prendi_numero(amb.ctx, pr, "mc", numero, 1, 2), STATO_IN_USO);
    EXPECT_EQ(domande, 2);
    EXPECT_GT(aggiornamenti, 0);  // the window kept repainting meanwhile
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_NE(amb.messaggi.chiamate.back().prompt.find("Archivio: progressivi"), std::string::npos);

    kill(p, SIGKILL);
    test::attendi_processo(p);
    // Neither the killed worker's uncommitted raise nor the attempt that gave up has moved the
    // counter.
    EXPECT_EQ(valore("mc"), 0);
}

}  // namespace
