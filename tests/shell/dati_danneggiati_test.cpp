// Bad data at start-up and at the company choice: each case gives its own clear message, and nothing that is
// there is replaced or lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "azienda_prova.h"
#include "core/store/records/codice_iva.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

namespace {

namespace fs = std::filesystem;

// Replaces the whole content of the file. The stream is a temporary, so it is flushed and closed
// by the end of the statement, before the caller reads the file or starts the program on it.
void scrivi_byte(const std::string& percorso, const std::string& byte) {
    std::ofstream(percorso, std::ios::binary | std::ios::trunc) << byte;
}

void tronca_a_meta(const std::string& percorso) {
    fs::resize_file(percorso, fs::file_size(percorso) / 2);
}

// Another PC in the middle of a write on a database file, until the object goes.
class Occupato {
public:
    // The lock is taken by a separate process, as it would be by another computer. The worker
    // creates the signal file once it is ready; the wait for it lasts up to 500 times 10 ms, about
    // five seconds, and running out of time fails the test.
    explicit Occupato(const std::string& file) {
        std::string segnale = file + ".occupato";
        pid_ = test::avvia_processo({SHELL_WORKER, fs::path(file).parent_path().string() + "/", "blocca", file, segnale});
        for (int i = 0; i < 500 && !fs::exists(segnale); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(fs::exists(segnale));
    }
    // The worker is killed and then waited for, so that it is really gone, and its hold on the
    // file with it, before the test goes on.
    ~Occupato() {
        kill(pid_, SIGKILL);
        test::attendi_processo(pid_);
    }

private:
    pid_t pid_;
};

// A first start done, then the user gives up at once on a busy file.
void avvio_completo(test::Ambiente& amb) {
    // Creates the shared data and the sample company that the later tests damage or open.
    ASSERT_TRUE(shell::prepara_dati_avvio(amb.ctx)) << amb.messaggi.tutto();
    // The callback answers false, so a busy file is given up after a short wait of 50 ms instead
    // of holding up the test.
    amb.store.imposta_attesa(nullptr, [] { return false; }, std::chrono::milliseconds(50));
    amb.messaggi.azzera();
}

struct CasoAvvio {
    const char* nome;
    // The second parameter lets a fault hand over its Occupato to the test, which keeps the file
    // locked after the function has returned.
    std::function<void(test::Ambiente&, std::unique_ptr<Occupato>&)> guasto;
    bool prosegue;         // the start-up goes on
    const char* messaggio;  // a part of the one message shown; nullptr: none
};

TEST(DamagedData, AtStartUpEachCaseSaysWhatIsWrongAndKeepsWhatIsThere) {
    const CasoAvvio casi[] = {
        {"garbage", [](test::Ambiente& a, auto&) { scrivi_byte(a.dir.dir() + "comuni.sqlite", std::string(5000, 'x')); },
         false, "comuni.sqlite è danneggiato"},
        {"busy", [](test::Ambiente& a, auto& o) { o = std::make_unique<Occupato>(a.dir.dir() + "comuni.sqlite"); },
         false, "comuni.sqlite è in uso su un altro computer"},
        {"missing table",
         [](test::Ambiente& a, auto&) { ASSERT_EQ(a.store.elimina(core::NomeArchivio::globale("civa")), core::STATO_OK); },
         true, nullptr},
        {"missing folder", [](test::Ambiente& a, auto&) { a.ctx.cartella_dati = a.dir.dir() + "altrove/"; }, false,
         "La cartella dei dati non esiste: "},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        test::Ambiente amb;
        avvio_completo(amb);
        // Taken before the fault, since it must show the company list as the first start left it.
        const std::string dataz = test::contenuto(amb.store, core::NomeArchivio::globale("dataz"));
        std::unique_ptr<Occupato> occupato;
        caso.guasto(amb, occupato);
        // Taken after the fault: the start-up must leave even the damaged bytes as it found them,
        // not put a new file in their place.
        const std::string prima = test::byte_del_file(amb.dir.dir() + "comuni.sqlite");

        EXPECT_EQ(shell::prepara_dati_avvio(amb.ctx), caso.prosegue);
        if (caso.messaggio) {
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_NE(amb.messaggi.chiamate[0].prompt.find(caso.messaggio), std::string::npos)
                << amb.messaggi.chiamate[0].prompt;
        } else {
            EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        }
        // Lets go of the lock, if this case has one, before the file is read again.
        occupato.reset();
        if (!caso.prosegue) {
            EXPECT_EQ(test::byte_del_file(amb.dir.dir() + "comuni.sqlite"), prima);
        } else {
            // The missing file is made again with its rows; the company list is as it was.
            EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::globale("dataz")), dataz);
            core::File<core::RecCodiceIva> civa;
            ASSERT_EQ(civa.apri(amb.store, core::NomeArchivio::globale("civa")), core::STATO_OK);
            core::RecCodiceIva iva;
            // Searches by VAT code instead of by slot, so it shows that the table has its rows
            // back and that its index works.
            EXPECT_EQ(civa.leggi_uguale("22", iva, core::IndiceCodiceIva::CodiceIva), core::STATO_OK);
        }
    }
}

