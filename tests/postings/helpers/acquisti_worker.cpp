// Purchase invoices without a screen, for the tests that run several posting processes at once:
//   postings_acquisti_worker DIR N TAG    "Rossi Srl" (2024) chosen on DIR, then N invoices "TAG-1".."TAG-N" of
//                                         "Rossi Forniture Srl" in section 1, each with the protocol the form
//                                         would propose (the section counter + 1); every question answered Yes.
// Exit 0 when every invoice was registered.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/acquisti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) return 3;
    if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) != core::STATO_OK) return 3;
    shell::imposta_stato_avvio(ctx);
    if (shell::apri_scelta(ctx, "Rossi Srl", "2024") != shell::EsitoConferma::Aperta) return 4;
    const int n = std::stoi(argv[2]);
    for (int i = 1; i <= n; ++i) {
        auto ultimo = postings::ultimo_protocollo(ctx, "1", 274);
        if (!ultimo) return 5;
        postings::DocumentoAcquisto d;
        d.data_registrazione = "20/03/2024";
        d.numero = std::string(argv[3]) + "-" + std::to_string(i);
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = std::to_string(*ultimo + 1);
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        d.righe[0] = {"Merci c/acquisti", core::Valuta::da_centesimi(10000), "22", core::Valuta::da_centesimi(2200),
                      "", ""};
        d.totale = postings::ricalcola_totale(d.righe);
        if (postings::registra_acquisto(ctx, d).esito != postings::EsitoAcquisto::Registrato) return 6;
    }
    return 0;
}
