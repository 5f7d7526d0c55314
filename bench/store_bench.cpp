// The record store against raw SQLite prepared statements doing the same work:
// 100 000 inserts in one transaction, 100 000 primary-key reads, a full scan by a secondary index, the same walk
// from a value reading two fields (the way reports read a period), a scan in stored order of the records that
// meet a condition reading two fields, a full scan by the primary key that rewrites every record it reads in one
// transaction.
// Prints the median times of several runs and the ratios (target: the store within 2x of raw SQLite on each).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contatori.h"
#include "core/store/store.h"

namespace {

using Orologio = std::chrono::steady_clock;

// The names given to crea in misura_store follow the order of these fields. The raw side fills the
// same structure, so both pay for copying the values into it.
struct Rec {
    enum class Indice : int { Primaria = 0, Descrizione = 1 };
    BRIXO_CAMPI(
        (std::string, descrizione),
        (std::string, conto),
        (double, importo),
        (int16_t, tipo))
};

int N = 100000;  // the first argument, when given

// Scatters the numbers so that the descriptions don't arrive in index order: with N = 100000, i =
// 1 gives 7919 and i = 13 gives 2947. As 7919 is prime, no description repeats unless N is a
// multiple of it.
std::string descrizione(int i) { return "Movimento " + std::to_string((i * 7919) % N); }

double secondi(Orologio::time_point a) { return std::chrono::duration<double>(Orologio::now() - a).count(); }

// Seconds spent in each stage. main picks a stage through a pointer to member, so both sides must
// fill the same field for the same work.
struct Tempi {
    double inserimenti, letture, scansione, parziale_indice, parziale_ordine, riscrittura;
};

// Runs the six stages in a fixed order on one archive: the first fills it and the others read or
// rewrite those records. A failed create, open, insert or commit aborts, while a wrong count is
// only reported on stderr and the time is still returned.
Tempi misura_store(const std::string& dir) {
    core::RecordStore store(dir);
    core::NomeArchivio nome = core::NomeArchivio::di_anno("2025", "AB", "mc");
    if (store.crea(nome, 8, "x30$,$,#,%", {"descrizione", "conto", "importo", "tipo"}) != core::STATO_OK) std::abort();
    core::File<Rec> h;
    if (h.apri(store, nome) != core::STATO_OK) std::abort();
    Tempi t{};
    auto a = Orologio::now();
    {
        // One unit of work spans the whole loop, and its commit falls inside the timed part, as
        // COMMIT does on the raw side.
        core::UnitaDiLavoro u(h);
        Rec r;
        for (int i = 0; i < N; ++i) {
            r.descrizione = descrizione(i);
            r.conto = "000010000200003";
            r.importo = i * 1.25;
            r.tipo = static_cast<int16_t>(i % 7);
            if (h.scrivi(core::chiave_con_zeri(i), r, core::SCRIVI) != core::STATO_OK) std::abort();
        }
        if (u.conferma() != core::STATO_OK) std::abort();
    }
    t.inserimenti = secondi(a);
    a = Orologio::now();
    // The sum makes use of what was read, and it is tested after the scan: a total of zero would
    // mean that the reads brought back no amounts.
    double somma = 0;
    Rec r;
    for (int i = 0; i < N; ++i) {
        // Steps through the keys 31 at a time and wraps round, so that successive reads aren't
        // neighbours: with N = 100000, i = 3226 reads key 6. At that size each key is read once.
        h.leggi_uguale(core::chiave_con_zeri((i * 31) % N), r);
        somma += r.importo;
    }
    t.letture = secondi(a);
    a = Orologio::now();
    int n = 0;
    for (const Rec& letto : h.scorri(Rec::Indice::Descrizione)) {
        (void)letto;
        ++n;
    }
    t.scansione = secondi(a);
    if (n != N || somma <= 0) std::fprintf(stderr, "store: %d records scanned\n", n);

    // Two fields, along the index from a value that every record passes.
    core::Selezione<Rec> due;
    due.campi(&Rec::conto, &Rec::importo);
    a = Orologio::now();
    n = 0;
    // Adding the comparison reads a selected field and counts the record at once. Amounts start at
    // 0 and are not negative, so the count must come to N.
    for (const Rec& letto : h.scorri_da("M", Rec::Indice::Descrizione, due)) n += letto.importo >= 0;
    t.parziale_indice = secondi(a);
    if (n != N) std::fprintf(stderr, "store: %d records walked\n", n);
    // Two fields of the records of one type, in stored order.
    core::Selezione<Rec> tipo;
    tipo.campi(&Rec::conto, &Rec::importo).dove(&Rec::tipo, core::Confronto::Uguale, 3);
    a = Orologio::now();
    n = 0;
    for (const Rec& letto : h.scorri(Rec::Indice::Primaria, tipo)) n += letto.importo >= 0;
    t.parziale_ordine = secondi(a);
    // Types repeat every 7 records, and 3 first appears at i = 3. With N = 100000 this gives
    // 100003 / 7 = 14286, the last one being i = 99998.
    const int di_un_tipo = (N + 3) / 7;  // i % 7 == 3
    if (n != di_un_tipo) std::fprintf(stderr, "store: %d records of one type\n", n);

    a = Orologio::now();
    int riscritti = 0;
    {
        core::UnitaDiLavoro u(h);
        h.inizio();
        while (h.successivo(r) == core::STATO_OK) {
            // Only the amount changes. The record goes back under the key it was read with, so the
            // walk by primary key isn't disturbed by its own writes.
            r.importo += 1;
            if (h.scrivi(h.chiave_record(), r, core::AGGIORNA) == core::STATO_OK) ++riscritti;
        }
        if (u.conferma() != core::STATO_OK) std::abort();
    }
    t.riscrittura = secondi(a);
    if (riscritti != N) std::fprintf(stderr, "store: %d records rewritten\n", riscritti);
    return t;
}

// Repeats the stages of misura_store with the same keys, values and reading order, in a database
// of its own in the same folder.
Tempi misura_sqlite(const std::string& dir) {
    sqlite3* db;
    sqlite3_open((dir + "raw.sqlite").c_str(), &db);
    // WITHOUT ROWID keeps the rows in the primary key's own tree, so a read by key needs no second
    // lookup. The index ends with chiave, which gives equal descriptions a fixed order and matches
    // the ORDER BY of the scans.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536;"  // the store's page cache
                 ""
                 "CREATE TABLE mc(chiave TEXT PRIMARY KEY NOT NULL, descrizione TEXT, ix_descrizione TEXT,"
                 " conto TEXT, importo REAL, tipo INTEGER) WITHOUT ROWID;"
                 "CREATE INDEX mc_ix ON mc(ix_descrizione, chiave);",
                 nullptr, nullptr, nullptr);
    Tempi t{};
    auto a = Orologio::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO mc VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &ins, nullptr);
    for (int i = 0; i < N; ++i) {
        std::string k = core::chiave_con_zeri(i);
        std::string d = descrizione(i);
        // The index column holds the first 30 characters in capitals, so "Movimento 7919" is
        // stored as "MOVIMENTO 7919". The cast to unsigned char is needed because toupper isn't
        // defined for negative values.
        std::string f = d.substr(0, 30);
        for (auto& c : f) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, as these strings last for
        // one turn of the loop only.
        sqlite3_bind_text(ins, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, d.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, f.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 4, "000010000200003", -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 5, i * 1.25);
        sqlite3_bind_int(ins, 6, i % 7);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.inserimenti = secondi(a);

    // Column 0 is the key, so the fields start at 1 and the queries that use this must select them
    // in this order. The text is copied because SQLite's pointers stop being valid at the next
    // step or reset.
    auto leggi = [](sqlite3_stmt* st, Rec& r) {
        r.descrizione = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        r.conto = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        r.importo = sqlite3_column_double(st, 3);
        r.tipo = static_cast<int16_t>(sqlite3_column_int(st, 4));
    };
    a = Orologio::now();
    sqlite3_stmt* sel;
    sqlite3_prepare_v2(db, "SELECT chiave, descrizione, conto, importo, tipo FROM mc WHERE chiave = ?1", -1, &sel,
                       nullptr);
    double somma = 0;
    Rec r;
    for (int i = 0; i < N; ++i) {
        std::string k = core::chiave_con_zeri((i * 31) % N);
        sqlite3_bind_text(sel, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(sel) == SQLITE_ROW) leggi(sel, r);
        somma += r.importo;
        sqlite3_reset(sel);
    }
    t.letture = secondi(a);
    a = Orologio::now();
    sqlite3_stmt* scan;
    sqlite3_prepare_v2(db,
                       "SELECT chiave, descrizione, conto, importo, tipo FROM mc WHERE ix_descrizione IS NOT NULL "
                       "ORDER BY ix_descrizione, chiave",
                       -1, &scan, nullptr);
    int n = 0;
    while (sqlite3_step(scan) == SQLITE_ROW) {
        leggi(scan, r);
        ++n;
    }
    t.scansione = secondi(a);
    if (n != N || somma <= 0) std::fprintf(stderr, "sqlite: %d records scanned\n", n);

    // Preparing and finalizing the statement count in the time. The query must return conto and
    // importo as columns 1 and 2, after the key.
    auto due_campi = [&](const char* sql) {
        sqlite3_stmt* st;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int k = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            r.conto = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            r.importo = sqlite3_column_double(st, 2);
            k += r.importo >= 0;
        }
        sqlite3_finalize(st);
        return k;
    };
    a = Orologio::now();
    n = due_campi("SELECT chiave, conto, importo FROM mc WHERE ix_descrizione >= 'M' ORDER BY ix_descrizione, chiave");
    t.parziale_indice = secondi(a);
    a = Orologio::now();
    // The rows of this walk are added to those of the previous one, so a single check covers both:
    // 100000 + 14286 = 114286 at the default size. No index covers tipo, so the condition is
    // tested row by row.
    n += due_campi("SELECT chiave, conto, importo FROM mc WHERE tipo = 3 ORDER BY chiave");
    t.parziale_ordine = secondi(a);
    if (n != N + (N + 3) / 7) std::fprintf(stderr, "sqlite: %d records of the partial scans\n", n);

    // Each row read is written back whole, as the store's update does.
    a = Orologio::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* tutti;
    sqlite3_prepare_v2(db, "SELECT chiave, descrizione, conto, importo, tipo FROM mc ORDER BY chiave", -1, &tutti,
                       nullptr);
    sqlite3_stmt* agg;
    sqlite3_prepare_v2(db,
                       "UPDATE mc SET descrizione = ?2, ix_descrizione = ?3, conto = ?4, importo = ?5, tipo = ?6 "
                       "WHERE chiave = ?1",
                       -1, &agg, nullptr);
    int riscritti = 0;
    // Reading and updating share one transaction and connection. The UPDATE leaves chiave alone,
    // so rows keep their place in the walk and none is met twice.
    while (sqlite3_step(tutti) == SQLITE_ROW) {
        leggi(tutti, r);
        std::string k = reinterpret_cast<const char*>(sqlite3_column_text(tutti, 0));
        std::string f = r.descrizione.substr(0, 30);
        for (auto& c : f) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        sqlite3_bind_text(agg, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(agg, 2, r.descrizione.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(agg, 3, f.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(agg, 4, r.conto.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(agg, 5, r.importo + 1);
        sqlite3_bind_int(agg, 6, r.tipo);
        if (sqlite3_step(agg) == SQLITE_DONE) ++riscritti;
        sqlite3_reset(agg);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    t.riscrittura = secondi(a);
    if (riscritti != N) std::fprintf(stderr, "sqlite: %d records rewritten\n", riscritti);
    // The statements have to be finalized first, because sqlite3_close refuses to close a
    // connection that still has some open.
    sqlite3_finalize(tutti);
    sqlite3_finalize(agg);
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    sqlite3_finalize(scan);
    sqlite3_close(db);
    return t;
}

// Takes a copy, so sorting leaves the caller's list as it was. The list must not be empty; with 5
// runs the result is the third value in order.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // At least 7 records, so that each type from 0 to 6 occurs and the remainders by N never
    // divide by zero.
    if (argc > 1) N = std::max(7, std::atoi(argv[1]));
    constexpr int GIRI = 5;
    std::string base = (std::filesystem::temp_directory_path() / "brixo-bench").string();
    std::filesystem::remove_all(base);
    std::vector<Tempi> store, sqlite;
    // The two sides take turns within each run, so a slow spell of the machine is less likely to
    // fall on one side alone.
    for (int g = 0; g < GIRI; ++g) {
        // A fresh folder each run: the store never replaces a file that exists.
        std::string dir = base + "/" + std::to_string(g) + "/";
        std::filesystem::create_directories(dir);
        store.push_back(misura_store(dir));
        sqlite.push_back(misura_sqlite(dir));
        std::filesystem::remove_all(dir);
    }
    // The ratio is taken between the two medians, not run by run: 0.300 s against 0.200 s prints
    // 1.50, and a value below 1 means the store was faster.
    auto riga = [&](const char* cosa, double Tempi::*campo) {
        std::vector<double> s, q;
        for (const auto& t : store) s.push_back(t.*campo);
        for (const auto& t : sqlite) q.push_back(t.*campo);
        double ms = mediana(s), mq = mediana(q);
        std::printf("%-40s %10.3f %10.3f %7.2f\n", cosa, ms, mq, ms / mq);
    };
    std::printf("median of %d runs, %d records\n%-40s %10s %10s %7s\n", GIRI, N, "", "store s", "sqlite s", "ratio");
    riga("inserts, one unit of work", &Tempi::inserimenti);
    riga("find-equal reads", &Tempi::letture);
    riga("full scan by secondary index", &Tempi::scansione);
    riga("two fields along the index from a value", &Tempi::parziale_indice);
    riga("two fields of one type, stored order", &Tempi::parziale_ordine);
    riga("full scan rewriting each record", &Tempi::riscrittura);
    std::filesystem::remove_all(base);
    return 0;
}
