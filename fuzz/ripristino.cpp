// The restore of a backup archive: the input is the archive file, restored with the company list into a data
// directory the program made for itself (the demo company chosen, as after the start-up). Every run starts from
// that directory as it was made. A restore that is not done must leave the company and year databases as they were.
// While it runs, told of 16 MB of free disk, no file may grow past what the archive declares and that free
// disk.
//
// The directory is always the same one, /dev/shm/brixo-fuzz-ripristino/Dati/, the one the corpus's archives name
// their members after; a lock lets one process at a time use it.
// In memory, because the restore syncs every file it writes and a disk would make a run last seconds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "maintenance/ripristino.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

namespace {

namespace fs = std::filesystem;

const std::string BASE = "/dev/shm/brixo-fuzz-ripristino/";
const std::string DATI = BASE + "Dati/";
const std::string MODELLO = BASE + "modello/";
const std::string ARCHIVIO = BASE + "archivio.zip";
constexpr const char* AZIENDA = "Azienda di prova";
constexpr const char* OGGI = "12/12/2026";

struct Programma {
    core::RecordStore store{DATI};
    core::MessaggiRegistrati messaggi;
    core::Contesto ctx;

    Programma() {
        ctx.store = &store;
        ctx.messaggi = &messaggi;
        ctx.cartella_dati = DATI;
        ctx.data_oggi = OGGI;
    }
    // The company chosen as the start-up chooses it.
    bool scegli() {
        if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 113) != core::STATO_OK) return false;
        if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 112) != core::STATO_OK) return false;
        shell::imposta_stato_avvio(ctx);
        return shell::apri_scelta(ctx, AZIENDA, "2026") == shell::EsitoConferma::Aperta;
    }
};

[[noreturn]] void esci(const char* motivo) {
    std::fprintf(stderr, "fuzz_ripristino: %s\n", motivo);
    std::exit(2);
}

std::string leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size each data file's name is declared with in the archive (the largest, when named twice); nothing for
// an archive libzip cannot open.
std::map<std::string, std::uint64_t> dichiarati(const std::string& archivio) {
    std::map<std::string, std::uint64_t> m;
    int errore = 0;
    zip_t* z = zip_open(archivio.c_str(), ZIP_RDONLY, &errore);
    if (!z) return m;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            continue;
        auto& d = m[fs::path(st.name).filename().string()];
        d = std::max<std::uint64_t>(d, st.size);
    }
    zip_discard(z);
    return m;
}

// Every file under a folder with its size.
std::map<std::string, std::uintmax_t> dimensioni(const std::string& cartella) {
    std::map<std::string, std::uintmax_t> m;
    for (const auto& e : fs::recursive_directory_iterator(cartella))
        if (e.is_regular_file()) m[fs::relative(e.path(), cartella).string()] = e.file_size();
    return m;
}

// The bytes one file may reach while the restore runs: every size the archive declares added up, the largest
// file of the data folder (a database that takes the archive's tables grows from it) and the archive itself
// (the join of volumes), with a margin; never more than the free disk the run is told of. Saturating: an
// archive's sizes are its own word.
constexpr std::uint64_t SPAZIO_LIBERO = std::uint64_t{16} << 20;
std::uint64_t limite_file(const std::map<std::string, std::uint64_t>& dichiarati, std::uint64_t piu_grande,
                          std::uint64_t archivio) {
    constexpr std::uint64_t MASSIMO = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t t = piu_grande + archivio + (std::uint64_t{1} << 20);
    for (const auto& [nome, d] : dichiarati) t = t > MASSIMO - d ? MASSIMO : t + d;
    return std::min(t, SPAZIO_LIBERO);
}

volatile std::sig_atomic_t oltre_il_limite = 0;
void al_limite(int) { oltre_il_limite = 1; }

[[noreturn]] void guasto(const char* cosa) {
    std::fprintf(stderr, "fuzz_ripristino: %s\n", cosa);
    std::abort();
}

