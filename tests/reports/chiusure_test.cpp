// The year-end postings on "Azienda di prova": the closing of the income-statement accounts in 2024, the
// closing of the balance-sheet accounts, and the opening entry of 2025 with its annulment.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/detto.h"
#include "companies/comuni.h"
#include "companies/saldi_iniziali.h"
#include "core/controlli.h"
#include "journal/annullamenti.h"
#include "reports/chiusure.h"
#include "reports/chiusure_prova.h"
#include "support/processi.h"

namespace {

using core::Valuta;
using reports::DatiChiusura;
using reports::EsitoChiusura;
using reports::TipoChiusura;
using test::AziendaChiusure;

class YearEndClosing : public ::testing::Test {
protected:
    // Declared first because the two references below are bound to its members.
    AziendaChiusure a;
    core::Contesto& ctx = a.ctx;
    core::MessaggiRegistrati& messaggi = a.amb.messaggi;

    // The number is written through the pointer when one is given; tests that do not need it leave
    // it null.
    EsitoChiusura chiudi(TipoChiusura tipo, DatiChiusura d, std::string* numero = nullptr) {
        return reports::registra_chiusura(ctx, tipo, d, numero);
    }
};

TEST_F(YearEndClosing, IncomeStatementClosedOncePairByPairInDescriptionOrder) {
    // Fields the run does not own stay as they stand.
    core::RecControlloAnno altri;
    altri.trasferimento_partite = "n";
    altri.riservato_5 = "x";
    altri.data_bilancio_apertura = "20240102";
    // Writes the three named fields and no others, so the closing flag stays empty and the run is
    // not taken as already done.
    ASSERT_EQ(test::aggiorna_da_solo(ctx.hnd_ct, "1", altri, &core::RecControlloAnno::trasferimento_partite,
                                     &core::RecControlloAnno::riservato_5,
                                     &core::RecControlloAnno::data_bilancio_apertura),
              core::STATO_OK);
    // The parents' balances are noted beforehand and compared later as differences, so the test
    // does not depend on what else they hold.
    const Valuta conto9 = a.saldo(accounts::CONTO_RICAVI_DIVERSI), mastro3 = a.saldo(accounts::CONTO_RICAVI);
    const Valuta conto10 = a.saldo(accounts::CONTO_COSTI_DIVERSI), mastro4 = a.saldo(accounts::CONTO_COSTI);
    const Valuta banca = a.saldo("Banca c/c");

    std::string numero;
    ASSERT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "CH1", "Profitti e perdite"}, &numero),
              EsitoChiusura::Registrata)
        << messaggi.tutto();
    // The counter stood at 500. The registration takes the number of its first line, and each
    // further line takes the next one: six lines use 501 to 506.
    EXPECT_EQ(numero, "501");
    EXPECT_EQ(messaggi.tutto(), reports::MSG_PASSO_SUCCESSIVO);
    ASSERT_EQ(messaggi.chiamate.size(), 1u);
    EXPECT_EQ(messaggi.chiamate[0].stile, core::MSG_INFORMAZIONE);
    EXPECT_EQ(messaggi.chiamate[0].titolo, "");

    const std::string pp = a.c["Profitti e perdite"];
    struct Attesa {
        const char* chiave;
        std::string conto;
        double dare, avere;
        std::string descrizione;
        bool transito;
    };
    // A credit balance is closed by a debit and a debit balance by a credit, with the opposite
    // amount on the transit account straight after. Abbuoni su acquisti stands at -80, so it gets
    // 80 in debit and Profitti e perdite gets 80 in credit.
    const std::vector<Attesa> attese = {
        {"00000501", a.c["Abbuoni su acquisti"], 80, 0, "Chiusura a profitti e perdite", false},
        {"00000502", pp, 0, 80, "Abbuoni su acquisti", true},
        {"00000503", a.c["Merci c/acquisti"], 0, 1200, "Chiusura a profitti e perdite", false},
        {"00000504", pp, 1200, 0, "Merci c/acquisti", true},
        {"00000505", a.c["Ricavi vendite"], 250.5, 0, "Chiusura a profitti e perdite", false},
        {"00000506", pp, 0, 250.5, "Ricavi vendite", true},
    };
    auto righe = a.righe("ce");
    ASSERT_EQ(righe.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        const auto& [chiave, r] = righe[i];
        SCOPED_TRACE(chiave);
        EXPECT_EQ(chiave, attese[i].chiave);
        EXPECT_EQ(r.codice_conto, attese[i].conto);
        EXPECT_EQ(r.importo_dare, attese[i].dare);
        EXPECT_EQ(r.importo_avere, attese[i].avere);
        EXPECT_EQ(r.descrizione, attese[i].descrizione);
        EXPECT_EQ(r.data_registrazione, "20241231");
        EXPECT_EQ(r.data_documento, "20241231");
        EXPECT_EQ(r.numero_documento, "CH1");
        EXPECT_EQ(r.numero_protocollo, "");
        EXPECT_EQ(r.numero_registrazione, "501");
        // Only transit lines carry an item reference, made of account code, date and document
        // number. The annulment of an opening entry relies on this mark to tell the two kinds of
        // line apart.
        EXPECT_EQ(r.riferimento_partita, attese[i].transito ? pp + "20241231CH1" : "");
        EXPECT_EQ(r.chiave_conto_data, attese[i].conto + "20241231");
        EXPECT_EQ(r.chiave_giornale, "20241231CH1");
        EXPECT_EQ(r.registro_iva, "");
        EXPECT_EQ(r.iva_differita, 0);
    }
    // Checks that the stored counter ends on the last line's key, not on the registration number
    // 501.
    EXPECT_EQ(a.contatore(), 506);

    for (const char* chiuso : {"Abbuoni su acquisti", "Merci c/acquisti", "Ricavi vendite"})
        EXPECT_TRUE(a.saldo(chiuso).zero()) << chiuso;
    // The transit account takes over the closed balances with their signs: -80 + 1200 - 250,50 =
    // 869,50.
    EXPECT_EQ(a.saldo("Profitti e perdite"), AziendaChiusure::euro("869,50"));
    EXPECT_EQ(a.conto(a.c["Abbuoni su vendite"]).saldo_finale, 0.00004);  // zero at four decimals: not closed
    EXPECT_EQ(a.saldo("Banca c/c"), banca);                                // balance sheet: not touched
    // Abbuoni su acquisti and Ricavi vendite both sit under this account. Going from -80 and
    // -250,50 to zero raises it by 80 + 250,50 = 330,50, and its ledger by the same amount.
    EXPECT_EQ(a.saldo(accounts::CONTO_RICAVI_DIVERSI) - conto9, AziendaChiusure::euro("330,50"));
    EXPECT_EQ(a.saldo(accounts::CONTO_RICAVI) - mastro3, AziendaChiusure::euro("330,50"));
    EXPECT_EQ(a.saldo(accounts::CONTO_COSTI_DIVERSI) - conto10, AziendaChiusure::euro("-1200"));
    EXPECT_EQ(a.saldo(accounts::CONTO_COSTI) - mastro4, AziendaChiusure::euro("-1200"));
    // The transit account's own account and ledger move with it.
    EXPECT_EQ(a.saldo(accounts::CONTO_RIEPILOGO_ECONOMICO), AziendaChiusure::euro("869,50"));
    EXPECT_EQ(a.saldo(accounts::CONTO_RISULTATO_ECONOMICO), AziendaChiusure::euro("869,50"));

    const core::RecControlloAnno ct = a.controllo();
    // In this record "n" marks a closing as done and an empty field as still to do.
    EXPECT_EQ(ct.chiusura_economici, "n");
    EXPECT_EQ(ct.chiusura_patrimoniali, "");
    EXPECT_EQ(ct.bilancio_apertura, "");
    EXPECT_EQ(ct.trasferimento_partite, "n");
    EXPECT_EQ(ct.riservato_5, "x");
    EXPECT_EQ(ct.data_bilancio_apertura, "20240102");

    // Once only.
    const std::string prima = a.stato_anno("2024");
    // The refusal comes from the flag: a different document number does not make it a new run.
    // Messages are cleared first so that the one box and one beep belong to this attempt.
    messaggi.azzera();
    EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "CH2", "Profitti e perdite"}),
              EsitoChiusura::GiaEffettuata);
    EXPECT_EQ(messaggi.tutto(), "Operazione già effettuata");
    EXPECT_EQ(messaggi.chiamate[0].titolo, "Errore");
    EXPECT_EQ(messaggi.beeps, 1);
    EXPECT_EQ(a.stato_anno("2024"), prima);
}

