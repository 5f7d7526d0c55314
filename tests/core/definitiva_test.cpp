// The definitive-print sequence on a counter of "pr", with another PC as a second connection on the same data
// directory: what is printed, what is stored, and what is said, and never a message box while a write is open.
#include "core/definitiva.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/store/file_dati.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace core;

constexpr const char* CHIAVE = "prova";

// A book whose state is the month in the text of the counter "prova"; the print stores `stampa` over the month
// the window showed.
class MeseProva : public Definitiva {
public:
    MeseProva(File<RecContatore>& pr, std::string mostrato, std::string stampa)
        : Definitiva(ARCHIVIO_PROGRESSIVI, 11, 12), pr_(pr), mostrato_(std::move(mostrato)),
          stampa_(std::move(stampa)), ora_(mostrato_) {}
    const std::string& ora() const { return ora_; }

    int rileggi() override {
        RecContatore c;
        const int s = pr_.leggi_uguale(CHIAVE, c);
        if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
        ora_ = c.valore_testo;
        return STATO_OK;
    }
    bool come_mostrato() const override { return ora_ == mostrato_; }
    std::string testo_superata() const override { return "stampato altrove fino a " + ora_; }
    std::string domanda_ristampa() const override {
        return !mostrato_.empty() && stampa_ <= mostrato_ ? "già stampato fino a " + mostrato_ : std::string{};
    }
    int scrivi(Segnalazioni& s) override {
        const int st = pr_.scrivi(CHIAVE, RecContatore{0, stampa_}, SCRIVI);
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, archivio(), posizione_scrittura());
        if (st == STATO_OK) ora_ = stampa_;
        return st;
    }
    int in_unita(const std::function<int()>& lavoro) override { return core::in_unita(pr_, lavoro); }

private:
    File<RecContatore>& pr_;
    std::string mostrato_, stampa_, ora_;
};

// Records, with every message, whether a write transaction was open on the store when it showed.
struct MessaggiSorvegliati : MessaggiRegistrati {
    RecordStore* store = nullptr;
    int durante_scrittura = 0;
    int messaggio(const std::string& prompt, int stile, const std::string& titolo) override {
        if (store->scrittura_in_corso()) ++durante_scrittura;
        return MessaggiRegistrati::messaggio(prompt, stile, titolo);
    }
};

class DefinitivePrint : public ::testing::Test {
protected:
    test::Ambiente amb;
    MessaggiSorvegliati messaggi;
    File<RecContatore> pr;
    RecordStore altro_pc{amb.dir.dir()};
    File<RecContatore> pr_altrove;

    void SetUp() override {
        amb.scegli("AB", "2025");
        amb.crea_file_anno({"pr"});
        messaggi.store = &amb.store;
        amb.ctx.messaggi = &messaggi;
        ASSERT_EQ(pr.apri(amb.store, nome_file(amb.ctx, "pr")), STATO_OK);
        ASSERT_EQ(pr_altrove.apri(altro_pc, nome_file(amb.ctx, "pr")), STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(pr, CHIAVE, RecContatore{7, "03"}, SCRIVI), STATO_OK);
    }
    void stampa_altrove(const std::string& mese) {
        ASSERT_EQ(test::scrivi_da_solo(pr_altrove, CHIAVE, RecContatore{7, mese}, SCRIVI), STATO_OK);
    }
    std::string stored() {
        RecContatore c;
        EXPECT_EQ(pr.leggi_uguale(CHIAVE, c), STATO_OK);
        return c.valore_testo;
    }
};

TEST_F(DefinitivePrint, TheSequenceStoresOnlyWhatWentOutOverTheStateShown) {
    struct Caso {
        const char* nome;
        const char* stampa;            // the month this print stores
        const char* altrove_prima;     // the month another PC stores before OK
        std::optional<int> risposta;   // to the question, when one is asked
        bool esce;                     // the document goes out
        const char* altrove_uscendo;   // the month another PC stores while it goes out
        EsitoDefinitiva esito;
        bool stampato;  // the document was made
        const char* memorizzato;
        const char* detto;  // every message, joined
    };
    const Caso casi[] = {
        {"the next month", "04", nullptr, {}, true, nullptr, EsitoDefinitiva::Valida, true, "04", ""},
        {"stored elsewhere before OK", "04", "05", {}, true, nullptr, EsitoDefinitiva::Superata, false, "05",
         "stampato altrove fino a 05"},
        {"stored elsewhere while it went out", "04", nullptr, {}, true, "05", EsitoDefinitiva::Superata, true, "05",
         "stampato altrove fino a 05"},
        {"a month printed already, No", "03", nullptr, RISPOSTA_NO, true, nullptr, EsitoDefinitiva::Annullata, false,
         "03", "già stampato fino a 03"},
        {"a month printed already, Yes", "02", nullptr, RISPOSTA_SI, true, nullptr, EsitoDefinitiva::Valida, true,
         "02", "già stampato fino a 03"},
        {"the document did not go out", "04", nullptr, {}, false, nullptr, EsitoDefinitiva::Annullata, true, "03",
         ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(test::scrivi_da_solo(pr, CHIAVE, RecContatore{7, "03"}, SCRIVI), STATO_OK);
        messaggi.azzera();
        if (c.risposta) messaggi.risposte = {*c.risposta};
        if (c.altrove_prima) stampa_altrove(c.altrove_prima);
        MeseProva d(pr, "03", c.stampa);
        bool stampato = false;
        EXPECT_EQ(stampa_definitiva(amb.ctx, d,
                                    [&] {
                                        stampato = true;
                                        if (c.altrove_uscendo) stampa_altrove(c.altrove_uscendo);
                                        return c.esce;
                                    }),
                  c.esito);
        EXPECT_EQ(stampato, c.stampato);
        EXPECT_EQ(stored(), c.memorizzato);
        EXPECT_EQ(messaggi.tutto(), c.detto);
        if (c.risposta) {
            ASSERT_FALSE(messaggi.chiamate.empty());
            EXPECT_EQ(messaggi.chiamate[0].stile, MSG_DOMANDA_NO);  // No the default
        }
        // Where the window goes on from.
        if (c.esito == EsitoDefinitiva::Superata) {
            EXPECT_EQ(d.ora(), "05");
        }
        EXPECT_EQ(messaggi.durante_scrittura, 0);
    }
}

// A write the store refuses leaves the state as it was: reported once the unit is over, at the write's position.
TEST_F(DefinitivePrint, AFailedWriteStoresNothingAndIsReportedAfterTheUnit) {
    test::esegui_sql(amb.dir.dir() + "2025AB.sqlite",
                     "CREATE TRIGGER blocca_i BEFORE INSERT ON pr WHEN NEW.chiave = 'prova' BEGIN "
                     "SELECT RAISE(ABORT, 'no'); END; CREATE TRIGGER blocca_u BEFORE UPDATE ON pr WHEN "
                     "NEW.chiave = 'prova' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    MeseProva d(pr, "03", "04");
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; }), EsitoDefinitiva::Fallita);
    EXPECT_EQ(stored(), "03");
    EXPECT_NE(messaggi.tutto().find("Posizione:  12"), std::string::npos) << messaggi.tutto();
    EXPECT_EQ(messaggi.durante_scrittura, 0);
}

}  // namespace