// The company and year databases of a folder with their bytes; the shared one keeps the saved company list of
// every restore, done or not.
std::map<std::string, std::string> database_azienda(const std::string& cartella) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(cartella)) {
        const std::string n = e.path().filename().string();
        if (n.size() > 7 && n.ends_with(".sqlite") && n != "comuni.sqlite") m[n] = leggi(e.path());
    }
    return m;
}

void prepara() {
    fs::create_directories(BASE);
    // Held until the process ends.
    const int blocco = ::open((BASE.substr(0, BASE.size() - 1) + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (blocco < 0 || ::flock(blocco, LOCK_EX) != 0) esci("cannot lock the data directory");
    std::error_code ec;
    fs::remove_all(DATI, ec);
    fs::remove_all(MODELLO, ec);
    fs::create_directories(DATI);
    // Nothing left in memory once the process ends; the lock goes after this.
    std::atexit([] {
        std::error_code e;
        fs::remove_all(DATI, e);
        fs::remove_all(MODELLO, e);
        fs::remove(ARCHIVIO, e);
    });
    {
        Programma p;
        if (!shell::prepara_dati_avvio(p.ctx)) esci("the start-up could not prepare the data directory");
        shell::crea_cartelle(DATI);
        if (!p.scegli()) esci("the demo company could not be chosen");
    }
    fs::copy(DATI, MODELLO, fs::copy_options::recursive);
}

}  // namespace

// libFuzzer's own mutation; absent from the replay build, which never mutates.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* dati, std::size_t dimensione,
                                                             std::size_t massimo);

namespace {

// A member's bytes mutated and the archive written again with its CRC right: otherwise almost every change to a
// database inside an archive is refused by the CRC check, and the databases' readers are never reached.
// Nothing when `dati` is not an archive whose members can be read or the new one does not fit `massimo`.
std::optional<std::vector<std::uint8_t>> muta_membro(const std::uint8_t* dati, std::size_t dimensione,
                                                     std::size_t massimo, unsigned seme) {
    // The archive in a buffer that libzip writes the new archive into when it closes. Both buffers are libzip's
    // to free (malloc'ed), whichever way it goes.
    auto copia = [](const void* da, std::size_t n, std::size_t spazio) {
        auto* p = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(spazio, 1)));
        if (p && n) std::memcpy(p, da, n);
        return p;
    };
    zip_error_t errore;
    zip_error_init(&errore);
    std::uint8_t* originale = copia(dati, dimensione, dimensione);
    zip_source_t* sorgente = originale ? zip_source_buffer_create(originale, dimensione, 1, &errore) : nullptr;
    if (!sorgente) {
        std::free(originale);
        return std::nullopt;
    }
    zip_t* z = zip_open_from_source(sorgente, 0, &errore);
    zip_error_fini(&errore);
    if (!z) {
        zip_source_free(sorgente);
        return std::nullopt;
    }
    zip_source_keep(sorgente);
    bool cambiato = false;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    zip_stat_t st;
    const zip_uint64_t i = n > 0 ? std::mt19937(seme)() % static_cast<zip_uint64_t>(n) : 0;
    zip_file_t* f = n > 0 && zip_stat_index(z, i, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (1u << 20)
                        ? zip_fopen_index(z, i, 0)
                        : nullptr;
    if (f) {
        const std::size_t spazio = static_cast<std::size_t>(st.size) + 4096;
        std::uint8_t* byte = copia(nullptr, 0, spazio);
        const zip_int64_t letti = byte ? zip_fread(f, byte, st.size) : -1;
        zip_fclose(f);
        zip_source_t* nuovo = nullptr;
        if (letti == static_cast<zip_int64_t>(st.size)) {
            const std::size_t lunghezza = LLVMFuzzerMutate(byte, static_cast<std::size_t>(st.size), spazio);
            nuovo = zip_source_buffer(z, byte, lunghezza, 1);
        }
        if (!nuovo) std::free(byte);
        cambiato = nuovo && zip_file_replace(z, i, nuovo, 0) == 0;
        if (nuovo && !cambiato) zip_source_free(nuovo);
    }
    std::optional<std::vector<std::uint8_t>> out;
    if (!cambiato || zip_close(z) != 0) {
        zip_discard(z);
    } else if (zip_source_stat(sorgente, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0 &&
               st.size <= massimo && zip_source_open(sorgente) == 0) {
        std::vector<std::uint8_t> v(static_cast<std::size_t>(st.size));
        if (zip_source_read(sorgente, v.data(), v.size()) == static_cast<zip_int64_t>(v.size())) out = std::move(v);
        zip_source_close(sorgente);
    }
    zip_source_free(sorgente);
    return out;
}

}  // namespace

