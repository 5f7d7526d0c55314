// Backup, restore and the rebuild of the running totals on a company of many postings, against the tools that do
// the bare work: `zip -r` of snapshot copies of the same files, `unzip` of the same archive, one SQLite GROUP BY
// over the journal lines, and `hledger balance` on the same transactions as a plain-text journal.
//
//   backup_bench [POSTINGS [RUNS]]      (defaults: 100000 postings, 3 runs; the median run is reported)
//
// The postings go through the journal's posting service (1,000 to a unit of work, to make the company quickly) on
// the demo company made by the program's first start. When the disk cannot hold the company, its copies and the
// archives, fewer postings are made and the count used is printed. Targets: backup within 1.5x of snapshots plus
// `zip -r`, restore within 2x of `unzip`, the rebuild within 3x of the GROUP BY.
#include <sqlite3.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>

#include "companies/duplicazione.h"
#include "giornale_prova.h"
#include "maintenance/archivio.h"
#include "maintenance/backup.h"
#include "maintenance/progressivi.h"
#include "maintenance/ripristino.h"

namespace {

namespace fs = std::filesystem;
using namespace banco;

// Room a posting takes at most here: the database, its snapshot, two archives and the restore's staging.
constexpr uint64_t BYTE_PER_MOVIMENTO = 6 * 1024;

struct Tempi {
    double backup = 0, zip = 0, ripristino = 0, unzip = 0, rico = 0, group_by = 0, hledger = -1;
};

double group_by(const std::string& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    auto t = Orologio::now();
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT codice_conto, SUM(importo_dare), SUM(importo_avere) FROM mc "
                           "GROUP BY codice_conto",
                           -1, &q, nullptr) != SQLITE_OK)
        std::abort();
    int conti = 0;
    while (sqlite3_step(q) == SQLITE_ROW) ++conti;
    sqlite3_finalize(q);
    double s = secondi(t);
    sqlite3_close(db);
    if (conti == 0) std::abort();
    return s;
}

