/*
 * Checks the steps that bring a company's data up to date: choosing them from the stored version,
 * rebuilding the journal through a work copy, completing the VAT slots and filling in missing
 * registration dates. The fixture creates company AB, opens its year 2013 and records the notices
 * the journal rebuild sends. The journal tests dump the file as text before and after a run and
 * compare the two, both when the rebuild succeeds and when the company is in use or the disk is
 * full. The simulated full disk works only if its file layer is installed before the first
 * connection opens.
 */
#include "shell/aggiornamento.h"

#include <gtest/gtest.h>

#include "accounts/iva_sospesa.h"
#include "azienda_prova.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "shell/scelta.h"
#include "support/archivi_prova.h"
#include "support/disco_pieno.h"

namespace {

using namespace core;

// Before any connection opens: the full-disk cases below need their file layer under every connection.
const bool disco_installato = test::installa_disco_pieno();

TEST(DataVersion, StoredVersionSelectsTheConditionalSteps) {
    struct Caso {
        const char* versione;
        int principale;
        // In these cases it equals the last two characters read as a number: "7.0.14" gives 14,
        // "7.0.9" gives 0.9 from ".9", and "7.0.-5" gives -5.
        double finale;
        // Expected true in the cases whose main number is below 7, including "v7.0.14", whose
        // leading letter makes the main number 0.
        bool giornale;
        // Expected true where the main number is at most 7 and the final number is below 12:
        // "7.0.11" runs the step and "7.0.12" does not, while "7.0.9" runs it because 0.9 is below
        // 12.
        bool date_fornitori;
    };
    for (auto c : {Caso{"7.0.14", 7, 14, false, false}, Caso{"7.0.11", 7, 11, false, true},
                   Caso{"7.0.12", 7, 12, false, false}, Caso{"7.0.9", 7, 0.9, false, true},
                   Caso{"7.1.0", 7, 0, false, true}, Caso{"6.5.20", 6, 20, true, false},
                   Caso{"6.5.3", 6, 0.3, true, true}, Caso{"6.2", 6, 0.2, true, true}, Caso{"", 0, 0, true, true},
                   Caso{"8.0.0", 8, 0, false, false}, Caso{"v7.0.14", 0, 14, true, false},
                   Caso{"7.0.-5", 7, -5, false, true}}) {
        EXPECT_EQ(shell::numero_principale(c.versione), c.principale) << c.versione;
        EXPECT_DOUBLE_EQ(shell::numero_finale(c.versione), c.finale) << c.versione;
        EXPECT_EQ(shell::passi_aggiornamento(c.versione), (shell::PassiAggiornamento{c.giornale, c.date_fornitori}))
            << c.versione;
    }
}

class UpgradeTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    std::vector<std::string> eventi;
    // Each notice only adds its name to eventi, so a test can check both which notices came and in
    // what order.
    shell::AvvisiAggiornamento avvisi{[this] { eventi.push_back("inizio"); }, [this] { eventi.push_back("fine"); },
                                      [this] { eventi.push_back("errore"); }};

    // prepara_ab leaves no company chosen, so the choice of 2013 is made here. Messages are
    // cleared last, because several tests require that none was shown.
    void SetUp() override {
        test::prepara_ab(amb);
        ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
        amb.messaggi.azzera();
    }
    void scrivi_giornale() {
        File<RecMovContabile> mc;
        ASSERT_EQ(mc.apri(amb.store, nome_file(amb.ctx, "mc")), STATO_OK);
        for (int i : {1, 2, 10}) {
            RecMovContabile r;
            r.data_registrazione = "2013010" + std::to_string(i % 9);
            r.numero_documento = "F/" + std::to_string(i);
            r.codice_conto = "000010000100003";
            r.importo_dare = 12.34 * i;
            r.numero_registrazione = i == 10 ? "00000002" : "00000001";
            // Accented letters show whether text outside ASCII comes through the rebuild
            // unchanged.
            r.descrizione = "Città di prova è " + std::to_string(i);
            r.riferimento_partita = "PART" + std::to_string(i);
            r.chiave_conto_data = "00003" + r.data_registrazione;
            r.tipo_documento = "fa";
            r.iva_differita = static_cast<int16_t>(i % 2);
            // Eight digits and the closing zero byte: 10 becomes "00000010".
            char chiave[9];
            std::snprintf(chiave, sizeof chiave, "%08d", i);
            ASSERT_EQ(test::scrivi_da_solo(mc, chiave, r, INSERISCI), STATO_OK);
        }
    }
    // A file that cannot be opened is dumped as "(assente)", so a missing journal never compares
    // equal to an empty one.
    std::string giornale() { return test::contenuto(amb.store, nome_file(amb.ctx, "mc")); }
    std::string copia() { return test::contenuto(amb.store, NomeArchivio::globale("tempMC")); }
};

