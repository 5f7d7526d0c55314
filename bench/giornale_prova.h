#pragma once
// What the benches share: the demo company made by the program's first start with a few sub-accounts, a
// generated journal posting by posting, that journal as plain text for hledger and ledger, and timing helpers.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "companies/azienda_nuova.h"
#include "companies/parametri.h"
#include "core/messaggi.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

extern char** environ;

namespace banco {

using Orologio = std::chrono::steady_clock;
using core::Valuta;

// One folder per run, removed when the bench ends: a second run started meanwhile must not remove this one's
// files. The data directory is its "dati".
struct CartellaBanco {
    std::filesystem::path base;
    std::string dati;
    explicit CartellaBanco(const std::string& nome)
        : base(std::filesystem::temp_directory_path() / (nome + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base / "dati");
        dati = (base / "dati").string() + "/";
    }
    ~CartellaBanco() {
        std::error_code e;
        std::filesystem::remove_all(base, e);
    }
    CartellaBanco(const CartellaBanco&) = delete;
    CartellaBanco& operator=(const CartellaBanco&) = delete;
};

inline double secondi(Orologio::time_point a) { return std::chrono::duration<double>(Orologio::now() - a).count(); }

// The process's memory in kB, as /proc tells it: "VmRSS:" now, "VmHWM:" the peak since azzera_picco (the set-up
// before it left out).
inline std::size_t memoria_kb(const std::string& voce) {
    std::ifstream stato("/proc/self/status");
    for (std::string riga; std::getline(stato, riga);)
        if (riga.rfind(voce, 0) == 0) return std::strtoull(riga.c_str() + voce.size(), nullptr, 10);
    return 0;
}
inline void azzera_picco() { std::ofstream("/proc/self/clear_refs") << "5"; }

inline double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shortest of `volte` runs of `f`.
template <class F>
double migliore(int volte, F f) {
    double t = 1e9;
    for (int i = 0; i < volte; ++i) {
        auto t0 = Orologio::now();
        f();
        t = std::min(t, secondi(t0));
    }
    return t;
}

constexpr int CONTI = 12;
constexpr const char* ANNO = "2026";

// The program's first start on `dir` (demo company "AB") as on a working day `oggi`, then the company chosen for
// `anno`.
struct AziendaScelta {
    core::RecordStore store;
    core::MessaggiConsole messaggi;
    core::Contesto ctx;

    explicit AziendaScelta(const std::string& dir, const char* anno = ANNO, const char* oggi = "15/03/2026")
        : store(dir) {
        ctx.store = &store;
        ctx.messaggi = &messaggi;
        ctx.cartella_dati = store.cartella();
        ctx.data_oggi = oggi;
        if (!shell::prepara_dati_avvio(ctx)) std::abort();
        if (core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1) != core::STATO_OK) std::abort();
        // The VAT codes stay open from the start-up on.
        if (core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) != core::STATO_OK) std::abort();
        // The print settings (lines per page among them) come from the parameters, as at the program's start.
        companies::leggi_parametri(ctx);
        shell::imposta_stato_avvio(ctx);
        if (shell::apri_scelta(ctx, "Azienda di prova", anno) != shell::EsitoConferma::Aperta) std::abort();
    }
};

// A new company "Rossi Srl" for `anno`, made by the company creation on a data directory prepared as at the
// first start, with its VAT codes and counters open; false when a step failed.
inline bool crea_azienda_rossi(core::Contesto& ctx, const char* anno) {
    if (core::prepara_cartella_dati(ctx) != core::STATO_OK) return false;
    auto c = companies::crea_azienda(ctx, {"Rossi Srl", "Via Roma 1", "Milano", "01234567890", anno});
    if (c.esito != companies::EsitoCreazione::Creata) return false;
    ctx.codice_azienda = c.codice;
    ctx.anno_lavoro = anno;
    return core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1) == core::STATO_OK &&
           core::apri_file(ctx, ctx.hnd_pr, core::PROGRESSIVI, 1) == core::STATO_OK;
}

// The same with `conti` sub-accounts registered, under each of `proprietari` in turn.
struct Azienda : AziendaScelta {
    std::vector<std::string> codici, nomi;

    explicit Azienda(const std::string& dir, int conti = CONTI,
                     const std::vector<const char*>& proprietari = {"Ricavi diversi", "Costi diversi"})
        : AziendaScelta(dir) {
        for (int i = 0; i < conti; ++i) {
            std::string nome = "Conto prova " + std::to_string(i);
            accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, nome,
                                      proprietari[static_cast<std::size_t>(i) % proprietari.size()], "", {}};
            auto r = accounts::registra_nuova_voce(ctx, d);
            if (r.esito != accounts::EsitoNuovaVoce::Registrata) std::abort();
            codici.push_back(r.codice);
            nomi.push_back(nome);
        }
    }
};

