// Collections without a screen, for the test that kills the posting process:
//   collections_worker DIR N    "Rossi Srl" (2024) chosen on DIR, then the collection of invoices 1 to N of
//                               "ROSSI SPA" (01/02/2024, due 29/02/2024), each of 100,00 with a discount of 1,00
//   collections_worker DIR rivedi N   the same company, then N times its one collection read and saved again
//                               unchanged, as "&Registra" of its revision does
//   collections_worker DIR differita N   the same company, then N payments with the VAT giro, each of the first
//                               open deferred-VAT item of "NERI FORNITURE SRL" and its due date (15/03/2024)
// Exit 0 when every collection was registered.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "accounts/voci.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/revisione_incassi.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

// The posting that holds the company's one collection now.
std::string incasso(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return {};
    for (const core::RecMovContabile& r : mc.scorri())
        if (r.tipo_documento == "if") return r.numero_registrazione;
    return {};
}

int rivedi(core::Contesto& ctx, int volte) {
    const postings::Lato& lato = postings::lato_revisione_incasso();
    for (int i = 0; i < volte; ++i) {
        postings::IncassoRegistrato o;
        if (postings::carica_incasso(ctx, lato, incasso(ctx), o) != core::STATO_OK) return 5;
        if (postings::registra_incasso(ctx, lato, o.incasso, &o.movimento).esito != postings::EsitoIncasso::Registrato)
            return 6;
    }
    return 0;
}

int paga_differite(core::Contesto& ctx, int volte) {
    const postings::LatoDifferito& lato = postings::differita_pagamento();
    const auto neri = accounts::cerca_voce(ctx, "NERI FORNITURE SRL");
    if (!neri) return 5;
    for (int i = 0; i < volte; ++i) {
        const auto voci = postings::voci_aperte_parte(ctx, lato, neri->codice);
        if (voci.empty()) return 6;
        postings::IncassoDifferito f;
        f.data_registrazione = "15/03/2024";
        f.numero = "B" + std::to_string(i + 1);
        f.data_documento = "15/03/2024";
        f.descrizione = lato.descrizione;
        f.cliente = "NERI FORNITURE SRL";
        f.contropartita = "Banca Popolare";
        f.voci = {voci.front().chiave};
        for (const postings::Partita& p : postings::voci_partite_aperte(ctx, lato.partite(), neri->codice))
            if (p.numero_documento == voci.front().rec.numero_documento) f.scadenze.push_back(p.chiave);
        if (postings::registra_incasso_differito(ctx, f, lato).esito != postings::EsitoDifferito::Registrato) return 7;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "15/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    if (argc == 4 && std::string(argv[2]) == "rivedi") return rivedi(ctx, std::stoi(argv[3]));
    if (argc == 4 && std::string(argv[2]) == "differita") return paga_differite(ctx, std::stoi(argv[3]));
    const postings::Lato& lato = postings::lato_incasso();
    const int n = std::stoi(argv[2]);
    for (int i = 1; i <= n; ++i) {
        postings::Incasso f;
        f.data_registrazione = "15/03/2024";
        f.numero = std::to_string(i);
        f.descrizione = lato.descrizione;
        f.parte = "ROSSI SPA";
        f.importo = core::Valuta::da_centesimi(10000);
        f.contropartita = "Banca Popolare";
        f.righe.resize(static_cast<std::size_t>(lato.righe));
        f.righe[0] = {std::to_string(i), "01/02/2024", core::Valuta::da_centesimi(10000), "100,00",
                      core::Valuta::da_centesimi(100), "1,00", "29/02/2024"};
        if (postings::registra_incasso(ctx, lato, f).esito != postings::EsitoIncasso::Registrato) return 5;
    }
    return 0;
}