TEST_F(UpgradeTest, JournalRelayoutKeepsEveryLineUnderItsKey) {
    scrivi_giornale();
    const std::string prima = giornale();
    // One newline per record: this makes sure that the comparisons below are about three real
    // lines.
    ASSERT_EQ(std::count(prima.begin(), prima.end(), '\n'), 3);

    ASSERT_EQ(shell::aggiorna_mc(amb.ctx, avvisi), shell::EsitoGiornale::Rifatto) << amb.messaggi.tutto();
    EXPECT_EQ(eventi, (std::vector<std::string>{"inizio", "fine"}));
    EXPECT_EQ(giornale(), prima);
    EXPECT_EQ(copia(), prima);  // the work copy stays in the data directory
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    // The rebuilt journal answers on its indexes.
    File<RecMovContabile> mc;
    ASSERT_EQ(mc.apri(amb.store, nome_file(amb.ctx, "mc")), STATO_OK);
    RecMovContabile r;
    // The stored value is "PART10"; the search in small letters has to find it through this index
    // all the same.
    ASSERT_EQ(mc.leggi_uguale("part10", r, IndiceMovContabile::RiferimentoPartita), STATO_OK);
    EXPECT_EQ(mc.chiave_record(), "00000010");
    mc.chiudi();

    // The company goes back to being shared with other instances, not given up.
    EXPECT_FALSE(test::esclusiva_per_altri(amb.dir.dir(), "AB"));

    // The next run starts from a fresh work copy.
    ASSERT_EQ(shell::aggiorna_mc(amb.ctx, avvisi), shell::EsitoGiornale::Rifatto) << amb.messaggi.tutto();
    EXPECT_EQ(giornale(), prima);
    EXPECT_EQ(copia(), prima);
}

TEST_F(UpgradeTest, JournalStaysWhileAnotherInstanceUsesTheCompany) {
    scrivi_giornale();
    const std::string prima = giornale();
    // Holds the company until the test ends, so the rebuild cannot have it for itself.
    test::AltraIstanza altra(amb.dir.dir(), "AB");
    ASSERT_TRUE(altra.presa());

    // Nothing went wrong: nothing is shown, and the rebuild waits for a choice with the company free.
    EXPECT_EQ(shell::aggiorna_mc(amb.ctx, avvisi), shell::EsitoGiornale::InUso);
    EXPECT_TRUE(eventi.empty());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // The refusal has to come before the work copy is begun.
    EXPECT_FALSE(amb.store.esiste(NomeArchivio::globale("tempMC")));
    EXPECT_EQ(giornale(), prima);
}

TEST_F(UpgradeTest, FullDiskIsToldAndLeavesTheJournalAsItWas) {
    ASSERT_TRUE(disco_installato);
    scrivi_giornale();
    const std::string prima = giornale();
    // The work copy cannot be made (shared database), or the rebuilt journal cannot be written (year database).
    for (const char* pieno : {"comuni.sqlite", "2013AB.sqlite"}) {
        SCOPED_TRACE(pieno);
        amb.messaggi.azzera();
        eventi.clear();
        {
            // The disk is full only within this block, so the checks after it can read and write
            // normally. The count of refused writes proves that the fault was really met in the
            // named file.
            test::DiscoPieno disco(pieno);
            EXPECT_EQ(shell::aggiorna_mc(amb.ctx, avvisi), shell::EsitoGiornale::Fallito);
            EXPECT_GT(disco.rifiutate(), 0);
        }
        EXPECT_EQ(eventi, (std::vector<std::string>{"inizio", "errore"}));
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_EQ(amb.messaggi.chiamate.front().prompt, "DISCO PIENO") << amb.messaggi.tutto();
        // 13 is SQLite's own code for a full disk; the user gets the plain message in place of
        // that number.
        EXPECT_EQ(amb.messaggi.tutto().find("Errore:  13"), std::string::npos) << amb.messaggi.tutto();
        EXPECT_EQ(giornale(), prima);
        // The journal answers on its indexes as before, and the next run with room on the disk goes through.
        File<RecMovContabile> mc;
        ASSERT_EQ(mc.apri(amb.store, nome_file(amb.ctx, "mc")), STATO_OK);
        RecMovContabile r;
        EXPECT_EQ(mc.leggi_uguale("part10", r, IndiceMovContabile::RiferimentoPartita), STATO_OK);
    }
    amb.messaggi.azzera();
    // Neither failed attempt may leave anything behind that stops a later run from completing.
    EXPECT_EQ(shell::aggiorna_mc(amb.ctx, avvisi), shell::EsitoGiornale::Rifatto) << amb.messaggi.tutto();
    EXPECT_EQ(giornale(), prima);
}

