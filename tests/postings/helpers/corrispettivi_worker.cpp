// Receipts without a screen, for the tests that kill a posting process:
//   receipts_worker DIR rivedi N   "Rossi Srl" (2024) chosen on DIR, then N times the posting of receipts 12 of
//                                  section 1 read and saved again unchanged, as the revision's "&Registra" does
// Exit 0 when every re-post went through.
#include <string>

#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "postings/corrispettivi.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

// The posting that holds receipts 12 of section 1 now.
std::string movimento_12(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return {};
    for (const core::RecMovContabile& r : mc.scorri())
        if (r.numero_documento == "000012" && r.registro_iva == "1") return r.numero_registrazione;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[2]) != "rivedi") return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) return 3;
    if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) != core::STATO_OK) return 3;
    shell::imposta_stato_avvio(ctx);
    if (shell::apri_scelta(ctx, "Rossi Srl", "2024") != shell::EsitoConferma::Aperta) return 4;
    for (int i = 0, volte = std::stoi(argv[3]); i < volte; ++i) {
        postings::CorrispettivoRegistrato o;
        if (postings::carica_corrispettivo(ctx, movimento_12(ctx), o) != core::STATO_OK) return 5;
        postings::Corrispettivo c = o.corrispettivo;
        if (postings::registra_revisione_corrispettivo(ctx, o, c).esito != postings::EsitoCorrispettivo::Registrato)
            return 6;
    }
    return 0;
}
