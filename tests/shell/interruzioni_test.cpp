// The first start and the new year killed at random moments in a child process: after a normal restart the data
// is whole or absent, every database passes SQLite's integrity check, and the next operation succeeds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "azienda_prova.h"
#include "core/store/catalogo.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Runs the worker undisturbed to its end. The callers expect 0, which the worker returns only when
// the operation completed.
int esegui_worker(const std::vector<std::string>& argomenti) {
    std::vector<std::string> a{SHELL_WORKER};
    a.insert(a.end(), argomenti.begin(), argomenti.end());
    return test::attendi_processo(test::avvia_processo(a));
}

// Starts the worker and kills it after `ritardo`; true when it had finished by then.
bool interrompi_worker(const std::vector<std::string>& argomenti, microseconds ritardo) {
    std::vector<std::string> a{SHELL_WORKER};
    a.insert(a.end(), argomenti.begin(), argomenti.end());
    pid_t pid = test::avvia_processo(a);
    std::this_thread::sleep_for(ritardo);
    // SIGKILL cannot be caught, so the worker gets no chance to roll back or tidy up and the disk
    // stays as it was at that moment. A child that has already ended keeps its pid until it is
    // waited for, which happens on the next line, so the signal cannot reach some other process.
    kill(pid, SIGKILL);
    return test::attendi_processo(pid) == 0;
}

// Wall-clock time of one complete run, process start included. The tests use it as the upper limit
// of the random delay, so that the kills spread over the whole operation.
microseconds durata_worker(const std::vector<std::string>& argomenti) {
    auto inizio = steady_clock::now();
    EXPECT_EQ(esegui_worker(argomenti), 0);
    return duration_cast<microseconds>(steady_clock::now() - inizio);
}

