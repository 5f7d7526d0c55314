#pragma once
// What the benches share: the demo company made by the program's first start with a few sub-accounts, a
// generated journal posting by posting, that journal as plain text for hledger and ledger, and timing helpers.
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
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

// The rows a run of saves wrote in a company's year and company databases, written again by raw SQLite with
// one transaction per document: the raw side of a save bench. The two databases are copied before the saves;
// after them, the rows that differ from the copies are collected, and written on the copies (the company as
// it stood) with prepared statements, the new rows of each table shared out among the documents in order, as
// the saves wrote them. Of the rows already there, the counters ("pr") are written in every document, as
// every save advances them; an account's running totals ("pc") in each document whose journal lines name it,
// or its mastro or conto; any other's in one document.
class RigheScritte {
  public:
    RigheScritte(AziendaScelta& a, const std::string& anno, const std::filesystem::path& cartella)
        : anno_(a.store.percorso_database(core::Ambito::Anno, "AB", anno)),
          azienda_(a.store.percorso_database(core::Ambito::Azienda, "AB")),
          copia_anno_((cartella / "righe_anno.sqlite").string()),
          copia_azienda_((cartella / "righe_azienda.sqlite").string()) {
        std::filesystem::create_directories(cartella);
        std::filesystem::copy_file(anno_, copia_anno_, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(azienda_, copia_azienda_,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~RigheScritte() {
        if (db_) sqlite3_close(db_);
    }
    RigheScritte(const RigheScritte&) = delete;
    RigheScritte& operator=(const RigheScritte&) = delete;

    // After the saves: the rows that differ from the copies, into memory, each table's new ones in key order.
    void raccogli() {
        esegui_o_esci(sqlite3_open(copia_anno_.c_str(), &db_) == SQLITE_OK, "open");
        esegui("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536");
        esegui("ATTACH '" + copia_azienda_ + "' AS az");
        esegui("PRAGMA az.journal_mode=DELETE; PRAGMA az.synchronous=FULL");
        esegui("ATTACH '" + anno_ + "' AS ora_anno");
        esegui("ATTACH '" + azienda_ + "' AS ora_az");
        esegui("ATTACH ':memory:' AS dif");
        for (const auto& [schema, ora] :
             {std::pair<std::string, std::string>{"main", "ora_anno"}, {"az", "ora_az"}}) {
            std::vector<std::string> tabelle;
            // The store's files, keyed by "chiave"; not its own bookkeeping.
            passi("SELECT m.name FROM " + schema +
                      ".sqlite_master m WHERE m.type = 'table' AND EXISTS (SELECT 1 "
                      "FROM pragma_table_info(m.name, '" +
                      schema + "') WHERE name = 'chiave')",
                  [&](sqlite3_stmt* st) {
                      tabelle.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                  });
            for (const std::string& t : tabelle) {
                const std::string q = "\"" + t + "\"", nuove = "\"n_" + schema + "_" + t + "\"",
                                  cambiate = "\"c_" + schema + "_" + t + "\"";
                const std::string diverse =
                    "SELECT * FROM " + ora + "." + q + " EXCEPT SELECT * FROM " + schema + "." + q;
                esegui("CREATE TABLE dif." + nuove + " AS SELECT * FROM (" + diverse +
                       ") WHERE chiave NOT IN " + "(SELECT chiave FROM " + schema + "." + q +
                       ") ORDER BY chiave");
                esegui("CREATE TABLE dif." + cambiate + " AS SELECT * FROM (" + diverse +
                       ") WHERE chiave IN " + "(SELECT chiave FROM " + schema + "." + q + ")");
                Tabella tab{schema, t, conta("dif." + nuove), conta("dif." + cambiate)};
                if (tab.nuove || tab.cambiate) tabelle_.push_back(tab);
            }
        }
        esegui("DETACH ora_anno");
        esegui("DETACH ora_az");
    }

    // Another database, for the reads `riproduci` makes (before it, as no ATTACH can be made in a
    // transaction).
    void attacca(const std::string& percorso, const std::string& nome) {
        esegui("ATTACH '" + percorso + "' AS " + nome);
    }

    // The rows collected, per table: "mc +400 ~0" (new and changed).
    std::string sommario() const {
        std::string s;
        for (const Tabella& t : tabelle_)
            s += (s.empty() ? "" : ", ") + t.nome + " +" + std::to_string(t.nuove) + " ~" +
                 std::to_string(t.cambiate);
        return s;
    }

    // Writes them on the copies in `documenti` transactions; `letture(db, k)` runs inside the k-th (from 0)
    // before its writes, with the company's database attached as "az". Seconds.
    double riproduci(int documenti, const std::function<void(sqlite3*, int)>& letture = {}) {
        // A statement of each document, over the rowids of its share of `righe` rows (every row when none).
        struct Passo {
            sqlite3_stmt* st;
            long righe;
        };
        std::vector<Passo> passi_documento;
        long righe_giornale = 0;
        for (const Tabella& t : tabelle_)
            if (t.nome == "mc" && t.schema == "main") righe_giornale = t.nuove;
        for (const Tabella& t : tabelle_) {
            const std::string q = t.schema + ".\"" + t.nome + "\"";
            const std::string nuove = "dif.\"n_" + t.schema + "_" + t.nome + "\"",
                              cambiate = "dif.\"c_" + t.schema + "_" + t.nome + "\"";
            if (t.nuove)
                passi_documento.push_back({prepara("INSERT INTO " + q + " SELECT * FROM " + nuove +
                                                   " WHERE rowid BETWEEN ?1 AND ?2"),
                                           t.nuove});
            if (!t.cambiate) continue;
            if (t.nome == "pr") {
                passi_documento.push_back(
                    {prepara("INSERT OR REPLACE INTO " + q + " SELECT * FROM " + cambiate), 0});
            } else if (t.nome == "pc" && t.schema == "main" && righe_giornale) {
                // The three levels of each account the document's journal lines name.
                const std::string righe =
                    " FROM dif.n_main_mc m JOIN main.pc p ON p.chiave = m.codice_conto "
                    "WHERE m.rowid BETWEEN ?1 AND ?2";
                passi_documento.push_back(
                    {prepara("INSERT OR REPLACE INTO main.pc SELECT * FROM " + cambiate +
                             " WHERE chiave IN (SELECT p.chiave" + righe + " UNION SELECT p.codice_mastro" +
                             righe + " UNION SELECT p.codice_conto" + righe + ")"),
                     righe_giornale});
            } else {
                passi_documento.push_back({prepara("INSERT OR REPLACE INTO " + q + " SELECT * FROM " +
                                                   cambiate + " WHERE rowid BETWEEN ?1 AND ?2"),
                                           t.cambiate});
            }
        }
        const auto inizio = Orologio::now();
        for (int k = 0; k < documenti; ++k) {
            esegui("BEGIN IMMEDIATE");
            if (letture) letture(db_, k);
            for (const Passo& p : passi_documento) {
                if (p.righe) {
                    sqlite3_bind_int64(p.st, 1, p.righe * k / documenti + 1);
                    sqlite3_bind_int64(p.st, 2, p.righe * (k + 1) / documenti);
                }
                esegui_o_esci(sqlite3_step(p.st) == SQLITE_DONE, sqlite3_errmsg(db_));
                sqlite3_reset(p.st);
            }
            esegui("COMMIT");
        }
        const double s = secondi(inizio);
        for (const Passo& p : passi_documento) sqlite3_finalize(p.st);
        return s;
    }

  private:
    struct Tabella {
        std::string schema, nome;
        long nuove = 0, cambiate = 0;
    };

    static void esegui_o_esci(bool ok, const char* cosa) {
        if (ok) return;
        std::fprintf(stderr, "raw SQLite: %s\n", cosa);
        std::exit(1);
    }
    void esegui(const std::string& sql) {
        char* errore = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
            std::fprintf(stderr, "raw SQLite: %s: %s\n", sql.c_str(), errore ? errore : "");
            std::exit(1);
        }
    }
    sqlite3_stmt* prepara(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw SQLite: %s: %s\n", sql.c_str(), sqlite3_errmsg(db_));
            std::exit(1);
        }
        return st;
    }
    template <class F>
    void passi(const std::string& sql, F per_riga) {
        sqlite3_stmt* st = prepara(sql);
        while (sqlite3_step(st) == SQLITE_ROW) per_riga(st);
        sqlite3_finalize(st);
    }
    long conta(const std::string& tabella) {
        long n = 0;
        passi("SELECT count(*) FROM " + tabella, [&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
        return n;
    }

    std::string anno_, azienda_, copia_anno_, copia_azienda_;
    sqlite3* db_ = nullptr;
    std::vector<Tabella> tabelle_;
};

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
