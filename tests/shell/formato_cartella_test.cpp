// The data directory carries the format of its files: a start-up upgrades older files and marks it with its
// own, and refuses, touching nothing, a directory a newer release has marked or whose mark cannot be read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "azienda_prova.h"
#include "companies/nuovo_anno.h"
#include "core/errori.h"
#include "core/primo_avvio.h"
#include "core/store/records/contatore.h"
#include "core/store/records/iva_acquisti.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/processi.h"
#include "support/sql.h"
#include "vat/formato_righe.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> file_della_cartella(const std::string& D) {
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(D))
        if (e.is_regular_file()) m[e.path().string()] = test::byte_del_file(e.path().string());
    return m;
}

TEST(DataFolderFormat, AStartMarksTheFolderAndRefusesOneANewerReleaseMarked) {
    test::Ambiente amb;
    const std::string comuni = amb.dir.dir() + "comuni.sqlite";
    auto formato = [&] {
        int f = -1;
        EXPECT_EQ(core::leggi_formato_cartella(amb.store, f), core::STATO_OK);
        return f;
    };
    // A new folder, then one a release without the mark wrote.
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI);
    test::esegui_sql(comuni, "PRAGMA user_version = 0");
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    test::esegui_sql(comuni, "PRAGMA user_version = " + std::to_string(core::FORMATO_ARCHIVI + 1));
    const auto prima = file_della_cartella(amb.dir.dir());
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              core::testo_cartella_piu_recente(amb.dir.dir(), core::FORMATO_ARCHIVI + 1));
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("formato archivi " + std::to_string(core::FORMATO_ARCHIVI + 1) +
                                                   "; questa versione usa il formato " +
                                                   std::to_string(core::FORMATO_ARCHIVI)),
              std::string::npos);
    EXPECT_EQ(file_della_cartella(amb.dir.dir()), prima);
    EXPECT_EQ(formato(), core::FORMATO_ARCHIVI + 1);
}

