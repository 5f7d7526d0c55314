#pragma once
// The sales company of vendite_prova.h with the customer of the credit-note example: "ROSSI MARIO SRL" 00150,
// paid by bank receipt, and the counters of the example (journal 1000, register 50, entry rows 200, due dates 5).
#include "postings/note_credito.h"
#include "postings/vendite_prova.h"

namespace test {

struct NoteProva : VenditeProva {
    std::string rossi;

    NoteProva() {
        imposta("conto", 149);
        rossi = cliente("ROSSI MARIO SRL", "Ri.Ba. 30 gg. f.m.");
        imposta("mc", 1000);
        imposta("iv", 50);
        imposta("dati", 200);
        imposta("scaclird", 5);
        amb.messaggi.azzera();
    }

    // Note 27 of 15/03/2024 for invoice 12 of 10/02/2024: two rows of 100 and 50 at 22 %, 183 in all.
    static postings::NotaCredito esempio() {
        postings::NotaCredito n;
        n.data_registrazione = "15/03/2024";
        n.sezione = "1";
        n.numero = "27";
        n.data_documento = "14/03/2024";
        n.descrizione = "Nota credito";
        n.numero_fattura = "12";
        n.data_fattura = "10/02/2024";
        n.cliente = "ROSSI MARIO SRL";
        n.righe[0] = riga("Ricavi vendite", "100", "22", "22");
        n.righe[1] = riga("Ricavi vendite", "50", "22", "11");
        n.totale = postings::ricalcola_totale(n.righe);
        return n;
    }

    // The running totals of an account and of its conto and mastro.
    std::array<core::Valuta, 6> progressivi(const std::string& codice) {
        core::RecPianoConti v, conto, mastro;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, v), core::STATO_OK);
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(v.codice_conto, conto), core::STATO_OK);
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(v.codice_mastro, mastro), core::STATO_OK);
        auto e = [](double d) { return core::Valuta::da_double(d); };
        return {e(v.progressivo_dare), e(v.progressivo_avere), e(conto.progressivo_dare),
                e(conto.progressivo_avere), e(mastro.progressivo_dare), e(mastro.progressivo_avere)};
    }
};

}  // namespace test
