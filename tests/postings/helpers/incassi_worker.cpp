// Collections without a screen, for the test that kills the posting process:
//   collections_worker DIR N    "Rossi Srl" (2024) chosen on DIR, then the collection of invoices 1 to N of
//                               "ROSSI SPA" (01/02/2024, due 29/02/2024), each of 100,00 with a discount of 1,00
//   collections_worker DIR rivedi N   the same company, then N times its one collection read and saved again
//                               unchanged, as "&Registra" of its revision does
// Exit 0 when every collection was registered.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/incassi.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "15/03/2024";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) return 3;
    shell::imposta_stato_avvio(ctx);
    if (shell::apri_scelta(ctx, "Rossi Srl", "2024") != shell::EsitoConferma::Aperta) return 4;
    if (argc == 4 && std::string(argv[2]) == "rivedi") return rivedi(ctx, std::stoi(argv[3]));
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
