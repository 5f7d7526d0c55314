// Whether a file or a database is there, told apart from "could not look", without creating anything.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/store/store.h"
#include "support/processi.h"
#include "support/temp_dir.h"
#include "support/sql.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

constexpr const char* TRACCIATO = "x10$,#";
const std::vector<std::string> NOMI{"nome", "importo"};

// The fields stand in the same order as the symbols of TRACCIATO and the names in NOMI: `nome` for
// x10$, `importo` for #. A record type that does not fit the file is refused at the open, so the
// three change together.
struct Rec {
    BRIXO_CAMPI(
        (std::string, nome),
        (double, importo))
};

using test::esegui_sql;

// Every file of the folder with its size, to show that looking changed nothing.
std::map<std::string, std::uintmax_t> contenuto(const fs::path& dir) {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is walked
    // in.
    std::map<std::string, std::uintmax_t> m;
    for (auto& e : fs::directory_iterator(dir)) m[e.path().filename().string()] = fs::file_size(e.path());
    return m;
}

class FileStatusTest : public ::testing::Test {
protected:
    // Declared before the store, so the folder exists when the store is built on it and outlives
    // it at the end of each test.
    test::TempDir dir;
    RecordStore store{dir.dir()};

    fs::path percorso(const std::string& anno) { return dir.path() / (anno + "AB.sqlite"); }
    // A year database of ours holding file "sd" with enough rows to span many pages.
    void anno_valido(const std::string& anno) {
        NomeArchivio nome = NomeArchivio::di_anno(anno, "AB", "sd");
        ASSERT_EQ(store.crea(nome, 8, TRACCIATO, NOMI), STATO_OK);
        File<Rec> h;
        ASSERT_EQ(h.apri(store, nome), STATO_OK);
        // Row writes are refused outside a unit of work, and without the confirm below the rows
        // would be undone when `u` goes out of scope.
        UnitaDiLavoro u(h);
        Rec r;
        r.nome = std::string(200, 'n');
        // 300 names of 200 characters are 60000 bytes of text, so cutting the file in half later
        // really loses pages.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(h.scrivi(std::to_string(i), r, SCRIVI), STATO_OK);
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
};

TEST_F(FileStatusTest, TellsMissingFromUnreadableAndCreatesNothing) {
    // year -> how its database is made
    anno_valido("2030");
    // The temporary stream creates the file and closes it at the end of the statement.
    std::ofstream(percorso("2031"), std::ios::binary);  // 0 bytes
    esegui_sql(percorso("2032"), "PRAGMA user_version = 7");  // an SQLite header, no table
    ASSERT_EQ(store.crea(NomeArchivio::di_anno("2033", "AB", "nx"), 8, TRACCIATO, NOMI), STATO_OK);
    {
        std::ofstream f(percorso("2034"), std::ios::binary);
        f << std::string(8192, 'z');
    }
    anno_valido("2035");
    // The first half keeps the SQLite header, so this case differs from the garbage one: the file
    // starts as a real database and then ends too early.
    fs::resize_file(percorso("2035"), fs::file_size(percorso("2035")) / 2);
    // The table has the name asked for but was not made by the store, so the name alone must not
    // count as a match.
    esegui_sql(percorso("2036"), "CREATE TABLE sd(a); INSERT INTO sd VALUES (1)");

    struct Caso {
        const char* anno;
        const char* cosa;
        int database;
        int file;
    };
    // The two expected values differ only for 2033, where the database is ours but holds `nx` and
    // not `sd`.
    const Caso casi[] = {
        {"2030", "ours, with the file", STATO_OK, STATO_OK},
        {"2029", "no database file", STATO_ERRORE_DOS, STATO_ERRORE_DOS},
        {"2031", "0-byte file", STATO_ERRORE_DOS, STATO_ERRORE_DOS},
        {"2032", "database without tables", STATO_ERRORE_DOS, STATO_ERRORE_DOS},
        {"2033", "catalogue without that file", STATO_OK, STATO_ERRORE_DOS},
        {"2034", "garbage", STATO_ERRORE_DISCO, STATO_ERRORE_DISCO},
        {"2035", "truncated in the middle", STATO_ERRORE_DISCO, STATO_ERRORE_DISCO},
        {"2036", "someone else's database", STATO_FILE_ESTRANEO, STATO_FILE_ESTRANEO},
        {"1989", "a year outside the naming rule", STATO_ERRORE_DOS, STATO_ERRORE_DOS},
    };
    // Taken after all the setup, so that a file created by a query, for 2029 say, shows up as a
    // difference.
    auto prima = contenuto(dir.path());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        EXPECT_EQ(store.stato_database(Ambito::Anno, "AB", c.anno), c.database);
        EXPECT_EQ(store.stato_file(NomeArchivio::di_anno(c.anno, "AB", "sd")), c.file);
        // `esiste` folds every status other than STATO_OK into false; only `stato_file` tells
        // missing from unreadable.
        EXPECT_EQ(store.esiste(NomeArchivio::di_anno(c.anno, "AB", "sd")), c.file == STATO_OK);
    }
    EXPECT_EQ(contenuto(dir.path()), prima);

    // Looked at from inside a write transaction of the company, a year that is not attached can still be looked at.
    ASSERT_EQ(store.crea(NomeArchivio::di_azienda("AB", "nx"), 8, TRACCIATO, NOMI), STATO_OK);
    UnitaDiLavoro u(store, NomeArchivio::di_azienda("AB", "nx"));
    ASSERT_EQ(u.stato(), STATO_OK);
    EXPECT_EQ(store.stato_file(NomeArchivio::di_anno("2030", "AB", "sd")), STATO_OK);
    EXPECT_EQ(store.stato_file(NomeArchivio::di_anno("2033", "AB", "sd")), STATO_ERRORE_DOS);
    EXPECT_EQ(store.stato_database(Ambito::Azienda, "AB"), STATO_OK);
}

TEST_F(FileStatusTest, ABusyDatabaseIsInUseWhenTheUserGivesUp) {
    anno_valido("2025");
    std::string segnale = dir.dir() + "pronto";
    // The database is held by a separate process, which creates the signal file that the loop
    // below waits for, up to 20 seconds.
    pid_t p = test::avvia_processo({CORE_WORKER, dir.dir(), "AB", "2025", "esclusiva", segnale});
    ASSERT_GT(p, 0);
    auto inizio = std::chrono::steady_clock::now();
    while (!fs::exists(segnale) && std::chrono::steady_clock::now() - inizio < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Kept for later instead of asserted here: a failed ASSERT returns at once and would leave the
    // other process running.
    bool pronto = fs::exists(segnale);
    int domande = 0;
    // Answering false gives up the wait. Each of the two queries below asks once, hence the count
    // of 2.
    store.imposta_attesa({}, [&] {
        ++domande;
        return false;
    }, std::chrono::milliseconds(20));
    int database = store.stato_database(Ambito::Anno, "AB", "2025");
    int file = store.stato_file(NomeArchivio::di_anno("2025", "AB", "sd"));
    kill(p, SIGKILL);
    // Waiting for the process to end makes sure that its locks are gone before the last query.
    test::attendi_processo(p);
    ASSERT_TRUE(pronto);
    EXPECT_EQ(database, STATO_IN_USO);
    EXPECT_EQ(file, STATO_IN_USO);
    EXPECT_EQ(domande, 2);
    // Once the other process is gone the same file is there again.
    EXPECT_EQ(store.stato_file(NomeArchivio::di_anno("2025", "AB", "sd")), STATO_OK);
}

}  // namespace
