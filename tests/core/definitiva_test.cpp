// The definitive-print sequence on a counter of "pr", with another PC as a second connection on the same data
// directory: what is printed, what is stored, and what is said, and never a message box while a write is open.
#include "core/definitiva.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/print/conservato.h"
#include "core/store/file_dati.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/sql.h"
#include "mese_prova.h"

namespace {

using namespace core;

using test::CHIAVE;
using test::MeseProva;
using test::registrate;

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
        // Printed again, the stored month stays the latest.
        {"a month printed already, Yes", "02", nullptr, RISPOSTA_SI, true, nullptr, EsitoDefinitiva::Valida, true,
         "03", "già stampato fino a 03"},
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
        EXPECT_EQ(stampa_definitiva(
                      amb.ctx, d, [&] { return stampato = true; },
                      [&] {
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
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; }, [] { return true; }), EsitoDefinitiva::Fallita);
    EXPECT_EQ(stored(), "03");
    EXPECT_NE(messaggi.tutto().find("Posizione:  12"), std::string::npos) << messaggi.tutto();
    EXPECT_EQ(messaggi.durante_scrittura, 0);
}

// The other PC of a recorded book: its own store, state and messages on the same data directory.
struct AltroPc {
    Contesto ctx;
    MessaggiRegistrati messaggi;
    File<RecContatore> pr;
    AltroPc(RecordStore& store) {
        ctx.store = &store;
        ctx.messaggi = &messaggi;
        ctx.codice_azienda = "AB";
        ctx.anno_lavoro = "2025";
        EXPECT_EQ(pr.apri(store, nome_file(ctx, "pr")), STATO_OK);
    }
};

constexpr const char* DOMANDA_SOSPESA = "non risulta registrata: il documento è stato stampato?";

