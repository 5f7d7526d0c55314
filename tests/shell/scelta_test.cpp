/*
 * Follows the choice of a company and a working year from the lists offered to the user through to
 * the opened archives. The names come from "dataz" and the years from the control files found; a
 * confirmed pair fills the shared context, opens the handles and takes the session lock, after
 * which the archives can be upgraded and the version written. The tests also check that a refused
 * choice reports its reason and does not disturb the context, whether the cause is an unknown
 * pair, another instance or files of a newer release.
 */
#include "shell/scelta.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>

#include "azienda_prova.h"
#include "core/store/catalogo.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/contatore.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/iva_acquisti.h"
#include "shell/aggiornamento.h"
#include "shell/avvio.h"
#include "support/sql.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// Each test gets a fresh environment with the company AB, whose working years are 2012 and 2013.
class CompanyChoiceTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    void SetUp() override { test::prepara_ab(amb); }
    // Counts the files whose names begin with a digit, such as "2013AB.sqlite"; "AB.sqlite" and
    // "comuni.sqlite" are left out. A refused choice or a mere listing must not change this
    // number.
    int file_anno_su_disco() {
        int n = 0;
        for (const auto& e : fs::directory_iterator(amb.dir.path())) {
            std::string nome = e.path().filename().string();
            // The cast matters because isdigit is undefined for negative values, which a plain
            // char can hold for a non-ASCII byte.
            if (nome.size() > 4 && std::isdigit(static_cast<unsigned char>(nome[0]))) ++n;
        }
        return n;
    }
};

TEST_F(CompanyChoiceTest, WorkingYearsAreThoseWithAControlFile) {
    EXPECT_EQ(shell::anni_lavoro(amb.store, "AB"), (std::vector<std::string>{"2012", "2013"}));
    EXPECT_EQ(file_anno_su_disco(), 2);  // probing 1990-2050 made nothing

    // A year whose "ct" is gone is not a working year, although its other files are there.
    ASSERT_EQ(amb.store.elimina(NomeArchivio::di_anno("2012", "AB", "ct")), STATO_OK);
    EXPECT_EQ(shell::anni_lavoro(amb.store, "AB"), (std::vector<std::string>{"2013"}));
    // A code without any year files gives an empty list, not an error.
    EXPECT_TRUE(shell::anni_lavoro(amb.store, "AC").empty());
    EXPECT_TRUE(shell::anni_lavoro(amb.store, "XX").empty());
}

TEST(DefaultYear, PickSelectsCurrentOrLatestLeavingSelectsOnlyCurrent) {
    const std::vector<std::string> anni{"2012", "2013", "2014"};
    struct Caso {
        const char* corrente;
        bool dopo_scelta;
        int atteso;
    };
    // With 2026 not in the list, picking a company falls back to the last entry, index 2 (2014),
    // while leaving the field selects nothing, -1. A current year that is in the list wins in both
    // situations: 2013 gives 1 and 2012 gives 0.
    for (auto c : {Caso{"2026", true, 2}, Caso{"2013", true, 1}, Caso{"2026", false, -1}, Caso{"2012", false, 0}})
        EXPECT_EQ(shell::anno_predefinito(anni, c.corrente, c.dopo_scelta), c.atteso)
            << c.corrente << " " << c.dopo_scelta;
    // With no years there is no last entry to fall back to, so the answer is -1 even after a pick.
    EXPECT_EQ(shell::anno_predefinito({}, "2026", true), -1);
}

TEST_F(CompanyChoiceTest, NamesInNameOrderAndTheLastCompanyPreselectedByItsWholeName) {
    test::nuova_azienda(amb, "Rossi, Bianchi & C. snc", "2013");
    test::nuova_azienda(amb, "Beta spa", "2013");
    auto nomi = shell::nomi_aziende(amb.ctx.hnd_dataz);
    // Beta was added after Rossi but comes before it, so the order is that of the names and not of
    // insertion.
    EXPECT_EQ(nomi, (std::vector<std::string>{test::NOME_AB, "Beta spa", "Rossi, Bianchi & C. snc"}));

    amb.ctx.cartella_dati = amb.dir.dir();
    const std::string www = shell::percorso_www(amb.ctx);
    struct Caso {
        const char* contenuto;
        int atteso;
    };
    // The line end is dropped, but the rest must equal a listed name exactly: "Beta" and "beta
    // spa" select nothing. The comma in the Rossi name shows that the line is not cut at a
    // separator.
    for (auto c : {Caso{"Rossi, Bianchi & C. snc\r\n", 2}, Caso{"Beta spa", 1}, Caso{"beta spa\r\n", -1},
                   Caso{"Beta\r\n", -1}, Caso{"", -1}}) {
        std::ofstream(www, std::ios::binary | std::ios::trunc) << c.contenuto;
        EXPECT_EQ(shell::azienda_preselezionata(nomi, shell::prima_riga(www)), c.atteso) << c.contenuto;
    }
    // A missing file behaves like an empty one: no company is preselected.
    fs::remove(www);
    EXPECT_EQ(shell::azienda_preselezionata(nomi, shell::prima_riga(www)), -1);
}