// Half the time a member's bytes, the other half the archive's own.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* dati, std::size_t dimensione, std::size_t massimo,
                                               unsigned seme) {
    if (seme % 2 == 0) {
        if (auto nuovo = muta_membro(dati, dimensione, massimo, seme / 2)) {
            std::memcpy(dati, nuovo->data(), nuovo->size());
            return nuovo->size();
        }
    }
    return LLVMFuzzerMutate(dati, dimensione, massimo);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    // The data directory as the start-up left it.
    fs::remove_all(DATI);
    fs::copy(MODELLO, DATI, fs::copy_options::recursive);
    {
        std::ofstream out(ARCHIVIO, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dati), static_cast<std::streamsize>(dimensione));
    }
    Programma p;
    if (!p.scegli()) esci("the demo company could not be chosen");
    const auto prima = database_azienda(DATI);
    const auto dimensioni_prima = dimensioni(DATI);
    const auto membri = dichiarati(ARCHIVIO);
    // A write past the bound fails as on a full disk and raises SIGXFSZ, which is noted: no run that keeps to
    // what its archive declares and to the free disk it asked for comes near it.
    std::uintmax_t piu_grande = 0;
    for (const auto& [nome, d] : dimensioni_prima) piu_grande = std::max(piu_grande, d);
    rlimit prima_limite{};
    getrlimit(RLIMIT_FSIZE, &prima_limite);
    rlimit limite = prima_limite;
    limite.rlim_cur = std::min<rlim_t>(limite_file(membri, piu_grande, dimensione), prima_limite.rlim_max);
    oltre_il_limite = 0;
    const auto segnale = std::signal(SIGXFSZ, al_limite);
    setrlimit(RLIMIT_FSIZE, &limite);
    maintenance::EventiZip eventi;
    eventi.spazio_libero = [](const std::string&) { return SPAZIO_LIBERO; };
    const auto esito = maintenance::esegui_ripristino(p.ctx, {ARCHIVIO, false, {}, true}, eventi, {}).esito;
    setrlimit(RLIMIT_FSIZE, &prima_limite);
    std::signal(SIGXFSZ, segnale);
    if (oltre_il_limite)
        guasto("a restore wrote a file past what its archive declares or the free disk it asked for");
    if (esito != maintenance::EsitoRipristino::Effettuato && database_azienda(DATI) != prima)
        guasto("a restore not done changed the company's databases");
    // No file but the archive's is new, none grows past what it was and what the archive declares for it (the
    // log and the shared tables take a little more); nothing stays of the run's staging; nothing is written
    // beside the data folder.
    constexpr std::uintmax_t MARGINE = 1u << 20;
    for (const auto& [nome, dimensione] : dimensioni(DATI)) {
        const auto era = dimensioni_prima.find(nome);
        const auto d = membri.find(fs::path(nome).filename().string());
        if (era == dimensioni_prima.end() && d == membri.end())
            guasto("a restore left a file the archive does not hold");
        if (dimensione >
            (era == dimensioni_prima.end() ? 0 : era->second) + (d == membri.end() ? 0 : d->second) + MARGINE)
            guasto("a file of the data folder grew past what the archive declares");
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(DATI + "Temp", ec))
        if (e.path().filename().string().starts_with("ripristino-"))
            guasto("a restore left its staging folder");
    for (const auto& e : fs::directory_iterator(BASE)) {
        const std::string n = e.path().filename().string();
        if (n != "Dati" && n != "modello" && n != "archivio.zip")
            guasto("a restore wrote beside the data folder");
    }
    return 0;
}
