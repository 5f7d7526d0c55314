// "Apri" of the communication's working files. The input is the set of seven files, "SPG" then "SP1"-"SP6", each
// ended by a byte 0x1E (a file whose part is absent is missing; the bytes after the seventh end are ignored). What
// opens goes into the lists as the window puts it there, and "Salva" then "Apri" again must give the same values:
// every field of "SPG", every cell and key of every row.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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

// Every field "SPG" keeps, by value.
auto valori(const Generale& g) {
    const Contribuente& c = g.contribuente;
    return std::tie(c.persona_fisica, c.codice_fiscale, c.partita_iva, c.denominazione, c.comune_sede,
                    c.provincia_sede, c.cognome, c.nome, c.data_nascita, c.comune_nascita, c.provincia_nascita,
                    c.sesso, c.intermediario, c.numero_caf, c.impegno, c.data_impegno, c.anno, g.sesso, g.impegno,
                    g.esclusi);
}

bool stesse_righe(const Elenco& e, const std::vector<Riga>& righe) {
    if (static_cast<std::size_t>(e.numero_righe()) != righe.size()) return false;
    for (int r = 0; r < e.numero_righe(); ++r) {
        const Riga a = e.riga(r);
        const Riga& b = righe[static_cast<std::size_t>(r)];
        if (a.celle != b.celle || a.chiave != b.chiave) return false;
    }
    return true;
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
    Elenchi elenchi = in_elenchi(*lavoro);

    // Saved and opened again: the same values in every field and every cell of every row.
    if (!salva_lavoro(ctx, lavoro->generale, elenchi)) return 0;
    auto di_nuovo = apri_lavoro(ctx);
    if (!di_nuovo || !di_nuovo->mancanti.empty()) riletto_male("the set");
    if (valori(di_nuovo->generale) != valori(lavoro->generale)) riletto_male("SPG");
    for (TipoElenco t : TUTTI_GLI_ELENCHI)
        if (!stesse_righe(elenchi[t], di_nuovo->righe[static_cast<std::size_t>(t)]))
            riletto_male(prefisso_elenco(t).c_str());
    return 0;
}
