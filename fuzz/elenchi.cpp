// "Apri" of the communication's working files. The input is the set of seven files, "SPG" then "SP1"-"SP6", each
// ended by a byte 0x1E (a file whose part is absent is missing; the bytes after the seventh end are ignored). What
// opens goes into the lists as the window puts it there, every row is read back, and "Salva" then "Apri" again
// must give the same data.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "communication/elenchi.h"
#include "communication/lavoro.h"
#include "core/contesto.h"
#include "core/messaggi.h"

namespace {

namespace fs = std::filesystem;
using namespace communication;

constexpr char FINE_FILE = '\x1e';

std::string cartella;

// The lists as the window holds them after "Apri".
Elenchi in_elenchi(Lavoro& l) {
    Elenchi e;
    for (TipoElenco t : TUTTI_GLI_ELENCHI) e[t].sostituisci(std::move(l.righe[static_cast<std::size_t>(t)]));
    return e;
}

void riletto_male(const char* cosa) {
    std::fprintf(stderr, "fuzz_elenchi: %s differs once saved and opened again\n", cosa);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is such a folder: "Salva" syncs every file it writes.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string modello = (base / "brixo-fuzz-elenchi-XXXXXX").string();
    if (!::mkdtemp(modello.data())) {
        std::fprintf(stderr, "fuzz_elenchi: cannot make a scratch folder\n");
        std::exit(2);
    }
    cartella = modello + "/";
    std::atexit([] { fs::remove_all(cartella); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    core::MessaggiRegistrati messaggi;  // every question answered "SI"
    core::Contesto ctx;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = cartella;
    ctx.anno_lavoro = "2026";
    ctx.codice_azienda = "AB";

    std::string_view resto(reinterpret_cast<const char*>(dati), dimensione);
    std::string percorsi[1 + NUMERO_ELENCHI] = {percorso_lavoro(ctx, "SPG")};
    for (TipoElenco t : TUTTI_GLI_ELENCHI) percorsi[1 + static_cast<int>(t)] = percorso_lavoro(ctx, prefisso_elenco(t));
    for (const std::string& p : percorsi) {
        const std::size_t fine = resto.find(FINE_FILE);
        if (fine == std::string_view::npos) {
            fs::remove(p);
            continue;
        }
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(resto.data(), static_cast<std::streamsize>(fine));
        resto.remove_prefix(fine + 1);
    }

    auto lavoro = apri_lavoro(ctx);
    if (!lavoro) return 0;
    testo_mancanti(lavoro->mancanti);
    const auto generale = righe_generale(lavoro->generale);
    Elenchi elenchi = in_elenchi(*lavoro);
    for (const Elenco& e : elenchi.elenchi)
        for (int r = 0; r < e.numero_righe(); ++r) e.riga(r);

    if (!salva_lavoro(ctx, lavoro->generale, elenchi)) return 0;
    auto di_nuovo = apri_lavoro(ctx);
    if (!di_nuovo || !di_nuovo->mancanti.empty()) riletto_male("the set");
    if (righe_generale(di_nuovo->generale) != generale) riletto_male("SPG");
    Elenchi riaperti = in_elenchi(*di_nuovo);
    for (TipoElenco t : TUTTI_GLI_ELENCHI)
        if (riaperti[t].linee() != elenchi[t].linee()) riletto_male(prefisso_elenco(t).c_str());
    return 0;
}
