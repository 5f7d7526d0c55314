/*
 * Checks the most-used accounts kept in the file "ff": inserting, counting picks, listing,
 * preselecting and deleting. Insertion and deletion take a description, which is resolved to a
 * code through the chart, while counting works on the code itself. The tests therefore act by name
 * and then read the stored record back by code with utilizzi. A name that the chart does not know
 * gives NonTrovato, whereas a known name whose record or file is missing gives Fallito and a
 * message. One test starts two worker processes on the same data directory to check that no pick
 * is lost.
 */
#include "accounts/frequenti.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/store/file_dati.h"
#include "core/testo.h"
#include "core/store/records/conto_frequente.h"
#include "piano_prova.h"
#include "support/processi.h"

namespace {

using namespace accounts;

class MostUsedAccounts : public ::testing::Test {
protected:
    test::PianoProva p;

    // The stored count of an entry of "ff"; nothing when the entry is not there.
    std::optional<double> utilizzi(const std::string& codice) {
        // A new handle is opened at each call, so the value comes from the file and not from a
        // record some earlier step left in memory.
        core::File<core::RecContoFrequente> ff;
        EXPECT_EQ(core::apri_file(p.ctx, ff, core::CONTI_FREQUENTI, 1), core::STATO_OK);
        core::RecContoFrequente f;
        // Any status other than OK counts as absent, which keeps "no entry" apart from an entry
        // whose count is 0.
        if (ff.leggi_uguale(codice, f) != core::STATO_OK) return std::nullopt;
        return f.numero_utilizzi;
    }
    std::vector<std::string> descrizioni() {
        std::vector<std::string> v;
        for (const auto& c : elenca_conti_frequenti(p.ctx)) v.push_back(c.descrizione);
        return v;
    }
    void inserisci(const std::string& testo) {
        // ASSERT leaves only this helper, so after a refused insertion the calling test goes on
        // with the failure recorded.
        ASSERT_EQ(inserisci_conto_frequente(p.ctx, testo).esito, EsitoFrequente::Fatto) << testo;
    }
};

TEST_F(MostUsedAccounts, ANewEntryStartsAtZeroAndAnEntryInsertedAgainKeepsItsCount) {
    inserisci("Iva vendite");
    ASSERT_EQ(conta_utilizzo(p.ctx, CONTO_IVA_VENDITE), core::STATO_OK);
    ASSERT_EQ(conta_utilizzo(p.ctx, CONTO_IVA_VENDITE), core::STATO_OK);
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 2.0);

    // After a pick wrote a count, a new entry still starts at 0.
    inserisci("Iva acquisti");
    // The 2 written just before for the other account must not carry over into the new record.
    EXPECT_EQ(utilizzi(CONTO_IVA_ACQUISTI), 0.0);
    // Typed in other capitals: the chart's entry, and its count stays.
    InserimentoFrequente di_nuovo = inserisci_conto_frequente(p.ctx, "IVA VENDITE");
    // Inserting an entry again counts as done, not as an error, and returns the chart's spelling
    // of the name.
    EXPECT_EQ(di_nuovo.esito, EsitoFrequente::Fatto);
    EXPECT_EQ(di_nuovo.descrizione, "Iva vendite");
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 2.0);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
}

TEST_F(MostUsedAccounts, TypedTextIsAKeyNeverAPattern) {
    std::string strano = p.registra(Livello::Sottoconto, "D'Amico & 50%_sconti", "Costi diversi");
    ASSERT_FALSE(strano.empty());
    // Wildcards of a pattern find nothing; the name itself is found, whatever it holds.
    for (const char* testo : {"", "Non nel piano", "Iva%", "Iva_vendite", "%", "D'Amico%", "' OR '1'='1"}) {
        SCOPED_TRACE(testo);
        // Read as patterns, "Iva%" and "Iva_vendite" would both match "Iva vendite", since %
        // stands for any run of characters and _ for a single one.
        EXPECT_EQ(inserisci_conto_frequente(p.ctx, testo).esito, EsitoFrequente::NonTrovato);
        EXPECT_EQ(elimina_conto_frequente(p.ctx, testo), EsitoFrequente::NonTrovato);
    }
    EXPECT_TRUE(descrizioni().empty());
    inserisci("D'Amico & 50%_sconti");
    EXPECT_EQ(descrizioni(), std::vector<std::string>{"D'Amico & 50%_sconti"});
    EXPECT_EQ(elimina_conto_frequente(p.ctx, "D'Amico & 50%_sconti"), EsitoFrequente::Fatto);
    // Deletion removes the record itself; a count merely set back to 0 would show up here as 0.0.
    EXPECT_EQ(utilizzi(strano), std::nullopt);
    EXPECT_EQ(p.amb.messaggi.beeps, 0);
}