TEST_F(CompanyChoiceTest, ListingYearsOfAnUnknownNameIsReportedAndListsNothing) {
    EXPECT_EQ(shell::elenca_anni_lavoro(amb.ctx, test::NOME_AB, shell::POSIZIONE_ANNI_SCELTA),
              (std::vector<std::string>{"2012", "2013"}));
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    // An empty list alone would look like a company without years; the message is what tells the
    // user that the name was not found.
    EXPECT_TRUE(shell::elenca_anni_lavoro(amb.ctx, "Alfa", shell::POSIZIONE_ANNI_USCITA).empty());
    EXPECT_NE(amb.messaggi.tutto().find("1295"), std::string::npos) << amb.messaggi.tutto();
}

// What is not a listed year of a listed company is refused, saying which years the company has.
TEST_F(CompanyChoiceTest, ConfirmationRefusesWhatIsNotAListedYearOfACompany) {
    // Leaves 2013 as the only working year, which is why the expected messages name that year
    // alone.
    ASSERT_EQ(amb.store.elimina(NomeArchivio::di_anno("2012", "AB", "ct")), STATO_OK);
    // The year appears in the message exactly as it was typed, trailing space or path included.
    auto manca = [](const char* anno) {
        return std::string("Archivi azienda non aperti: l'azienda \"Alfa Beta srl\" non ha archivi per l'anno ") +
               anno + ". Scegliere l'anno 2013, oppure un'altra azienda.";
    };
    struct Caso {
        const char* nome;
        const char* anno;
        shell::EsitoConferma esito;
        std::string messaggio;
    };
    // An empty name is ignored silently, while an empty year brings a request to choose one. The
    // rest must match a listed entry as a whole: the name "Alfa Beta" is only the start of one,
    // "13" is not completed, "2013 " is not trimmed, and "../2013" is refused like any other
    // unlisted year.
    for (const auto& c : {Caso{"", "2013", shell::EsitoConferma::Nulla, ""},
                          Caso{test::NOME_AB, "", shell::EsitoConferma::NonAperti,
                               "Scegliere l'anno di lavoro dell'azienda \"Alfa Beta srl\" (2013)."},
                          Caso{"Alfa Beta", "2013", shell::EsitoConferma::NonAperti, "Archivi azienda non aperti"},
                          Caso{test::NOME_AB, "2012", shell::EsitoConferma::NonAperti, manca("2012")},  // no "ct"
                          Caso{test::NOME_AB, "2011", shell::EsitoConferma::NonAperti, manca("2011")},
                          Caso{test::NOME_AB, "13", shell::EsitoConferma::NonAperti, manca("13")},
                          Caso{test::NOME_AB, "2013 ", shell::EsitoConferma::NonAperti, manca("2013 ")},
                          Caso{test::NOME_AB, "../2013", shell::EsitoConferma::NonAperti, manca("../2013")}}) {
        amb.messaggi.azzera();
        EXPECT_EQ(shell::apri_scelta(amb.ctx, c.nome, c.anno), c.esito) << c.nome << "/" << c.anno;
        if (c.esito == shell::EsitoConferma::NonAperti) {
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.messaggio);
            EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
        } else {
            EXPECT_TRUE(amb.messaggi.chiamate.empty());
        }
        // The cases share one context, so this check also guarantees that the next case starts
        // with no company open.
        EXPECT_TRUE(amb.ctx.codice_azienda.empty());
        EXPECT_FALSE(amb.ctx.hnd_pr.aperto());
    }
    // The refused years created no files. The count is still 2 because deleting "ct" leaves the
    // rest of the 2012 database on disk.
    EXPECT_EQ(file_anno_su_disco(), 2);
    // With both years, the question names them.
    EXPECT_EQ(shell::testo_anno_mancante("Alfa", "2011", {"2012", "2013"}),
              "Archivi azienda non aperti: l'azienda \"Alfa\" non ha archivi per l'anno 2011. Scegliere uno dei suoi "
              "anni di lavoro (2012 e 2013), oppure un'altra azienda.");
}

