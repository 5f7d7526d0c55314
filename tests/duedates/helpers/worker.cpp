// Instalments entered by hand without a screen, for the tests that run several processes at once:
//   duedates_worker DIR N               "Azienda di prova" (2024) chosen on DIR, then N instalments of
//                                       "ROSSI MARIO SRL" into "sd"
//   duedates_worker DIR N condizioni    the same company, then the payment terms "T 1".."T N"; a description
//                                       another process registered first is refused
//   duedates_worker DIR trasferisci     the same company, then the transfer of 2023's open items, confirmed
// Exit 0 when every instalment or description was registered or refused as registered, or the transfer done.
#include <string>

#include "core/store/file_dati.h"
#include "duedates/condizioni.h"
#include "duedates/manuale.h"
#include "duedates/trasferimento.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "20/03/2024";
    if (const int e = istanza.scegli("Azienda di prova", "2024")) return e;
    if (std::string(argv[2]) == "trasferisci")
        return duedates::trasferisci_partite_aperte(ctx) == duedates::EsitoTrasferimento::Fatto ? 0 : 5;
    if (argc > 3 && std::string(argv[3]) == "condizioni") {
        for (int i = 1; i <= std::stoi(argv[2]); ++i) {
            auto e = duedates::registra_condizione(ctx, "T " + std::to_string(i), {});
            if (e != duedates::EsitoCondizione::Registrata && e != duedates::EsitoCondizione::DescrizioneRegistrata)
                return 5;
        }
        return 0;
    }
    for (int i = 1; i <= std::stoi(argv[2]); ++i) {
        duedates::ScadenzaManuale s;
        s.parte = "ROSSI MARIO SRL";
        s.numero = std::to_string(i);
        s.data_documento = "20/01/2024";
        s.importo = core::Valuta::da_centesimi(100 * i);
        s.data_scadenza = "29/02/2024";
        if (duedates::registra_scadenza_manuale(ctx, s).esito != duedates::EsitoManuale::Registrata) return 5;
    }
    return 0;
}
