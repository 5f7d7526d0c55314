// Closings posted and annulled, killed at random moments in another process: a closing is there whole with its
// flag, or neither is; the running totals of every level equal the sums of the journal lines.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "core/store/records/controllo_anno.h"
#include "prima_nota_prova.h"
#include "support/processi.h"

namespace {

using namespace std::chrono;
using namespace core;

constexpr int OPERAZIONI = 30;

int giri() {
    const char* e = std::getenv("BRIXO_GIRI_INTERRUZIONI");
    return e && std::atoi(e) > 0 ? std::atoi(e) : 25;
}

void controlla(test::PrimaNotaProva& p) {
    std::map<std::string, int> righe;
    std::map<std::string, Valuta> dare, avere;
    for (const auto& r : p.giornale()) {
        ++righe[r.rec.numero_registrazione];
        dare[r.rec.codice_conto] += Valuta::da_double(r.rec.importo_dare);
        avere[r.rec.codice_conto] += Valuta::da_double(r.rec.importo_avere);
    }
    EXPECT_LE(righe.size(), 1u);
    for (const auto& [numero, n] : righe) EXPECT_EQ(n, 3) << "posting " << numero;
    RecControlloAnno ct;
    ASSERT_EQ(p.ctx.hnd_ct.leggi_uguale("1", ct), STATO_OK);
    EXPECT_EQ(ct.chiusura_economici, righe.empty() ? "" : "n");
    const std::pair<std::string, std::string> livelli[] = {
        {p.fitti, p.fitti}, {"00010", p.fitti}, {"00004", p.fitti},
        {p.banca, p.banca}, {p.banche, p.banca}, {"00001", p.banca}};
    for (const auto& [voce, conto] : livelli) {
        RecPianoConti r = p.voce(voce);
        EXPECT_EQ(Valuta::da_double(r.progressivo_dare), dare[conto]) << voce;
        EXPECT_EQ(Valuta::da_double(r.progressivo_avere), avere[conto]) << voce;
    }
}

TEST(AnnulmentInterruptions, ClosingsAnnulledWhileKilledLeaveThePostingWithItsFlagOrNothing) {
    test::PrimaNotaProva p;
    auto inizio = steady_clock::now();
    ASSERT_EQ(test::attendi_processo(
                  test::avvia_processo({JOURNAL_ANNULLATORE, p.amb.dir.dir(), std::to_string(OPERAZIONI)})),
              0);
    auto durata = duration_cast<microseconds>(steady_clock::now() - inizio);
    controlla(p);

    std::mt19937 caso(311225);
    std::uniform_int_distribution<long> ritardo(0, durata.count());
    int completi = 0;
    for (int giro = 0; giro < giri(); ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        pid_t pid = test::avvia_processo({JOURNAL_ANNULLATORE, p.amb.dir.dir(), std::to_string(OPERAZIONI)});
        std::this_thread::sleep_for(microseconds(ritardo(caso)));
        kill(pid, SIGKILL);
        if (test::attendi_processo(pid) == 0) ++completi;
        controlla(p);
        if (HasFatalFailure()) return;
    }
    std::printf("closings and annulments killed %d times, %d had finished\n", giri(), completi);
}

}  // namespace