// Runs without the income statement having been closed, which shows that neither closing requires
// the other. Customers and suppliers are closed like the other balance-sheet accounts.
TEST_F(YearEndClosing, BalanceSheetClosingTakesCustomersAndSuppliersAndLeavesIncomeStatementAlone) {
    ASSERT_EQ(chiudi(TipoChiusura::ChiusuraPatrimoniali, {"31/12/2024", "", "Bilancio di chiusura"}),
              EsitoChiusura::Registrata)
        << messaggi.tutto();
    EXPECT_EQ(messaggi.tutto(), "");  // no final message
    const std::string bc = a.c["Bilancio di chiusura"];
    auto righe = a.righe("cp");
    // Alfa Srl, Banca c/c, Capitale sociale, Zeta Spa: their description order.
    ASSERT_EQ(righe.size(), 8u);
    EXPECT_EQ(righe[0].second.codice_conto, a.c["Alfa Srl"]);
    EXPECT_EQ(righe[0].second.importo_avere, 1500.25);
    EXPECT_EQ(righe[0].second.descrizione, "Chiusura conto");
    EXPECT_EQ(righe[1].second.codice_conto, bc);
    EXPECT_EQ(righe[1].second.importo_dare, 1500.25);
    EXPECT_EQ(righe[1].second.descrizione, "Alfa Srl");
    // With no document number the reference and the journal key simply end at the date.
    EXPECT_EQ(righe[1].second.riferimento_partita, bc + "20241231");  // empty document number
    EXPECT_EQ(righe[1].second.chiave_giornale, "20241231");
    EXPECT_EQ(righe[6].second.codice_conto, a.c["Zeta Spa"]);
    EXPECT_EQ(righe[6].second.importo_dare, 300);
    EXPECT_EQ(righe[7].second.importo_avere, 300);
    for (const char* chiuso : {"Alfa Srl", "Banca c/c", "Capitale sociale", "Zeta Spa"})
        EXPECT_TRUE(a.saldo(chiuso).zero()) << chiuso;
    EXPECT_EQ(a.saldo("Merci c/acquisti"), AziendaChiusure::euro("1200"));
    // 1500,25 + 10000 - 12069,75 - 300 = -869,50, the opposite of what the income-statement
    // closing leaves on its own transit account, as the books balance overall.
    EXPECT_EQ(a.saldo("Bilancio di chiusura"), AziendaChiusure::euro("-869,50"));
    const core::RecControlloAnno ct = a.controllo();
    EXPECT_EQ(ct.chiusura_patrimoniali, "n");
    EXPECT_EQ(ct.chiusura_economici, "");
}

