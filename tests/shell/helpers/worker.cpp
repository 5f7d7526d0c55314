// The program's start-up and new year without a screen, for the tests that kill it half way:
//   worker DIR primo-avvio          the first start on DIR (demo company and shipped files)
//   worker DIR nuovo-anno ANNO      the demo company chosen for ANNO, then the next year opened
//   worker DIR blocca FILE SEGNALE  holds an exclusive lock on the database FILE (another PC busy on it), writes
//                                   SEGNALE once it has it, and waits to be killed
// Exit 0 when the operation completed.
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "companies/nuovo_anno.h"
#include "core/messaggi.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "core/store/store.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    if (std::string(argv[2]) == "blocca" && argc >= 5) {
        sqlite3* db = nullptr;
        if (sqlite3_open(argv[3], &db) != SQLITE_OK) return 6;
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 7;
        std::ofstream(argv[4]) << "ok";
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "12/12/2026";
    const std::string cosa = argv[2];
    if (cosa == "primo-avvio") return shell::prepara_dati_avvio(ctx) ? 0 : 3;
    if (cosa == "nuovo-anno" && argc >= 4) {
        if (shell::apri_scelta(ctx, "Azienda di prova", argv[3]) != shell::EsitoConferma::Aperta) return 4;
        return companies::apri_nuovo_anno(ctx) == companies::EsitoNuovoAnno::Aperto ? 0 : 5;
    }
    return 2;
}
