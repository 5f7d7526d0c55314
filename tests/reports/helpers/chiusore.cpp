// Year-end runs without a screen, for the test that kills them half way:
//   reports_chiusore DIR N   "Azienda di prova" (2024) chosen on DIR, then N turns: the income-statement
//                            accounts closed when they are open, the closing annulled when it is there
// Exit 0 when every turn completed.
#include <string>

#include "core/store/file_dati.h"
#include "core/store/records/mov_contabile.h"
#include "journal/annullamenti.h"
#include "reports/chiusure.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

std::string numero_chiusura(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return {};
    std::string numero;
    for (const core::RecMovContabile& r : mc.scorri())
        if (r.tipo_documento == journal::CAUSALE_CHIUSURA_ECONOMICI) {
            numero = r.numero_registrazione;
            break;
        }
    core::chiudi_mov_contabili(ctx, mc);
    return numero;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    // The runs' own messages ("L'operazione successiva...") are not wanted on the test's output.
    core::MessaggiRegistrati silenzio;
    ctx.messaggi = &silenzio;
    if (const int e = istanza.scegli("Azienda di prova", "2024")) return e;
    const int n = std::stoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        if (reports::gia_effettuata(ctx, reports::TipoChiusura::ChiusuraEconomici)) {
            const std::string numero = numero_chiusura(ctx);
            if (numero.empty()) return 5;
            if (journal::annulla_registrazione(ctx, journal::TipoAnnullamento::ChiusuraEconomici, numero) !=
                journal::EsitoAnnullamento::Annullata)
                return 6;
        } else if (reports::registra_chiusura(ctx, reports::TipoChiusura::ChiusuraEconomici,
                                              {"31/12/2024", "CH1", "Profitti e perdite"}) !=
                   reports::EsitoChiusura::Registrata) {
            return 7;
        }
    }
    return 0;
}
