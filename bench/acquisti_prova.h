// A purchase saved as its form saves it, for the benches that need many.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/valuta.h"
#include "postings/acquisti.h"
#include "postings/vendite.h"

// Saves `d` with one row of goods at 22 %, its taxable amount varying with `i`, paid by its due dates; a refusal ends
// the bench. Gives the posting's number.
inline std::string registra_acquisto_merci(core::Contesto& ctx, postings::DocumentoAcquisto d, int i) {
    d.descrizione = "Fattura acquisto";
    d.con_pagamento = true;
    d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
    const core::Valuta imponibile = core::Valuta::da_centesimi(10000 + i % 997), iva = core::Valuta::da_centesimi(2200);
    d.righe[0] = {"Merci", imponibile, "22", iva, imponibile.formatta(), iva.formatta()};
    d.totale = postings::ricalcola_totale(d.righe);
    const auto r = postings::registra_acquisto(ctx, d);
    if (r.esito != postings::EsitoAcquisto::Registrato) {
        std::fprintf(stderr, "invoice %s refused: %s\n", d.numero.c_str(),
                     r.errore ? r.errore->messaggio.c_str() : "store failure");
        std::exit(1);
    }
    return r.numero;
}
