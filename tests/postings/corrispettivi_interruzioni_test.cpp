// Receipts across processes: a number another process took first brings the question; re-posts by a process
// killed at random moments leave the old posting or the new one whole (journal lines, register lines, running
// totals), never a mixture, and no register line without its posting.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "postings/corrispettivi_prova.h"
#include "support/processi.h"

namespace {

// Posts receipts from separate worker processes and from the test process on the same archives,
// then reads the stored records back. In one case a worker takes number 12 first, and the same
// receipt is then saved here, answered No and then Yes. In the other a posting is saved here,
// workers re-post it while being killed, and the check below, passed as callback, requires one
// complete posting of receipt 12.
void controlla_corrispettivo_12(test::CorrispettiviProva& p) {
    std::map<std::string, int> righe_per_movimento;
    // Lines are counted by registration number: one key means a single posting stands, while a
    // mixture of old and new lines would give two.
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) ++righe_per_movimento[r.numero_registrazione];
    ASSERT_EQ(righe_per_movimento.size(), 1u);
    const std::string numero = righe_per_movimento.begin()->first;
    EXPECT_EQ(righe_per_movimento.begin()->second, 3);
    auto ic = p.tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 2u);
    for (const auto& [k, r] : ic) EXPECT_EQ(r.chiave_registro_numero, "100012");
    // Rows of replaced postings stay in this file, so only those carrying the surviving number are
    // counted.
    int righe_documento = 0;
    for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) righe_documento += r.numero_registrazione == numero;
    EXPECT_EQ(righe_documento, 2);
    // Totals of exactly one posting: 100 + 22 + 50 + 5 = 177 in debit, 150 and 27 in credit. An
    // old posting left beside the new one would double them.
    for (auto [conto, dare, avere] : {std::tuple{p.cassa, "177", "0"}, {p.ricavi, "0", "150"},
                                      {std::string(postings::CONTO_IVA_CORRISPETTIVI), "0", "27"}}) {
        core::RecPianoConti v;
        ASSERT_EQ(p.ctx.hnd_pc.leggi_uguale(conto, v), core::STATO_OK);
        EXPECT_EQ(core::Valuta::da_double(v.progressivo_dare), test::euro(dare)) << conto;
        EXPECT_EQ(core::Valuta::da_double(v.progressivo_avere), test::euro(avere)) << conto;
    }
    EXPECT_EQ(p.contatore("co1"), 12);
}

TEST(ReceiptsAcrossProcesses, NumberTakenByAnotherProcessAsksForTheNextFreeOne) {
    test::CorrispettiviProva p;
    ASSERT_EQ(test::attendi_processo(test::avvia_processo({RECEIPTS_WORKER, p.amb.dir.dir(), "registra", "12"})), 0);
    const std::string prima = p.stato_corrispettivi();
    p.amb.messaggi.risposte = {core::RISPOSTA_NO};
    postings::Corrispettivo c = test::CorrispettiviProva::esempio();
    EXPECT_EQ(postings::registra_corrispettivo(p.ctx, c).esito, postings::EsitoCorrispettivo::Rifiutato);
    EXPECT_EQ(p.amb.messaggi.tutto(), postings::MSG_NUMERO_OCCUPATO);
    EXPECT_EQ(p.stato_corrispettivi(), prima);

    p.amb.messaggi.azzera();
    p.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(postings::registra_corrispettivo(p.ctx, c).esito, postings::EsitoCorrispettivo::Registrato)
        << p.amb.messaggi.tutto();
    // The save writes the number it settled on back into c, so 12 has become 13.
    EXPECT_EQ(c.numero, "13");
    EXPECT_EQ(p.contatore("co1"), 13);
}

TEST(ReceiptsRepostInterruptions, KilledRepostsLeaveTheOldOrTheNewPostingWhole) {
    test::CorrispettiviProva p;
    postings::Corrispettivo c = test::CorrispettiviProva::esempio();
    ASSERT_EQ(postings::registra_corrispettivo(p.ctx, c).esito, postings::EsitoCorrispettivo::Registrato);
    int completi = test::uccidi_a_caso({RECEIPTS_WORKER, p.amb.dir.dir(), "rivedi", "10"}, 150324,
                                       [&] { controlla_corrispettivo_12(p); });
    std::printf("re-posts killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
