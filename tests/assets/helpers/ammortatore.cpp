// Booking runs without a screen, for the test that kills them half way:
//   assets_ammortatore DIR N   "Rossi Srl" (2026) chosen on DIR, then N runs on the year 2026: even ones book
//                              it, odd ones annul it
// Exit 0 when every run completed.
#include <string>

#include "assets/ammortamento.h"
#include "core/store/file_dati.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    if (const int e = istanza.scegli("Rossi Srl", "2026")) return e;
    const int n = std::stoi(argv[2]);
    for (int i = 0; i < n; ++i) {
        auto tipo = i % 2 == 0 ? assets::TipoAmmortamento::Registrazione : assets::TipoAmmortamento::Annullamento;
        if (assets::esegui_ammortamento(ctx, tipo, {2026, "", ""}) != core::STATO_OK) return 5;
    }
    return 0;
}