TEST_F(CompanyChoiceTest, ConfirmationOpensTheYearAndUpgradesItOnce) {
    // Puts the archives back to an older state, so that the upgrade below has both of its steps to
    // do.
    test::rendi_vecchia(amb);
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");
    // The mask fixes the year and leaves the day and the month to be typed.
    EXPECT_EQ(amb.ctx.maschera_data_anno, "__/__/2013");
    EXPECT_EQ(amb.ctx.inizio_anno, "01/01/2013");
    EXPECT_EQ(amb.ctx.rec_dataz_lettura.ragione_sociale, test::NOME_AB);
    EXPECT_EQ(amb.ctx.rec_dataz_lettura.citta, "Milano");
    EXPECT_TRUE(amb.ctx.hnd_pr.aperto() && amb.ctx.hnd_ct.aperto() && amb.ctx.hnd_pc.aperto());
    EXPECT_FALSE(shell::richiede_password(amb.ctx));

    // The choice opens the archives first, and the upgrade then works on the company and year held
    // in the context. Both flags are true here because both steps had work to do; the second time
    // they must be false.
    EXPECT_EQ(shell::aggiorna_archivi(amb.ctx), (shell::PassiAggiornamento{true, true}));
    shell::scrivi_versione(amb.ctx);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    EXPECT_EQ(shell::leggi_versione(amb.ctx), "7.0.14");
    RecCodiceIva iva;
    // Eleven VAT codes, 25 to 35, must be there after the upgrade.
    for (int k = 25; k <= 35; ++k) EXPECT_EQ(amb.ctx.hnd_civa.leggi_uguale(std::to_string(k), iva), STATO_OK) << k;
    for (const char* f : {"is", "if", "cx"}) EXPECT_TRUE(amb.store.esiste(NomeArchivio::di_azienda("AB", f))) << f;
    RecPianoConti conto;
    EXPECT_EQ(amb.ctx.hnd_pc.leggi_uguale("00025", conto), STATO_OK);
    EXPECT_EQ(conto.descrizione, "Iva ad esigibilità differita");
    EXPECT_EQ(amb.ctx.hnd_pc.leggi_uguale("00026", conto), STATO_OK);
    RecContatore contatore;
    for (const char* k : {"is", "isf"}) EXPECT_EQ(amb.ctx.hnd_pr.leggi_uguale(k, contatore), STATO_OK) << k;
    EXPECT_TRUE(amb.store.esiste(NomeArchivio::globale("tempMC")));

    // A second confirmation writes nothing but the version.
    const std::string comuni = test::byte_del_file(amb.dir.dir() + "comuni.sqlite");
    const std::string azienda = test::byte_del_file(amb.dir.dir() + "AB.sqlite");
    std::map<std::string, std::string> anno;
    for (const auto& f : file_anno()) anno[f] = test::contenuto(amb.store, NomeArchivio::di_anno("2013", "AB", f));
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    EXPECT_EQ(shell::aggiorna_archivi(amb.ctx), (shell::PassiAggiornamento{false, false}));
    shell::scrivi_versione(amb.ctx);
    // The common and company databases must stay identical to the byte, which would catch even a
    // rewrite of equal data that altered the file. For the year only the contents of its archives
    // are compared.
    EXPECT_EQ(test::byte_del_file(amb.dir.dir() + "comuni.sqlite"), comuni);
    EXPECT_EQ(test::byte_del_file(amb.dir.dir() + "AB.sqlite"), azienda);
    for (const auto& f : file_anno())
        EXPECT_EQ(test::contenuto(amb.store, NomeArchivio::di_anno("2013", "AB", f)), anno[f]) << f;
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(CompanyChoiceTest, SessionLockFollowsTheChosenCompany) {
    const std::string gamma = test::nuova_azienda(amb, "Gamma srl", "2013");
    ASSERT_EQ(gamma, "AC");
    const std::string dir = amb.dir.dir();

    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    // The session's own lock on AB denies exclusive use to others, while AC, which nobody has
    // chosen, stays free.
    EXPECT_FALSE(test::esclusiva_per_altri(dir, "AB"));
    EXPECT_TRUE(test::esclusiva_per_altri(dir, "AC"));

    ASSERT_EQ(shell::apri_scelta(amb.ctx, "Gamma srl", "2013"), shell::EsitoConferma::Aperta);
    // Moving to another company must also release the previous one, or AB would stay blocked for
    // whole-file operations elsewhere.
    EXPECT_TRUE(test::esclusiva_per_altri(dir, "AB"));
    EXPECT_FALSE(test::esclusiva_per_altri(dir, "AC"));

    // Choosing the same company again keeps it.
    ASSERT_EQ(shell::apri_scelta(amb.ctx, "Gamma srl", "2013"), shell::EsitoConferma::Aperta);
    EXPECT_FALSE(test::esclusiva_per_altri(dir, "AC"));

    // While another instance runs a whole-file operation on a company, it cannot be chosen.
    {
        // The last argument makes the other instance hold the company exclusively, so the choice
        // cannot get its own lock.
        test::AltraIstanza altra(dir, "AB", true);
        ASSERT_TRUE(altra.presa());
        amb.messaggi.azzera();
        EXPECT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::InUso);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Archivi in uso su un altro computer. Operazione non effettuabile.");
        // The failed choice leaves the session where it was: AC is still the company, its archives
        // are open and its lock is held.
        EXPECT_EQ(amb.ctx.codice_azienda, "AC");
        EXPECT_TRUE(amb.ctx.hnd_pr.aperto());
        EXPECT_FALSE(test::esclusiva_per_altri(dir, "AC"));
    }
}

