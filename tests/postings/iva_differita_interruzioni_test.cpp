// Deferred-VAT payments made by a process killed at random moments: each payment is whole (its four journal
// lines, its item paid, its due date closed, its running totals) or absent.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "postings/iva_differita_prova.h"
#include "support/processi.h"

namespace {

// Every run pays three items.
constexpr int PER_GIRO = 3;

void controlla(test::IvaDifferitaProva& p) {
    std::map<std::string, int> righe;
    std::set<std::string> pagate;  // the invoices a payment line names
    core::Valuta avere_differita, dare_fornitore;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        if (r.tipo_documento != "pf") continue;
        ++righe[r.numero_registrazione];
        if (r.codice_conto == p.neri) {
            dare_fornitore += core::Valuta::da_double(r.importo_dare);
            pagate.insert(r.numero_documento);
        }
        if (r.codice_conto == postings::CONTO_IVA_DETRAIBILITA_DIFFERITA)
            avere_differita += core::Valuta::da_double(r.importo_avere);
    }
    for (const auto& [n, quante] : righe) EXPECT_EQ(quante, 4) << n;
    EXPECT_EQ(pagate.size(), righe.size());
    for (const auto& [k, v] : p.tutti(core::IVA_SOSPESA_FORNITORI)) {
        EXPECT_EQ(!v.data_incasso.empty(), pagate.count(v.numero_documento) > 0) << v.numero_documento;
        if (!v.data_incasso.empty()) {
            EXPECT_EQ(v.data_incasso, "20240315");
        }
    }
    for (const auto& [k, s] : p.tutti(core::SCADENZE_FORNITORI))
        EXPECT_EQ(!s.riferimento_pagamento.empty(), pagate.count(s.numero_documento) > 0) << s.numero_documento;
    // The purchases put nothing in avere of 00026, nor in dare of the supplier: all of it is the payments'.
    core::RecPianoConti c;
    ASSERT_EQ(p.ctx.hnd_pc.leggi_uguale(postings::CONTO_IVA_DETRAIBILITA_DIFFERITA, c), core::STATO_OK);
    EXPECT_EQ(core::Valuta::da_double(c.progressivo_avere), avere_differita);
    ASSERT_EQ(p.ctx.hnd_pc.leggi_uguale(p.neri, c), core::STATO_OK);
    EXPECT_EQ(core::Valuta::da_double(c.progressivo_dare), dare_fornitore);
}

TEST(DeferredVatInterruptions, KilledPaymentsLeaveEachPaymentWholeOrAbsent) {
    test::IvaDifferitaProva p;
    // Enough invoices for the run timed whole and every killed one.
    const int FATTURE = PER_GIRO * (test::giri_interruzioni() + 1);
    for (int i = 1; i <= FATTURE; ++i)
        p.acquisto_differito("FT/" + std::to_string(i), "01/02/2024", "100", std::to_string(i));
    ASSERT_EQ(p.tutti(core::IVA_SOSPESA_FORNITORI).size(), static_cast<std::size_t>(FATTURE));
    ASSERT_EQ(p.tutti(core::SCADENZE_FORNITORI).size(), static_cast<std::size_t>(FATTURE));
    test::uccidi_a_caso({COLLECTIONS_WORKER, p.amb.dir.dir(), "differita", std::to_string(PER_GIRO)}, 150325,
                        [&] { controlla(p); });
    // The run timed whole paid its three.
    EXPECT_LE(postings::voci_aperte_parte(p.ctx, postings::differita_pagamento(), p.neri).size(),
              static_cast<std::size_t>(FATTURE - PER_GIRO));
}

}  // namespace
