// Sales invoice revisions without a screen, for the test that kills them half way:
//   postings_revisore DIR N    "Rossi Srl" (2024) chosen on DIR, then N times: the posting of invoice 42 of
//                              section 1 read and saved again unchanged, as "&Registra" of its revision does
// Exit 0 when every revision was saved.
#include <string>

#include "core/store/file_dati.h"
#include "postings/revisione_vendite.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

// The posting that holds invoice 42 now.
std::string movimento_42(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return {};
    for (const core::RecMovContabile& r : mc.scorri())
        if (r.numero_documento == "000042" && r.registro_iva == "1") return r.numero_registrazione;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) return 3;
    if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) != core::STATO_OK) return 3;
    shell::imposta_stato_avvio(ctx);
    if (shell::apri_scelta(ctx, "Rossi Srl", "2024") != shell::EsitoConferma::Aperta) return 4;
    for (int i = 0; i < std::stoi(argv[2]); ++i) {
        postings::FatturaRegistrata o;
        if (postings::carica_fattura(ctx, movimento_42(ctx), postings::Variante::Revisione, o) != core::STATO_OK)
            return 5;
        postings::FatturaVendita f = o.fattura;
        if (postings::registra_fattura(ctx, f, postings::Variante::Revisione, &o).esito !=
            postings::EsitoVendita::Registrata)
            return 6;
    }
    return 0;
}
