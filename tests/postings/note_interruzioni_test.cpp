// Credit notes posted and revised by a process killed at random moments: every note is whole (three journal
// lines, one register line, one due date, one deferred-VAT item, its two entry rows) or absent, and the running
// totals follow the journal exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "postings/note_prova.h"
#include "support/processi.h"

namespace {

void controlla_note(test::NoteProva& p) {
    std::map<std::string, int> righe;
    std::map<std::string, std::string> numero5;  // posting -> document number
    core::Valuta avere_cliente, dare_iva;
    for (const auto& [k, r] : p.tutti(core::MOV_CONTABILI)) {
        ++righe[r.numero_registrazione];
        numero5[r.numero_registrazione] = r.numero_documento.substr(1);
        if (r.codice_conto == p.rossi) avere_cliente += core::Valuta::da_double(r.importo_avere);
        if (r.codice_conto == postings::CONTO_IVA_ESIGIBILITA_DIFFERITA)
            dare_iva += core::Valuta::da_double(r.importo_dare);
    }
    std::map<std::string, int> iv, is, sd, tt;
    for (const auto& [k, r] : p.tutti(core::IVA_VENDITE)) ++iv[r.numero_fattura];
    for (const auto& [k, r] : p.tutti(core::IVA_SOSPESA)) ++is[r.numero_documento];
    for (const auto& [k, r] : p.tutti(core::SCADENZE_CLIENTI_RD)) ++sd[r.numero_documento.substr(1)];
    for (const auto& [k, r] : p.tutti(core::RIGHE_DOCUMENTO)) ++tt[r.numero_registrazione];
    std::map<std::string, int> note;
    for (const auto& [n, quante] : righe) {
        EXPECT_EQ(quante, 3) << n;
        EXPECT_EQ(tt[n], 2) << n;
        ++note[numero5[n]];
    }
    for (const auto& [numero, quante] : note) {
        EXPECT_EQ(quante, 1) << numero;
        EXPECT_EQ(iv[numero], 2) << numero;  // one line per VAT code
        EXPECT_EQ(is[numero], 1) << numero;
        EXPECT_EQ(sd[numero], 1) << numero;
    }
    EXPECT_EQ(iv.size(), note.size());
    EXPECT_EQ(is.size(), note.size());
    EXPECT_EQ(sd.size(), note.size());
    EXPECT_EQ(p.progressivi(p.rossi)[1], avere_cliente);
    EXPECT_EQ(p.progressivi(postings::CONTO_IVA_ESIGIBILITA_DIFFERITA)[0], dare_iva);
}

TEST(CreditNoteInterruptions, KilledSavesAndRevisionsLeaveEveryNoteWholeOrAbsent) {
    test::NoteProva p;
    int completi = test::uccidi_a_caso({POSTINGS_NOTE_WORKER, p.amb.dir.dir(), "4"}, 150324,
                                       [&] { controlla_note(p); });
    std::printf("credit notes killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
