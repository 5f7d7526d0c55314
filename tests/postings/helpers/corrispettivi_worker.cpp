// Receipts without a screen, for the tests that kill a posting process:
//   receipts_worker DIR rivedi N   "Rossi Srl" (2024) chosen on DIR, then N times the posting of receipts 12 of
//                                  section 1 read and saved again unchanged, as the revision's "&Registra" does
//   receipts_worker DIR registra N the same company, then receipts N of section 1 on 15/03/2024: "Cassa",
//                                  "Ricavi vendite" 100,00 + 22,00 on code "22"
// Exit 0 when every save went through.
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
    const std::string modo = argc == 4 ? argv[2] : "";
    if (modo != "rivedi" && modo != "registra") return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (const int e = istanza.scegli("Rossi Srl", "2024")) return e;
    if (modo == "registra") {
        postings::Corrispettivo c;
        c.data_registrazione = "15/03/2024";
        c.numero = argv[3];
        c.descrizione = "Corrispettivo";
        c.cassa = "Cassa";
        c.righe[0] = {"Ricavi vendite", *core::Valuta::da_testo("100"), "22", *core::Valuta::da_testo("22"), "100,00",
                      "22,00"};
        c.totale = postings::ricalcola_totale(c.righe);
        return postings::registra_corrispettivo(ctx, c).esito == postings::EsitoCorrispettivo::Registrato ? 0 : 6;
    }
    for (int i = 0, volte = std::stoi(argv[3]); i < volte; ++i) {
        postings::CorrispettivoRegistrato o;
        if (postings::carica_corrispettivo(ctx, movimento_12(ctx), o) != core::STATO_OK) return 5;
        postings::Corrispettivo c = o.corrispettivo;
        if (postings::registra_revisione_corrispettivo(ctx, o, c).esito != postings::EsitoCorrispettivo::Registrato)
            return 6;
    }
    return 0;
}
