// Revisions of a sales invoice by a process killed at random moments: the old posting or the new one stands whole
// (journal lines, register lines, running totals), never a mixture, and no register line is left without its
// posting.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "postings/vendite_prova.h"
#include "support/processi.h"

namespace {

void controlla_fattura_42(test::VenditeProva& p) {
    std::map<std::string, int> righe_per_movimento;
    core::Valuta iva_giornale;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        ++righe_per_movimento[r.numero_registrazione];
        if (r.codice_conto == postings::CONTO_IVA_VENDITE) iva_giornale += core::Valuta::da_double(r.importo_avere);
    }
    ASSERT_EQ(righe_per_movimento.size(), 1u);
    const std::string numero = righe_per_movimento.begin()->first;
    EXPECT_EQ(righe_per_movimento.begin()->second, 3);
    EXPECT_EQ(iva_giornale, test::euro("27"));
    auto iv = p.tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    for (const auto& [k, r] : iv) EXPECT_EQ(r.chiave_registro_numero, "100042");
    int righe_documento = 0;
    for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) righe_documento += r.numero_registrazione == numero;
    EXPECT_EQ(righe_documento, 2);
    core::RecPianoConti iva;
    ASSERT_EQ(p.ctx.hnd_pc.leggi_uguale(postings::CONTO_IVA_VENDITE, iva), core::STATO_OK);
    EXPECT_EQ(core::Valuta::da_double(iva.progressivo_avere), iva_giornale);
}

TEST(SalesRevisionInterruptions, KilledRevisionsLeaveTheOldOrTheNewPostingWhole) {
    test::VenditeProva p;
    postings::FatturaVendita f = test::VenditeProva::esempio();
    ASSERT_EQ(postings::registra_fattura(p.ctx, f).esito, postings::EsitoVendita::Registrata);
    int completi = test::uccidi_a_caso({POSTINGS_WORKER, p.amb.dir.dir(), "rivedi", "10"}, 200324,
                                       [&] { controlla_fattura_42(p); });
    std::printf("revisions killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