// Posting i: 2 to 4 lines, balanced, with a date of the year.
inline journal::Movimento movimento(const Azienda& a, int i) {
    journal::Movimento m;
    char data[16];
    std::snprintf(data, sizeof data, "%s%02d%02d", ANNO, 1 + i % 12, 1 + i % 28);
    m.data_registrazione = data;
    m.tipo_documento = journal::CAUSALE_MOVIMENTO_GENERICO;
    int righe = 2 + i % 3;
    const int conti = static_cast<int>(a.codici.size());
    Valuta totale;
    for (int r = 0; r < righe; ++r) {
        journal::RigaMovimento riga;
        riga.codice_conto = a.codici[static_cast<std::size_t>((i * 7 + r * 5) % conti)];
        riga.descrizione = "Movimento " + std::to_string(i);
        riga.numero_documento = std::to_string(i % 1000);
        riga.data_documento = data;
        if (r + 1 < righe) {
            riga.dare = Valuta::da_centesimi(100 + (i * 37 + r * 11) % 100000);
            totale += riga.dare;
        } else {
            riga.avere = totale;
        }
        m.righe.push_back(riga);
        m.righe_documento.push_back({a.nomi[static_cast<std::size_t>((i * 7 + r * 5) % conti)], "", journal::testo_importo_riga(riga.dare),
                                     journal::testo_importo_riga(riga.avere)});
    }
    return m;
}

// The year's journal for a report bench: `postings` postings through the posting service, a thousand to a unit of
// work (setting up, not measured).
inline void registra_giornale(Azienda& a, int postings) {
    constexpr int POSTINGS_PER_UNITA = 1000;
    auto t = Orologio::now();
    journal::PrimaNota pn(a.ctx);
    std::string numero;
    for (int inizio = 0; inizio < postings; inizio += POSTINGS_PER_UNITA) {
        core::UnitaDiLavoro unita(a.ctx.hnd_pr);
        for (int i = inizio; i < std::min(postings, inizio + POSTINGS_PER_UNITA); ++i)
            if (pn.registra(movimento(a, i), numero) != core::STATO_OK) std::abort();
        if (unita.conferma() != core::STATO_OK) std::abort();
    }
    std::printf("journal: %d postings in %.1f s\n", postings, secondi(t));
}

// Wall time of a program run with its output thrown away; -1 when it cannot run.
inline double misura_programma(const std::vector<std::string>& argomenti) {
    std::vector<char*> argv;
    for (const auto& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 2, "/dev/null", O_WRONLY, 0);
    auto t = Orologio::now();
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    if (rc != 0) return -1;
    int stato = 0;
    waitpid(pid, &stato, 0);
    double s = secondi(t);
    return WIFEXITED(stato) && WEXITSTATUS(stato) == 0 ? s : -1;
}

inline bool presente(const char* programma) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    for (std::size_t a = 0, b; a <= p.size(); a = b + 1) {
        b = p.find(':', a);
        if (b == std::string::npos) b = p.size();
        if (access((p.substr(a, b - a) + "/" + programma).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Postings 0 to n-1 as a plain-text journal that hledger and ledger read.
inline void scrivi_giornale_testo(const Azienda& a, int n, std::ostream& testo) {
    std::map<std::string, std::string> nome;
    for (std::size_t i = 0; i < a.codici.size(); ++i) nome[a.codici[i]] = a.nomi[i];
    for (int i = 0; i < n; ++i) {
        journal::Movimento m = movimento(a, i);
        const std::string& d = m.data_registrazione;
        testo << d.substr(0, 4) << '/' << d.substr(4, 2) << '/' << d.substr(6, 2) << ' ' << m.righe[0].descrizione
              << '\n';
        for (const auto& riga : m.righe) {
            Valuta v = riga.dare - riga.avere;
            std::string importo = journal::testo_importo_riga(v);
            if (importo[0] == ' ') importo.erase(0, 1);
            if (importo.rfind(".", 0) == 0) importo = "0" + importo;
            if (importo.rfind("-.", 0) == 0) importo = "-0" + importo.substr(1);
            testo << "    " << nome[riga.codice_conto] << "  " << importo << '\n';
        }
        testo << '\n';
    }
}

}  // namespace banco