// Snapshots of the files a backup takes, then `zip -r` of them.
double zip_di_copie(const std::string& D, const std::string& copie, const std::string& archivio) {
    fs::remove_all(copie);
    fs::create_directories(copie);
    fs::remove(archivio);
    auto t = Orologio::now();
    for (const auto& f : maintenance::file_da_archiviare(D, "AB", ANNO, true, false)) {
        if (f.size() > 7 && f.compare(f.size() - 7, 7, ".sqlite") == 0) {
            if (companies::copia_istantanea(D + f, copie + f) != SQLITE_OK) std::abort();
        } else {
            fs::copy_file(D + f, copie + f, fs::copy_options::overwrite_existing);
        }
    }
    double zip = misura_programma({"zip", "-r", "-q", archivio, copie});
    if (zip < 0) return -1;
    return secondi(t);
}

}  // namespace

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int giri = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (n <= 0) return 2;
    if (!presente("zip") || !presente("unzip")) {
        std::fprintf(stderr, "zip and unzip are needed (apt-get install zip unzip)\n");
        return 2;
    }
    std::string base = (fs::temp_directory_path() / "brixo-backup-bench").string() + "/";
    fs::remove_all(base);
    fs::create_directories(base);
    struct statvfs sv{};
    if (statvfs(base.c_str(), &sv) == 0) {
        uint64_t libero = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
        uint64_t possibili = libero / BYTE_PER_MOVIMENTO;
        if (possibili < static_cast<uint64_t>(n)) {
            n = static_cast<int>(possibili);
            std::printf("the disk allows %d postings only\n", n);
            if (n <= 0) return 2;
        }
    }
    std::string D = base + "dati/", out = base + "out/", copie = base + "copie/", estratti = base + "estratti/";
    fs::create_directories(D);
    fs::create_directories(out);

    Azienda a(D);
    core::MessaggiRegistrati messaggi;
    a.ctx.messaggi = &messaggi;
    {
        journal::PrimaNota pn(a.ctx);
        std::string numero;
        for (int i = 0; i < n;) {
            core::UnitaDiLavoro u(a.ctx.hnd_pc);
            for (int fine = std::min(n, i + 1000); i < fine; ++i)
                if (pn.registra(movimento(a, i), numero) != core::STATO_OK) std::abort();
            if (u.conferma() != core::STATO_OK) std::abort();
        }
    }
    std::string giornale = base + "giornale.ledger";
    {
        std::ofstream testo(giornale);
        scrivi_giornale_testo(a, n, testo);
    }
    const std::string anno_db = D + ANNO + "AB.sqlite";
    std::printf("%d postings of 2-4 lines; year database %.1f MB\n", n, fs::file_size(anno_db) / 1048576.0);
    const bool con_hledger = presente("hledger");

    maintenance::RichiestaBackup r;
    r.azienda = "Azienda di prova";
    r.anno = ANNO;
    r.nome = "Backup bench";
    r.cartella = out;
    const std::string archivio = out + r.nome + ".zip";
    std::vector<Tempi> tempi;
    for (int g = 0; g < giri; ++g) {
        Tempi t;
        auto o = Orologio::now();
        if (maintenance::esegui_backup(a.ctx, r, {}, {}).esito != maintenance::EsitoBackup::Effettuato) std::abort();
        t.backup = secondi(o);
        t.zip = zip_di_copie(D, copie, out + "riferimento.zip");

        fs::remove_all(estratti);
        t.unzip = misura_programma({"unzip", "-o", "-q", archivio, "-d", estratti});
        o = Orologio::now();
        if (maintenance::esegui_ripristino(a.ctx, {archivio, false, {}, true}, {}, {}).esito !=
            maintenance::EsitoRipristino::Effettuato) {
            std::fprintf(stderr, "%s\n", messaggi.tutto().c_str());
            std::abort();
        }
        t.ripristino = secondi(o);

        o = Orologio::now();
        if (maintenance::ricostruisci_progressivi(a.ctx) != maintenance::EsitoRicostruzione::Effettuata) std::abort();
        t.rico = secondi(o);
        t.group_by = group_by(anno_db);
        if (con_hledger) t.hledger = misura_programma({"hledger", "-f", giornale, "balance"});
        std::fprintf(stderr, "run %d: backup %.2f s, restore %.2f s, rebuild %.2f s\n", g + 1, t.backup, t.ripristino,
                     t.rico);
        tempi.push_back(t);
    }
    auto colonna = [&](double Tempi::*campo) {
        std::vector<double> v;
        for (const auto& t : tempi) v.push_back(t.*campo);
        return mediana(v);
    };
    auto riga = [](const char* nome, double s) {
        if (s < 0)
            std::printf("%-44s failed\n", nome);
        else
            std::printf("%-44s %10.3f s\n", nome, s);
    };
    auto rapporto = [](const char* nome, double a, double b, double obiettivo) {
        if (a >= 0 && b > 0) std::printf("%-44s %10.2f (target: within %.1f)\n", nome, a / b, obiettivo);
    };
    std::printf("median of %d runs\n", giri);
    riga("backup (snapshots, zip through .part)", colonna(&Tempi::backup));
    riga("snapshot copies + zip -r", colonna(&Tempi::zip));
    rapporto("ratio backup / zip -r", colonna(&Tempi::backup), colonna(&Tempi::zip), 1.5);
    riga("restore (staged, CRC, checks, swap)", colonna(&Tempi::ripristino));
    riga("unzip", colonna(&Tempi::unzip));
    rapporto("ratio restore / unzip", colonna(&Tempi::ripristino), colonna(&Tempi::unzip), 2);
    riga("running-totals rebuild (RICO)", colonna(&Tempi::rico));
    riga("one SQLite GROUP BY over mc", colonna(&Tempi::group_by));
    rapporto("ratio rebuild / GROUP BY", colonna(&Tempi::rico), colonna(&Tempi::group_by), 3);
    if (con_hledger) {
        riga("hledger balance", colonna(&Tempi::hledger));
        rapporto("ratio rebuild / hledger balance", colonna(&Tempi::rico), colonna(&Tempi::hledger), 3);
    } else {
        std::printf("%-44s not installed (apt-get install hledger)\n", "hledger balance");
    }
    fs::remove_all(base);
    return 0;
}