TEST_F(YearEndClosing, RefusedInputWritesNothing) {
    const std::string prima = a.stato_anno("2024");
    struct Caso {
        DatiChiusura dati;
        EsitoChiusura esito;
        std::string messaggio;
    };
    // Each case spoils one input and keeps the other valid, so the expected outcome has a single
    // cause. The last date exists in the calendar but falls outside the working year 2024.
    const std::vector<Caso> casi = {
        {{"31/12/2024", "", ""}, EsitoChiusura::ContoNonValido, reports::MSG_TRANSITORIO_VUOTO},
        {{"31/12/2024", "", "Crediti"}, EsitoChiusura::ContoNonValido,  // a mastro
         reports::testo_transitorio_non_sottoconto("Crediti")},
        {{"31/12/2024", "", "Alfa Srl"}, EsitoChiusura::ContoNonValido,  // a customer
         reports::testo_transitorio_non_sottoconto("Alfa Srl")},
        {{"31/12/2024", "", "Nessuno"}, EsitoChiusura::ContoNonValido,
         reports::testo_transitorio_mancante(TipoChiusura::ChiusuraEconomici, "Nessuno")},
        {{"31/02/2024", "", "Profitti e perdite"}, EsitoChiusura::DataNonValida, core::MSG_DATA_NON_VALIDA},
        {{"00/12/2024", "", "Profitti e perdite"}, EsitoChiusura::DataNonValida, core::MSG_DATA_NON_VALIDA},
        {{"ab/cd/efgh", "", "Profitti e perdite"}, EsitoChiusura::DataNonValida, core::MSG_DATA_NON_VALIDA},
        {{"__/__/2024", "", "Profitti e perdite"}, EsitoChiusura::DataNonValida, core::MSG_DATA_NON_VALIDA},
        {{"31/12/2025", "", "Profitti e perdite"}, EsitoChiusura::DataNonValida, core::MSG_DATA_NON_VALIDA},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dati.data + " " + c.dati.conto_transitorio);
        // Cleared for each case, otherwise the text and the beep count would add up across the
        // table.
        messaggi.azzera();
        EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, c.dati), c.esito);
        EXPECT_TRUE(test::detto(messaggi.tutto(), c.messaggio));
        EXPECT_EQ(messaggi.beeps, 1);
    }
    // One comparison after the loop covers the whole table: a write by any case would show here.
    EXPECT_EQ(a.stato_anno("2024"), prima);
}