TEST_F(MostUsedAccounts, ListIsInCodeOrderAndSkipsAccountsThatLeftTheChart) {
    std::string libera = p.registra(Livello::Sottoconto, "Libera", "Costi diversi");
    std::string cliente = p.parte(true, "Alfa Spa");
    for (const char* d : {"Alfa Spa", "Libera", "Iva vendite"}) inserisci(d);
    // Inserted as Alfa, Libera, Iva, and alphabetically Alfa, Iva, Libera: the expected order is
    // neither, so it can only come from the codes.
    EXPECT_EQ(descrizioni(), (std::vector<std::string>{"Iva vendite", "Libera", "Alfa Spa"}));

    // The confirmation that cancella_voce asks for is answered in advance.
    p.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(cancella_voce(p.ctx, "Libera"), EsitoCancellazione::Cancellata);
    EXPECT_EQ(descrizioni(), (std::vector<std::string>{"Iva vendite", "Alfa Spa"}));
    EXPECT_EQ(utilizzi(libera), 0.0);  // still in the file
    // The description is looked up in the chart first, so an entry whose account has gone can no
    // longer be reached by name and its record stays as it was.
    EXPECT_EQ(elimina_conto_frequente(p.ctx, "Libera"), EsitoFrequente::NonTrovato);
    EXPECT_EQ(utilizzi(libera), 0.0);
}

TEST_F(MostUsedAccounts, DeletionRemovesTheEntryAndASecondOneIsReported) {
    inserisci("Iva vendite");
    inserisci("Iva acquisti");
    EXPECT_EQ(elimina_conto_frequente(p.ctx, "Iva vendite"), EsitoFrequente::Fatto);
    EXPECT_EQ(descrizioni(), std::vector<std::string>{"Iva acquisti"});
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty());
    // The same line shown twice: the second removal finds no entry, and says so.
    EXPECT_EQ(elimina_conto_frequente(p.ctx, "Iva vendite"), EsitoFrequente::Fallito);
    EXPECT_NE(p.amb.messaggi.tutto().find("cancellazione dati"), std::string::npos) << p.amb.messaggi.tutto();
}

TEST_F(MostUsedAccounts, APickAddsOneAndAnEntryNoLongerThereIsLeftAlone) {
    inserisci("Iva vendite");
    for (double atteso : {1.0, 2.0, 3.0}) {
        ASSERT_EQ(conta_utilizzo(p.ctx, CONTO_IVA_VENDITE), core::STATO_OK);
        EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), atteso);
    }
    // A pick never creates an entry: for an account not in the list it returns the status, writes
    // nothing and raises no message.
    EXPECT_EQ(conta_utilizzo(p.ctx, CONTO_IVA_ACQUISTI), core::STATO_NON_TROVATO);
    EXPECT_EQ(utilizzi(CONTO_IVA_ACQUISTI), std::nullopt);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty());
}

