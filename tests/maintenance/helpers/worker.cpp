// A restore without a screen, for the tests that kill it half way:
//   worker DIR ripristina ARCHIVIO [lento]   "Azienda di prova" 2024 chosen, then ARCHIVIO restored into DIR with
//                                            the company list; with "lento" every rename of the swap waits 300 ms
// Exit 0 when the restore was done.
#include <chrono>
#include <string>
#include <thread>

#include "core/store/file_dati.h"
#include "maintenance/ripristino.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 4 || std::string(argv[2]) != "ripristina") return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "12/12/2026";
    if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 113) != core::STATO_OK) return 3;
    if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 112) != core::STATO_OK) return 3;
    if (shell::apri_scelta(ctx, "Azienda di prova", "2024") != shell::EsitoConferma::Aperta) return 4;
    if (argc >= 5 && std::string(argv[4]) == "lento")
        maintenance::prova::prima_di_rinominare = [](const std::string&, const std::string&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return true;
        };
    maintenance::RichiestaRipristino r{argv[3], false, {}, true};
    return maintenance::esegui_ripristino(ctx, r, {}, {}).esito == maintenance::EsitoRipristino::Effettuato ? 0 : 5;
}
