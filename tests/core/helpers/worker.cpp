// A second program instance for the concurrency tests: works on a data directory given on the command line.
//   worker DIR AZIENDA ANNO movimenti N   take N journal numbers, each with its journal line
//   worker DIR AZIENDA ANNO blocca FILE   take the "mc" lock, write FILE to say so, then wait to be killed
//   worker DIR AZIENDA ANNO esclusiva FILE   hold an exclusive transaction on the year's database (readers
//                                            wait too), write FILE to say so, then wait to be killed
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/store/records/mov_contabile.h"
#include "support/istanza.h"

int main(int argc, char** argv) {
    if (argc < 6) return 2;
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.codice_azienda = argv[2];
    ctx.anno_lavoro = argv[3];
    std::string cosa = argv[4];
    if (cosa == "esclusiva") {
        sqlite3* db = nullptr;
        std::string percorso = std::string(argv[1]) + "/" + argv[3] + argv[2] + ".sqlite";
        if (sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 7;
        std::ofstream(argv[5]) << "ok";
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    core::File<core::RecContatore> pr;
    core::File<core::RecMovContabile> mc;
    if (core::apri_file(ctx, pr, core::PROGRESSIVI, 1) || core::apri_file(ctx, mc, core::MOV_CONTABILI, 2)) return 3;
    if (cosa == "movimenti") {
        int n = std::atoi(argv[5]);
        for (int i = 0; i < n; ++i) {
            core::UnitaDiLavoro u(pr);
            if (u.stato()) return 4;
            core::RecMovContabile m;
            m.descrizione = std::string("processo ") + std::to_string(getpid());
            int32_t numero = 0;
            if (core::inserisci_movimento(ctx, pr, mc, m, numero)) return 5;
            if (u.conferma()) return 6;
        }
        return 0;
    }
    if (cosa == "blocca") {
        core::UnitaDiLavoro u(pr);
        if (u.stato()) return 7;
        core::RecContatore c;
        pr.leggi_uguale("mc", c);
        c.valore += 1000;  // never committed: the process dies first
        (void)pr.scrivi("mc", c, core::SCRIVI);
        std::ofstream(argv[5]) << "ok";
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return 2;
}