// A store that fails once the document went out (the wait for a busy file given up, the state's read again
// failing, the write refused) says so in plain words and leaves the print "in corso"; the next print of the
// book, on either PC, asks whether it went out: Yes stores it without printing anything, No sets it aside and
// the period is printed (and numbered) once.
TEST_F(DefinitivePrint, AStoreThatFailsAfterTheDocumentIsAskedAboutByTheNextPrintOnEitherPc) {
    const std::string anno = amb.dir.dir() + "2025AB.sqlite";
    struct Guasto {
        const char* nome;
        std::function<void()> guasta, ripara;
    };
    std::optional<UnitaDiLavoro> occupa;  // the other PC's write, under way
    const Guasto guasti[] = {
        {"busy given up",
         [&] {
             amb.store.imposta_attesa(nullptr, [] { return false; }, std::chrono::milliseconds(1));
             occupa.emplace(pr_altrove);
         },
         [&] {
             occupa.reset();
             amb.store.imposta_attesa(nullptr, [] { return true; });
         }},
        {"read again failed", [&] { test::guasta_letture(anno, "pr", CHIAVE); },
         [&] { test::ripara_letture(anno, "pr"); }},
        {"write refused",
         [&] {
             test::esegui_sql(anno, "CREATE TRIGGER blocca_i BEFORE INSERT ON pr WHEN NEW.chiave = 'prova' BEGIN "
                                    "SELECT RAISE(ABORT, 'no'); END; CREATE TRIGGER blocca_u BEFORE UPDATE ON pr "
                                    "WHEN NEW.chiave = 'prova' BEGIN SELECT RAISE(ABORT, 'no'); END;");
         },
         [&] { test::esegui_sql(anno, "DROP TRIGGER blocca_i; DROP TRIGGER blocca_u;"); }},
    };
    AltroPc altro(altro_pc);
    int giro = 0;
    for (const Guasto& g : guasti) {
        for (const int risposta : {RISPOSTA_SI, RISPOSTA_NO}) {
            SCOPED_TRACE(std::string(g.nome) + (risposta == RISPOSTA_SI ? ", Yes" : ", No"));
            const std::string prima = "0" + std::to_string(++giro);  // the month shown, stored before the print
            const std::string mese = "0" + std::to_string(giro + 1);
            ASSERT_EQ(test::scrivi_da_solo(pr, CHIAVE, RecContatore{0, prima}, SCRIVI), STATO_OK);
            messaggi.azzera();
            MeseProva d(pr, prima, mese, "prova");
            EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; },
                                        [&] {
                                            g.guasta();
                                            return true;
                                        }),
                      EsitoDefinitiva::Fallita);
            g.ripara();
            EXPECT_NE(messaggi.tutto().find("La stampa in definitivo del mese " + mese +
                                            " è uscita ma non è stata registrata"),
                      std::string::npos)
                << messaggi.tutto();
            EXPECT_EQ(messaggi.durante_scrittura, 0);
            EXPECT_EQ(stored(), prima);
            EXPECT_EQ(registrate(amb.ctx).back(), mese + " in corso");

            // The next print of the book, on this PC and on the other in turn.
            const bool qui = giro / 2 % 2 == 0;
            Contesto& ctx = qui ? amb.ctx : altro.ctx;
            MessaggiRegistrati& detto = qui ? messaggi : altro.messaggi;
            detto.azzera();
            detto.risposte = {risposta};
            MeseProva di_nuovo(qui ? pr : altro.pr, prima, mese, "prova");
            int fatti = 0;
            const EsitoDefinitiva e =
                stampa_definitiva(ctx, di_nuovo, [&] { return ++fatti, true; }, [] { return true; });
            ASSERT_FALSE(detto.chiamate.empty());
            EXPECT_NE(detto.chiamate[0].prompt.find(DOMANDA_SOSPESA), std::string::npos) << detto.tutto();
            EXPECT_EQ(detto.chiamate[0].stile, MSG_DOMANDA_NO);
            EXPECT_EQ(stored(), mese);
            const std::vector<std::string> r = registrate(amb.ctx);
            if (risposta == RISPOSTA_SI) {
                // Stored as it went out; nothing printed again.
                EXPECT_EQ(e, EsitoDefinitiva::Superata);
                EXPECT_EQ(fatti, 0);
                EXPECT_EQ(r.back(), mese + " stampata");
            } else {
                EXPECT_EQ(e, EsitoDefinitiva::Valida) << detto.tutto();
                EXPECT_EQ(fatti, 1);
                ASSERT_GE(r.size(), 2u);
                EXPECT_EQ(r[r.size() - 2], mese + " non stampata");
                EXPECT_EQ(r.back(), mese + " stampata");
            }
            // Settled: the print after asks nothing.
            detto.azzera();
            MeseProva dopo(qui ? pr : altro.pr, mese, mese + "x", "prova");
            EXPECT_EQ(stampa_definitiva(ctx, dopo, [] { return true; }, [] { return false; }),
                      EsitoDefinitiva::Annullata);
            EXPECT_EQ(detto.tutto(), "");
        }
    }
}

