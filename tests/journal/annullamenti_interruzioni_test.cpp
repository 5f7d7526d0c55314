// Closings posted and annulled, killed at random moments in another process: a closing is there whole with its
// flag, or neither is; the running totals of every level equal the sums of the journal lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "core/store/records/controllo_anno.h"
#include "prima_nota_prova.h"
#include "support/processi.h"

namespace {

using namespace core;

constexpr int OPERAZIONI = 30;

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
    int completi = test::uccidi_a_caso({JOURNAL_ANNULLATORE, p.amb.dir.dir(), std::to_string(OPERAZIONI)}, 311225,
                                       [&] { controlla(p); });
    std::printf("closings and annulments killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
