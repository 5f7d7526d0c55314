// Restores killed at random moments in a child process, also with every rename of the swap slowed down: after
// the next start the data directory holds, table by table, either what it held before the restore or what the
// archive holds, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "azienda_backup.h"
#include "journal/causali_automatiche.h"
#include "maintenance/ripristino.h"
#include "support/istanza.h"
#include "support/processi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace maintenance;

// Every table of every database of the folder, its rows sorted, and the backup date files; the company list set
// aside at every restore ("tmpdataz") left out.
std::map<std::string, std::string> stato(const std::string& D) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::directory_iterator(D)) {
        const std::string n = e.path().filename().string();
        if (n.ends_with("BK.DAT")) m[n] = test::byte_del_file(e.path().string());
        if (!n.ends_with(".sqlite")) continue;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(e.path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << n;
        std::vector<std::string> tabelle;
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
        for (const auto& t : tabelle) {
            if (t == "tmpdataz") continue;
            std::vector<std::string> righe;
            EXPECT_EQ(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\"").c_str(), -1, &q, nullptr), SQLITE_OK);
            while (sqlite3_step(q) == SQLITE_ROW) {
                std::string riga;
                for (int c = 0; c < sqlite3_column_count(q); ++c) {
                    const unsigned char* v = sqlite3_column_text(q, c);
                    riga += (v ? reinterpret_cast<const char*>(v) : "<null>") + std::string("|");
                }
                if (!riga.starts_with("tmpdataz|")) righe.push_back(riga);  // its row in the catalogue too
            }
            sqlite3_finalize(q);
            std::sort(righe.begin(), righe.end());
            std::string testo;
            for (const auto& r : righe) testo += r + "\n";
            m[n + "/" + t] = testo;
        }
        sqlite3_close(db);
    }
    return m;
}

// The tables in which two states differ.
std::string differenze(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::string out;
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v) out += k + " ";
    for (const auto& [k, v] : b)
        if (!a.count(k)) out += k + " ";
    return out;
}

// The program's start on the folder: the messages it showed.
std::vector<std::string> avvio(const std::string& D) {
    test::IstanzaProva istanza(D);
    core::MessaggiRegistrati messaggi;
    istanza.ctx.messaggi = &messaggi;
    istanza.ctx.data_oggi = "12/12/2026";
    EXPECT_TRUE(shell::prepara_dati_avvio(istanza.ctx)) << messaggi.tutto();
    std::vector<std::string> v;
    for (const auto& c : messaggi.chiamate) v.push_back(c.prompt);
    return v;
}

std::vector<std::string> cartelle_ripristino(const std::string& D) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(D + "Temp", ec))
        if (e.path().filename().string().starts_with("ripristino-")) v.push_back(e.path().string() + "/");
    return v;
}

class RestoreKilled : public ::testing::Test {
protected:
    test::TempDir modello, archivi;
    std::string D, archivio = archivi.dir() + "copia.zip";
    std::map<std::string, std::string> prima, dopo;
    microseconds durata{};
    microseconds durata_lenta{};

    // "Azienda di prova" backed up with its shared files, then changed in each of its databases: a posting
    // (year), an automated posting scheme (company), a new company (shared list).
    void SetUp() override {
        {
            test::AziendaBackup f;
            D = f.D;
            f.posta("20240110", "00001", "00002", "10");
            ASSERT_EQ(esegui_backup(f.ctx, f.richiesta(), {}, {}).esito, EsitoBackup::Effettuato);
            fs::copy_file(f.out + "Backup archivi Azienda di prova 2024.zip", archivio);
            f.posta("20240111", "00001", "00002", "20");
            core::RecPianoConti dare, avere;
            ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale("00001", dare), core::STATO_OK);
            ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale("00002", avere), core::STATO_OK);
            journal::CausaleAutomatica c;
            c.descrizione = "Giroconto";
            c.righe[0] = {dare.descrizione, "", journal::SEGNO_DARE};
            c.righe[1] = {avere.descrizione, "", journal::SEGNO_AVERE};
            ASSERT_EQ(journal::registra_causale(f.ctx, "GIRO", c), journal::EsitoCausale::Registrata)
                << f.amb.messaggi.tutto();
            ASSERT_EQ(test::nuova_azienda(f.amb, "Nuova Srl", "2024"), "AD");
            fs::copy(f.D, modello.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        rimetti();
        ASSERT_TRUE(avvio(D).empty());
        prima = stato(D);
        durata = esegui(false);
        ASSERT_TRUE(avvio(D).empty());
        dopo = stato(D);
        for (const char* db : {"2024AB.sqlite/", "AB.sqlite/", "comuni.sqlite/"})
            ASSERT_NE(differenze(prima, dopo).find(db), std::string::npos) << db << " is the same before and after";
        rimetti();
        durata_lenta = esegui(true);
    }