// A store that fails before the document goes out (while it is being made, the state's unit given up when busy,
// the state's read failing, the record refused) and another PC's print begun or beginning meanwhile: nothing goes
// out, nothing is stored or left "in corso", and once mended the next print asks nothing.
TEST_F(DefinitivePrint, AFailureBeforeTheDocumentGoesOutLeavesNothingToAskAbout) {
    const std::string anno = amb.dir.dir() + "2025AB.sqlite";
    AltroPc altro(altro_pc);
    ASSERT_TRUE(registrate(amb.ctx).empty());  // the record file made
    std::optional<UnitaDiLavoro> occupa;
    File<RecStampaDefinitiva> sp_altrove;
    ASSERT_EQ(apri_stampe_definitive(altro.ctx, sp_altrove), STATO_OK);
    struct Caso {
        const char* nome;
        std::function<void()> guasta, ripara;
        EsitoDefinitiva esito;
        const char* detto;  // a part of what is said
    };
    const Caso casi[] = {
        {"busy given up",
         [&] {
             amb.store.imposta_attesa(nullptr, [] { return false; }, std::chrono::milliseconds(1));
             occupa.emplace(pr_altrove);
         },
         [&] {
             occupa.reset();
             amb.store.imposta_attesa(nullptr, [] { return true; });
         },
         EsitoDefinitiva::Fallita, "Posizione:"},
        {"read again failed", [&] { test::guasta_letture(anno, "pr", CHIAVE); },
         [&] { test::ripara_letture(anno, "pr"); }, EsitoDefinitiva::Fallita, "Posizione:"},
        {"record refused",
         [&] {
             test::esegui_sql(anno, "CREATE TRIGGER blocca_sp BEFORE INSERT ON sp BEGIN SELECT RAISE(ABORT, 'no'); "
                                    "END;");
         },
         [&] { test::esegui_sql(anno, "DROP TRIGGER blocca_sp;"); }, EsitoDefinitiva::Fallita, "Posizione:"},
        {"another PC's print begun",
         [&] {
             RecStampaDefinitiva r;
             r.libro = "prova";
             r.periodo = "04";
             r.stato = STAMPA_IN_CORSO;
             r.quando = "14/12/2026 10:00:00";
             r.postazione = "ALTRO";
             ASSERT_EQ(test::scrivi_da_solo(sp_altrove, "prova/04/00", r, INSERISCI), STATO_OK);
         },
         [&] { ASSERT_EQ(test::cancella_da_solo(sp_altrove, "prova/04/00"), STATO_OK); }, EsitoDefinitiva::Annullata,
         "È in corso la stampa in definitivo del mese 04 sulla postazione ALTRO, iniziata il 14/12/2026 10:00:00: "
         "ripetere la stampa quando sarà conclusa"},
        // The other's book lock taken meanwhile, its record not yet written.
        {"another PC's print beginning",
         [&] { ASSERT_EQ(altro_pc.prendi_blocco(file_blocco_stampe(amb.ctx), byte_libro("prova")), STATO_OK); },
         [&] { altro_pc.lascia_blocco(file_blocco_stampe(amb.ctx), byte_libro("prova")); }, EsitoDefinitiva::Annullata,
         "È in corso su un'altra postazione una stampa in definitivo dello stesso libro: ripetere la stampa quando "
         "sarà conclusa"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        messaggi.azzera();
        MeseProva d(pr, "03", "04", "prova");
        bool uscito = false;
        EXPECT_EQ(stampa_definitiva(
                      amb.ctx, d,
                      [&] {
                          c.guasta();
                          return true;
                      },
                      [&] { return uscito = true; }),
                  c.esito);
        c.ripara();
        EXPECT_FALSE(uscito);
        EXPECT_NE(messaggi.tutto().find(c.detto), std::string::npos) << messaggi.tutto();
        // Another PC's print is waited for; a failure is an error.
        ASSERT_FALSE(messaggi.chiamate.empty());
        EXPECT_EQ(messaggi.chiamate.back().titolo, c.esito == EsitoDefinitiva::Annullata
                                                       ? "Attenzione"
                                                       : "Errore durante operazione sugli archivi");
        EXPECT_EQ(messaggi.durante_scrittura, 0);
        EXPECT_EQ(stored(), "03");
        EXPECT_TRUE(registrate(amb.ctx).empty());
    }
    messaggi.azzera();
    MeseProva dopo(pr, "03", "04", "prova");
    EXPECT_EQ(stampa_definitiva(amb.ctx, dopo, [] { return true; }, [] { return true; }), EsitoDefinitiva::Valida);
    EXPECT_EQ(messaggi.tutto(), "");
    EXPECT_EQ(stored(), "04");
    EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 stampata"});
}

// Another PC stores while this one's document goes out: the document is said to be void, its record too.
TEST_F(DefinitivePrint, TheDocumentOfAPrintOvertakenByAnotherIsSaidToBeVoid) {
    MeseProva d(pr, "03", "04", "prova");
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; },
                                [&] {
                                    stampa_altrove("04");
                                    return true;
                                }),
              EsitoDefinitiva::Superata);
    EXPECT_EQ(messaggi.tutto(), "stampato altrove fino a 04. Il documento appena stampato è nullo: non va "
                                "conservato nel libro.");
    EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 nulla"});
}

