#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "azienda_backup.h"
#include "core/sostituire.h"
#include "maintenance/ripristino.h"
#include "support/archivi_prova.h"

namespace {

namespace fs = std::filesystem;
using namespace maintenance;
using test::AziendaBackup;

std::vector<std::string> tabelle_comuni(const std::string& percorso) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT nome FROM _archivi ORDER BY nome", -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

TEST(Backup, CompanyYearArchiveHoldsItsFilesAsMembersAndMarksTheDate) {
    AziendaBackup f;
    auto r = esegui_backup(f.ctx, f.richiesta(), {}, {});
    ASSERT_EQ(r.esito, EsitoBackup::Effettuato) << f.amb.messaggi.tutto();
    std::string zip = f.out + "Backup archivi Azienda di prova 2024.zip";
    EXPECT_EQ(r.archivio, zip);
    std::string p = f.prefisso();
    EXPECT_EQ(test::membri(zip), (std::set<std::string>{p + "2024AB.sqlite", p + "2024AB--.isx", p + "2024ABBK.DAT",
                                                        p + "AB.sqlite", p + "comuni.sqlite"}));
    EXPECT_EQ(test::contenuto_membro(zip, p + "2024ABBK.DAT"), "01/06/2026\r\n");  // the date before this backup
    test::TempDir estratto;
    {
        std::ofstream(estratto.dir() + "comuni.sqlite", std::ios::binary) << test::contenuto_membro(zip, p + "comuni.sqlite");
    }
    // The shared files it carries are the seven (those the directory has), nothing else of the shared database.
    std::vector<std::string> attese;
    for (const auto& t : tabelle_comuni(f.D + "comuni.sqlite"))
        if (std::string(" civa cpag dataz gg nn param parnot ").find(" " + t + " ") != std::string::npos)
            attese.push_back(t);
    EXPECT_GE(attese.size(), 5u);
    EXPECT_EQ(tabelle_comuni(estratto.dir() + "comuni.sqlite"), attese);
    EXPECT_EQ(f.amb.messaggi.tutto().find("Operazione effettuata") != std::string::npos, true) << f.amb.messaggi.tutto();
    EXPECT_EQ(test::byte_del_file(f.D + "2024ABBK.DAT"), "12/12/2026\r\n");
    EXPECT_NE(f.log().find("Effettuato backup Azienda di prova"), std::string::npos);
    EXPECT_FALSE(fs::exists(zip + ".part"));
    // The kept-open files are open again.
    EXPECT_TRUE(f.ctx.hnd_pc.aperto() && f.ctx.hnd_dataz.aperto() && f.ctx.hnd_civa.aperto());
    EXPECT_EQ(f.ctx.rec_dataz_lettura.ragione_sociale, test::NOME_PROVA);
}

TEST(Backup, WholeDirectoryTakesEveryDatabaseAndLogButNoDateFile) {
    AziendaBackup f;
    auto r = f.richiesta(NOME_BACKUP_TUTTI);
    r.tutti = true;
    ASSERT_EQ(esegui_backup(f.ctx, r, {}, {}).esito, EsitoBackup::Effettuato);
    std::set<std::string> attesi;
    for (const auto& e : fs::directory_iterator(f.D)) {
        std::string n = e.path().filename().string();
        if (n.ends_with(".sqlite") || n.ends_with(".isx")) attesi.insert(f.prefisso() + n);
    }
    EXPECT_TRUE(attesi.count(f.prefisso() + "2023AB.sqlite"));
    EXPECT_EQ(test::membri(f.out + "Backup archivi directory Brixo.zip"), attesi);
}

TEST(Backup, FailedWriteKeepsThePreviousArchive) {
    AziendaBackup f;
    std::string zip = f.out + "Backup archivi Azienda di prova 2024.zip";
    { std::ofstream(zip) << "vecchio"; }
    fs::create_directories(zip + ".part/blocco");  // the new archive cannot be written
    auto r = esegui_backup(f.ctx, f.richiesta(), {}, {});
    EXPECT_EQ(r.esito, EsitoBackup::Fallito);
    EXPECT_EQ(test::byte_del_file(zip), "vecchio");
    EXPECT_NE(f.amb.messaggi.tutto().find(TESTO_BACKUP_FALLITO), std::string::npos);
    EXPECT_EQ(test::byte_del_file(f.D + "2024ABBK.DAT"), "01/06/2026\r\n");
    EXPECT_TRUE(f.ctx.hnd_pc.aperto());
}

// An archive of the name typed is there already: the backup asks, "NO" leaves it and writes nothing, "SI"
// replaces it.
TEST(Backup, AnArchiveOfTheSameNameIsReplacedOnlyWhenTheUserSays) {
    AziendaBackup f;
    const std::string zip = f.out + "Backup archivi Azienda di prova 2024.zip";
    { std::ofstream(zip) << "vecchio"; }
    f.amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(esegui_backup(f.ctx, f.richiesta(), {}, {}).esito, EsitoBackup::Rifiutato);
    EXPECT_EQ(f.amb.messaggi.tutto(), core::domanda_sostituire(zip));
    EXPECT_EQ(test::byte_del_file(zip), "vecchio");
    EXPECT_EQ(test::byte_del_file(f.D + "2024ABBK.DAT"), "01/06/2026\r\n");

    f.amb.messaggi.azzera();
    f.amb.messaggi.risposte = {core::RISPOSTA_SI};
    EXPECT_EQ(esegui_backup(f.ctx, f.richiesta(), {}, {}).esito, EsitoBackup::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_EQ(f.amb.messaggi.chiamate.at(0).prompt, core::domanda_sostituire(zip));
    EXPECT_TRUE(test::membri(zip).count(f.prefisso() + "AB.sqlite"));
}

TEST(Backup, BadInputIsRefusedAndLeavesTheDataAlone) {
    AziendaBackup f;
    auto prima = f.database();
    std::string bk = test::byte_del_file(f.D + "2024ABBK.DAT");
    struct Caso {
        std::string nome, anno, cartella;
        EsitoBackup esito;
    };
    std::vector<Caso> casi{{"", "2024", f.out, EsitoBackup::NomeMancante},
                           {"a", "", f.out, EsitoBackup::Incompleto},
                           {"a", "2024", f.out + "manca", EsitoBackup::Rifiutato}};
    for (char c : std::string(".*?<>/|\"\\")) casi.push_back({std::string("nome") + c + "x", "2024", f.out,
                                                               EsitoBackup::NomeNonValido});
    for (const auto& c : casi) {
        f.amb.messaggi.azzera();
        auto r = f.richiesta(c.nome);
        r.anno = c.anno;
        r.cartella = c.cartella;
        EXPECT_EQ(esegui_backup(f.ctx, r, {}, {}).esito, c.esito) << c.nome;
        EXPECT_TRUE(f.amb.messaggi.beeps > 0 || !f.amb.messaggi.tutto().empty()) << c.nome;
        if (c.esito == EsitoBackup::NomeNonValido) {
            EXPECT_NE(f.amb.messaggi.tutto().find(TESTO_CARATTERI_VIETATI), std::string::npos);
        }
    }
    EXPECT_TRUE(fs::is_empty(f.out));
    EXPECT_EQ(f.database(), prima);
    EXPECT_EQ(test::byte_del_file(f.D + "2024ABBK.DAT"), bk);
}

TEST(Backup, AnotherCompanysPasswordIsAskedFirst) {
    AziendaBackup f;
    core::RecAzienda ac;
    ASSERT_EQ(f.ctx.hnd_dataz.leggi_uguale("AC", ac), core::STATO_OK);
    ac.password = "segreto-memorizzato";
    ASSERT_EQ(test::scrivi_da_solo(f.ctx.hnd_dataz, "AC", ac, core::SCRIVI), core::STATO_OK);
    auto r = f.richiesta("Seconda");
    r.azienda = "Seconda Srl";
    int chiesto = 0;
    auto no = [&](const std::string&) { return ++chiesto, false; };
    EXPECT_EQ(esegui_backup(f.ctx, r, {}, no).esito, EsitoBackup::Rifiutato);
    EXPECT_EQ(chiesto, 1);
    EXPECT_FALSE(fs::exists(f.out + "Seconda.zip"));
    EXPECT_EQ(esegui_backup(f.ctx, r, {}, [](const std::string&) { return true; }).esito, EsitoBackup::Effettuato);
    EXPECT_TRUE(test::membri(f.out + "Seconda.zip").count(f.prefisso() + "2024AC.sqlite"));
    // The date is marked for the company backed up.
    EXPECT_EQ(test::byte_del_file(f.D + "2024ACBK.DAT"), "12/12/2026\r\n");
}

TEST(Backup, VolumesAreSizedToFreeSpaceAskForEachDiskAndRestore) {
    AziendaBackup f;
    auto r = f.richiesta("Volumi");
    r.multivolume = true;
    std::vector<int> dischi;
    EventiZip e;
    e.spazio_libero = [](const std::string&) -> uint64_t { return 4000; };
    e.chiedi_disco = [&](int n) { return dischi.push_back(n), true; };
    ASSERT_EQ(esegui_backup(f.ctx, r, e, {}).esito, EsitoBackup::Effettuato) << f.amb.messaggi.tutto();
    ASSERT_TRUE(fs::exists(f.out + "Volumi.z01"));
    ASSERT_TRUE(fs::exists(f.out + "Volumi.zip"));
    EXPECT_EQ(fs::file_size(f.out + "Volumi.z01"), 4000u);
    ASSERT_FALSE(dischi.empty());
    EXPECT_EQ(dischi.front(), 2);
    // Restoring into another folder joins the volumes; a lost middle volume fails.
    test::TempDir alt;
    RichiestaRipristino rr{f.out + "Volumi.zip", true, alt.dir(), true};
    EXPECT_EQ(esegui_ripristino(f.ctx, rr, {}, {}).esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_TRUE(fs::exists(alt.dir() + "2024AB.sqlite"));
    if (fs::exists(f.out + "Volumi.z02")) {
        fs::remove(f.out + "Volumi.z01");
        fs::rename(f.out + "Volumi.z02", f.out + "Volumi.z01");
    } else {
        std::ofstream(f.out + "Volumi.z01", std::ios::binary | std::ios::trunc) << std::string(4000, 'x');
    }
    test::TempDir alt2;
    rr.cartella_alternativa = alt2.dir();
    EXPECT_EQ(esegui_ripristino(f.ctx, rr, {}, {}).esito, EsitoRipristino::NonEffettuato);
    EXPECT_FALSE(fs::exists(alt2.dir() + "2024AB.sqlite"));
}

TEST(Backup, CancelledDiskEndsTheBackup) {
    AziendaBackup f;
    auto r = f.richiesta("Volumi");
    r.multivolume = true;
    EventiZip e;
    e.spazio_libero = [](const std::string&) -> uint64_t { return 4000; };
    e.chiedi_disco = [](int) { return false; };
    auto esito = esegui_backup(f.ctx, r, e, {});
    EXPECT_EQ(esito.esito, EsitoBackup::Fallito);
    EXPECT_EQ(esito.errore, ZIP_ANNULLATO);
    EXPECT_FALSE(fs::exists(f.out + "Volumi.zip"));
}

TEST(Backup, ComponentPromptTexts) {
    struct Caso {
        int codice, numero;
        const char* zip;
    } casi[] = {{0, 3, "Inserire il disco numero 3"}, {0, -1, "Inserire il disco numero 1"},
                {0, -4, "Inserire il disco numero-4"}, {11, 0, "Il backup è stato annullato"},
                {13, 0, "Errore non identificato"},   {7, 0, ""}};
    for (const auto& c : casi) EXPECT_EQ(testo_messaggio_zip(c.codice, c.numero), c.zip) << c.codice;
    EXPECT_EQ(testo_messaggio_unzip(13, 4), "Inserire il disco %d di %d. ");
    EXPECT_EQ(testo_messaggio_unzip(13, 99), "");
    EXPECT_EQ(testo_messaggio_unzip(11, 5), "Il ripristino è stato annullato");
}

TEST(Backup, ArchiveNamesOfTheDataDirectory) {
    struct Caso {
        const char* nome;
        bool ok;
        const char* azienda;
    } casi[] = {{"comuni.sqlite", true, ""},   {"AB.sqlite", true, "AB"},     {"2024AB.sqlite", true, "AB"},
                {"2024AB--.isx", true, "AB"}, {"2024ABBK.DAT", true, "AB"}, {"1989AB.sqlite", false, ""},
                {"A!.sqlite", false, ""},      {"../AB.sqlite", false, ""},  {"sessioni.lck", false, ""},
                {"AB.sqlite-journal", false, ""}};
    for (const auto& c : casi) {
        std::string az;
        EXPECT_EQ(nome_di_archivio(c.nome, &az), c.ok) << c.nome;
        if (c.ok) {
            EXPECT_EQ(az, c.azienda) << c.nome;
        }
    }
}

}  // namespace