TEST_F(MostUsedAccounts, TwoInstancesPickingAtOnceBothCount) {
    inserisci("Iva vendite");
    const char* n = "150";
    // Both processes are started before either is awaited, so that their picks can overlap on the
    // same record.
    pid_t a = test::avvia_processo({ACCOUNTS_WORKER, p.amb.dir.dir(), "AB", "2025", "scelte", n, CONTO_IVA_VENDITE});
    pid_t b = test::avvia_processo({ACCOUNTS_WORKER, p.amb.dir.dir(), "AB", "2025", "scelte", n, CONTO_IVA_VENDITE});
    // The worker stops with code 3 at the first pick that fails, so 0 means that all 150 were
    // accepted.
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    // 2 x 150 picks. A lower count would mean that one process had overwritten an increment of the
    // other.
    EXPECT_EQ(utilizzi(CONTO_IVA_VENDITE), 300.0);
}

TEST_F(MostUsedAccounts, APreselectionIsTheFirstOfTheHighestCountAboveZero) {
    struct Caso {
        std::vector<double> conti;
        int atteso;
    };
    // In {0, 3, 3, 1} the highest count occurs twice and the first, index 1, wins. An empty list
    // and one holding only zeros both give -1, so no line is preselected.
    for (const Caso& c : std::vector<Caso>{{{}, -1}, {{0, 0, 0}, -1}, {{0, 3, 3, 1}, 1}, {{2}, 0}, {{1, 0, 4}, 2}}) {
        std::vector<ContoFrequente> v;
        // Code and description are the same for all entries, so only count and position can
        // decide.
        for (double n : c.conti) v.push_back({"00051", "x", n});
        EXPECT_EQ(conto_preselezionato(v), c.atteso) << ::testing::PrintToString(c.conti);
    }
}

TEST_F(MostUsedAccounts, APopUpLineCarriesTheCodeAfterTheDescription) {
    const std::string trenta = "Società Ç & figli 123456789012";  // 30 characters, two of them not ASCII
    ContoFrequente c{"00123", trenta, 0};
    std::string riga = riga_conto_frequente(c);
    // Counted in characters: 30 of description, 5 of code and 10 more around them. The two
    // accented letters take two bytes each in UTF-8, so splitting the line by bytes would cut in
    // the wrong place.
    EXPECT_EQ(core::lunghezza_utf8(riga), 45u);
    EXPECT_EQ(codice_riga_frequente(riga), "00123");
    EXPECT_EQ(descrizione_riga_frequente(riga), trenta);
}

TEST_F(MostUsedAccounts, TheFieldTakesSubAccountsPartiesAndAgentsOnly) {
    p.parte(false, "Beta Srl");
    struct Caso {
        const char* testo;
        bool ammesso;
    };
    // An empty field is accepted and capitals are ignored, while "Debiti" and "Imposta Valore
    // Aggiunto" are refused although they are in the chart, because they are a ledger and an
    // account.
    for (const Caso& c : {Caso{"", true}, Caso{"Iva vendite", true}, Caso{"beta srl", true}, Caso{"Debiti", false},
                          Caso{"Imposta Valore Aggiunto", false}, Caso{"Non nel piano", false}})
        EXPECT_EQ(conto_frequente_ammesso(p.ctx, c.testo), c.ammesso) << c.testo;
}

TEST_F(MostUsedAccounts, AMissingFileIsReportedListsNothingAndTakesNoEntry) {
    ASSERT_EQ(p.ctx.store->elimina(core::nome_file(p.ctx, "ff")), core::STATO_OK);
    EXPECT_TRUE(elenca_conti_frequenti(p.ctx).empty());
    EXPECT_NE(p.amb.messaggi.tutto().find("apertura file"), std::string::npos) << p.amb.messaggi.tutto();
    // Cleared so that the message checked next can only come from the insertion.
    p.amb.messaggi.azzera();
    EXPECT_EQ(inserisci_conto_frequente(p.ctx, "Iva vendite").esito, EsitoFrequente::Fallito);
    EXPECT_NE(p.amb.messaggi.tutto().find("registrazione dati"), std::string::npos) << p.amb.messaggi.tutto();
    // Only success is ruled out; which error status comes back is left open.
    EXPECT_NE(conta_utilizzo(p.ctx, CONTO_IVA_VENDITE), core::STATO_OK);
}

}  // namespace
