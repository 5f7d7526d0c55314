/*
 * Opens the year after the current one for a company with movements and compares the two years'
 * files record by record. The fixture leaves 2025 with used counters, one missing counter and
 * accounts with balances; apri_nuovo_anno then builds 2026 from it, carrying over accounts,
 * frequent accounts and some counters while the other files start empty or with one blank record.
 * Further tests cover the refusals, the values given to missing counters and a failure half way,
 * after which a new attempt must succeed. The last test checks the carry-over of a single account
 * without any store.
 */
#include "companies/nuovo_anno.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "aiuti.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "support/archivi_prova.h"
#include "support/processi.h"

namespace {

using namespace core;
using companies::EsitoNuovoAnno;
using test::chiavi;
using test::leggi;

// Names a file of one year; the company comes last here, unlike in di_anno, so that it can default
// to "AC", the fixture's company.
NomeArchivio y(const char* anno, const char* codice, const char* azienda = "AC") {
    return NomeArchivio::di_anno(anno, azienda, codice);
}

// The current year is 2025 of company "AC", and v holds the codes of the accounts that the
// expected balances below refer to.
struct NewYear : ::testing::Test {
    test::Ambiente a;
    test::AziendaConMovimenti v;

    void SetUp() override {
        v = test::prepara_azienda_con_movimenti(a);
        // Counters as a year in use leaves them.
        auto contatore = [&](const char* chiave, int32_t valore, const char* testo = "") {
            RecContatore c;
            c.valore = valore;
            c.valore_testo = testo;
            ASSERT_EQ(test::scrivi(a.store, y("2025", "pr"), chiave, c), STATO_OK);
        };
        // These values tell the two treatments apart: "ba", "destinaz" and "magaz" reach the new
        // year, raised or as they are, while "prot3", "giornale", "regiv1" and "mc" must start
        // again from zero and with no text.
        contatore("ba", 12);
        contatore("prot3", 245);
        contatore("giornale", 120, "20251130");
        contatore("regiv1", 0, "11");
        contatore("destinaz", 7);
        contatore("magaz", 3);
        contatore("mc", 431);
        File<RecContatore> pr;
        ASSERT_EQ(pr.apri(a.store, y("2025", "pr")), STATO_OK);
        // With "is" missing from 2025, the new year has to start that counter from its base, 1000,
        // instead of failing or leaving it out.
        ASSERT_EQ(test::cancella_da_solo(pr, "is"), STATO_OK);
        for (const auto& [codice, usi] :
             std::map<std::string, double>{{v.banca, 4}, {v.costo, 1}, {v.fornitore, 2}}) {
            RecContoFrequente f;
            f.numero_utilizzi = usi;
            ASSERT_EQ(test::scrivi(a.store, y("2025", "ff"), codice, f), STATO_OK);
        }
        a.messaggi.azzera();
    }
};

TEST_F(NewYear, OpensTheNextYearWithCountersAndBalancesCarriedOver) {
    // Taken before the call, so that the keys of both years can later be compared with what 2025
    // held at the start.
    auto conti_2025 = chiavi(a.store, y("2025", "pc"));
    ASSERT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Aperto);
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();
    EXPECT_EQ(a.ctx.anno_lavoro, "2025");

    // The year files that must exist in 2026. The loop goes through the whole catalogue and checks
    // both ways: a listed file that is missing fails, and so does a file of the year created
    // without being listed.
    const std::set<std::string> fatti = {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "si",
                                         "sd", "st", "sf", "ff", "ra", "bp", "pr"};
    for (const auto& c : catalogo()) {
        if (c.ambito != Ambito::Anno) continue;
        EXPECT_EQ(a.store.esiste(y("2026", c.codice.c_str())), fatti.count(c.codice) > 0) << c.codice;
    }
    auto ct = leggi<RecControlloAnno>(a.store, y("2026", "ct"), "1");
    EXPECT_EQ(chiavi(a.store, y("2026", "ct")), std::vector<std::string>{"1"});
    // Joined strings are empty only if each one is, so one comparison covers all four fields.
    EXPECT_EQ(
        ct.bilancio_apertura + ct.chiusura_economici + ct.trasferimento_partite + ct.data_bilancio_apertura,
        "");
    EXPECT_EQ(chiavi(a.store, y("2026", "si")), std::vector<std::string>{"1"});
    EXPECT_EQ(leggi<RecSaldiIva>(a.store, y("2026", "si"), "1").credito_anno_precedente, 0.0);
    for (const char* vuoto : {"iv", "ia", "ic", "tt", "mc", "sd", "st", "sf", "ra", "bp"})
        EXPECT_TRUE(chiavi(a.store, y("2026", vuoto)).empty()) << vuoto;

