#pragma once
// The program's shared state in a worker process of the concurrency and kill tests: a store on the data directory
// given on the command line, messages to the console. Header only: the workers link just the areas they drive.
#include <string>

#include "core/contesto.h"
#include "core/messaggi.h"
#include "core/store/store.h"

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
};

}  // namespace test
