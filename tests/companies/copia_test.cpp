// Copy of the chart of accounts and of the balance-sheet schemes from the chosen company into another one.
#include <gtest/gtest.h>

#include "accounts/piano_conti.h"
#include "aiuti.h"
#include "companies/copia_archivi.h"
#include "companies/nuovo_anno.h"
#include "core/store/file_dati.h"
#include "shell/password.h"
#include "shell/scelta.h"

namespace {

using namespace core;
using namespace companies;

// The source is "Rossi Srl" with its entries and postings, the target "Verdi Snc" as creation
// leaves it, both in 2025. The source is opened again through the choice procedure, since the copy
// starts from the chosen company; the messages are then cleared so that each test sees only its
// own.
struct ArchiveCopy : ::testing::Test {
    test::Ambiente a;
    test::AziendaConMovimenti voci;
    std::string verdi;
    void SetUp() override {
        voci = test::prepara_azienda_con_movimenti(a);
        verdi = test::nuova_azienda(a, "Verdi Snc", "2025");
        ASSERT_FALSE(verdi.empty());
        ASSERT_EQ(shell::apri_scelta(a.ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta);
        a.messaggi.azzera();
    }
    NomeArchivio pc_verdi() const { return NomeArchivio::di_anno("2025", verdi, "pc"); }
    // Last number taken from the target's "conto" counter: 50 in a new company, 56 once the chart
    // of Rossi has been copied.
    int32_t conto_verdi() {
        return test::leggi<RecContatore>(a.store, NomeArchivio::di_anno("2025", verdi, "pr"), "conto").valore;
    }
};

// Descriptions and types must arrive while the four balances are zero: "Banca" has 1000, 500, 200
// and 1300 in the source and 0 throughout in the target. A second copy into the same target must
// then be refused.
TEST_F(ArchiveCopy, ChartArrivesWithoutBalancesAndSetsTheTargetCounter) {
    // The target's own version of a predefined entry stays.
    auto crediti = test::leggi<RecPianoConti>(a.store, pc_verdi(), accounts::CONTO_CREDITI);
    // The predefined code exists in both companies, so a different text in the target shows which
    // of the two survives.
    crediti.descrizione = "Crediti di Verdi";
    ASSERT_EQ(test::scrivi(a.store, pc_verdi(), accounts::CONTO_CREDITI, crediti), STATO_OK);

    OpzioniCopia o;
    // Leaves out only the customer, which has the highest code of the six, 00056.
    o.clienti = false;
    ASSERT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", o, nullptr), EsitoCopia::Copiato) << a.messaggi.tutto();
    EXPECT_TRUE(a.messaggi.chiamate.empty());
    for (const auto& codice : {voci.liquidi, voci.banca, voci.costo, voci.senza_natura, voci.fornitore}) {
        auto fonte = test::leggi<RecPianoConti>(a.store, nome_file(a.ctx, "pc"), codice);
        auto copia = test::leggi<RecPianoConti>(a.store, pc_verdi(), codice);
        EXPECT_EQ(copia.descrizione, fonte.descrizione) << codice;
        EXPECT_EQ(copia.tipo_conto, fonte.tipo_conto) << codice;
        EXPECT_EQ(copia.saldo_iniziale, 0) << codice;
        EXPECT_EQ(copia.progressivo_dare, 0) << codice;
        EXPECT_EQ(copia.progressivo_avere, 0) << codice;
        EXPECT_EQ(copia.saldo_finale, 0) << codice;
    }
    auto chiavi = test::chiavi(a.store, pc_verdi());
    EXPECT_EQ(std::count(chiavi.begin(), chiavi.end(), voci.cliente), 0);
    EXPECT_EQ(test::leggi<RecPianoConti>(a.store, pc_verdi(), accounts::CONTO_CREDITI).descrizione,
              "Crediti di Verdi");
    // 56 is where the source counter stands, not 55, the highest code copied; the next entry of
    // the target will be 57 and cannot meet a copied code.
    EXPECT_EQ(conto_verdi(), 56);

    // Now the target has entries of its own: refused, nothing copied.
    a.messaggi.azzera();
    // The schemes are asked for as well, yet the single message is the chart's refusal and no
    // question about replacing schemes appears.
    o.schemi = true;
    EXPECT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", o, nullptr), EsitoCopia::NonEffettuabile);
    EXPECT_EQ(a.messaggi.tutto(), "Operazione non effettuabile");
    EXPECT_EQ(test::chiavi(a.store, pc_verdi()), chiavi);
}

// With the default options the customer comes along, address included, but its debits of 1220
// become 0. The agent, marked by type "ag", stays behind although it is in the same chart.
TEST_F(ArchiveCopy, CustomersCopiedWhenTickedAgentsNever) {
    auto agente = test::registra_voce(a, [](const std::string& c) {
        RecPianoConti r;
        r.descrizione = "Agente Zeta";
        r.tipo_conto = "ag";
        (void)c;
        return r;
    });
    ASSERT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", OpzioniCopia{}, nullptr), EsitoCopia::Copiato);
    auto cliente = test::leggi<RecPianoConti>(a.store, pc_verdi(), voci.cliente);
    EXPECT_EQ(cliente.descrizione, "Cliente Beta");
    EXPECT_EQ(cliente.indirizzo, "Via Po 3");
    EXPECT_EQ(cliente.progressivo_dare, 0);
    auto chiavi = test::chiavi(a.store, pc_verdi());
    EXPECT_EQ(std::count(chiavi.begin(), chiavi.end(), agente), 0);
}

TEST_F(ArchiveCopy, RefusalsCopyNothing) {
    RecAzienda r = test::leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), verdi);
    // The registry holds the password in enciphered form, so the plain text has to go through
    // cifra_password before it is written.
    r.password = *shell::cifra_password("segreta");
    ASSERT_EQ(test::scrivi(a.store, NomeArchivio::globale("dataz"), verdi, r), STATO_OK);
    // Stands for a user who types "altra": the copy hands over the stored password and the
    // callback answers whether the typed one matches.
    auto sbagliata = [](const std::string& m) { return shell::password_corretta(m, "altra"); };
    struct Caso {
        std::string nome, anno, messaggio;
        EsitoCopia esito;
    } casi[] = {
        {"Nessuna Srl", "2025", "Archivi non presenti", EsitoCopia::ArchiviNonPresenti},
        {"Verdi Snc", "2024", "Archivi non presenti", EsitoCopia::ArchiviNonPresenti},
        {"Rossi Srl", "2025", "Archivi non presenti", EsitoCopia::ArchiviNonPresenti},
        {"Verdi Snc", "", "Archivi non presenti", EsitoCopia::ArchiviNonPresenti},
        {"Verdi Snc", "2025", MESSAGGIO_PASSWORD_ERRATA, EsitoCopia::Rifiutato},
    };
    // The first four targets are an unknown name, a year without archives, the chosen company
    // itself and an empty year. For Verdi the missing year is reported although the password would
    // be wrong too, so the archives count before the password. The counter left at 50 shows that
    // no chart was copied.
    for (const auto& c : casi) {
        a.messaggi.azzera();
        EXPECT_EQ(copia_archivi(a.ctx, c.nome, c.anno, OpzioniCopia{}, sbagliata), c.esito) << c.nome << c.anno;
        EXPECT_EQ(a.messaggi.tutto(), c.messaggio);
        EXPECT_EQ(conto_verdi(), 50);
    }
    // The same request with the right password goes through, so the password alone had stopped the
    // last case.
    EXPECT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", OpzioniCopia{},
                            [](const std::string& m) { return shell::password_corretta(m, "segreta"); }),
              EsitoCopia::Copiato);
    EXPECT_EQ(conto_verdi(), 56);
}