// While this PC's document is out (its preview open), another print of the book, by another store of this
// process as by another window, is told who prints since when and to wait: nothing asked, nothing made, nothing
// set aside; the print going on is then stored.
TEST_F(DefinitivePrint, APrintGoingOnIsNeitherAskedAboutNorSetAside) {
    AltroPc altro(altro_pc);
    const auto altra_stampa = [&](const char* mese) {
        test::stampa_in_attesa(altro.ctx, altro.messaggi, altro.pr, mese, nome_postazione());
        EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 in corso"});
    };
    MeseProva d(pr, "03", "04", "prova");
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; },
                                [&] {
                                    altra_stampa("04");
                                    altra_stampa("05");
                                    return true;
                                }),
              EsitoDefinitiva::Valida);
    EXPECT_EQ(messaggi.tutto(), "");
    EXPECT_EQ(stored(), "04");
    EXPECT_EQ(registrate(amb.ctx), std::vector<std::string>{"04 stampata"});
}

// A year made before prints were recorded gets the record file at its first definitive print, and the other
// PC sees it at once.
TEST_F(DefinitivePrint, TheRecordFileIsMadeByTheFirstPrintAndSeenByTheOtherPc) {
    const NomeArchivio sp = nome_file(amb.ctx, "sp");
    ASSERT_FALSE(amb.store.esiste(sp));
    MeseProva d(pr, "03", "04", "prova");
    EXPECT_EQ(stampa_definitiva(amb.ctx, d, [] { return true; }, [] { return true; }), EsitoDefinitiva::Valida);
    EXPECT_EQ(messaggi.tutto(), "");
    AltroPc altro(altro_pc);
    EXPECT_EQ(registrate(altro.ctx), std::vector<std::string>{"04 stampata"});
    File<RecStampaDefinitiva> h;
    ASSERT_EQ(apri_stampe_definitive(amb.ctx, h), STATO_OK);
    RecStampaDefinitiva r;
    ASSERT_EQ(h.leggi_uguale("prova/04/00", r), STATO_OK);
    EXPECT_EQ(r.postazione, nome_postazione());
    EXPECT_EQ(r.stato_prima, "03");
    EXPECT_EQ(r.stato_dopo, "04");
    EXPECT_EQ(r.quando.size(), 19u);
}

// A book that keeps its documents: its print is `righe` lines, each `larghezza` characters, on pages of the lines
// per page set, numbered from page 1 when `numera`.
struct Righe {
    int righe;
    bool numera = true;
    std::size_t larghezza = 8;
};

class LibroProva : public MeseProva {
public:
    LibroProva(File<RecContatore>& pr, std::string mostrato, std::string stampa, Contesto& ctx, ControlloStampa& vsp,
               Righe r)
        : MeseProva(pr, std::move(mostrato), std::move(stampa), "prova"), ctx_(ctx), vsp_(vsp), r_(r) {
        documento_su(vsp);
    }
    bool conserva_documento() const override { return true; }
    std::string come_prima(const std::vector<RecStampaDefinitiva>& stampate) override {
        for (const RecStampaDefinitiva& r : stampate)
            if (r.periodo == periodo()) {
                ristampa_di(r);
                return {};
            }
        return "mai stampato";
    }
    bool prepara() {
        vsp_.anteprima(true);
        vsp_.inizia_documento();
        int pagina = 1, su_pagina = 0;
        for (int i = 1; i <= r_.righe; ++i) {
            if (su_pagina == static_cast<int>(ctx_.righe_pagina)) {
                vsp_.nuova_pagina();
                ++pagina;
                su_pagina = 0;
            }
            std::string riga = std::to_string(i);
            riga.resize(r_.larghezza, '.');
            vsp_.stampa_riga(std::move(riga));
            ++su_pagina;
        }
        vsp_.fine_documento();
        numeri(1, r_.righe, r_.numera ? 1 : 0, r_.numera ? pagina : 0);
        return true;
    }

private:
    Contesto& ctx_;
    ControlloStampa& vsp_;
    Righe r_;
};