// Another PC keeps the shared database busy while this one starts: the mark is waited for as any busy file
// is. A mark a newer release wrote meanwhile refuses the folder and stays; a mark the user gives up waiting
// for refuses it too, in one message saying what to do, and nothing is touched.
TEST(DataFolderFormat, AMarkThatCannotBeReadRefusesTheFolder) {
    test::Ambiente amb;
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    const std::string comuni = amb.dir.dir() + "comuni.sqlite";
    const int nuovo = core::FORMATO_ARCHIVI + 1;
    test::esegui_sql(comuni, "PRAGMA user_version = " + std::to_string(nuovo));
    sqlite3* altro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(comuni.c_str(), &altro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> chiudi(altro, &sqlite3_close);
    auto lascia = [&] { sqlite3_exec(altro, "ROLLBACK", nullptr, nullptr, nullptr); };
    auto formato = [&] {
        int f = -1;
        EXPECT_EQ(core::leggi_formato_cartella(amb.store, f), core::STATO_OK);
        return f;
    };

    ASSERT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int domande = 0;
    amb.store.imposta_attesa(
        {},
        [&] {
            if (domande++ == 0) lascia();
            return true;
        },
        std::chrono::milliseconds(20));
    amb.messaggi.azzera();
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    EXPECT_GE(domande, 1);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, core::testo_cartella_piu_recente(amb.dir.dir(), nuovo));
    EXPECT_EQ(formato(), nuovo);

    ASSERT_EQ(sqlite3_exec(altro, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto prima = file_della_cartella(amb.dir.dir());
    amb.store.imposta_attesa(
        {}, [] { return false; }, std::chrono::milliseconds(20));
    amb.messaggi.azzera();
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    lascia();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& detto = amb.messaggi.chiamate[0].prompt;
    EXPECT_EQ(detto, core::testo_formato_illeggibile(amb.dir.dir(), comuni, core::STATO_IN_USO));
    for (const std::string& parte :
         {core::testo_file_illeggibile(comuni, core::STATO_IN_USO),
          std::string("Avviare di nuovo il programma quando il file non è più in uso.")})
        EXPECT_NE(detto.find(parte), std::string::npos) << detto;
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_CRITICO);
    EXPECT_EQ(file_della_cartella(amb.dir.dir()), prima);
    EXPECT_EQ(formato(), nuovo);
}

// A folder of format 1 whose upgrade fails in one year: that year stays as it was, the steps that had gone
// through included, while the other is upgraded and carries its own mark; the folder stays unmarked, and one
// message says where it failed and what the upgrade named. The next start upgrades only the year left and
// names what it did; the one after finds nothing to do and says nothing.
TEST(DataFolderFormat, EachYearIsUpgradedWholeOrNotAtAllAndTheStartSaysWhatTheUpgradeDid) {
    test::Ambiente amb;
    test::prepara_ab(amb);
    const std::string D = amb.dir.dir();
    for (const char* anno : {"2012", "2013"}) test::registro_acquisti_formato_1(D + anno + "AB.sqlite");
    test::esegui_sql(D + "comuni.sqlite", "PRAGMA user_version = 1");
    // A further step writes a counter of its year and names it; 2013's counters refuse it.
    std::vector<std::string> passati;
    vat::prova::passo_in_piu = [&](core::RecordStore& store, const std::string& azienda,
                                   const std::string& anno, std::vector<std::string>& nominate) {
        passati.push_back(anno);
        core::File<core::RecContatore> pr;
        int s = pr.apri(store, core::NomeArchivio::di_anno(anno, azienda, "pr"));
        if (s == core::STATO_OK) s = pr.scrivi("prova", core::RecContatore{}, core::INSERISCI);
        nominate.push_back("contatore di prova del " + anno);
        return s;
    };
    struct Ripristina {
        ~Ripristina() { vat::prova::passo_in_piu = nullptr; }
    } ripristina;
    test::esegui_sql(
        D + "2013AB.sqlite",
        "CREATE TRIGGER rifiuta BEFORE INSERT ON pr BEGIN SELECT RAISE(ABORT, 'rifiutato'); END;");
    auto registro = [&](const char* anno) {
        core::File<core::RecIvaAcquisti> ia;
        return ia.apri(amb.store, core::NomeArchivio::di_anno(anno, "AB", "ia"));
    };
    auto marchio = [&](core::Ambito ambito, const std::string& anno) {
        int f = -1;
        EXPECT_EQ(amb.store.formato_database(ambito, ambito == core::Ambito::Globale ? "" : "AB", anno, f),
                  core::STATO_OK);
        return f;
    };

    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(passati, (std::vector<std::string>{"2012", "2013"}));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& detto = amb.messaggi.chiamate[0].prompt;
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_CRITICO);
    for (const std::string& parte :
         {"per il file " + D + "2013AB.sqlite", std::string("contatore di prova del 2012"),
          std::string("il prossimo avvio del programma ripeterà l'aggiornamento")})
        EXPECT_NE(detto.find(parte), std::string::npos) << detto;
    EXPECT_EQ(detto.find("contatore di prova del 2013"), std::string::npos) << detto;
    EXPECT_EQ(registro("2012"), core::STATO_OK);
    EXPECT_EQ(registro("2013"), core::STATO_FILE_ESTRANEO);  // its own step undone with the rest
    EXPECT_EQ(marchio(core::Ambito::Anno, "2012"), core::FORMATO_ARCHIVI);
    EXPECT_EQ(marchio(core::Ambito::Anno, "2013"), 0);
    EXPECT_EQ(marchio(core::Ambito::Globale, ""), 1);

    test::esegui_sql(D + "2013AB.sqlite", "DROP TRIGGER rifiuta;");
    passati.clear();
    amb.messaggi.azzera();
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(passati, (std::vector<std::string>{"2013"}));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              vat::testo_aggiornamento({core::STATO_OK, {}, {"contatore di prova del 2013"}}));
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(registro("2013"), core::STATO_OK);
    EXPECT_EQ(marchio(core::Ambito::Globale, ""), core::FORMATO_ARCHIVI);

    passati.clear();
    amb.messaggi.azzera();
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_TRUE(passati.empty());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// Another PC, an earlier release still running there, has a company of a folder to upgrade open: the start names
// it and asks. No ends the start with nothing changed; Sì, once the other PC has left, upgrades, with every
// company held meanwhile so that no PC can choose one, and lets them go after.
TEST(DataFolderFormat, TheUpgradeWaitsUntilNoOtherPcHasTheFolderOpen) {
    struct Risposte : core::MessaggiRegistrati {
        std::function<void()> alla_domanda;
        int messaggio(const std::string& prompt, int stile, const std::string& titolo) override {
            if (alla_domanda) alla_domanda();
            return MessaggiRegistrati::messaggio(prompt, stile, titolo);
        }
    } messaggi;
    test::Ambiente amb;
    test::prepara_ab(amb);
    amb.ctx.messaggi = &messaggi;
    const std::string D = amb.dir.dir();
    test::marchi_formato(D, 2);
    auto altra = std::make_unique<test::AltraIstanza>(D, "AB");
    ASSERT_TRUE(altra->presa());
    std::vector<std::string> passati;
    vat::prova::passo_in_piu = [&](core::RecordStore&, const std::string&, const std::string& anno,
                                   std::vector<std::string>&) {
        if (!test::esclusiva_per_altri(D, "AB") && !test::esclusiva_per_altri(D, "AD")) passati.push_back(anno);
        return core::STATO_OK;
    };
    struct Ripristina {
        ~Ripristina() { vat::prova::passo_in_piu = nullptr; }
    } ripristina;
    const std::string domanda = shell::testo_cartella_aperta_altrove(D, {"\"" + std::string(test::NOME_AB) + "\""});

    const auto prima = file_della_cartella(D);
    messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
    EXPECT_EQ(messaggi.chiamate[0].prompt, domanda);
    EXPECT_EQ(messaggi.chiamate[0].stile, core::MSG_DOMANDA);
    EXPECT_TRUE(passati.empty());
    EXPECT_EQ(file_della_cartella(D), prima);

    messaggi.azzera();
    messaggi.risposte = {core::RISPOSTA_SI};
    messaggi.alla_domanda = [&] { altra.reset(); };
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << messaggi.tutto();
    ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
    EXPECT_EQ(messaggi.chiamate[0].prompt, domanda);
    EXPECT_EQ(passati, (std::vector<std::string>{"2012", "2013"}));
    int f = -1;
    EXPECT_EQ(core::leggi_formato_cartella(amb.store, f), core::STATO_OK);
    EXPECT_EQ(f, core::FORMATO_ARCHIVI);
    EXPECT_TRUE(test::esclusiva_per_altri(D, "AB"));
}