TEST(DamagedData, TruncatedSharedFileIsNeverTakenForNew) {
    test::Ambiente amb;
    avvio_completo(amb);
    // Closes the program's handle on the company list before the file under it is cut.
    amb.ctx.hnd_dataz.chiudi();
    tronca_a_meta(amb.dir.dir() + "comuni.sqlite");
    const std::string prima = test::byte_del_file(amb.dir.dir() + "comuni.sqlite");
    // The result is ignored on purpose: what can still be read from half a file may vary, and the
    // test asks only for a message and for unchanged bytes.
    shell::prepara_dati_avvio(amb.ctx);
    // Whatever could still be read, nothing was made anew over it and something was said.
    EXPECT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(test::byte_del_file(amb.dir.dir() + "comuni.sqlite"), prima);
}

// A read-only folder: permissions for an ordinary user; root ignores them, so then a read-only mount.
class CartellaSolaLettura {
public:
    // An ordinary user loses write permission but keeps read and execute, so the folder can still
    // be entered and its files read. For root the folder is bind-mounted on itself and then
    // remounted read-only; two calls are needed because Linux ignores the read-only flag on the
    // first bind.
    explicit CartellaSolaLettura(const std::string& cartella) : cartella_(cartella) {
        if (geteuid() != 0) {
            fs::permissions(cartella_, fs::perms::owner_read | fs::perms::owner_exec);
            pronta_ = true;
        } else {
            pronta_ = mount(cartella_.c_str(), cartella_.c_str(), nullptr, MS_BIND, nullptr) == 0;
            if (pronta_ &&
                mount(nullptr, cartella_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                // The first mount worked but the second did not: it is undone here, since the
                // destructor unmounts only when montata_ is set.
                umount(cartella_.c_str());
                pronta_ = false;
            }
            montata_ = pronta_;
        }
    }
    // Gives back write access. In the test this object is declared after amb and so is destroyed
    // before it, while the temporary folder still exists.
    ~CartellaSolaLettura() {
        if (montata_) umount(cartella_.c_str());
        if (geteuid() != 0) fs::permissions(cartella_, fs::perms::owner_all);
    }
    // False when root may not mount, as in many containers; the test is then skipped instead of
    // failing.
    bool pronta() const { return pronta_; }

private:
    std::string cartella_;
    bool pronta_ = false;
    bool montata_ = false;
};

TEST(DamagedData, ReadOnlyFolderIsReportedAsSuch) {
    test::Ambiente amb;
    avvio_completo(amb);
    CartellaSolaLettura sola_lettura(amb.dir.path().string());
    if (!sola_lettura.pronta()) GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_FALSE(shell::prepara_dati_avvio(amb.ctx));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "La cartella dei dati non è scrivibile: " + amb.dir.dir() + ". " + shell::TESTO_VERIFICA_CARTELLA);
}

TEST(DamagedData, AtTheCompanyChoiceADamagedFileIsNamed) {
    struct Caso {
        const char* nome;
        // The year's database has the year before the company code, as in 2026AB.sqlite; the
        // company's own is AB.sqlite.
        std::string file;  // under the data directory
        std::function<void(const std::string&)> guasto;
        // An empty file is a valid SQLite database without tables, so that case expects the
        // general text on archives that did not open, not the one on damage.
        const char* messaggio;
    };
    const Caso casi[] = {
        {"year garbage", "2026AB.sqlite", [](const std::string& p) { scrivi_byte(p, std::string(3000, 'z')); },
         "2026AB.sqlite è danneggiato"},
        {"company garbage", "AB.sqlite", [](const std::string& p) { scrivi_byte(p, std::string(3000, 'z')); },
         "AB.sqlite è danneggiato"},
        {"year empty", "2026AB.sqlite", [](const std::string& p) { scrivi_byte(p, ""); },
         shell::TESTO_ARCHIVI_NON_APERTI},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        test::Ambiente amb;
        avvio_completo(amb);
        // The company list has to be open, because the choice below is made by company name.
        ASSERT_EQ(core::apri_file(amb.ctx, amb.ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        const std::string percorso = amb.dir.dir() + caso.file;
        caso.guasto(percorso);
        // Read after the fault, so the comparison at the end is with the damaged content.
        const std::string prima = test::byte_del_file(percorso);
        EXPECT_EQ(shell::apri_scelta(amb.ctx, "Azienda di prova", "2026"), shell::EsitoConferma::NonAperti);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.chiamate[0].prompt.find(caso.messaggio), std::string::npos)
            << amb.messaggi.chiamate[0].prompt;
        EXPECT_EQ(test::byte_del_file(percorso), prima);
        // A choice that failed must not leave the company half chosen in the context.
        EXPECT_FALSE(amb.ctx.azienda_scelta());
    }
}

TEST(DamagedData, NewYearRefusesADamagedNextYearAndKeepsIt) {
    test::Ambiente amb;
    avvio_completo(amb);
    ASSERT_EQ(core::apri_file(amb.ctx, amb.ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
    ASSERT_EQ(shell::apri_scelta(amb.ctx, "Azienda di prova", "2026"), shell::EsitoConferma::Aperta);
    // The year after the open one, which is the file that the new-year procedure would create.
    const std::string prossimo = amb.dir.dir() + "2027AB.sqlite";
    // Begins like a SQLite file, but the sixteenth byte is \x01 where the format's signature ends
    // with a zero byte, so it is not a database that can be opened.
    scrivi_byte(prossimo, "SQLite format 3" + std::string(2000, '\x01'));
    EXPECT_EQ(companies::apri_nuovo_anno(amb.ctx), companies::EsitoNuovoAnno::Fallito);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("2027AB.sqlite"), std::string::npos);
    // The file already there must keep its bytes: the procedure may not write a fresh year over
    // it.
    EXPECT_EQ(test::byte_del_file(prossimo), "SQLite format 3" + std::string(2000, '\x01'));
}

}  // namespace