TEST_F(YearEndClosing, AnotherInstanceOnTheCompanyRefusesTheRun) {
    const std::string prima = a.stato_anno("2024");
    {
        // Holds the company until the end of this block. The second run below depends on its
        // destructor letting go.
        test::AltraIstanza altra(a.amb.dir.dir(), "AB");
        // Without this check, a failure to take the company would look like a run that wrongly
        // went through.
        ASSERT_TRUE(altra.presa());
        EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "", "Profitti e perdite"}),
                  EsitoChiusura::InUso);
    }
    EXPECT_EQ(messaggi.tutto(), companies::MESSAGGIO_ARCHIVI_IN_USO);
    EXPECT_EQ(a.stato_anno("2024"), prima);
    // Once the other instance is gone the run goes through.
    EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "", "Profitti e perdite"}),
              EsitoChiusura::Registrata);
}

// The trigger stops the fourth line, when three lines and their balance changes come before it. In
// SQLite, RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so the
// earlier lines disappear only if the run rolls back as a whole.
TEST_F(YearEndClosing, AFailedLineLeavesNothingAndTheRunCanBeRepeated) {
    const std::string prima = a.stato_anno("2024");
    a.sql_anno("2024", "CREATE TRIGGER blocca BEFORE INSERT ON mc WHEN NEW.chiave = '00000504' "
                       "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "CH1", "Profitti e perdite"}),
              EsitoChiusura::Fallita);
    ASSERT_FALSE(messaggi.chiamate.empty());
    EXPECT_EQ(messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_NE(messaggi.chiamate[0].prompt.find("1046"), std::string::npos) << messaggi.tutto();
    EXPECT_EQ(a.stato_anno("2024"), prima);
    // The numbers drawn by the failed run are given back, so a repeat starts again from 501.
    EXPECT_EQ(a.contatore(), 500);
    EXPECT_EQ(a.controllo().chiusura_economici, "");

    a.sql_anno("2024", "DROP TRIGGER blocca;");
    EXPECT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", "CH1", "Profitti e perdite"}),
              EsitoChiusura::Registrata);
    // Six and not nine: no line of the failed attempt was left behind.
    EXPECT_EQ(a.righe("ce").size(), 6u);
}

TEST_F(YearEndClosing, DocumentNumberIsStoredExactly) {
    // The quote would end an SQL string if the number were pasted into the statement text. Finding
    // it whole in the field and in the keys built from it shows that it travels as a value.
    const std::string numero = "1'); DROP TABLE mc; --\"";
    ASSERT_EQ(chiudi(TipoChiusura::ChiusuraEconomici, {"31/12/2024", numero, "Profitti e perdite"}),
              EsitoChiusura::Registrata);
    auto righe = a.righe("ce");
    ASSERT_EQ(righe.size(), 6u);
    for (const auto& [k, r] : righe) {
        EXPECT_EQ(r.numero_documento, numero);
        EXPECT_EQ(r.chiave_giornale, "20241231" + numero);
    }
    EXPECT_EQ(righe[1].second.riferimento_partita, a.c["Profitti e perdite"] + "20241231" + numero);
}

