/*
 * Checks the operation that carries the previous year's final balances into the current year's
 * opening balances. The fixture opens 2026 from 2025, posts in both years so that the opening
 * balances fall out of date, and leaves 2026 selected. Each test then runs the update and reads
 * the chart of accounts of either year back from the store. Between them they cover the normal
 * result and a repeated run, accounts lacking a counterpart, the refusals, and a write that fails
 * halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "accounts/piano_conti.h"
#include "aiuti.h"
#include "companies/nuovo_anno.h"
#include "companies/saldi_iniziali.h"

namespace {

using namespace core;
using companies::EsitoSaldiIniziali;
using test::chiavi;
using test::leggi;

// Names an archive of company "AC" for the given year, so both years can be read whichever one is
// selected.
NomeArchivio y(const char* anno, const char* codice) { return NomeArchivio::di_anno(anno, "AC", codice); }

// Year 2026 opened from 2025; 2026 then posts to the bank, and 2025 gets late postings afterwards.
struct OpeningBalances : ::testing::Test {
    test::Ambiente a;
    test::AziendaConMovimenti v;

    // The order matters: 2026 has to be opened before the late 2025 postings, or it would already
    // start from the newer balances. The bank opens 2026 at 1300 and reaches 1300 + 100 - 40 =
    // 1360, while 2025 then climbs by 150 to 1450.
    void SetUp() override {
        v = test::prepara_azienda_con_movimenti(a);
        ASSERT_EQ(companies::apri_nuovo_anno(a.ctx), companies::EsitoNuovoAnno::Aperto);
        a.scegli("AC", "2026");
        test::registra_movimento(a, v.banca, 100, 40);
        a.scegli("AC", "2025");
        test::registra_movimento(a, v.banca, 150, 0);
        test::registra_movimento(a, v.fornitore, 0, 50);
        test::registra_movimento(a, v.costo, 100, 0);
        test::registra_movimento(a, v.senza_natura, 10, 0);
        a.scegli("AC", "2026");
        // Drops messages from the preparation, so the tests count only those of the update.
        a.messaggi.azzera();
    }
    RecPianoConti voce(const char* anno, const std::string& codice) {
        return leggi<RecPianoConti>(a.store, y(anno, "pc"), codice);
    }
};

TEST_F(OpeningBalances, BalanceSheetEntriesTakeThePreviousYearsFinalBalance) {
    ASSERT_EQ(companies::aggiorna_saldi_iniziali(a.ctx), EsitoSaldiIniziali::Aggiornati);
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();

    auto banca = voce("2026", v.banca);
    // The opening balance becomes 2025's 1450, and the final one is rebuilt from 2026's own
    // movements: 1450 + 100 - 40 = 1510. The movement totals themselves must not change.
    EXPECT_EQ(banca.saldo_iniziale, 1450.0);
    EXPECT_EQ(banca.saldo_finale, 1510.0);
    EXPECT_EQ(banca.progressivo_dare, 100.0);
    EXPECT_EQ(banca.progressivo_avere, 40.0);
    EXPECT_EQ(voce("2026", v.fornitore).saldo_iniziale, -400.0);
    EXPECT_EQ(voce("2026", v.fornitore).saldo_finale, -400.0);
    // Income-statement entries and entries without a nature keep what the new year gave them.
    EXPECT_EQ(voce("2026", v.costo).saldo_iniziale, 0.0);
    // The late posting of 10 in 2025 must not reach this entry.
    EXPECT_EQ(voce("2026", v.senza_natura).saldo_iniziale, 75.5);
    // Every level: ledgers and accounts of nature "p" as well.
    for (const auto& k : chiavi(a.store, y("2025", "pc"))) {
        auto prima = voce("2025", k);
        // Only entries of nature "p" are carried over, so the others are left out of this
        // comparison.
        if (prima.natura != "p") continue;
        SCOPED_TRACE(k);
        auto dopo = voce("2026", k);
        EXPECT_EQ(dopo.saldo_iniziale, prima.saldo_finale);
        // The rule each updated entry must satisfy: final equals opening plus debits minus
        // credits.
        EXPECT_EQ(dopo.saldo_finale, dopo.saldo_iniziale + dopo.progressivo_dare - dopo.progressivo_avere);
    }
    EXPECT_EQ(voce("2026", accounts::CONTO_CREDITI).saldo_iniziale, voce("2025", accounts::CONTO_CREDITI).saldo_finale);

    // A second run changes nothing more.
    ASSERT_EQ(companies::aggiorna_saldi_iniziali(a.ctx), EsitoSaldiIniziali::Aggiornati);
    // The opening balance is set and not added to, so repeating the operation is harmless.
    EXPECT_EQ(voce("2026", v.banca).saldo_iniziale, 1450.0);
    EXPECT_EQ(voce("2026", v.banca).saldo_finale, 1510.0);
}

TEST_F(OpeningBalances, EntriesWithoutTheirCounterpartAreNamedAndLeftAlone) {
    // Registered in 2025 after 2026 was opened: "Cassa" has no entry in 2026, "Deposito" finds its code taken
    // there by another account.
    a.scegli("AC", "2025");
    auto liquidi = voce("2025", v.liquidi);
    std::string cassa = test::registra_voce(a, [&](const std::string& c) {
        return accounts::nuovo_sottoconto(c, "Cassa", liquidi);
    });
    std::string deposito = test::registra_voce(a, [&](const std::string& c) {
        return accounts::nuovo_sottoconto(c, "Deposito", liquidi);
    });
    // Gives Deposito a 2025 balance, so the 0.0 expected in 2026 shows that nothing was carried
    // over to the other account.
    test::registra_movimento(a, deposito, 30, 0);
    // Inserted straight into 2026 under the same code. The keys match but the accounts differ, so
    // a match on code alone would put the bank deposit's balance on a supplier.
    ASSERT_EQ(test::scrivi(a.store, y("2026", "pc"), deposito, accounts::nuovo_fornitore(deposito, "Fornitore Gamma"),
                           INSERISCI),
              STATO_OK);
    a.scegli("AC", "2026");
    a.messaggi.azzera();

    ASSERT_EQ(companies::aggiorna_saldi_iniziali(a.ctx), EsitoSaldiIniziali::Aggiornati);
    // Unmatched accounts are reported one by one, yet the operation still counts as completed and
    // the remaining entries are updated.
    ASSERT_EQ(a.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(a.messaggi.chiamate[0].prompt,
              "Il conto Cassa non è registrato. Il saldo dovrà essere aggiornato manualmente.");
    EXPECT_EQ(a.messaggi.chiamate[0].stile, MSG_INFORMAZIONE);
    EXPECT_EQ(a.messaggi.chiamate[0].titolo, "ATTENZIONE");
    EXPECT_EQ(a.messaggi.chiamate[1].prompt,
              "Il conto Deposito non è registrato. Il saldo dovrà essere aggiornato manualmente.");
    auto conti_2026 = chiavi(a.store, y("2026", "pc"));
    EXPECT_EQ(std::count(conti_2026.begin(), conti_2026.end(), cassa), 0);
    EXPECT_EQ(voce("2026", deposito).descrizione, "Fornitore Gamma");
    EXPECT_EQ(voce("2026", deposito).saldo_iniziale, 0.0);
    EXPECT_EQ(voce("2026", v.banca).saldo_iniziale, 1450.0);
}

TEST_F(OpeningBalances, RefusedWithoutThePreviousYearOrAfterTheOpeningEntry) {
    struct Caso {
        const char* anno;
        bool apertura_fatta;
        EsitoSaldiIniziali esito;
        const char* messaggio;
    };
    // 2025 is the first year here, so it has no earlier archives to read. The second row has them
    // but is stopped by the opening entry.
    const Caso casi[] = {
        {"2025", false, EsitoSaldiIniziali::AnnoPrecedenteAssente, "Archivi anno precedente non presenti"},
        {"2026", true, EsitoSaldiIniziali::BilancioAperturaEffettuato,
         "Operazione non effettuabile. Bilancio apertura già effettuato."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.anno);
        RecControlloAnno ct;
        // A non-empty value marks the opening entry as made. The record is rewritten for each
        // case, so no state passes from one to the next.
        ct.bilancio_apertura = c.apertura_fatta ? "n" : "";
        ASSERT_EQ(test::scrivi(a.store, y("2026", "ct"), "1", ct), STATO_OK);
        a.scegli("AC", c.anno);
        a.messaggi.azzera();
        EXPECT_EQ(companies::aggiorna_saldi_iniziali(a.ctx), c.esito);
        ASSERT_EQ(a.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(a.messaggi.chiamate[0].prompt, c.messaggio);
        EXPECT_EQ(a.messaggi.chiamate[0].titolo, "Errore");
        // 1300 is the balance given when the year was opened. An update that had gone through
        // would show 1450.
        EXPECT_EQ(voce("2026", v.banca).saldo_iniziale, 1300.0);
    }
}

TEST_F(OpeningBalances, AFailedWriteLeavesEveryBalanceAsItWas) {
    // The supplier's rewrite is refused after the bank's has been made.
    test::esegui_sql(a.store.percorso_database(Ambito::Anno, "AC", "2026"),
                     "CREATE TRIGGER blocca BEFORE UPDATE ON pc WHEN NEW.chiave = '" + v.fornitore +
                         "' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // The trigger's ABORT undoes only the refused statement. The bank's earlier rewrite can return
    // to 1300 only if the whole update is rolled back as one transaction.
    EXPECT_EQ(companies::aggiorna_saldi_iniziali(a.ctx), EsitoSaldiIniziali::Fallito);
    ASSERT_EQ(a.messaggi.chiamate.size(), 1u) << a.messaggi.tutto();
    EXPECT_EQ(a.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_NE(a.messaggi.chiamate[0].prompt.find("Operazione: registrazione dati"), std::string::npos);
    EXPECT_EQ(voce("2026", v.banca).saldo_iniziale, 1300.0);
    // Still 1300 + 100 - 40, so opening and final balances remain consistent with each other after
    // the failure.
    EXPECT_EQ(voce("2026", v.banca).saldo_finale, 1360.0);
    EXPECT_EQ(voce("2026", v.fornitore).saldo_iniziale, -350.0);
}

}  // namespace
