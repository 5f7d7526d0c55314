// A definitive print whose preview is open in another instance of the program, on the same data directory: it is
// left alone while its program runs, stored once its PDF is made, and asked about at once when its program is
// killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../mese_prova.h"
#include "core/definitiva.h"
#include "core/store/blocchi.h"
#include "core/store/file_dati.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/processi.h"

namespace {

using namespace core;
using test::CHIAVE;
using test::MeseProva;
using test::registrate;

class PrintInAnotherInstance : public ::testing::Test {
protected:
    test::Ambiente amb;
    File<RecContatore> pr;
    pid_t worker = -1;

    void SetUp() override {
        amb.scegli("AB", "2025");
        amb.crea_file_anno({"pr"});
        ASSERT_EQ(pr.apri(amb.store, nome_file(amb.ctx, "pr")), STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(pr, CHIAVE, RecContatore{0, "03"}, SCRIVI), STATO_OK);
    }
    void TearDown() override {
        if (worker > 0) {
            kill(worker, SIGKILL);
            test::attendi_processo(worker);
        }
    }
    std::string file(const char* nome) const { return amb.dir.dir() + nome; }
    std::string stored() {
        RecContatore c;
        EXPECT_EQ(pr.leggi_uguale(CHIAVE, c), STATO_OK);
        return c.valore_testo;
    }
    // The worker prints April for good and holds its preview open; false when it ended before the preview showed.
    bool apri_anteprima_altrove() {
        worker = test::avvia_processo(
            {CORE_PREVIEW_WORKER, amb.dir.dir(), "03", "04", file("aperta"), file("via"), file("aprile.pdf")});
        if (worker < 0) return false;
        // A watchdog only: the preview shows in well under a second on an idle machine.
        for (int i = 0; i < 6000; ++i) {
            if (std::filesystem::exists(file("aperta"))) return true;
            if (waitpid(worker, nullptr, WNOHANG) == worker) {
                worker = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The PC the worker's record names.
    std::string postazione_altrui() {
        File<RecStampaDefinitiva> sp;
        RecStampaDefinitiva r;
        EXPECT_EQ(apri_stampe_definitive(amb.ctx, sp), STATO_OK);
        EXPECT_EQ(sp.leggi_uguale("prova/04/00", r), STATO_OK);
        return r.postazione;
    }
};

// Another print of the book, of the same month or the next, is told who prints since when and to wait: no
// question, nothing made, nothing stored or set aside. The worker's print, its PDF made, is stored.
TEST_F(PrintInAnotherInstance, APrintGoingOnIsLeftAloneAndStoredOnceItsPdfIsMade) {
    ASSERT_TRUE(apri_anteprima_altrove());
    const std::string altrui = postazione_altrui();
    EXPECT_NE(altrui, nome_postazione());  // same host, another instance
    EXPECT_NE(altrui.find(std::to_string(worker)), std::string::npos) << altrui;
    for (const char* mese : {"04", "05"}) {
        test::stampa_in_attesa(amb.ctx, amb.messaggi, pr, mese, altrui);
        EXPECT_EQ(stored(), "03");
        EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 in corso"});
    }

    std::ofstream(file("via")) << "ok";
    EXPECT_EQ(test::attendi_processo(worker), 0);
    worker = -1;
    EXPECT_TRUE(std::filesystem::exists(file("aprile.pdf")));
    EXPECT_EQ(stored(), "04");
    EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 stampata"});
}

// Killed with its preview open, the worker's print is asked about by the next print at once; No sets it aside
// and the month is printed here.
TEST_F(PrintInAnotherInstance, APrintWhoseProgramWasKilledIsAskedAboutAtOnce) {
    ASSERT_TRUE(apri_anteprima_altrove());
    const std::string altrui = postazione_altrui();
    kill(worker, SIGKILL);
    test::attendi_processo(worker);
    worker = -1;

    amb.messaggi.risposte = {RISPOSTA_NO};
    MeseProva d(pr, "03", "04", "prova");
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; }, [] { return true; }), EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    const std::string& chiesto = amb.messaggi.chiamate[0].prompt;
    EXPECT_NE(chiesto.find("sulla postazione " + altrui + ", non risulta registrata: il documento è stato "
                                                          "stampato?"),
              std::string::npos)
        << chiesto;
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_DOMANDA_NO);
    EXPECT_EQ(stored(), "04");
    EXPECT_EQ(registrate(amb.ctx), (std::vector<std::string>{"04 non stampata", "04 stampata"}));
}

// The lock file beside the data cannot be opened for writing here (a folder stands in its place, as for a file
// another user made read-only): whether the worker still prints cannot be told. It is said as such, with No the
// default, and No changes nothing; the worker's print is then stored as it ends.
TEST_F(PrintInAnotherInstance, APrintWhoseStateCannotBeToldIsNeverTakenForEnded) {
    ASSERT_TRUE(apri_anteprima_altrove());
    const std::string blocco = file(file_blocco_stampe(amb.ctx).c_str());
    // The worker keeps its lock on the file it opened; this instance finds a folder by that name.
    std::filesystem::rename(blocco, blocco + ".vero");
    std::filesystem::create_directory(blocco);
    ASSERT_EQ(stato_blocco(amb.store, file_blocco_stampe(amb.ctx), byte_libro("prova")), StatoBlocco::Ignoto);

    for (const char* mese : {"04", "05"}) {
        SCOPED_TRACE(mese);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {RISPOSTA_NO};
        MeseProva d(pr, "03", mese, "prova");
        bool fatto = false;
        EXPECT_EQ(stampa_definitiva(amb.ctx, d, [&] { return fatto = true; }, [] { return true; }),
                  EsitoDefinitiva::Annullata);
        EXPECT_FALSE(fatto);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("non si può sapere se è ancora in corso"), std::string::npos)
            << amb.messaggi.chiamate[0].prompt;
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_DOMANDA_NO);
        EXPECT_EQ(stored(), "03");
        EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 in corso"});
    }

    std::filesystem::remove(blocco);
    std::filesystem::rename(blocco + ".vero", blocco);
    std::ofstream(file("via")) << "ok";
    EXPECT_EQ(test::attendi_processo(worker), 0);
    worker = -1;
    EXPECT_EQ(stored(), "04");
    EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 stampata"});
}

}  // namespace