// Having nothing to close is an outcome of its own, not an error: no message, no number drawn and
// the flag left empty, so the operation can still be run later.
TEST_F(YearEndClosing, NoBalanceToCloseClosesWithoutPostingOrFlag) {
    // The first year has no opening balances to post.
    const std::string prima = a.stato_anno("2024");
    EXPECT_EQ(chiudi(TipoChiusura::BilancioApertura, {"02/01/2024", "", "Bilancio apertura"}),
              EsitoChiusura::NessunConto);
    EXPECT_EQ(messaggi.tutto(), "");
    EXPECT_EQ(a.stato_anno("2024"), prima);
}

// Balances at their turn: the transit account's own balance is what the lines before it made of it.
TEST(YearEndLines, TheTransitAccountIsClosedOnItsBalanceAtItsTurn) {
    using reports::SaldoDaChiudere;
    // Each balance is given as code, description and amount. The transit account's code is "T", so
    // the first two cases also list it among the accounts to close.
    struct Caso {
        const char* nome;
        std::vector<SaldoDaChiudere> saldi;
        std::vector<std::pair<double, double>> righe;  // dare, avere of each line
    };
    const std::vector<Caso> casi = {
        // 100 of its own, then 80 from the line before: closed on 20, the pair cancels out.
        {"transit reached", {{"A", "a", -80}, {"T", "t", 100}, {"B", "b", 10}},
         {{80, 0}, {0, 80}, {0, 20}, {20, 0}, {0, 10}, {10, 0}}},
        // Brought to zero by the lines before it: no lines.
        {"transit zeroed", {{"A", "a", -80}, {"T", "t", 80}}, {{80, 0}, {0, 80}}},
        {"tiny balances", {{"A", "a", 0.00004}, {"B", "b", -0.00005}}, {{0.0001, 0}, {0, 0.0001}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto righe = reports::righe_chiusura(TipoChiusura::ChiusuraEconomici, c.saldi, "T", "20241231", "X");
        ASSERT_EQ(righe.size(), c.righe.size());
        for (std::size_t i = 0; i < righe.size(); ++i) {
            EXPECT_EQ(righe[i].dare.in_double(), c.righe[i].first) << i;
            EXPECT_EQ(righe[i].avere.in_double(), c.righe[i].second) << i;
            // Lines come in pairs, the account first and the transit second, so the odd positions
            // are the ones with a reference.
            EXPECT_EQ(righe[i].riferimento_partita.has_value(), i % 2 == 1) << i;
        }
    }
}

class OpeningEntry : public YearEndClosing {
protected:
    // The new year is opened while 2024 is still the chosen one, and only then is 2025 chosen. The
    // posting gives Cassa a final balance with no opening balance behind it, and the counter at 12
    // makes the next registration 13.
    void SetUp() override {
        ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << messaggi.tutto();
        a.scegli("2025");
        a.posta("20250110", {a.riga("Cassa", "50", "0"), a.riga("Ricavi vendite", "0", "50")});
        a.imposta_contatore(12);
        messaggi.azzera();
    }
    // The transit account is left out on purpose: its running totals do change and are checked
    // separately.
    std::map<std::string, Valuta> saldi_patrimoniali() {
        std::map<std::string, Valuta> s;
        for (const char* n : {"Alfa Srl", "Banca c/c", "Capitale sociale", "Zeta Spa", "Cassa"}) s[n] = a.saldo(n);
        return s;
    }
};

// The final balances of 2025 already include what was brought over from 2024, so adding the
// opening entry to them would count it twice. The entry shows up in the journal and in the running
// totals, and the final balances stay put.
TEST_F(OpeningEntry, PostsTheOpeningBalancesOnTheirOwnSideAndKeepsTheFinalBalances) {
    const auto prima = saldi_patrimoniali();
    std::string numero;
    ASSERT_EQ(chiudi(TipoChiusura::BilancioApertura, {"02/01/2025", "", "Bilancio apertura"}, &numero),
              EsitoChiusura::Registrata)
        << messaggi.tutto();
    EXPECT_EQ(messaggi.tutto(), "");
    EXPECT_EQ(numero, "13");
    const std::string ba = a.c["Bilancio apertura"];
    struct Attesa {
        const char* conto;
        double dare, avere;
    };
    // Cassa has a final balance but no opening one: not posted.
    const std::vector<Attesa> attese = {{"Alfa Srl", 1500.25, 0},   {"Bilancio apertura", 0, 1500.25},
                                        {"Banca c/c", 10000, 0},    {"Bilancio apertura", 0, 10000},
                                        {"Capitale sociale", 0, 12069.75}, {"Bilancio apertura", 12069.75, 0},
                                        {"Zeta Spa", 0, 300},        {"Bilancio apertura", 300, 0}};
    // Unlike a closing, a debit balance is posted in debit: Alfa Srl has 1500,25 in debit and the
    // transit account the same in credit.
    auto righe = a.righe("ap");
    ASSERT_EQ(righe.size(), attese.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const auto& [chiave, r] = righe[i];
        SCOPED_TRACE(chiave);
        // Eight lines run from 13 to 20, so the keys keep two digits after the six zeros.
        EXPECT_EQ(chiave, "000000" + std::to_string(13 + i));
        EXPECT_EQ(r.codice_conto, a.c[attese[i].conto]);
        EXPECT_EQ(r.importo_dare, attese[i].dare);
        EXPECT_EQ(r.importo_avere, attese[i].avere);
        // An account line is described by the operation, a transit line by the account it
        // balances, which is the entry just before it in the table.
        EXPECT_EQ(r.descrizione, i % 2 == 0 ? std::string("Bilancio apertura") : std::string(attese[i - 1].conto));
        EXPECT_EQ(r.riferimento_partita, i % 2 == 1 ? ba + "20250102" : "");
        EXPECT_EQ(r.data_registrazione, "20250102");
    }
    EXPECT_EQ(saldi_patrimoniali(), prima);
    const core::RecPianoConti transito = a.conto(ba);
    // Debit 12069,75 + 300 = 12369,75 and credit 1500,25 + 10000 = 11500,25, the reverse of the
    // sides on the accounts themselves.
    EXPECT_EQ(transito.progressivo_dare, 12369.75);
    EXPECT_EQ(transito.progressivo_avere, 11500.25);
    core::RecControlloAnno ct = a.controllo();
    EXPECT_EQ(ct.bilancio_apertura, "n");
    EXPECT_EQ(ct.data_bilancio_apertura, "20250102");

    // The annulment takes back only what entered the running totals.
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::BilancioApertura, numero),
              journal::EsitoAnnullamento::Annullata);
    EXPECT_TRUE(a.righe("ap").empty());
    EXPECT_EQ(saldi_patrimoniali(), prima);
    // Back to zero because the opening entry was the sole source of these totals. Flag and date
    // are cleared too, so the entry can be posted again.
    EXPECT_EQ(a.conto(ba).progressivo_dare, 0);
    EXPECT_EQ(a.conto(ba).progressivo_avere, 0);
    ct = a.controllo();
    EXPECT_EQ(ct.bilancio_apertura, "");
    EXPECT_EQ(ct.data_bilancio_apertura, "");
}

