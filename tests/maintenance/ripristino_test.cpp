#include <gtest/gtest.h>

#include <filesystem>

#include "archivi_bugiardi.h"
#include "azienda_backup.h"
#include "database_danneggiato.h"
#include "core/contatori.h"
#include "core/primo_avvio.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_vendite.h"
#include "maintenance/in_uso.h"
#include "maintenance/ripristino.h"
#include "shell/password.h"
#include "support/archivi_prova.h"
#include "support/processi.h"
#include "support/sql.h"
#include "vat/codici_iva.h"
#include "vat/formato_righe.h"

namespace {

namespace fs = std::filesystem;
using namespace maintenance;
using test::AziendaBackup;
using test::LimiteFile;

struct Restore : ::testing::Test {
    AziendaBackup f;
    std::string zip = f.out + "Backup archivi Azienda di prova 2024.zip";
    int righe_prima = 0;

    // Backup, then a new journal line, AB.sqlite lost and "Nuova Srl" added.
    void SetUp() override { prepara(true); }
    void prepara(bool perdi_azienda) {
        f.posta("20240110", "00001", "00002", "10");
        righe_prima = f.righe_giornale();
        ASSERT_EQ(esegui_backup(f.ctx, f.richiesta(), {}, {}).esito, EsitoBackup::Effettuato);
        f.posta("20240111", "00001", "00002", "20");
        ASSERT_EQ(f.righe_giornale(), righe_prima + 2);
        ASSERT_EQ(test::nuova_azienda(f.amb, "Nuova Srl", "2024"), "AD");
        if (perdi_azienda) {
            chiudi_file_tenuti(f.ctx);
            ASSERT_TRUE(fs::remove(f.D + "AB.sqlite"));
            riapri_file_tenuti(f.ctx);
        }
        f.amb.messaggi.azzera();
    }
    bool registrata(const std::string& nome) {
        std::string codice;
        return companies::codice_da_nome(f.ctx.hnd_dataz, nome, codice) == core::STATO_OK;
    }
};

TEST_F(Restore, WithoutCompanyListPutsTheFilesBackAndKeepsNewCompanies) {
    RichiestaRipristino r{zip, false, {}, false};
    auto esito = esegui_ripristino(f.ctx, r, {}, {});
    ASSERT_EQ(esito.esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_EQ(esito.rifiutati, 0);
    EXPECT_EQ(f.amb.messaggi.chiamate.back().prompt, TESTO_RIPRISTINO_EFFETTUATO);
    EXPECT_EQ(f.righe_giornale(), righe_prima);
    EXPECT_TRUE(fs::exists(f.D + "AB.sqlite"));
    EXPECT_TRUE(registrata("Nuova Srl"));
    EXPECT_TRUE(f.amb.store.esiste(core::NomeArchivio::globale("tmpdataz")));
    EXPECT_NE(f.log().find("Effettuato ripristino dati (senza dataz) " + zip), std::string::npos);
    EXPECT_TRUE(f.ctx.hnd_pc.aperto() && f.ctx.hnd_ct.aperto() && f.ctx.hnd_dataz.aperto());
    EXPECT_EQ(f.ctx.rec_dataz_lettura.ragione_sociale, test::NOME_PROVA);
}

TEST_F(Restore, WithCompanyListTakesTheArchivedList) {
    RichiestaRipristino r{zip, false, {}, true};
    ASSERT_EQ(esegui_ripristino(f.ctx, r, {}, {}).esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_FALSE(registrata("Nuova Srl"));
    EXPECT_TRUE(registrata(test::NOME_PROVA));
    EXPECT_NE(f.log().find("Effettuato ripristino dati (con dataz) " + zip), std::string::npos);
}

// The backup restored by the program of another PC, whose data folder lies elsewhere: every file whole there.
TEST_F(Restore, ABackupRestoresIntoTheDataFolderOfAnotherPc) {
    test::AziendaBackup altro;
    ASSERT_NE(altro.D, f.D);
    auto esito = esegui_ripristino(altro.ctx, {zip, false, {}, true}, {}, {});
    ASSERT_EQ(esito.esito, EsitoRipristino::Effettuato) << altro.amb.messaggi.tutto();
    EXPECT_EQ(esito.rifiutati, 0);
    EXPECT_EQ(esito.ripristinati, 5);
    for (const char* n : {"AB.sqlite", "2024AB.sqlite", "2024ABBK.DAT"})
        EXPECT_EQ(test::byte_del_file(altro.D + n), test::contenuto_membro(zip, f.prefisso() + n)) << n;
    EXPECT_EQ(altro.righe_giornale(), righe_prima);
    EXPECT_EQ(altro.amb.messaggi.tutto(), TESTO_RIPRISTINO_EFFETTUATO);
}

TEST_F(Restore, IntoAnotherFolderPutsTheFilesFlatAndLeavesTheDataAlone) {
    auto prima = f.database();
    test::TempDir alt;
    RichiestaRipristino r{zip, true, alt.dir(), true};
    ASSERT_EQ(esegui_ripristino(f.ctx, r, {}, {}).esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    std::set<std::string> trovati;
    for (const auto& e : fs::directory_iterator(alt.path())) trovati.insert(e.path().filename().string());
    EXPECT_EQ(trovati, (std::set<std::string>{"2024AB.sqlite", "2024AB--.isx", "2024ABBK.DAT", "AB.sqlite",
                                              "comuni.sqlite"}));
    EXPECT_EQ(f.database(), prima);
}

TEST_F(Restore, MissingNamesOnlyBeep) {
    auto prima = f.database();
    EXPECT_EQ(esegui_ripristino(f.ctx, {"", false, {}, true}, {}, {}).esito, EsitoRipristino::ArchivioMancante);
    EXPECT_EQ(esegui_ripristino(f.ctx, {zip, true, "", true}, {}, {}).esito, EsitoRipristino::CartellaMancante);
    EXPECT_EQ(esegui_ripristino(f.ctx, {zip, true, f.out + "manca", true}, {}, {}).esito,
              EsitoRipristino::CartellaMancante);
    EXPECT_EQ(f.amb.messaggi.beeps, 3);
    EXPECT_TRUE(f.amb.messaggi.chiamate.empty());
    EXPECT_EQ(f.database(), prima);
}

TEST_F(Restore, BadArchivesReplaceNothing) {
    std::string p = f.prefisso();
    std::string db = test::contenuto_membro(zip, p + "2024AB.sqlite");
    std::string comuni = test::contenuto_membro(zip, p + "comuni.sqlite");
    ASSERT_FALSE(db.empty());
    // Member 2 of a stored archive with one byte of its data changed: its CRC no longer matches.
    std::string crc = f.out + "crc.zip";
    test::scrivi_archivio(crc, {{p + "comuni.sqlite", comuni}, {p + "2024AB.sqlite", db}});
    {
        std::string b = test::byte_del_file(crc);
        auto at = b.rfind(db.substr(2000, 64));
        ASSERT_NE(at, std::string::npos);
        b[at + 10] ^= 0x5A;
        std::ofstream(crc, std::ios::binary | std::ios::trunc) << b;
    }
    std::string estranei = f.out + "estranei.zip";
    test::scrivi_archivio(estranei, {{p + "note.txt", "x"}, {p + "../2024AB.sqlite", db}});
    std::string nonzip = f.out + "testo.zip";
    { std::ofstream(nonzip) << "non sono un archivio"; }
    std::string estraneo = f.out + "estraneo.zip";
    test::scrivi_archivio(estraneo, {{p + "2024AB.sqlite", std::string(4096, 'z')}});
    // A database SQLite opens but its check rejects, behind a sound one.
    std::string danneggiato = f.out + "danneggiato.zip";
    test::scrivi_archivio(danneggiato, {{p + "2024AB.sqlite", db}, {p + "AB.sqlite", test::database_danneggiato()}});

    // The backup names the format of its files; a newer release's backup would be read wrong.
    std::string recente = f.out + "recente.zip";
    {
        fs::copy_file(zip, recente);
        int e = 0;
        zip_t* z = zip_open(recente.c_str(), 0, &e);
        ASSERT_NE(z, nullptr);
        int n = 0;
        const char* c = zip_get_archive_comment(z, &n, ZIP_FL_ENC_RAW);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(formato_da_commento(std::string(c, n)), core::FORMATO_ARCHIVI);
        const std::string commento = commento_formato(core::FORMATO_ARCHIVI + 1);
        ASSERT_EQ(zip_set_archive_comment(z, commento.data(), static_cast<zip_uint16_t>(commento.size())), 0);
        ASSERT_EQ(zip_close(z), 0);
    }

    const std::pair<std::string, std::string> casi[] = {
        {crc, testo_archivio_danneggiato("2024AB.sqlite")},
        {estranei,
         testo_ripristino_fallito("la copia di backup " + estranei + " non contiene archivi del programma")},
        {nonzip, testo_ripristino_fallito("il file " + nonzip + " non è una copia di backup leggibile")},
        {estraneo, testo_archivio_danneggiato("2024AB.sqlite")},
        {danneggiato, testo_archivio_danneggiato("AB.sqlite")},
        {recente, testo_ripristino_fallito("la copia di backup è stata fatta da " +
                                           core::testo_versione_piu_recente(core::FORMATO_ARCHIVI + 1))},
    };
    // The refusal of a newer backup names both formats, and what to do.
    for (const std::string& detto : {"formato archivi " + std::to_string(core::FORMATO_ARCHIVI + 1),
                                     "usa il formato " + std::to_string(core::FORMATO_ARCHIVI),
                                     std::string("Installare su questo PC la versione del programma che usano gli "
                                                 "altri PC")})
        EXPECT_NE(casi[5].second.find(detto), std::string::npos) << casi[5].second;
    for (const auto& [a, messaggio] : casi) {
        auto prima = f.database();
        f.amb.messaggi.azzera();
        EXPECT_EQ(esegui_ripristino(f.ctx, {a, false, {}, true}, {}, {}).esito, EsitoRipristino::NonEffettuato) << a;
        EXPECT_EQ(f.amb.messaggi.tutto(), messaggio) << a;
        EXPECT_EQ(f.database(), prima) << a;
        EXPECT_NE(f.log().find("Ripristino dati non effettuato " + a), std::string::npos) << a;
        EXPECT_TRUE(fs::is_empty(f.D + "Temp")) << a;
    }
}

// An archive of one member of `vere` zero bytes, deflated, whose headers declare `dichiarati` bytes: what a
// hand can make of any archive by changing two fields.
void scrivi_archivio_bugiardo(const std::string& percorso, const std::string& nome, std::size_t vere,
                              uint32_t dichiarati) {
    {
        int e = 0;
        zip_t* z = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
        ASSERT_NE(z, nullptr);
        zip_source_t* s = zip_source_buffer(z, calloc(vere, 1), vere, 1);
        zip_int64_t i = zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
        ASSERT_EQ(zip_close(z), 0);
    }
    std::string b = test::byte_del_file(percorso);
    auto metti = [&](std::size_t at) {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((dichiarati >> (8 * k)) & 0xFF);
    };
    ASSERT_EQ(b.compare(0, 4, "PK\x03\x04"), 0);
    metti(22);  // the local header's uncompressed size
    const auto centrale = b.rfind("PK\x01\x02");
    ASSERT_NE(centrale, std::string::npos);
    metti(centrale + 24);  // the central directory's
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << b;
}

// An archive of zip64 members written by hand, each `vere` zero bytes deflated with their true CRC but
// declaring `dichiarati` bytes: sizes past 4 GB, which only a zip64 field holds.
struct MembroZip64 {
    std::string nome;
    std::size_t vere;
    uint64_t dichiarati;
};
void scrivi_archivio_zip64(const std::string& percorso, const std::vector<MembroZip64>& membri) {
    std::string b, centrale;
    // Little-endian fields, each (value, bytes).
    auto campi = [](std::string& s, std::initializer_list<std::pair<uint64_t, int>> valori) {
        for (const auto& [v, n] : valori)
            for (int k = 0; k < n; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    constexpr uint64_t ZIP64 = 0xFFFFFFFF;  // the size or offset is in the zip64 field
    for (const MembroZip64& m : membri) {
        // The deflated bytes and their CRC, as libzip writes them.
        const std::string vero = percorso + ".vero";
        int e = 0;
        zip_t* z = zip_open(vero.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(zip_file_add(z, "x", zip_source_buffer(z, calloc(m.vere + 1, 1), m.vere, 1), 0), 0);
        zip_set_file_compression(z, 0, ZIP_CM_DEFLATE, 9);
        ASSERT_EQ(zip_close(z), 0);
        z = zip_open(vero.c_str(), ZIP_RDONLY, &e);
        ASSERT_NE(z, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
        ASSERT_EQ(st.comp_method, ZIP_CM_DEFLATE);
        zip_file_t* f = zip_fopen_index(z, 0, ZIP_FL_COMPRESSED);
        ASSERT_NE(f, nullptr);
        std::string dati(st.comp_size, '\0');
        ASSERT_EQ(zip_fread(f, dati.data(), dati.size()), static_cast<zip_int64_t>(dati.size()));
        zip_fclose(f);
        zip_discard(z);
        fs::remove(vero);

        const uint64_t posizione = b.size();
        // Signature, version, flags, method, time, date, CRC, sizes, name and extra field lengths.
        campi(b, {{0x04034b50, 4}, {45, 2}, {0, 2}, {ZIP_CM_DEFLATE, 2}, {0, 2}, {0x21, 2}, {st.crc, 4},
                  {ZIP64, 4}, {ZIP64, 4}, {m.nome.size(), 2}, {20, 2}});
        b += m.nome;
        campi(b, {{1, 2}, {16, 2}, {m.dichiarati, 8}, {dati.size(), 8}});
        b += dati;
        // The same in the central directory, with comment, disk, attributes and the member's offset.
        campi(centrale, {{0x02014b50, 4}, {45, 2}, {45, 2}, {0, 2}, {ZIP_CM_DEFLATE, 2}, {0, 2}, {0x21, 2},
                         {st.crc, 4}, {ZIP64, 4}, {ZIP64, 4}, {m.nome.size(), 2}, {28, 2}, {0, 2}, {0, 2},
                         {0, 2}, {0, 4}, {ZIP64, 4}});
        centrale += m.nome;
        campi(centrale, {{1, 2}, {24, 2}, {m.dichiarati, 8}, {dati.size(), 8}, {posizione, 8}});
    }
    const uint64_t inizio = b.size();
    b += centrale;
    campi(b, {{0x06054b50, 4}, {0, 2}, {0, 2}, {membri.size(), 2}, {membri.size(), 2}, {centrale.size(), 4},
              {inizio, 4}, {0, 2}});
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << b;
}

// Every file under a folder, by its path there.
std::set<std::string> file_sotto(const std::string& cartella) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(cartella))
        out.insert(fs::relative(e.path(), cartella).string());
    return out;
}

TEST_F(Restore, AMemberIsReadNoFurtherThanTheSizeItDeclaresAndOneLongerOrShorterIsRefused) {
    const std::string p = f.prefisso();
    constexpr std::size_t MEGA = 1u << 20;
    struct Caso {
        const char* file;
        std::size_t vere;
        uint32_t dichiarati;
    };
    const Caso casi[] = {
        {"2024ABBK.DAT", 8 * MEGA, 100},   // restored whole before, and said done
        {"2024AB.sqlite", 8 * MEGA, 100},  // written whole before the database check refused it
        {"2024AB--.isx", 8 * MEGA, 0},
        {"2024ABBK.DAT", 100, 4096},  // shorter than it says
    };
    for (const Caso& c : casi) {
        const std::string a = f.out + "bugiardo.zip";
        scrivi_archivio_bugiardo(a, p + c.file, c.vere, c.dichiarati);
        const auto prima = f.database();
        const auto file_prima = file_sotto(f.D);
        const std::string log_prima = f.log();
        f.amb.messaggi.azzera();
        RisultatoRipristino esito;
        {
            // Far less than the member holds, far more than the run may write.
            LimiteFile limite(2 * MEGA);
            esito = esegui_ripristino(f.ctx, {a, false, {}, true}, {}, {});
        }
        EXPECT_EQ(esito.esito, EsitoRipristino::NonEffettuato) << c.file;
        EXPECT_EQ(f.amb.messaggi.tutto(), testo_archivio_danneggiato(c.file)) << c.file;
        EXPECT_EQ(f.database(), prima) << c.file;
        EXPECT_EQ(file_sotto(f.D), file_prima) << c.file;
        EXPECT_EQ(f.log().substr(0, log_prima.size()), log_prima) << c.file;
        EXPECT_NE(f.log().find("Ripristino dati non effettuato " + a, log_prima.size()), std::string::npos)
            << c.file;
    }
}

// The free space asked for is what the run writes: the members; the copy of the live shared tables kept to go
// back; and, while the live tables take the archive's, their journal and their growth by the archive's.
TEST_F(Restore, TheFreeSpaceCheckCountsEverythingTheRunWrites) {
    uint64_t dichiarati = 0, comuni = 0;
    {
        int e = 0;
        zip_t* z = zip_open(zip.c_str(), ZIP_RDONLY, &e);
        ASSERT_NE(z, nullptr);
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
            dichiarati += st.size;
            if (std::string(st.name).ends_with("/comuni.sqlite")) comuni = st.size;
        }
        zip_discard(z);
    }
    ASSERT_GT(comuni, 0u);
    const uint64_t vivo = fs::file_size(f.D + "comuni.sqlite");
    const auto prima = f.database();
    for (uint64_t libero : {dichiarati + 1024, dichiarati + vivo + 1024, dichiarati + comuni + 2 * vivo - 1}) {
        f.amb.messaggi.azzera();
        EventiZip eventi;
        eventi.spazio_libero = [&](const std::string&) { return libero; };
        ASSERT_EQ(esegui_ripristino(f.ctx, {zip, false, {}, true}, eventi, {}).esito,
                  EsitoRipristino::NonEffettuato)
            << libero;
        EXPECT_EQ(f.amb.messaggi.tutto(), testo_ripristino_fallito("lo spazio libero su disco non basta per "
                                                                   "estrarre la copia di backup"));
        EXPECT_EQ(f.database(), prima);
        EXPECT_TRUE(registrata("Nuova Srl"));
    }
    EventiZip eventi;
    eventi.spazio_libero = [&](const std::string&) { return dichiarati + comuni + 2 * vivo; };
    EXPECT_EQ(esegui_ripristino(f.ctx, {zip, false, {}, true}, eventi, {}).esito, EsitoRipristino::Effettuato)
        << f.amb.messaggi.tutto();
}

// Sizes declared past any disk: two members of 2^63 bytes add up, in 64 bits, to nothing. The free disk asked
// for is never less than one of them, and the restore is refused before anything is written.
TEST_F(Restore, DeclaredSizesThatAddUpPastTheLargestNumberAreStillMoreThanTheFreeDisk) {
    const std::string p = f.prefisso(), a = f.out + "zip64.zip";
    constexpr uint64_t META = uint64_t{1} << 63;
    scrivi_archivio_zip64(a, {{p + "2024ABBK.DAT", 8u << 20, META}, {p + "2024AB--.isx", 0, META}});
    const auto prima = f.database();
    const auto file_prima = file_sotto(f.D);
    EventiZip eventi;
    eventi.spazio_libero = [](const std::string&) -> uint64_t { return uint64_t{1} << 40; };
    RisultatoRipristino esito;
    {
        LimiteFile limite(2u << 20);
        esito = esegui_ripristino(f.ctx, {a, false, {}, true}, eventi, {});
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(f.amb.messaggi.tutto(), testo_ripristino_fallito("lo spazio libero su disco non basta per "
                                                               "estrarre la copia di backup"));
    EXPECT_EQ(f.database(), prima);
    EXPECT_EQ(file_sotto(f.D), file_prima);
}

TEST_F(Restore, MembersOutsideTheDataDirectoryAreRefusedAndCounted) {
    std::string p = f.prefisso();
    std::string db = test::contenuto_membro(zip, p + "2024AB.sqlite");
    std::string cattivo = f.out + "cattivo.zip";
    // The first data file names the folder the backup was made from; data files of any other folder stay out.
    test::scrivi_archivio(cattivo, {{p + "../evil.txt", "x"},
                                     {"/etc/evil", "x"},
                                     {p + "link", "/etc", 0120777},
                                     {p + "link/x", "x"},
                                     {"/AB.sqlite", db},
                                     {p + "../AB.sqlite", db},
                                     {p + "2024AB.sqlite", db},
                                     {"home/altro/Dati/AB.sqlite", db},
                                     {p + "AB.sqlite/x/../2024AB--.isx", "x"}});
    auto esito = esegui_ripristino(f.ctx, {cattivo, false, {}, true}, {}, {});
    ASSERT_EQ(esito.esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_EQ(esito.rifiutati, 8);
    EXPECT_EQ(esito.ripristinati, 1);
    EXPECT_NE(f.amb.messaggi.tutto().find(": 8"), std::string::npos);
    EXPECT_FALSE(fs::exists(f.D + "AB.sqlite"));  // lost before, and no member of this folder brings it
    EXPECT_EQ(test::byte_del_file(f.D + "2024AB.sqlite"), db);
    EXPECT_FALSE(fs::exists(fs::path(f.D).parent_path().parent_path() / "evil.txt"));
    EXPECT_FALSE(fs::exists(f.D + "link"));
    EXPECT_FALSE(fs::exists("/etc/evil"));
}

// The databases of the company and its year, byte by byte: what a restore that went back must leave as it was.
std::map<std::string, std::string> senza_comuni(std::map<std::string, std::string> m) {
    m.erase("comuni.sqlite");
    return m;
}

// The same with every file of the company in place.
struct RestoreSwap : Restore {
    void SetUp() override { prepara(false); }
};

TEST_F(RestoreSwap, AFailedRenamePutsBackWhatWasReplacedFirst) {
    auto prima = senza_comuni(f.database());
    const std::string log_prima = f.log();
    // The third rename fails: two files were already in place, and go back.
    int rinomine = 0;
    prova::prima_di_rinominare = [&](const std::string&, const std::string&) { return ++rinomine != 3; };
    auto esito = esegui_ripristino(f.ctx, {zip, false, {}, true}, {}, {});
    prova::prima_di_rinominare = nullptr;
    EXPECT_EQ(esito.esito, EsitoRipristino::NonEffettuato);
    EXPECT_GT(rinomine, 3);
    EXPECT_EQ(f.amb.messaggi.tutto(),
              testo_ripristino_fallito("non è possibile sostituire gli archivi della cartella " + f.D +
                                       ": sono rimasti come erano"));
    EXPECT_EQ(senza_comuni(f.database()), prima);
    EXPECT_EQ(f.righe_giornale(), righe_prima + 2);
    EXPECT_TRUE(registrata("Nuova Srl"));  // the shared tables were never replaced
    EXPECT_EQ(test::byte_del_file(f.D + "2024AB--.isx").substr(0, log_prima.size()), log_prima);
    // Nothing is left for the next start.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(f.D + "Temp", ec))
        EXPECT_FALSE(e.path().filename().string().starts_with("ripristino-")) << e.path();
}

TEST_F(RestoreSwap, ASwapThatCouldNotGoBackIsUndoneByTheNextStartOnceTheCompanyIsFree) {
    auto prima = senza_comuni(f.database());
    // From the third rename on every rename fails: the run can neither finish nor go back.
    int rinomine = 0;
    prova::prima_di_rinominare = [&](const std::string&, const std::string&) { return ++rinomine < 3; };
    EXPECT_EQ(esegui_ripristino(f.ctx, {zip, false, {}, true}, {}, {}).esito, EsitoRipristino::NonEffettuato);
    prova::prima_di_rinominare = nullptr;
    EXPECT_NE(senza_comuni(f.database()), prima);
    EXPECT_NE(f.amb.messaggi.tutto().find(": il prossimo avvio del programma li rimetterà in ordine"),
              std::string::npos)
        << f.amb.messaggi.tutto();

    // Another instance holding the company keeps the start from touching its files.
    f.amb.messaggi.azzera();
    {
        test::AltraIstanza altra(f.D, "AB");
        ASSERT_TRUE(altra.presa());
        concludi_ripristini_interrotti(f.ctx);
        EXPECT_TRUE(f.amb.messaggi.chiamate.empty()) << f.amb.messaggi.tutto();
        EXPECT_NE(senza_comuni(f.database()), prima);
    }
    concludi_ripristini_interrotti(f.ctx);
    EXPECT_EQ(f.amb.messaggi.tutto(), TESTO_RIPRISTINO_ANNULLATO);
    EXPECT_EQ(senza_comuni(f.database()), prima);
    EXPECT_TRUE(registrata("Nuova Srl"));
    EXPECT_TRUE(f.ctx.hnd_dataz.aperto());
    f.amb.messaggi.azzera();
    concludi_ripristini_interrotti(f.ctx);
    EXPECT_TRUE(f.amb.messaggi.chiamate.empty());
}

TEST_F(Restore, RefusedWhileAnotherInstanceHoldsTheCompanyWhichABackupIsNot) {
    auto prima = f.database();
    {
        test::AltraIstanza altra(f.D, "AB");
        ASSERT_TRUE(altra.presa());
        // A backup reads snapshots: the other instance goes on working.
        EXPECT_EQ(esegui_backup(f.ctx, f.richiesta("Durante"), {}, {}).esito, EsitoBackup::Effettuato);
        f.amb.messaggi.azzera();
        EXPECT_EQ(esegui_ripristino(f.ctx, {zip, false, {}, true}, {}, {}).esito, EsitoRipristino::Rifiutato);
        EXPECT_NE(f.amb.messaggi.tutto().find(maintenance::MESSAGGIO_ARCHIVI_IN_USO), std::string::npos);
        EXPECT_EQ(f.database(), prima);
        EXPECT_TRUE(f.ctx.hnd_dataz.aperto());
    }
    // Once the other instance has gone: the refused run left no lock behind.
    EXPECT_EQ(esegui_ripristino(f.ctx, {zip, false, {}, true}, {}, {}).esito, EsitoRipristino::Effettuato)
        << f.amb.messaggi.tutto();
}

TEST_F(Restore, AnotherCompanysWrongPasswordReplacesNothing) {
    auto r = f.richiesta("Seconda");
    r.azienda = "Seconda Srl";
    ASSERT_EQ(esegui_backup(f.ctx, r, {}, {}).esito, EsitoBackup::Effettuato);
    core::RecAzienda ac;
    ASSERT_EQ(f.ctx.hnd_dataz.leggi_uguale("AC", ac), core::STATO_OK);
    ac.password = *shell::cifra_password("segreta");
    ASSERT_EQ(test::scrivi_da_solo(f.ctx.hnd_dataz, "AC", ac, core::SCRIVI), core::STATO_OK);
    auto digita = [](std::string testo) {
        return [testo](const std::string& m) { return shell::password_corretta(m, testo); };
    };
    auto prima = f.database();
    f.amb.messaggi.azzera();
    std::string seconda = f.out + "Seconda.zip";
    EXPECT_EQ(esegui_ripristino(f.ctx, {seconda, false, {}, false}, {}, digita("sbagliata")).esito,
              EsitoRipristino::Rifiutato);
    EXPECT_EQ(f.amb.messaggi.tutto(), companies::MESSAGGIO_PASSWORD_ERRATA);
    EXPECT_EQ(f.database(), prima);
    EXPECT_EQ(f.log().find("Effettuato ripristino"), std::string::npos);
    EXPECT_EQ(esegui_ripristino(f.ctx, {seconda, false, {}, false}, {}, digita("segreta")).esito,
              EsitoRipristino::Effettuato)
        << f.amb.messaggi.tutto();
}

// The volumes of a split archive are joined on disk before anything is read: a disk that cannot hold the join
// refuses the restore before it is written.
TEST_F(Restore, ASplitArchiveIsNotJoinedOnADiskThatCannotHoldIt) {
    auto b = f.richiesta("Volumi");
    b.multivolume = true;
    EventiZip volumi;
    volumi.spazio_libero = [](const std::string&) -> uint64_t { return 4000; };
    volumi.chiedi_disco = [](int) { return true; };
    ASSERT_EQ(esegui_backup(f.ctx, b, volumi, {}).esito, EsitoBackup::Effettuato) << f.amb.messaggi.tutto();
    uint64_t unione = 0;
    for (const auto& e : fs::directory_iterator(f.out))
        if (e.path().stem() == "Volumi") unione += e.file_size();
    ASSERT_GT(unione, 8000u);
    const auto prima = f.database();
    f.amb.messaggi.azzera();
    EventiZip eventi;
    eventi.spazio_libero = [&](const std::string&) { return unione - 1; };
    RisultatoRipristino esito;
    {
        LimiteFile limite(unione / 2);
        esito = esegui_ripristino(f.ctx, {f.out + "Volumi.zip", false, {}, true}, eventi, {});
    }
    EXPECT_EQ(esito.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(f.amb.messaggi.tutto(),
              testo_ripristino_fallito("lo spazio libero su disco non basta per estrarre la copia di backup"));
    EXPECT_EQ(f.database(), prima);
    EXPECT_TRUE(fs::is_empty(f.D + "Temp"));
}

// A split archive whose last volume is no file (a device that never ends) is not joined: nothing is written.
TEST_F(Restore, ASplitArchiveWhoseLastVolumeIsNoFileIsNotJoined) {
    const std::string intero = test::byte_del_file(zip);
    std::ofstream(f.out + "Volumi.z01", std::ios::binary) << intero.substr(0, intero.size() / 2);
    fs::create_symlink("/dev/zero", f.out + "Volumi.zip");
    const auto prima = f.database();
    EventiZip eventi;
    eventi.spazio_libero = [](const std::string&) -> uint64_t { return uint64_t{1} << 30; };
    RisultatoRipristino esito;
    bool superato = false;
    {
        LimiteFile limite(1u << 20);
        esito = esegui_ripristino(f.ctx, {f.out + "Volumi.zip", false, {}, true}, eventi, {});
        superato = limite.superato();
    }
    EXPECT_FALSE(superato);
    EXPECT_EQ(esito.esito, EsitoRipristino::NonEffettuato);
    EXPECT_EQ(f.amb.messaggi.tutto(),
              testo_ripristino_fallito("il file " + f.out + "Volumi.zip non è una copia di backup leggibile"));
    EXPECT_EQ(f.database(), prima);
    EXPECT_TRUE(fs::is_empty(f.D + "Temp"));
}

// The shared VAT table of a backup of one company and year: every code that a line the restore does not
// replace uses stays as it stands, and the closing word names it; a code only the restored year used goes
// with it.
TEST_F(RestoreSwap, TheSharedVatTableKeepsTheCodesOfTheYearsItDoesNotRestore) {
    vat::TabellaIva tabella = vat::carica_tabella(f.ctx);
    auto libera = [&]() -> vat::RigaTabella& {
        for (auto& r : tabella)
            if (r.codice.empty()) return r;
        throw std::runtime_error("no free row");
    };
    libera() = {"23", *core::Valuta::da_testo("23"), false, "Ventitre"};
    libera() = {"7", *core::Valuta::da_testo("7"), false, "Sette"};
    for (auto& r : tabella) {
        if (r.codice == "10") r.descrizione = "Dieci";
        if (r.codice == "22") r.descrizione = "Ventidue";  // no line uses it: the backup's comes back
    }
    ASSERT_EQ(vat::registra_tabella(f.ctx, tabella), vat::EsitoTabella::Registrata) << f.amb.messaggi.tutto();
    // Sales of Seconda Srl's year with codes 23 and 10, one of the restored year with code 7, through the
    // numbered insert of each year's register. The codes are named in the order of the table's slots.
    auto vendita = [&](const std::string& azienda, const char* codice) {
        core::File<core::RecIvaVendite> iv;
        core::File<core::RecContatore> pr;
        ASSERT_EQ(iv.apri(f.amb.store, core::NomeArchivio::di_anno("2024", azienda, "iv")), core::STATO_OK);
        ASSERT_EQ(pr.apri(f.amb.store, core::NomeArchivio::di_anno("2024", azienda, "pr")), core::STATO_OK);
        core::RecIvaVendite r;
        r.mese = "03";
        r.codice_iva = codice;
        r.registro = "1";
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_vendite(f.ctx, pr, iv, r, n), core::STATO_OK);
    };
    vendita("AC", "23");
    vendita("AC", "10");
    vendita("AB", "7");
    f.amb.messaggi.azzera();

    auto esito = esegui_ripristino(f.ctx, {zip, false, {}, false}, {}, {});
    ASSERT_EQ(esito.esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_EQ(f.amb.messaggi.tutto(),
              std::string(TESTO_RIPRISTINO_EFFETTUATO) + ". " +
                  testo_codici_tenuti({"23 (Seconda Srl del 2024)", "10 (Seconda Srl del 2024)"}));
    auto ventitre = vat::cerca_codice(f.ctx, "23");
    ASSERT_TRUE(ventitre);
    EXPECT_EQ(ventitre->aliquota, 23.0);
    EXPECT_EQ(ventitre->descrizione, "Ventitre");
    auto dieci = vat::cerca_codice(f.ctx, "10");
    ASSERT_TRUE(dieci);
    EXPECT_EQ(dieci->descrizione, "Dieci");
    EXPECT_FALSE(vat::cerca_codice(f.ctx, "7"));
    EXPECT_EQ(vat::cerca_codice(f.ctx, "22")->descrizione, "Aliquota 22%");
    // Kept, it is still a code in use: it takes no other rate.
    tabella = vat::carica_tabella(f.ctx);
    for (auto& r : tabella)
        if (r.codice == "23") r.aliquota = *core::Valuta::da_testo("24");
    EXPECT_EQ(vat::registra_tabella(f.ctx, tabella), vat::EsitoTabella::InUso);
}

// A data folder whose company and year at work have no log yet: a restore, done or refused, leaves in it what
// it restores and nothing else.
TEST_F(RestoreSwap, NothingButWhatARestoreRestoresStaysInTheDataFolder) {
    const std::string p = f.prefisso();
    const std::string fatto = f.out + "fatto.zip", rifiutato = f.out + "rifiutato.zip";
    test::scrivi_archivio(fatto, {{p + "2024ABBK.DAT", "20240110"}});
    scrivi_archivio_bugiardo(rifiutato, p + "2024ABBK.DAT", 4096, 100);
    chiudi_file_tenuti(f.ctx);
    ASSERT_TRUE(fs::remove(f.D + "2024AB--.isx"));
    riapri_file_tenuti(f.ctx);
    for (const auto& [a, esito] : {std::pair{fatto, EsitoRipristino::Effettuato},
                                   std::pair{rifiutato, EsitoRipristino::NonEffettuato}}) {
        const auto prima = file_sotto(f.D);
        EXPECT_EQ(esegui_ripristino(f.ctx, {a, false, {}, true}, {}, {}).esito, esito)
            << f.amb.messaggi.tutto();
        EXPECT_EQ(file_sotto(f.D), prima) << a;
    }
    EXPECT_EQ(test::byte_del_file(f.D + "2024ABBK.DAT"), "20240110");
}

// The comment of a backup archive set to name `formato`, as a release of that format wrote it.
void segna_commento(const std::string& archivio, int formato) {
    int e = 0;
    zip_t* z = zip_open(archivio.c_str(), 0, &e);
    ASSERT_NE(z, nullptr);
    const std::string commento = commento_formato(formato);
    ASSERT_EQ(zip_set_archive_comment(z, commento.data(), static_cast<zip_uint16_t>(commento.size())), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// A backup of format 1 (purchase lines without their share) is upgraded in its staged copies, before anything
// is replaced. When the upgrade fails nothing is replaced, the folder keeps its files and its mark, and the
// next try finds everything as it was; upgraded, every restored year comes in whole, carrying its own mark,
// and the closing word names what the upgrade named.
TEST(RestoreOfAnEarlierFormat, IsUpgradedBeforeTheSwitchOrReplacesNothing) {
    test::AziendaBackup f;
    const std::string anno = f.D + "2024AB.sqlite";
    test::registro_acquisti_formato_1(anno);
    test::esegui_sql(
        anno, "CREATE TRIGGER rifiuta BEFORE UPDATE ON _archivi BEGIN SELECT RAISE(ABORT, 'no'); END;");
    ASSERT_EQ(esegui_backup(f.ctx, f.richiesta("guasto"), {}, {}).esito, EsitoBackup::Effettuato);
    test::esegui_sql(anno, "DROP TRIGGER rifiuta;");
    ASSERT_EQ(esegui_backup(f.ctx, f.richiesta("vecchio"), {}, {}).esito, EsitoBackup::Effettuato);
    const std::string guasto = f.out + "guasto.zip", vecchio = f.out + "vecchio.zip";
    for (const std::string& z : {guasto, vecchio}) segna_commento(z, 1);
    f.posta("20240111", "00001", "00002", "20");
    const int righe = f.righe_giornale();
    auto marchio = [&](core::Ambito ambito, const std::string& azienda, const std::string& anno) {
        int m = -1;
        EXPECT_EQ(f.amb.store.formato_database(ambito, azienda, anno, m), core::STATO_OK);
        return m;
    };
    ASSERT_EQ(core::segna_formato_cartella(f.amb.store), core::STATO_OK);

    const auto prima = f.database();
    f.amb.messaggi.azzera();
    EXPECT_EQ(esegui_ripristino(f.ctx, {guasto, false, {}, true}, {}, {}).esito,
              EsitoRipristino::NonEffettuato);
    const std::string detto = f.amb.messaggi.tutto();
    EXPECT_EQ(detto.rfind(
                  testo_ripristino_fallito("gli archivi della copia di backup non si possono portare al "
                                           "formato di questa versione del programma (file 2024AB.sqlite, "),
                  0),
              0u)
        << detto;
    EXPECT_EQ(f.database(), prima);
    EXPECT_EQ(f.righe_giornale(), righe);
    EXPECT_EQ(marchio(core::Ambito::Globale, "", ""), core::FORMATO_ARCHIVI);
    EXPECT_TRUE(fs::is_empty(f.D + "Temp"));

    std::vector<std::string> passati;
    vat::prova::passo_in_piu = [&](core::RecordStore&, const std::string& azienda, const std::string& anno,
                                   std::vector<std::string>& nominate) {
        passati.push_back(azienda + anno);
        if (azienda == "AB" && anno == "2024") nominate.push_back("riga di prova");
        return core::STATO_OK;
    };
    f.amb.messaggi.azzera();
    const auto esito = esegui_ripristino(f.ctx, {vecchio, false, {}, true}, {}, {});
    vat::prova::passo_in_piu = nullptr;
    ASSERT_EQ(esito.esito, EsitoRipristino::Effettuato) << f.amb.messaggi.tutto();
    EXPECT_EQ(passati, (std::vector<std::string>{"AB2024"}));
    EXPECT_EQ(f.amb.messaggi.tutto(), std::string(TESTO_RIPRISTINO_EFFETTUATO) + ". " +
                                          vat::testo_aggiornamento({core::STATO_OK, {}, {"riga di prova"}}));
    EXPECT_EQ(f.righe_giornale(), righe - 2);
    core::File<core::RecIvaAcquisti> ia;
    EXPECT_EQ(ia.apri(f.amb.store, core::NomeArchivio::di_anno("2024", "AB", "ia")), core::STATO_OK);
    EXPECT_EQ(marchio(core::Ambito::Anno, "AB", "2024"), core::FORMATO_ARCHIVI);
    EXPECT_EQ(marchio(core::Ambito::Globale, "", ""), core::FORMATO_ARCHIVI);
}

}  // namespace
