// Postings and revisions killed at random moments in another process: every posting is whole, its entry rows
// are all there, and the running totals of every level equal the sums of the journal lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "prima_nota_prova.h"
#include "support/processi.h"

namespace {

using namespace core;

constexpr int OPERAZIONI = 30;

void controlla_giornale(test::PrimaNotaProva& p) {
    std::map<std::string, std::vector<RecMovContabile>> movimenti;
    std::map<std::string, Valuta> dare, avere;
    int64_t ultima = 0;
    for (const auto& r : p.giornale()) {
        movimenti[r.rec.numero_registrazione].push_back(r.rec);
        dare[r.rec.codice_conto] += Valuta::da_double(r.rec.importo_dare);
        avere[r.rec.codice_conto] += Valuta::da_double(r.rec.importo_avere);
        ultima = std::max<int64_t>(ultima, std::stoll(r.chiave));
    }
    EXPECT_GE(p.contatore("mc"), ultima);
    journal::PrimaNota pn(p.ctx);
    for (const auto& [numero, righe] : movimenti) {
        ASSERT_EQ(righe.size(), 3u) << "posting " << numero;
        Valuta saldo;
        for (const auto& r : righe) saldo += Valuta::da_double(r.importo_dare) - Valuta::da_double(r.importo_avere);
        EXPECT_TRUE(saldo.zero()) << "posting " << numero;
        journal::MovimentoRegistrato letto;
        ASSERT_EQ(pn.leggi(numero, letto), STATO_OK);
        EXPECT_EQ(letto.righe_documento.size(), 3u) << "posting " << numero;
    }
    // Each conto and mastro here holds one posted sub-account.
    const std::pair<std::string, std::string> livelli[] = {
        {p.fitti, p.fitti}, {"00010", p.fitti}, {"00004", p.fitti},
        {p.banca, p.banca}, {p.banche, p.banca}, {"00001", p.banca}};
    for (const auto& [voce, conto] : livelli) {
        RecPianoConti r = p.voce(voce);
        EXPECT_EQ(Valuta::da_double(r.progressivo_dare), dare[conto]) << voce;
        EXPECT_EQ(Valuta::da_double(r.progressivo_avere), avere[conto]) << voce;
    }
}

TEST(PostingInterruptions, PostingsAndRevisionsKilledAnywhereLeaveEveryPostingWholeAndTheTotalsExact) {
    test::PrimaNotaProva p;
    int completi = test::uccidi_a_caso({JOURNAL_WORKER, p.amb.dir.dir(), std::to_string(OPERAZIONI)}, 150325,
                                       [&] { controlla_giornale(p); });
    std::printf("postings and revisions killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
