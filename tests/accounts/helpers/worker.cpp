// A second program instance for the concurrency tests of the chart: works on a data directory given on the
// command line.
//   accounts_worker DIR AZIENDA ANNO scelte N CODICE   pick the most-used account CODICE N times
//   accounts_worker DIR AZIENDA ANNO progressivi N CONTO IMPORTO   post N debit lines of IMPORTO to the entry CONTO
#include <cstdlib>
#include <string>

#include "accounts/frequenti.h"
#include "accounts/progressivi.h"
#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 7) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.codice_azienda = argv[2];
    ctx.anno_lavoro = argv[3];
    std::string cosa = argv[4];
    int n = std::atoi(argv[5]);
    if (cosa == "scelte") {
        for (int i = 0; i < n; ++i)
            if (accounts::conta_utilizzo(ctx, argv[6]) != core::STATO_OK) return 3;
        return 0;
    }
    if (cosa == "progressivi" && argc >= 8) {
        core::File<core::RecPianoConti> pc;
        if (core::apri_file(ctx, pc, core::PIANO_CONTI, 1)) return 3;
        core::Valuta importo = core::Valuta::da_double(std::atof(argv[7]));
        for (int i = 0; i < n; ++i)
            if (accounts::aggiorna_progressivi(ctx, pc, argv[6], importo, core::Valuta{})) return 8;
        return 0;
    }
    return 2;
}
