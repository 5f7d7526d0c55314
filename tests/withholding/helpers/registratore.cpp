// Withholding-tax saves without a screen, for the tests that run several at once or kill them half way:
//   withholding_registratore DIR N   "Alfa & Beta S.r.l." (2011) chosen on DIR, then N fees of ROSSI MARIO saved
// Exit 0 when every save went through.
#include <string>

#include "core/store/file_dati.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"
#include "withholding/registrazione.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    if (const int e = istanza.scegli("Alfa & Beta S.r.l.", "2011")) return e;
    const int n = std::stoi(argv[2]);
    withholding::DatiRitenuta d;
    d.data = "15/03/2011";
    d.fornitore = "ROSSI MARIO";
    d.soggetto = core::Valuta::da_centesimi(100000);
    d.aliquota = core::Valuta::da_centesimi(2000);
    for (int i = 0; i < n; ++i) {
        d.causale = "Compenso " + std::to_string(i);
        if (withholding::registra_ritenuta(ctx, d).esito != withholding::EsitoRitenuta::Registrata) return 5;
    }
    return 0;
}