class KeptPrint : public DefinitivePrint {
protected:
    ControlloStampa vsp{amb.ctx};
    int usciti = 0;
    std::optional<std::size_t> detti_all_uscita;  // the messages said before the document went out

    // `mese` printed for good over the month shown, `mostrato`, at the lines per page set.
    EsitoDefinitiva stampa(const std::string& mostrato, const std::string& mese, Righe r) {
        LibroProva d(pr, mostrato, mese, amb.ctx, vsp, r);
        return stampa_definitiva(amb.ctx, d, [&] { return d.prepara(); },
                                 [&] {
                                     ++usciti;
                                     detti_all_uscita = messaggi.chiamate.size();
                                     return true;
                                 });
    }
    EsitoDefinitiva ristampa(const std::string& mese, Righe r) {
        messaggi.azzera();
        messaggi.risposte = {RISPOSTA_SI};
        return stampa(mese, mese, r);
    }
    // The key of what the first print of `mese` kept beside its record: its details "+", its document "=".
    std::string chiave(const char* davanti, const std::string& mese) { return davanti + ("prova/" + mese + "/00"); }
};

// A reprint whose first print's pages cannot be given back says why, and what comes of it: made again from the
// data, it goes out when it gives the first print's lines and pages, and is refused, naming why, when it would
// not; a print recorded before its lines per page were kept goes out only when every lines per page that gives
// its pages gives them alike.
TEST_F(KeptPrint, AReprintWithoutItsKeptPagesSaysWhyAndGoesOutOnlyAsItsFirstPrint) {
    File<RecStampaDefinitiva> sp;
    ASSERT_EQ(apri_stampe_definitive(amb.ctx, sp), STATO_OK);
    const auto togli = [&](const char* davanti) {
        return [&, davanti](const std::string& mese) {
            ASSERT_EQ(test::cancella_da_solo(sp, chiave(davanti, mese)), STATO_OK) << davanti;
        };
    };
    const auto guasta = [&](const std::string& mese) {
        RecStampaDefinitiva r;
        ASSERT_EQ(sp.leggi_uguale(chiave("=", mese), r), STATO_OK);
        r.stato_dopo = "AAAA" + r.stato_dopo.substr(4);
        ASSERT_EQ(test::scrivi_da_solo(sp, chiave("=", mese), r, SCRIVI), STATO_OK);
    };
    const auto antica = [&](const std::string& mese) {
        togli("+")(mese);
        togli("=")(mese);
    };
    struct Caso {
        const char* nome;
        Righe prima;
        int righe_pagina;                                 // at the first print; the reprint's setting is 65
        std::function<void(const std::string&)> perdi;  // what of its kept pages is lost
        int righe_ora;                                   // the period's lines at the reprint
        const char* detto;                               // a part of what the reprint says
        bool esce;
    };
    const Caso casi[] = {
        {"copy missing", {10}, 4, togli("="), 10, ": la sua copia conservata non si trova. La ristampa è rifatta",
         true},
        {"copy damaged", {10}, 4, guasta, 10, ": la sua copia conservata è danneggiata e non si rilegge. La ristampa",
         true},
        {"copy missing, the period changed", {10}, 4, togli("="), 11,
         ": la sua copia conservata non si trova, e non si può ristampare com'era: ebbe righe 1-10, pagine 1-3, ora "
         "avrebbe righe 1-11, pagine 1-3",
         false},
        // 10 lines on 3 pages: only 4 lines a page give them.
        {"recorded before, one lines per page", {10}, 4, antica, 10,
         ": fu registrata prima che se ne conservassero le pagine. La ristampa è rifatta", true},
        // On 2 pages: 5 to 9 lines a page give them, each with its own break.
        {"recorded before, several lines per page", {10}, 5, antica, 10,
         " fu registrata prima che se ne conservassero le pagine, e le sue pagine 1-2 vengono da ogni numero di "
         "righe per pagina da 5 a 9, che le dividono in modi diversi: non si sa dove cadessero i salti pagina",
         false},
        // One page, however many lines a page holds past its own.
        {"recorded before, one page", {3}, 65, antica, 3,
         ": fu registrata prima che se ne conservassero le pagine. La ristampa è rifatta", true},
        {"recorded before, pages unnumbered", {3, false}, 65, antica, 3,
         " fu registrata prima che se ne conservassero le pagine, senza numerare i fogli: non si sa dove cadessero "
         "i salti pagina",
         false},
    };
    auto due_cifre = [](int mese) { return (mese < 10 ? "0" : "") + std::to_string(mese); };
    int mese = 3;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string prima = due_cifre(mese), ora = due_cifre(++mese);
        amb.ctx.righe_pagina = c.righe_pagina;
        messaggi.azzera();
        ASSERT_EQ(stampa(prima, ora, c.prima), EsitoDefinitiva::Valida) << messaggi.tutto();
        const DocumentoStampa stampata = vsp.documento();
        c.perdi(ora);
        amb.ctx.righe_pagina = 65;
        usciti = 0;
        Righe adesso = c.prima;
        adesso.righe = c.righe_ora;
        EXPECT_EQ(ristampa(ora, adesso), c.esce ? EsitoDefinitiva::Valida : EsitoDefinitiva::Annullata);
        // The question, then why, before the document goes out; said once.
        ASSERT_EQ(messaggi.chiamate.size(), 2u) << messaggi.tutto();
        const std::string& detto = messaggi.chiamate[1].prompt;
        EXPECT_EQ(detto.rfind("La stampa in definitivo del mese " + ora + " fatta il ", 0), 0u) << detto;
        EXPECT_NE(detto.find(c.detto), std::string::npos) << detto;
        EXPECT_EQ(usciti, c.esce ? 1 : 0);
        if (c.esce) {
            EXPECT_EQ(detti_all_uscita, 2u);
            EXPECT_EQ(vsp.documento(), stampata);
        }
        EXPECT_EQ(amb.ctx.righe_pagina, 65);
        EXPECT_EQ(messaggi.durante_scrittura, 0);
    }
}

