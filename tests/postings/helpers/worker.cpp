// Sales invoices without a screen, for the tests that run several posting processes and kill them:
//   postings_worker DIR N SECTION FIRST    "Rossi Srl" (2024) chosen on DIR, then N invoices of SECTION numbered
//                                          from FIRST to "Bianchi Srl", each of two rows on "Ricavi vendite"
// Exit 0 when every invoice was registered.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/vendite.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 5) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) return 3;
    if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) != core::STATO_OK) return 3;
    shell::imposta_stato_avvio(ctx);
    if (shell::apri_scelta(ctx, "Rossi Srl", "2024") != shell::EsitoConferma::Aperta) return 4;
    const int n = std::stoi(argv[2]);
    const int primo = std::stoi(argv[4]);
    for (int i = primo; i < primo + n; ++i) {
        postings::FatturaVendita f;
        f.data_registrazione = "20/03/2024";
        f.numero = std::to_string(i);
        f.descrizione = "Fattura vendita";
        f.cliente = "Bianchi Srl";
        f.sezione = argv[3];
        f.righe[0] = {"Ricavi vendite", core::Valuta::da_centesimi(10000 + i), "22", {}, "", ""};
        f.righe[0].importoiva = core::Valuta::da_centesimi(2200);
        f.righe[1] = {"Ricavi vendite", core::Valuta::da_centesimi(5000), "10", core::Valuta::da_centesimi(500), "", ""};
        f.totale = postings::ricalcola_totale(f.righe);
        auto r = postings::registra_fattura(ctx, f);
        if (r.esito != postings::EsitoVendita::Registrata) return 5;
    }
    return 0;
}