    // Only these counters start above zero. "conto" goes from 56 to 56 + 200 = 256 and "ba" from
    // 12 to 12 + 1000 = 1012, which leaves a gap above the numbers in use in the old year;
    // "destinaz" and "magaz" pass unchanged.
    const std::map<std::string, int32_t> riportati = {{"conto", 256}, {"destinaz", 7}, {"magaz", 3},
                                                      {"ba", 1012},   {"is", 1000},    {"isf", 1000}};
    auto contatori = chiavi(a.store, y("2026", "pr"));
    EXPECT_EQ(contatori.size(), 75u);
    for (const char* assente : {"codpag", "versione"})
        EXPECT_EQ(std::count(contatori.begin(), contatori.end(), assente), 0) << assente;
    for (const auto& k : contatori) {
        auto c = leggi<RecContatore>(a.store, y("2026", "pr"), k);
        auto it = riportati.find(k);
        // A counter not in the table must exist with value 0, so "prot3" drops from 245 to 0. The
        // text is empty for all of them, and the journal date of 2025 does not follow.
        EXPECT_EQ(c.valore, it == riportati.end() ? 0 : it->second) << k;
        EXPECT_EQ(c.valore_testo, "") << k;
    }

    // Every entry carried, with the final balance of 2025 as opening (0 for income-statement entries).
    EXPECT_EQ(chiavi(a.store, y("2026", "pc")), conti_2025);
    for (const auto& k : conti_2025) {
        SCOPED_TRACE(k);
        auto prima = leggi<RecPianoConti>(a.store, y("2025", "pc"), k);
        auto dopo = leggi<RecPianoConti>(a.store, y("2026", "pc"), k);
        // Income-statement accounts, marked "e", start at zero. Opening and final balance must
        // agree, since the new year has no movements yet.
        double apertura = prima.natura == "e" ? 0 : prima.saldo_finale;
        EXPECT_EQ(dopo.saldo_iniziale, apertura);
        EXPECT_EQ(dopo.saldo_finale, apertura);
        EXPECT_EQ(dopo.progressivo_dare, 0.0);
        EXPECT_EQ(dopo.progressivo_avere, 0.0);
        EXPECT_EQ(dopo.descrizione, prima.descrizione);
        EXPECT_EQ(dopo.codice_completo, prima.codice_completo);
        EXPECT_EQ(dopo.chiave_tipo, prima.chiave_tipo);
        EXPECT_EQ(dopo.chiave_nominativo, prima.chiave_nominativo);
    }
    auto saldo = [&](const std::string& k) {
        return leggi<RecPianoConti>(a.store, y("2026", "pc"), k).saldo_iniziale;
    };
    // The bank opens with 1300, its final balance of 2025, and not with that year's opening 1000.
    // The supplier keeps its negative sign, and an account with no natura is carried like a
    // balance-sheet one.
    EXPECT_EQ(saldo(v.banca), 1300.0);
    EXPECT_EQ(saldo(v.costo), 0.0);
    EXPECT_EQ(saldo(v.fornitore), -350.0);
    EXPECT_EQ(saldo(v.senza_natura), 75.5);
    auto cliente = leggi<RecPianoConti>(a.store, y("2026", "pc"), v.cliente);
    EXPECT_EQ(cliente.saldo_iniziale, 1220.0);
    // The fields are joined with a separator, so a value lost or moved to a neighbouring field
    // shows up in one comparison.
    EXPECT_EQ(cliente.indirizzo + "|" + cliente.citta + "|" + cliente.note + "|" + cliente.telefono,
              "Via Po 3|Torino|<p>Paga a 60 giorni</p>|011 123456");

    EXPECT_EQ(chiavi(a.store, y("2026", "ff")), chiavi(a.store, y("2025", "ff")));
    EXPECT_EQ(leggi<RecContoFrequente>(a.store, y("2026", "ff"), v.banca).numero_utilizzi, 4.0);

    // Year 2025 is only read.
    auto banca = leggi<RecPianoConti>(a.store, y("2025", "pc"), v.banca);
    EXPECT_EQ(banca.saldo_iniziale, 1000.0);
    EXPECT_EQ(banca.progressivo_dare, 500.0);
    EXPECT_EQ(banca.saldo_finale, 1300.0);
    // The 200 added to "conto" belongs to 2026 only: 2025 goes on from 56.
    EXPECT_EQ(leggi<RecContatore>(a.store, y("2025", "pr"), "conto").valore, 56);
    EXPECT_EQ(leggi<RecContatore>(a.store, y("2025", "pr"), "giornale").valore_testo, "20251130");