    // The data directory as the backup left it, at its own path (the archive's members are named after it).
    void rimetti() {
        fs::remove_all(D);
        fs::create_directories(D);
        fs::copy(modello.path(), D, fs::copy_options::recursive);
    }

    microseconds esegui(bool lento) {
        auto inizio = steady_clock::now();
        EXPECT_EQ(test::attendi_processo(test::avvia_processo(comando(lento))), 0);
        return duration_cast<microseconds>(steady_clock::now() - inizio);
    }
    std::vector<std::string> comando(bool lento) {
        std::vector<std::string> c{MAINTENANCE_WORKER, D, "ripristina", archivio};
        if (lento) c.push_back("lento");
        return c;
    }

    int interrotti = 0;  // rounds whose next start found the swap half done

    // Kills `giri` restores at random moments.
    void uccidi(int giri, bool lento, unsigned seme) {
        std::mt19937 caso(seme);
        std::uniform_int_distribution<long> ritardo(0, (lento ? durata_lenta : durata).count());
        int come_prima = 0, come_archivio = 0;
        for (int giro = 0; giro < giri && !HasFatalFailure(); ++giro) {
            SCOPED_TRACE("round " + std::to_string(giro));
            rimetti();
            pid_t pid = test::avvia_processo(comando(lento));
            std::this_thread::sleep_for(microseconds(ritardo(caso)));
            kill(pid, SIGKILL);
            test::attendi_processo(pid);
            bool a_meta = false;
            for (const auto& c : cartelle_ripristino(D)) a_meta = a_meta || fs::exists(c + "scambio.lst");

            const auto messaggi = avvio(D);
            if (a_meta) {
                ++interrotti;
                ASSERT_EQ(messaggi.size(), 1u);
                EXPECT_TRUE(messaggi[0] == TESTO_RIPRISTINO_COMPLETATO || messaggi[0] == TESTO_RIPRISTINO_ANNULLATO)
                    << messaggi[0];
            } else {
                EXPECT_TRUE(messaggi.empty());
            }
            const auto trovato = stato(D);
            ASSERT_TRUE(trovato == prima || trovato == dopo)
                << "differs from before in: " << differenze(trovato, prima)
                << "; from the archive in: " << differenze(trovato, dopo);
            (trovato == prima ? come_prima : come_archivio)++;
            if (a_meta) {
                EXPECT_EQ(messaggi[0] == TESTO_RIPRISTINO_COMPLETATO, trovato == dopo);
            }
            EXPECT_TRUE(cartelle_ripristino(D).empty());
        }
        std::printf("restore killed %d times%s: %d half switched; %d as before, %d as the archive\n", giri,
                    lento ? " (renames slowed)" : "", interrotti, come_prima, come_archivio);
    }
};

TEST_F(RestoreKilled, AtRandomTheNextStartLeavesTheDataAsBeforeOrAsTheArchive) { uccidi(50, false, 20261213); }

TEST_F(RestoreKilled, WithSlowRenamesTheNextStartCompletesOrUndoesTheSwap) {
    // Most of a slowed run is its swap: a round that met none would test nothing.
    uccidi(30, true, 1213);
    EXPECT_GT(interrotti, 0);
}

}  // namespace
