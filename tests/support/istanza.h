#pragma once
// The program's shared state in a worker process of the concurrency and kill tests: a store on the data directory
// given on the command line, messages to the console. Header only: the workers link just the areas they drive
// (those that choose a company, the shell too).
#include <string>

#include "core/contesto.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

namespace test {

struct IstanzaProva {
    core::RecordStore store;
    core::MessaggiConsole messaggi;
    core::Contesto ctx;

    explicit IstanzaProva(const std::string& cartella) : store(cartella) {
        ctx.store = &store;
        ctx.messaggi = &messaggi;
        ctx.cartella_dati = store.cartella();
    }

    // The company chosen as the program's start-up chooses it: the files it keeps open from the start, its
    // state, then the choice. 0 when the company is open, 3 when a file would not open, 4 when the choice failed.
    int scegli(const std::string& nome, const std::string& anno) {
        if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 113) != core::STATO_OK) return 3;
        if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 112) != core::STATO_OK) return 3;
        shell::imposta_stato_avvio(ctx);
        return shell::apri_scelta(ctx, nome, anno) == shell::EsitoConferma::Aperta ? 0 : 4;
    }
};

}  // namespace test