// Posts a hand-made entry with each pair reversed. An annulment that told transit lines by their
// position would take the amounts off the wrong accounts.
TEST_F(OpeningEntry, AnnulmentTellsTransitLinesByTheirItemReferenceWhateverTheirOrder) {
    const auto prima = saldi_patrimoniali();
    const std::string ba = a.c["Bilancio apertura"];
    std::vector<reports::SaldoDaChiudere> saldi = {{a.c["Banca c/c"], "Banca c/c", 10000},
                                                   {a.c["Zeta Spa"], "Zeta Spa", -300}};
    auto righe = reports::righe_chiusura(TipoChiusura::BilancioApertura, saldi, ba, "20250102", "");
    // The transit line before its account line.
    for (std::size_t i = 0; i + 1 < righe.size(); i += 2) std::swap(righe[i], righe[i + 1]);
    journal::PrimaNota pn(ctx);
    std::string numero;
    ASSERT_EQ(pn.registra({"20250102", journal::CAUSALE_BILANCIO_APERTURA, righe, {}}, numero), core::STATO_OK);
    // The bank's 10000 in debit has its counterpart here in credit, so the swapped order changed
    // nothing in the posting.
    EXPECT_EQ(a.conto(ba).progressivo_avere, 10000);
    EXPECT_EQ(saldi_patrimoniali(), prima);

    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::BilancioApertura, numero),
              journal::EsitoAnnullamento::Annullata);
    EXPECT_EQ(a.conto(ba).progressivo_dare, 0);
    EXPECT_EQ(a.conto(ba).progressivo_avere, 0);
    EXPECT_EQ(saldi_patrimoniali(), prima);
}