// A year file the start cannot upgrade, damaged: the start says so, that its year cannot be chosen until it is,
// and to restore a backup. The choice refuses that year, saying what to do, and opens the other; a year opened
// meanwhile carries its own mark, so the next start, once the file is whole, upgrades only the year left.
TEST(DataFolderFormat, AYearTheStartCouldNotUpgradeIsRefusedAtTheChoiceUntilItIs) {
    test::Ambiente amb;
    test::prepara_ab(amb);
    const std::string D = amb.dir.dir();
    const std::string guasto = D + "2012AB.sqlite";
    test::marchi_formato(D, 2);
    test::esegui_sql(guasto, "UPDATE _archivi SET tracciato = 'guasto' || tracciato WHERE nome = 'ia'");
    std::vector<std::string> passati;
    vat::prova::passo_in_piu = [&](core::RecordStore&, const std::string&, const std::string& anno,
                                   std::vector<std::string>&) {
        passati.push_back(anno);
        return core::STATO_OK;
    };
    struct Ripristina {
        ~Ripristina() { vat::prova::passo_in_piu = nullptr; }
    } ripristina;
    auto marchio = [&](const std::string& anno) {
        int f = -1;
        EXPECT_EQ(amb.store.formato_database(core::Ambito::Anno, "AB", anno, f), core::STATO_OK);
        return f;
    };

    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(passati, (std::vector<std::string>{"2013"}));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& detto = amb.messaggi.chiamate[0].prompt;
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_CRITICO);
    for (const std::string& parte :
         {"per il file " + guasto, std::string("il prossimo avvio del programma ripeterà l'aggiornamento"),
          std::string("Fino ad allora l'anno di quel file non si può scegliere."),
          std::string("Il file è danneggiato: ripristinare gli archivi di quell'anno da una copia di backup.")})
        EXPECT_NE(detto.find(parte), std::string::npos) << detto;

    amb.messaggi.azzera();
    EXPECT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2012"), shell::EsitoConferma::NonAperti);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, shell::testo_anno_non_aggiornato(test::NOME_AB, "2012", guasto));
    for (const char* parte : {"avviarlo di nuovo", "ripristinare gli archivi di quell'anno da una copia di backup"})
        EXPECT_NE(amb.messaggi.chiamate[0].prompt.find(parte), std::string::npos) << amb.messaggi.chiamate[0].prompt;
    EXPECT_TRUE(amb.ctx.codice_azienda.empty());
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta)
        << amb.messaggi.tutto();
    ASSERT_EQ(companies::apri_nuovo_anno(amb.ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    EXPECT_EQ(marchio("2014"), core::FORMATO_ARCHIVI);
    amb.store.lascia_sessione("AB");

    test::esegui_sql(guasto, "UPDATE _archivi SET tracciato = substr(tracciato, 7) WHERE nome = 'ia'");
    passati.clear();
    amb.messaggi.azzera();
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    EXPECT_EQ(passati, (std::vector<std::string>{"2012"}));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(marchio("2012"), core::FORMATO_ARCHIVI);
    EXPECT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2012"), shell::EsitoConferma::Aperta)
        << amb.messaggi.tutto();
}

}  // namespace