TEST_F(UpgradeTest, VatSlotsAreCompletedOnlyWhenSlot25IsMissing) {
    File<RecCodiceIva>& civa = amb.ctx.hnd_civa;
    // Shows a present slot as its code in brackets and a missing one as "-", so that a slot with
    // an empty code, "[]", is told apart from no slot at all.
    auto slot = [&](const std::string& k) {
        RecCodiceIva r;
        int s = civa.leggi_uguale(k, r);
        return s == STATO_OK ? "[" + r.codice_iva + "]" : std::string("-");
    };
    // Both ends are included: togli(25, 35) deletes eleven slots, and each must exist or the
    // assertion fails.
    auto togli = [&](int da, int a) {
        for (int k = da; k <= a; ++k) ASSERT_EQ(test::cancella_da_solo(civa, std::to_string(k)), STATO_OK);
    };

    // A table from before the slots existed gets all of them, empty.
    togli(25, 35);
    RecCodiceIva vecchio;
    // Slot 16 lies outside the completed range and is read beforehand to show that it stays as it
    // was.
    ASSERT_EQ(civa.leggi_uguale("16", vecchio), STATO_OK);
    shell::aggiungi_codici_iva(amb.ctx);
    for (int k = 25; k <= 35; ++k) EXPECT_EQ(slot(std::to_string(k)), "[]") << k;
    EXPECT_EQ(slot("16"), "[" + vecchio.codice_iva + "]");

    // With "25" present nothing is written, whatever is missing after it.
    togli(30, 30);
    shell::aggiungi_codici_iva(amb.ctx);
    EXPECT_EQ(slot("30"), "-");

    // Slots already there keep what they hold.
    togli(25, 25);
    RecCodiceIva pieno;
    pieno.codice_iva = "X30";
    pieno.aliquota = 30;
    // Slot 30 was deleted above, so it is written again with a code of its own. With 25 missing
    // the completion does run, and has to pass over this one.
    ASSERT_EQ(test::scrivi_da_solo(civa, "30", pieno, SCRIVI), STATO_OK);
    shell::aggiungi_codici_iva(amb.ctx);
    EXPECT_EQ(slot("25"), "[]");
    EXPECT_EQ(slot("30"), "[X30]");
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST_F(UpgradeTest, SupplierItemsWithoutRegistrationDateTakeTheDocumentDate) {
    {
        File<RecIvaSospesa> h;
        ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(amb.ctx, h), STATO_OK);
        // The first item has both dates, and they differ, so overwriting its registration date
        // would show. The second lacks the registration date and carries other values that must
        // survive the rewrite.
        RecIvaSospesa con, senza;
        con.data_documento = "20130105";
        con.data_registrazione = "20130110";
        senza.data_documento = "20130201";
        senza.chiave_documento = "F12";
        senza.imponibile = 100;
        senza.imposta = 22;
        ASSERT_EQ(test::scrivi_da_solo(h, "00000001", con, INSERISCI), STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(h, "00000002", senza, INSERISCI), STATO_OK);
    }
    shell::aggiorna_iva_sospesa_fornitori(amb.ctx);

    File<RecIvaSospesa> h;
    ASSERT_EQ(h.apri(amb.store, nome_file(amb.ctx, IVA_SOSPESA_FORNITORI)), STATO_OK);
    RecIvaSospesa r;
    ASSERT_EQ(h.leggi_uguale("00000001", r), STATO_OK);
    EXPECT_EQ(r.data_registrazione, "20130110");
    ASSERT_EQ(h.leggi_uguale("00000002", r), STATO_OK);
    EXPECT_EQ(r.data_registrazione, "20130201");
    EXPECT_EQ(r.chiave_documento, "F12");
    EXPECT_EQ(r.imponibile, 100);
    EXPECT_EQ(r.imposta, 22);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

}  // namespace
