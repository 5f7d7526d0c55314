// A second program instance for the concurrency tests of the chart: works on a data directory given on the
// command line.
//   accounts_worker DIR AZIENDA ANNO scelte N CODICE   pick the most-used account CODICE N times
#include <cstdlib>
#include <string>

#include "accounts/frequenti.h"
#include "core/store/store.h"

int main(int argc, char** argv) {
    if (argc < 7 || std::string(argv[4]) != "scelte") return 2;
    core::RecordStore store(argv[1]);
    core::MessaggiConsole messaggi;
    core::Contesto ctx;
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = argv[1];
    ctx.codice_azienda = argv[2];
    ctx.anno_lavoro = argv[3];
    int n = std::atoi(argv[5]);
    for (int i = 0; i < n; ++i)
        if (accounts::conta_utilizzo(ctx, argv[6]) != core::STATO_OK) return 3;
    return 0;
}
