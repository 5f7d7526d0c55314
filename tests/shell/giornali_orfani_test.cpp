// A process killed while committing a transaction over the company and its year leaves SQLite's super-journal
// behind; the next choice of the company removes it once nobody else uses the company, after the hot journals
// that may still name it have been played back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "azienda_prova.h"
#include "shell/scelta.h"

namespace {

namespace fs = std::filesystem;

// In the child only: the file layer stops the process when SQLite opens (`all_apertura`) or deletes the
// super-journal, that is right after the commit has started or right before its commit point.
sqlite3_vfs* reale = nullptr;
sqlite3_vfs omicida;
bool all_apertura = false;

int apri(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flag, int* uscita) {
    int rc = reale->xOpen(reale, nome, f, flag, uscita);
    if (all_apertura && nome && std::strstr(nome, "-mj")) _exit(0);
    return rc;
}
int cancella(sqlite3_vfs*, const char* nome, int sincrono) {
    if (!all_apertura && std::strstr(nome, "-mj")) _exit(0);
    return reale->xDelete(reale, nome, sincrono);
}

// A transaction over "ax" of the company and "pr" of 2013, killed during its commit.
void commit_interrotto(const std::string& D, bool apertura) {
    pid_t pid = fork();
    if (pid == 0) {
        reale = sqlite3_vfs_find(nullptr);
        omicida = *reale;
        omicida.zName = "omicida";
        omicida.xOpen = apri;
        omicida.xDelete = cancella;
        all_apertura = apertura;
        sqlite3_vfs_register(&omicida, 1);
        sqlite3* db = nullptr;
        if (sqlite3_open((D + "AB.sqlite").c_str(), &db) != SQLITE_OK) _exit(2);
        const std::string sql = "ATTACH '" + D + "2013AB.sqlite' AS y; BEGIN; INSERT INTO main.ax(chiave) VALUES ('X');"
                                " INSERT INTO y.pr(chiave) VALUES ('X'); COMMIT;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        _exit(3);  // the commit went through: not the case under test
    }
    int stato = 0;
    waitpid(pid, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
}

std::vector<std::string> super_journal(const std::string& D) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(D))
        if (e.path().filename().string().find("-mj") != std::string::npos) v.push_back(e.path().filename());
    return v;
}

int righe_x(const std::string& percorso, const char* tabella) {
    sqlite3* db = nullptr;
    sqlite3_open(percorso.c_str(), &db);
    sqlite3_stmt* q = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, (std::string("SELECT count(*) FROM ") + tabella + " WHERE chiave = 'X'").c_str(), -1,
                           &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        n = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);
    return n;
}

TEST(OrphanSuperJournals, TheChoiceRemovesThemOnceTheCompanyIsFreeAndKeepsTheTransactionWhole) {
    for (bool apertura : {true, false}) {
        SCOPED_TRACE(apertura ? "killed as the commit starts" : "killed before its commit point");
        test::Ambiente amb;
        test::prepara_ab(amb);
        const std::string D = amb.dir.dir();
        commit_interrotto(D, apertura);
        ASSERT_EQ(super_journal(D).size(), 1u);
        if (apertura) {
            // No journal names this one, so nothing else would ever remove it; but while another instance uses
            // the company it may be that instance's own.
            test::AltraIstanza altra(D, "AB");
            ASSERT_TRUE(altra.presa());
            ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
            EXPECT_EQ(super_journal(D).size(), 1u);
        }
        // Killed before its commit point the journals still name it: played back, they take it with them.
        ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
        EXPECT_TRUE(super_journal(D).empty());
        // Neither half of the transaction stayed.
        EXPECT_EQ(righe_x(D + "AB.sqlite", "ax"), 0);
        EXPECT_EQ(righe_x(D + "2013AB.sqlite", "pr"), 0);
    }
}

}  // namespace