// Both companies begin with the schemes shipped with the program, so the target is not empty and
// the copy asks before replacing them. R001 is added to the source alone, which makes the two key
// lists differ until the copy is done.
TEST_F(ArchiveCopy, SchemesAreReplacedOnlyAfterTheWarning) {
    RecSchemaBilancio s;
    s.descrizione_voce = "Attivo di Rossi";
    ASSERT_EQ(test::scrivi(a.store, NomeArchivio::di_azienda("AC", "cx"), "R001", s), STATO_OK);
    auto prima = test::chiavi(a.store, NomeArchivio::di_azienda(verdi, "cx"));
    OpzioniCopia o;
    o.piano = false;
    o.schemi = true;
    // The answer the message double will give to the warning; with No the target keeps its keys.
    a.messaggi.risposte = {RISPOSTA_NO};
    EXPECT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", o, nullptr), EsitoCopia::Rifiutato);
    EXPECT_EQ(test::chiavi(a.store, NomeArchivio::di_azienda(verdi, "cx")), prima);

    a.messaggi.risposte = {RISPOSTA_SI};
    EXPECT_EQ(copia_archivi(a.ctx, "Verdi Snc", "2025", o, nullptr), EsitoCopia::Copiato);
    // Equal key lists mean replacement and not merging: the target has just what the source has.
    EXPECT_EQ(test::chiavi(a.store, NomeArchivio::di_azienda(verdi, "cx")),
              test::chiavi(a.store, NomeArchivio::di_azienda("AC", "cx")));
    EXPECT_EQ(test::leggi<RecSchemaBilancio>(a.store, NomeArchivio::di_azienda(verdi, "cx"), "R001").descrizione_voce,
              "Attivo di Rossi");
    EXPECT_EQ(conto_verdi(), 50);  // the chart was not asked for
}

}  // namespace