// The year alone is filled in and the rest is still the mask's underscores. The entry must not be
// dated by guesswork.
TEST_F(OpeningEntry, UntypedDateIsRefused) {
    const std::string prima = a.stato_anno("2025");
    EXPECT_EQ(chiudi(TipoChiusura::BilancioApertura, {"__/__/2025", "", "Bilancio apertura"}),
              EsitoChiusura::DataNonValida);
    EXPECT_TRUE(test::detto(messaggi.tutto(), core::MSG_DATA_NON_VALIDA));
    EXPECT_EQ(a.stato_anno("2025"), prima);
}

TEST_F(OpeningEntry, OpeningBalanceUpdateAsksWhenThePreviousYearIsClosed) {
    a.scegli("2024");
    // Closing 2024 brings its balances to zero, so updating 2025 from it would replace good
    // opening balances with zeros. Hence the question, with No as the style's default.
    ASSERT_EQ(chiudi(TipoChiusura::ChiusuraPatrimoniali, {"31/12/2024", "", "Bilancio di chiusura"}),
              EsitoChiusura::Registrata);
    a.scegli("2025");
    const auto prima = saldi_patrimoniali();
    messaggi.azzera();
    messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(companies::aggiorna_saldi_iniziali(ctx), companies::EsitoSaldiIniziali::Annullato);
    EXPECT_EQ(messaggi.tutto(), companies::MSG_PATRIMONIALI_CHIUSI);
    EXPECT_EQ(messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(saldi_patrimoniali(), prima);

    messaggi.azzera();
    messaggi.risposte = {core::RISPOSTA_SI};
    // Answering Yes goes ahead with the closed figures: the bank, which has no movement in 2025,
    // drops to zero.
    EXPECT_EQ(companies::aggiorna_saldi_iniziali(ctx), companies::EsitoSaldiIniziali::Aggiornati);
    EXPECT_TRUE(a.saldo("Banca c/c").zero());
}

// Runs killed at random moments in another process: the posting is there whole with its flag, or not at all.
TEST(YearEndInterruptions, AKilledRunLeavesThePostingWholeOrAbsent) {
    AziendaChiusure a;
    const Valuta merci = a.saldo("Merci c/acquisti");
    const Valuta costi = a.saldo(accounts::CONTO_COSTI_DIVERSI);
    a.ctx.store->lascia_sessione("AB");  // the worker takes exclusive use
    // Takes the flag as the witness and requires lines, account, transit and parent balances to
    // agree with it. Either state is accepted; a mixture, such as six lines without the flag,
    // fails.
    auto controlla = [&] {
        const bool fatta = a.controllo().chiusura_economici == "n";
        const auto righe = a.righe("ce");
        EXPECT_EQ(righe.size(), fatta ? 6u : 0u);
        EXPECT_EQ(a.saldo("Merci c/acquisti"), fatta ? Valuta{} : merci);
        EXPECT_EQ(a.saldo("Profitti e perdite"), fatta ? AziendaChiusure::euro("869,50") : Valuta{});
        // The parent account is included because it is updated apart from the subaccount: an
        // interruption between the two would leave them out of step.
        EXPECT_EQ(a.saldo(accounts::CONTO_COSTI_DIVERSI),
                  fatta ? costi - AziendaChiusure::euro("1200") : costi);
    };
    int completi = test::uccidi_a_caso({REPORTS_CHIUSORE, a.amb.dir.dir(), "6"}, 591224, controlla);
    // Printed and not checked, since how many runs finish before being killed depends on timing.
    std::printf("year-end runs killed %d times, %d had finished\n", test::giri_interruzioni(), completi);
}

}  // namespace
