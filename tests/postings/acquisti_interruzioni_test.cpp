// Purchase invoices posted, revised and deleted by a process killed at random moments: every invoice is whole
// (three journal lines, one register line, three due dates, three deferred-VAT items) or absent, and the running
// totals follow the journal exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "postings/acquisti_prova.h"
#include "support/processi.h"

namespace {

core::Valuta progressivo_avere(test::AcquistiProva& p, const std::string& codice) {
    core::RecPianoConti v;
    EXPECT_EQ(p.ctx.hnd_pc.leggi_uguale(codice, v), core::STATO_OK);
    return core::Valuta::da_double(v.progressivo_avere);
}

void controlla_fatture(test::AcquistiProva& p) {
    std::map<std::string, int> righe, per_documento;
    std::map<std::string, std::string> documento;  // posting -> document number
    core::Valuta avere;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        ++righe[r.numero_registrazione];
        documento[r.numero_registrazione] = r.numero_documento;
        if (r.codice_conto == p.bianchi) avere += core::Valuta::da_double(r.importo_avere);
    }
    std::map<std::string, int> ia, sf, voci;
    for (const auto& [k, r] : p.tutti(core::IVA_ACQUISTI)) ++ia[r.numero_documento];
    for (const auto& [k, r] : p.tutti(core::SCADENZE_FORNITORI)) ++sf[r.numero_documento];
    for (const auto& [k, r] : p.tutti(core::IVA_SOSPESA_FORNITORI)) ++voci[r.numero_documento];
    for (const auto& [n, quante] : righe) {
        EXPECT_EQ(quante, 3) << n;
        ++per_documento[documento[n]];
    }
    for (const auto& [numero, quante] : per_documento) {
        EXPECT_EQ(quante, 1) << numero;
        EXPECT_EQ(ia[numero], 1) << numero;
        EXPECT_EQ(sf[numero], 3) << numero;
        EXPECT_EQ(voci[numero], 3) << numero;
    }
    EXPECT_EQ(ia.size(), per_documento.size());
    EXPECT_EQ(sf.size(), per_documento.size());
    EXPECT_EQ(voci.size(), per_documento.size());
    EXPECT_EQ(progressivo_avere(p, p.bianchi), avere);
}

TEST(PurchaseRevisionInterruptions, KilledSavesRevisionsAndDeletionsLeaveEveryInvoiceWholeOrAbsent) {
    test::AcquistiProva p;
    int completi = test::uccidi_a_caso({POSTINGS_ACQUISTI_WORKER, p.amb.dir.dir(), "4", "rev"}, 250325,
                                       [&] { controlla_fatture(p); });
    std::printf("purchase revisions killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
