/*
 * Runs the transfer into the year chosen in `ctx` and checks what is left in the files when it
 * succeeds, is repeated, is declined, finds no previous year or fails midway. The fixture builds
 * new data for each test, and answers queued in `amb.messaggi` take the user's place. Refusals and
 * failures are mostly checked by comparing whole-year strings taken before and after the call, so
 * a raised counter shows as well as a stray record.
 */
#include "duedates/trasferimento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "companies/nuovo_anno.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "duedates/manuale.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/sql.h"
#include "trasferimento_prova.h"

namespace {

using namespace core;
using duedates::EsitoTrasferimento;
using test::AZIENDA;
using test::campi;
using test::TransferOfOpenItems;

TEST_F(TransferOfOpenItems, CarriesTheOpenItemLinesAndInstalmentsOnceAndMarksTheYear) {
    // The state before the run is taken first: the strings to prove files untouched, the counters
    // as the base of the expected numbers.
    const std::string prima = anno_precedente();
    const std::string piano = file("2024", "pc");
    const int32_t mc = contatore("mc"), sd = contatore("scaclird"), sf = contatore("scafornrd");
    auto righe_2023 = tutti<RecMovContabile>("2023", "mc");

    amb.messaggi.risposte = {RISPOSTA_SI};
    ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Fatto) << amb.messaggi.tutto();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Conferma l'operazione.");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_DOMANDA_NO);

    // Only the two customer lines of invoice 1, each a posting of its own, every other field as read.
    auto righe = tutti<RecMovContabile>("2024", "mc");
    ASSERT_EQ(righe.size(), 2u);
    std::vector<RecMovContabile> attese;
    // The expected lines come from the 2023 journal in scan order and are compared by position, so
    // the order of the carried lines is checked too.
    for (const auto& [k, r] : righe_2023)
        if (r.codice_conto == rossi && r.numero_documento == "1") attese.push_back(r);
    ASSERT_EQ(attese.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Each line takes the next counter value, as plain text in the record and padded to eight
        // digits in the key: with the counter at 0 the keys are 00000001 and 00000002.
        const std::string n = std::to_string(mc + 1 + static_cast<int32_t>(i));
        EXPECT_EQ(righe[i].first, std::string(8 - n.size(), '0') + n);
        RecMovContabile atteso = attese[i];
        atteso.numero_registrazione = n;
        EXPECT_EQ(campi(righe[i].second), campi(atteso)) << i;
    }
    EXPECT_EQ(contatore("mc"), mc + 2);
    EXPECT_EQ(file("2024", "pc"), piano);  // no running total moved

    auto sd_2023 = tutti<RecScadenzaClienteRd>("2023", "sd");
    auto sd_2024 = tutti<RecScadenzaClienteRd>("2024", "sd");
    ASSERT_EQ(sd_2024.size(), 1u);
    EXPECT_EQ(campi(sd_2024[0].second), campi(sd_2023[0].second));
    // Seven zeros and one digit make the eight-digit key, which holds only while the counter stays
    // below 10.
    EXPECT_EQ(sd_2024[0].first, "0000000" + std::to_string(sd + 1));
    auto sf_2023 = tutti<RecScadenzaFornitore>("2023", "sf");
    auto sf_2024 = tutti<RecScadenzaFornitore>("2024", "sf");
    ASSERT_EQ(sf_2024.size(), 1u);
    EXPECT_EQ(campi(sf_2024[0].second), campi(sf_2023[0].second));
    EXPECT_EQ(contatore("scafornrd"), sf + 1);

    RecControlloAnno ct;
    // A separate handle reads the mark from the store, not through the one the transfer had in
    // `ctx`.
    File<RecControlloAnno> h;
    ASSERT_EQ(h.apri(amb.store, NomeArchivio::di_anno("2024", "AB", "ct")), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("1", ct), STATO_OK);
    EXPECT_EQ(ct.trasferimento_partite, "n");
    EXPECT_EQ(anno_precedente(), prima);  // the previous year is only read

    // A second run is refused and writes nothing.
    const std::string dopo = anno_corrente();
    amb.messaggi.azzera();
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::GiaEffettuato);
    EXPECT_EQ(amb.messaggi.tutto().find("Operazione già effettuata") != std::string::npos, true)
        << amb.messaggi.tutto();
    EXPECT_EQ(anno_corrente(), dopo);
}

TEST_F(TransferOfOpenItems, NoToTheQuestionWritesNothing) {
    const std::string prima = anno_corrente();
    amb.messaggi.risposte = {RISPOSTA_NO};
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Annullato);
    EXPECT_EQ(anno_corrente(), prima);
}

TEST_F(TransferOfOpenItems, WithoutThePreviousYearSaysSoAndCreatesNothing) {
    // Opening 2025 makes the fixture's 2024 the previous year.
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    // 2024 exists; a company year whose predecessor does not: delete 2024's control file by the store.
    ASSERT_EQ(amb.store.elimina(NomeArchivio::di_anno("2024", "AB", "ct")), STATO_OK);
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::AnnoPrecedenteAssente);
    EXPECT_EQ(amb.messaggi.tutto(), "Archivi anno precedente non presenti");
    // "(assente)" is the text for a file that does not exist: looking for the previous year must
    // not create its control file again.
    EXPECT_EQ(file("2024", "ct"), "(assente)");
    RecControlloAnno ct;
    ASSERT_EQ(ctx.hnd_ct.leggi_uguale("1", ct), STATO_OK);
    // The mark stays empty, so the transfer can still be run once the previous year is there.
    EXPECT_EQ(ct.trasferimento_partite, "");
}

// SQLite's RAISE(ABORT) undoes only the refused insert and leaves an open transaction open. The
// journal lines and customer instalment already copied disappear only if the transfer rolls back
// as a whole.
TEST_F(TransferOfOpenItems, AFailingWriteLeavesEverythingAsItWas) {
    const std::string prima = anno_corrente();
    // The supplier instalment, the last copy before the mark, is refused.
    test::esegui_sql(amb.dir.dir() + "2024AB.sqlite",
                     "CREATE TRIGGER rifiuta BEFORE INSERT ON sf BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // The first answer accepts the question; the others are there for the error messages that
    // follow, whose exact number is not checked.
    amb.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_OK, RISPOSTA_OK, RISPOSTA_OK};
    EXPECT_EQ(duedates::trasferisci_partite_aperte(ctx), EsitoTrasferimento::Fallito);
    EXPECT_GT(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(anno_corrente(), prima);
}

}  // namespace