    // Once open, the year is never made again.
    RecContatore conto;
    // 999 is a marker: making the year again would put 256 back in its place.
    conto.valore = 999;
    ASSERT_EQ(test::scrivi(a.store, y("2026", "pr"), "conto", conto), STATO_OK);
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::GiaAperto);
    EXPECT_EQ(a.messaggi.tutto(), "Archivi già aperti");
    EXPECT_EQ(leggi<RecContatore>(a.store, y("2026", "pr"), "conto").valore, 999);
}

// One file of 2026 is enough to refuse, even if it is not one the procedure makes first. The call
// must stop before adding anything, so "ct" stays missing.
TEST_F(NewYear, AnyFileOfTheNextYearCountsAsOpened) {
    ASSERT_EQ(crea_file(a.ctx, y("2026", "ff"), 1), STATO_OK);
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::GiaAperto);
    EXPECT_EQ(a.messaggi.tutto(), "Archivi già aperti");
    EXPECT_FALSE(a.store.esiste(y("2026", "ct")));
}

// 2050 is the last year handled. Besides the refusal and its single message, the data directory
// must hold no entry whose name starts with 2051.
TEST_F(NewYear, NoYearBeyond2050) {
    std::string codice = test::nuova_azienda(a, "Futura Srl", "2050");
    ASSERT_FALSE(codice.empty());
    a.scegli(codice, "2050");
    a.messaggi.azzera();
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::AnnoNonGestito);
    ASSERT_EQ(a.messaggi.chiamate.size(), 1u);
    EXPECT_NE(a.messaggi.chiamate[0].prompt.find("2050"), std::string::npos);
    for (const auto& e : std::filesystem::directory_iterator(a.dir.path()))
        EXPECT_NE(e.path().filename().string().substr(0, 4), "2051");
}

TEST_F(NewYear, MissingCountersAreSeededWithSoundValues) {
    // "conto" past the highest code in use, never below the predefined ones.
    std::string nuova = test::nuova_azienda(a, "Senza voci Srl", "2025");
    struct Caso {
        std::string azienda;
        int32_t conto;
    };
    // The two companies show both sources of the base: in "AC" the highest code in use is 56,
    // giving 256, while the company with no entries of its own falls back on 50, giving 250. Each
    // has its own 2026, so the first round does not make the second find its year already open.
    for (const Caso& c : {Caso{"AC", 56 + 200}, Caso{nuova, 50 + 200}}) {
        SCOPED_TRACE(c.azienda);
        a.scegli(c.azienda, "2025");
        File<RecContatore> pr;
        ASSERT_EQ(pr.apri(a.store, y("2025", "pr", c.azienda.c_str())), STATO_OK);
        for (const char* k : {"conto", "destinaz", "magaz"}) ASSERT_EQ(test::cancella_da_solo(pr, k), STATO_OK);
        pr.chiudi();
        a.messaggi.azzera();
        ASSERT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Aperto);
        auto valore = [&](const char* k) {
            return leggi<RecContatore>(a.store, y("2026", "pr", c.azienda.c_str()), k).valore;
        };
        EXPECT_EQ(valore("conto"), c.conto);
        // Without a record to carry, the two counters start from different values: "destinaz" from
        // 0 and "magaz" from 1.
        EXPECT_EQ(valore("destinaz"), 0);
        EXPECT_EQ(valore("magaz"), 1);
        // Each missing record is still reported, as a read that failed.
        for (const char* posizione : {"Posizione:  900", "Posizione:  910", "Posizione:  912"})
            EXPECT_NE(a.messaggi.tutto().find(posizione), std::string::npos) << posizione;
    }
}

TEST_F(NewYear, RefusedWhileAnotherInstanceUsesTheCompany) {
    {
        // The inner block limits how long the other instance holds the company: it lets go at the
        // closing brace, and the second call then runs with nobody else in the way.
        test::AltraIstanza altra(a.dir.dir(), "AC");
        ASSERT_TRUE(altra.presa());
        EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::InUso);
        EXPECT_EQ(a.messaggi.tutto(), companies::MESSAGGIO_ARCHIVI_IN_USO);
        // The refusal comes before any writing, so not even the database file of 2026 appears.
        EXPECT_FALSE(a.store.esiste_database(Ambito::Anno, "AC", "2026"));
    }
    // Once the other instance has let go, the year opens.
    a.messaggi.azzera();
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Aperto) << a.messaggi.tutto();
}