// Every database file of the folder passes SQLite's own check (a hot journal is rolled back on opening).
void integrita(const std::string& cartella) {
    for (const auto& f : fs::directory_iterator(cartella)) {
        // The extension of "2027AB.sqlite-journal" is ".sqlite-journal", so journals are skipped
        // here and not opened as databases.
        if (f.path().extension() != ".sqlite") continue;
        sqlite3* db = nullptr;
        // Playing back a hot journal writes to the database, hence read-write. Without the create
        // flag a file that vanished makes the open fail instead of coming back empty.
        ASSERT_EQ(sqlite3_open_v2(f.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        // SQLite answers a sound database with the single row "ok" and a damaged one with
        // descriptions of the problems, so the first row is enough to decide.
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << f.path();
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

// The files a first start leaves: the shipped ones and the demo company's for 2026.
std::vector<core::NomeArchivio> file_primo_avvio() {
    std::vector<core::NomeArchivio> v;
    for (const char* c : {"dataz", "civa", "cpag", "param", "parnot", "nn"}) v.push_back(core::NomeArchivio::globale(c));
    // The creation order holds both company files and year files. The scope in the catalogue
    // decides how each one is named, with or without the year 2026 in front of the company code.
    for (const auto& c : core::ordine_creazione_azienda()) {
        v.push_back(core::voce_catalogo(c)->ambito == core::Ambito::Azienda
                        ? core::NomeArchivio::di_azienda("AB", c)
                        : core::NomeArchivio::di_anno("2026", "AB", c));
    }
    return v;
}

// The year files of company AB for one year; for 2027 the "pc" file has the name "2027ABpc".
std::vector<core::NomeArchivio> file_anno(const std::string& anno) {
    std::vector<core::NomeArchivio> v;
    for (const auto& c : core::file_anno()) v.push_back(core::NomeArchivio::di_anno(anno, "AB", c));
    return v;
}

// Keyed by file name, so two folders can be compared with a single ==, and the printed difference
// names the file.
std::map<std::string, std::string> contenuti(core::RecordStore& store, const std::vector<core::NomeArchivio>& nomi) {
    std::map<std::string, std::string> m;
    for (const auto& n : nomi) m[n.testo()] = test::contenuto(store, n);
    return m;
}

TEST(Interruptions, FirstStartKilledAnywhereIsCompletedByTheNextStart) {
    test::TempDir riferimento;
    microseconds durata = durata_worker({riferimento.dir(), "primo-avvio"});
    core::RecordStore store_rif(riferimento.dir());
    const auto attesi = contenuti(store_rif, file_primo_avvio());
    // Guards the reference itself: if the undisturbed run had left no "dataz", the rounds would be
    // comparing absent files with absent files.
    ASSERT_EQ(attesi.at("dataz").find("(assente)"), std::string::npos);

    // The fixed seed repeats the same random sequence on each run of the test, but the delays also
    // scale with the measured duration, so the point of the kill still varies.
    std::mt19937 caso(20261212);
    std::uniform_int_distribution<long> ritardo(0, durata.count());
    for (int giro = 0; giro < test::giri_interruzioni(); ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        test::Ambiente amb;
        // The result is ignored on purpose: a worker that finished before the kill is a valid case
        // too, and the restart must then find nothing wrong.
        interrompi_worker({amb.dir.dir(), "primo-avvio"}, microseconds(ritardo(caso)));
        integrita(amb.dir.dir());

        ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
        // The restart completes an interrupted first start silently; a message to the user counts
        // as a failure.
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        EXPECT_EQ(contenuti(amb.store, file_primo_avvio()), attesi);
        integrita(amb.dir.dir());
        ASSERT_EQ(core::apri_file(amb.ctx, amb.ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(shell::apri_scelta(amb.ctx, "Azienda di prova", "2026"), shell::EsitoConferma::Aperta);
    }
}

TEST(Interruptions, NewYearKilledAnywhereLeavesTheYearWholeOrAbsent) {
    // One finished first start serves as the model. It is copied into the folder of each round, so
    // the rounds differ only in the moment of the kill.
    test::TempDir modello;
    ASSERT_EQ(esegui_worker({modello.dir(), "primo-avvio"}), 0);
    test::TempDir riferimento;
    fs::copy(modello.path(), riferimento.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    microseconds durata = durata_worker({riferimento.dir(), "nuovo-anno", "2026"});
    core::RecordStore store_rif(riferimento.dir());
    const auto attesi = contenuti(store_rif, file_anno("2027"));
    ASSERT_EQ(attesi.at("2027ABpc").find("(assente)"), std::string::npos);

    std::mt19937 caso(1212);
    std::uniform_int_distribution<long> ritardo(0, durata.count());
    int completi = 0, assenti = 0, a_meta = 0;
    for (int giro = 0; giro < test::giri_interruzioni(); ++giro) {
        SCOPED_TRACE("round " + std::to_string(giro));
        test::Ambiente amb;
        fs::copy(modello.path(), amb.dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        interrompi_worker({amb.dir.dir(), "nuovo-anno", "2026"}, microseconds(ritardo(caso)));
        // This has to come before integrita, because opening the database there plays a hot
        // journal back and removes it.
        if (fs::exists(amb.dir.dir() + "2027AB.sqlite-journal")) ++a_meta;  // killed inside the transaction
        integrita(amb.dir.dir());

        ASSERT_EQ(shell::apri_scelta(amb.ctx, "Azienda di prova", "2026"), shell::EsitoConferma::Aperta);
        auto trovati = contenuti(amb.store, file_anno("2027"));
        bool completo = trovati == attesi;
        // Absent means both that the year is not listed and that none of its files can be found. A
        // year missing from the list with some files left behind is neither whole nor absent, and
        // fails the round.
        bool assente = shell::anni_lavoro(amb.store, "AB") == std::vector<std::string>{"2026"};
        for (const auto& n : file_anno("2027")) assente = assente && amb.store.stato_file(n) == core::STATO_ERRORE_DOS;
        ASSERT_TRUE(completo || assente);
        (completo ? completi : assenti)++;

        // The next new year finds the year there, or opens it whole.
        EXPECT_EQ(companies::apri_nuovo_anno(amb.ctx),
                  completo ? companies::EsitoNuovoAnno::GiaAperto : companies::EsitoNuovoAnno::Aperto)
            << amb.messaggi.tutto();
        // Whether the kill left the year whole or absent, the second attempt must end with the
        // same content as the undisturbed run.
        EXPECT_EQ(contenuti(amb.store, file_anno("2027")), attesi);
        EXPECT_EQ(shell::apri_scelta(amb.ctx, "Azienda di prova", "2027"), shell::EsitoConferma::Aperta);
        integrita(amb.dir.dir());
    }
    // The counts are printed and not asserted, because where the kills land depends on the speed
    // of the machine. They show whether the rounds really hit the transaction.
    std::printf("new year killed %d times: %d inside its transaction; %d left whole, %d absent\n", test::giri_interruzioni(), a_meta,
                completi, assenti);
}

}  // namespace