// A year's book too large to keep is said before it goes out, and recorded so: its reprint names why it has no
// kept pages and is made again from the data.
TEST_F(KeptPrint, ABookTooLargeToKeepIsSaidAtItsPrintAndAtItsReprint) {
    amb.ctx.righe_pagina = 65;
    // 129 lines of a megabyte: more bytes than are kept, in few operations.
    const Righe grande{129, true, std::size_t{1} << 20};
    ASSERT_EQ(stampa("03", "04", grande), EsitoDefinitiva::Valida);
    ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
    EXPECT_EQ(messaggi.chiamate[0].prompt,
              "Il documento della stampa in definitivo del mese 04 non si conserva per le ristampe: occupa più dei "
              "128 MB che si conservano. Una sua ristampa sarà rifatta dai dati del periodo, con le sue righe per "
              "pagina, e solo se ne darà le stesse righe e pagine; il documento di un periodo più breve si conserva.");
    EXPECT_EQ(detti_all_uscita, 1u);
    EXPECT_EQ(registrate(amb.ctx), (std::vector<std::string>{"04 documento non conservato", "04 stampata"}));
    vsp.azzera();

    usciti = 0;
    EXPECT_EQ(ristampa("04", grande), EsitoDefinitiva::Valida);
    ASSERT_EQ(messaggi.chiamate.size(), 2u) << messaggi.tutto();
    EXPECT_NE(messaggi.chiamate[1].prompt.find(
                  ": la sua copia non fu conservata: occupa più dei 128 MB che si conservano. La ristampa è rifatta "
                  "dai dati del periodo, che ne ridanno le righe e le pagine."),
              std::string::npos)
        << messaggi.chiamate[1].prompt;
    EXPECT_EQ(usciti, 1);
    EXPECT_EQ(vsp.documento().operazioni.size(), 130u);  // its lines and one new page
}

}  // namespace