// A PC that started before another PC's newer release upgraded the folder, or restored a year that release
// wrote, is told at the company choice to install that release; nothing is opened. Another year of the
// company still opens.
TEST_F(CompanyChoiceTest, FilesOfANewerReleaseAreRefusedAtTheChoiceSayingWhatToDo) {
    // One above the format this program knows, the smallest value that counts as newer.
    const int nuovo = FORMATO_ARCHIVI + 1;
    // The year database has to come last: its round ends with 2012 open, so a round after it would
    // no longer start from an empty context.
    for (const char* database : {"comuni.sqlite", "2013AB.sqlite"}) {
        SCOPED_TRACE(database);
        test::esegui_sql(amb.dir.dir() + database, "PRAGMA user_version = " + std::to_string(nuovo));
        amb.messaggi.azzera();
        EXPECT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::NonAperti);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, testo_cartella_piu_recente(amb.dir.dir(), nuovo));
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_CRITICO);
        EXPECT_TRUE(amb.ctx.codice_azienda.empty());
        EXPECT_FALSE(amb.ctx.hnd_pr.aperto());
        if (std::string(database) == "2013AB.sqlite") {
            // Only the 2013 database carries the newer format, so the refusal concerns that year
            // and not the whole company.
            EXPECT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2012"), shell::EsitoConferma::Aperta);
        }
        // Takes the mark away again, so that the next round fails because of its own database and
        // not the previous one.
        test::esegui_sql(amb.dir.dir() + database, "PRAGMA user_version = 0");
    }
}

// A file whose layout a newer release changed while this program was at work: the failure says to install
// that release, in place of the bare error number that a file of a layout nobody knows still gets.
TEST_F(CompanyChoiceTest, AFileOfANewerLayoutSaysToInstallTheReleaseTheOtherPcsRun) {
    // The choice comes first, so the change of layout below reaches a program that has already
    // accepted the folder.
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    // The table and its description in _archivi change together. They agree with each other, but
    // no longer with the layout that this program expects for "ia".
    test::esegui_sql(
        amb.dir.dir() + "2013AB.sqlite",
        "ALTER TABLE ia ADD COLUMN nuovo INTEGER; UPDATE _archivi SET tracciato = tracciato || ',#', "
        "campi = campi || ',nuovo' WHERE nome = 'ia';");
    File<RecIvaAcquisti> ia;
    amb.messaggi.azzera();
    EXPECT_EQ(apri_iva_acquisti(amb.ctx, ia), STATO_FILE_ESTRANEO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins. The folder is not marked as newer yet, hence the plain error number.
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt.rfind("Errore:  21", 0), 0u) << amb.messaggi.tutto();

    const int nuovo = FORMATO_ARCHIVI + 1;
    // Nothing changes in "ia" itself: raising the format of the common database is enough to turn
    // the same status into the advice to install the newer release.
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite", "PRAGMA user_version = " + std::to_string(nuovo));
    amb.messaggi.azzera();
    EXPECT_EQ(apri_iva_acquisti(amb.ctx, ia), STATO_FILE_ESTRANEO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, testo_cartella_piu_recente(amb.dir.dir(), nuovo));
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_CRITICO);
}

}  // namespace
