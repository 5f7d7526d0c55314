#pragma once
// Another PC on the same data directory: its own store and state, the company chosen as its start-up chooses
// it. It prints the journal book for good the way its window does: opened now, printed, sent out, stored.
#include <gtest/gtest.h>

#include <string>

#include "core/messaggi.h"
#include "journal/libro_giornale.h"
#include "libro_numerato.h"
#include "support/istanza.h"

namespace test {

struct StampanteAltrove : core::Stampante {
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// The counters it stored: pages numbered, the book printed from `dalla` to `alla` ("yyyymmdd").
inline journal::ContatoriGiornale giornale_stampato_altrove(const std::string& cartella, const std::string& azienda,
                                                            const std::string& anno, const std::string& dalla,
                                                            const std::string& alla) {
    IstanzaProva altro(cartella);
    core::MessaggiRegistrati messaggi;
    altro.ctx.messaggi = &messaggi;
    journal::ContatoriGiornale ora;
    EXPECT_EQ(altro.scegli(azienda, anno), 0) << messaggi.tutto();
    const journal::StatoGiornale st = journal::leggi_stato_giornale(altro.ctx);
    const journal::OpzioniGiornale o = test::libro_numerato(st, dalla, alla);
    StampanteAltrove stampante;
    core::ControlloStampa vsp(altro.ctx, &stampante);
    const journal::EsitoGiornale e = journal::stampa_giornale(altro.ctx, vsp, o);
    EXPECT_TRUE(e.stampato && vsp.stampa_documento()) << messaggi.tutto();
    EXPECT_EQ(journal::registra_giornale(altro.ctx, o, e, st.letti, ora), journal::EsitoDefinitiva::Valida)
        << messaggi.tutto();
    EXPECT_TRUE(messaggi.chiamate.empty()) << messaggi.tutto();
    return ora;
}

}  // namespace test