TEST_F(NewYear, AFailureHalfWayLeavesNothingOfTheNewYear) {
    // The database of 2026 refuses to register its counters file, as a full disk would half way.
    std::string percorso = a.store.percorso_database(Ambito::Anno, "AC", "2026");
    // The table that registers the year's files is made beforehand, with a trigger that rejects
    // only "pr". The other files can be registered, so the procedure fails with part of its work
    // done and has something to undo. A database with no registered file does not count as an
    // opened year, otherwise the call would answer GiaAperto.
    test::esegui_sql(percorso,
                     "CREATE TABLE _archivi(nome TEXT PRIMARY KEY, lunghezza_chiave INTEGER, tracciato TEXT, "
                     "campi TEXT); CREATE TRIGGER blocca BEFORE INSERT ON _archivi WHEN NEW.nome = 'pr' "
                     "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Fallito);
    EXPECT_NE(a.messaggi.tutto().find("Posizione:  885"), std::string::npos) << a.messaggi.tutto();
    // The database file was there before: it stays, without any file of the year.
    EXPECT_TRUE(std::filesystem::exists(percorso));
    // STATO_ERRORE_DOS is the status of a file that is not there. A single leftover would block
    // the user for good, because the next attempt would find the year already opened.
    for (const char* f : {"ct", "pc", "pr", "mc"}) EXPECT_EQ(a.store.stato_file(y("2026", f)), STATO_ERRORE_DOS) << f;
    EXPECT_EQ(leggi<RecContatore>(a.store, y("2025", "pr"), "conto").valore, 56);

    // Once the cause is gone, the year opens.
    test::esegui_sql(percorso, "DROP TRIGGER blocca;");
    a.messaggi.azzera();
    // The retry works on the database left by the failure, so the undoing must leave it fit for
    // use.
    EXPECT_EQ(companies::apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Aperto) << a.messaggi.tutto();
}

TEST(NewYearCarryOver, OpeningFromTheFinalBalanceAndTheWorkFieldsCleared) {
    struct Caso {
        const char* natura;
        double finale;
        double apertura;
    };
    // Amounts are rounded to four decimals: -350.123456 becomes -350.1235. Only the exact text "e"
    // clears the balance; "e " with its blank, an empty natura and a capital "P" are all carried
    // over.
    const Caso casi[] = {
        {"p", 1300.0, 1300.0},
        {"e", 800.0, 0.0},
        {"", 75.5, 75.5},
        {"P", 12.5, 12.5},
        {"p", 10.00005, 10.0001},  // a tie goes away from zero, as every amount's
        {"p", -10.00005, -10.0001},
        {"p", 10.00015, 10.0002},
        {"p", -350.123456, -350.1235},
        {"e ", 40.0, 40.0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.natura) + " " + std::to_string(c.finale));
        RecPianoConti r;
        r.natura = c.natura;
        // The fields start with values other than zero, and the opening differs from the final
        // balance, so a field that is not cleared or is copied from the wrong place cannot pass
        // unnoticed.
        r.saldo_iniziale = 5;
        r.progressivo_dare = 7;
        r.progressivo_avere = 3;
        r.saldo_finale = c.finale;
        r.riservato_36 = 4;
        r.riservato_44 = 1.5;
        r.riservato_45 = 2.5;
        r.riservato_29 = 9;
        r.importo_periodo = 11;
        r.tabella_riservata_1[0] = "zero";
        r.tabella_riservata_1[30] = "trenta";
        auto n = companies::riporto_nuovo_anno(r);
        // The comparison is exact, so the rounding must give the very double that the literal in
        // the table stands for.
        EXPECT_EQ(n.saldo_iniziale, c.apertura);
        EXPECT_EQ(n.saldo_finale, c.apertura);
        EXPECT_EQ(n.progressivo_dare + n.progressivo_avere, 0.0);
        EXPECT_EQ(n.riservato_36, 0);
        EXPECT_EQ(n.riservato_44 + n.riservato_45, 0.0);
        // Not all fields are reset: this one, importo_periodo and entry 30 of the table pass
        // unchanged, while entry 0 is emptied.
        EXPECT_EQ(n.riservato_29, 9.0);
        EXPECT_EQ(n.importo_periodo, 11.0);
        EXPECT_EQ(n.tabella_riservata_1[0], "");
        EXPECT_EQ(n.tabella_riservata_1[30], "trenta");
    }
}

}  // namespace
