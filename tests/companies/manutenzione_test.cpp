// Company data and deletion of archives, reached as the menu entries run them: a data directory made by the
// program, the current company chosen through the company choice.
#include <gtest/gtest.h>

#include <filesystem>

#include "aiuti.h"
#include "companies/cancellazione.h"
#include "companies/copia_archivi.h"
#include "companies/dati_azienda.h"
#include "companies/nuovo_anno.h"
#include "companies/progressivi_contabili.h"
#include "core/contatori.h"
#include "core/codici.h"
#include "core/store/file_dati.h"
#include "shell/password.h"
#include "shell/scelta.h"
#include "support/processi.h"
#include "support/sql.h"

namespace {

using namespace core;
using namespace companies;

// Two companies are made on top of the prepared one: Rossi, with 2025 alone, stays current, and
// Bianchi, with 2024 and 2025, is the one to delete. The order of the choices matters, because
// apri_nuovo_anno takes no company and works on the one the context holds: Bianchi must be current
// while its second year is made. Rossi is then chosen again, since the deletion list leaves the
// current company out.
struct Maintenance : ::testing::Test {
    test::Ambiente a;
    std::string rossi, bianchi;
    void SetUp() override {
        test::prepara_solo_azienda_prova(a);
        rossi = test::nuova_azienda(a, "Rossi Srl", "2025");
        bianchi = test::nuova_azienda(a, "Bianchi Spa", "2024");
        ASSERT_FALSE(rossi.empty());
        ASSERT_FALSE(bianchi.empty());
        // Bianchi gets a second year through the new-year procedure.
        ASSERT_EQ(shell::apri_scelta(a.ctx, "Bianchi Spa", "2024"), shell::EsitoConferma::Aperta);
        ASSERT_EQ(apri_nuovo_anno(a.ctx), EsitoNuovoAnno::Aperto);
        ASSERT_EQ(shell::apri_scelta(a.ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta);
        // The tests compare the message log exactly or expect it empty, so whatever the
        // preparation showed has to go first.
        a.messaggi.azzera();
    }
    // Reads the record from the store at each call, so a test sees what was really written and not
    // the copy kept in a.ctx.
    RecAzienda slot(const std::string& codice) {
        return test::leggi<RecAzienda>(a.store, NomeArchivio::globale("dataz"), codice);
    }
    // Reads, changes and rewrites the whole record through the store, leaving the context's copy
    // as it was, which is how a change made on another PC looks from here. The password goes in
    // enciphered, the form password_corretta compares with. A failed ASSERT leaves this helper
    // only, not the test that called it.
    void imposta_password(const std::string& codice, const std::string& password) {
        RecAzienda r = slot(codice);
        r.password = *shell::cifra_password(password);
        ASSERT_EQ(test::scrivi(a.store, NomeArchivio::globale("dataz"), codice, r), STATO_OK);
    }
    // Takes the place of the password prompt: the callback receives the stored password and
    // answers whether the fixed text matches it. The text is captured by value, so the callback
    // stays valid after this function returns.
    static VerificaPassword digita(std::string testo) {
        return [testo](const std::string& m) { return shell::password_corretta(m, testo); };
    }
};

// The save has to put the four edited fields into the record as it is now in the store. Writing
// back the record as it was when the window opened would wipe the password set in between.
TEST_F(Maintenance, CompanyDataChangeKeepsWhatAnotherPcChangedMeanwhile) {
    DatiAzienda d = carica_dati_azienda(a.ctx);
    EXPECT_EQ(d.ragione_sociale, "Rossi Srl");
    EXPECT_EQ(d.citta, "Milano");
    // Another PC sets the password while the window is open.
    imposta_password(rossi, "segreta");
    // The values are in the order name, address, city, VAT number. "IT-abc" shows that the VAT
    // number is stored as typed, with no check of its form.
    d = {"  ROSSI SRL ", "Via Verdi 2", "Torino", "IT-abc"};
    ASSERT_EQ(salva_dati_azienda(a.ctx, d), EsitoDatiAzienda::Salvati) << a.messaggi.tutto();
    RecAzienda r = slot(rossi);
    EXPECT_EQ(r.ragione_sociale, "  ROSSI SRL ");  // blanks as typed
    EXPECT_EQ(r.indirizzo, "Via Verdi 2");
    EXPECT_EQ(r.citta, "Torino");
    EXPECT_EQ(r.partita_iva, "IT-abc");
    EXPECT_TRUE(shell::password_corretta(r.password, "segreta"));
    EXPECT_EQ(r.azienda_attiva, 1);
    // The context's copy must follow the store, otherwise the session would go on showing the old
    // name until the company is chosen again.
    EXPECT_EQ(a.ctx.rec_dataz_lettura.ragione_sociale, "  ROSSI SRL ");
    EXPECT_TRUE(a.messaggi.chiamate.empty());
}

// The table covers two refusals: a name that is empty or made only of blanks and tabs, and a name
// held by another company, compared without regard to case, so "BIANCHI SPA" clashes with "Bianchi
// Spa".
TEST_F(Maintenance, CompanyDataRefusalsWriteNothing) {
    struct Caso {
        std::string nome, messaggio;
        EsitoDatiAzienda esito;
    } casi[] = {
        {"", "La ragione sociale non è stata inserita", EsitoDatiAzienda::NomeMancante},
        {" \t ", "La ragione sociale non è stata inserita", EsitoDatiAzienda::NomeMancante},
        {"Bianchi Spa", "Ragione sociale già registrata", EsitoDatiAzienda::NomeDiAltra},
        {"BIANCHI SPA", "Ragione sociale già registrata", EsitoDatiAzienda::NomeDiAltra},
    };
    for (const auto& c : casi) {
        a.messaggi.azzera();
        // Address, city and VAT number differ from the stored ones, so even a partial write would
        // show: the city would read "y" instead of "Milano".
        EXPECT_EQ(salva_dati_azienda(a.ctx, {c.nome, "x", "y", "z"}), c.esito) << c.nome;
        EXPECT_EQ(a.messaggi.tutto(), c.messaggio);
        EXPECT_EQ(slot(rossi).ragione_sociale, "Rossi Srl");
        EXPECT_EQ(slot(rossi).citta, "Milano");
        EXPECT_EQ(a.ctx.rec_dataz_lettura.ragione_sociale, "Rossi Srl");
    }
}

// The current company is never offered for deletion. The names are counted rather than compared as
// a whole list, so other companies in the data directory do not disturb the test.
TEST_F(Maintenance, DeletionListsOtherCompaniesAndTheirYears) {
    auto nomi = aziende_da_cancellare(a.ctx);
    EXPECT_EQ(std::count(nomi.begin(), nomi.end(), "Rossi Srl"), 0);
    EXPECT_EQ(std::count(nomi.begin(), nomi.end(), "Bianchi Spa"), 1);
    EXPECT_EQ(anni_da_cancellare(a.ctx, "Bianchi Spa", 418), (std::vector<std::string>{"2024", "2025"}));
}

TEST_F(Maintenance, ACompanyListThatCannotBeReadIsReportedAndOffersNoCompany) {
    test::guasta_letture(a.store.percorso_database(Ambito::Globale, ""), "dataz", "");  // every slot fails
    // Both lists share one signature, so one loop over their addresses covers them. Although every
    // slot fails to read, the user must get a single message and an empty list, not one message
    // for each slot or a list cut short.
    for (auto* elenca : {&aziende_da_cancellare, &aziende_destinazione}) {
        a.messaggi.azzera();
        EXPECT_TRUE(elenca(a.ctx).empty());
        ASSERT_EQ(a.messaggi.chiamate.size(), 1u) << a.messaggi.tutto();
        EXPECT_EQ(a.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    }
}

// A company shares one database among its years, and each year has its own. Deleting 2024 may
// remove only the year's database; deleting 2025, the last one, must also remove the shared
// database and empty the name in the slot.
TEST_F(Maintenance, DeletingYearsOneByOneFreesTheSlotWithTheLast) {
    // Old data in a company file of the code.
    ASSERT_EQ(test::scrivi(a.store, NomeArchivio::di_azienda(bianchi, "ax"), "01", RecCausaleAutomatica{}),
              STATO_OK);
    // One answer is used for each question, and a deletion asks two, so the list is filled again
    // before the second deletion.
    a.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_SI};
    ASSERT_EQ(cancella_archivi(a.ctx, "Bianchi Spa", "2024", nullptr), EsitoCancellazione::Cancellato)
        << a.messaggi.tutto();
    EXPECT_EQ(a.messaggi.tutto(),
              "Confermare la cancellazione ?\nRiconfermare la cancellazione. I dati saranno completamente persi.");
    EXPECT_FALSE(a.store.esiste_database(Ambito::Anno, bianchi, "2024"));
    // The year 2025 still needs the company's shared files, so this database and the name in the
    // slot outlive the first deletion.
    EXPECT_TRUE(a.store.esiste_database(Ambito::Azienda, bianchi));
    EXPECT_EQ(slot(bianchi).ragione_sociale, "Bianchi Spa");
    EXPECT_EQ(anni_da_cancellare(a.ctx, "Bianchi Spa", 418), std::vector<std::string>{"2025"});

    a.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_SI};
    ASSERT_EQ(cancella_archivi(a.ctx, "Bianchi Spa", "2025", nullptr), EsitoCancellazione::Cancellato);
    EXPECT_FALSE(a.store.esiste_database(Ambito::Anno, bianchi, "2025"));
    EXPECT_FALSE(a.store.esiste_database(Ambito::Azienda, bianchi));
    RecAzienda r = slot(bianchi);
    EXPECT_EQ(r.ragione_sociale, "");
    // The code stays marked as used even though its name is gone. That mark sets it apart from
    // codes never assigned, which are preferred for new companies, as the last part of this test
    // relies on.
    EXPECT_EQ(r.codice_usato, 1);
    EXPECT_EQ(r.azienda_attiva, 0);
    auto nomi = aziende_da_cancellare(a.ctx);
    EXPECT_EQ(std::count(nomi.begin(), nomi.end(), "Bianchi Spa"), 0);
    // The current company is untouched.
    EXPECT_EQ(a.ctx.rec_dataz_lettura.ragione_sociale, "Rossi Srl");
    EXPECT_TRUE(a.store.esiste_database(Ambito::Anno, rossi, "2025"));

    // Reused once no never-used code is left, the code starts clean.
    File<RecAzienda> dataz;
    ASSERT_EQ(dataz.apri(a.store, NomeArchivio::globale("dataz")), STATO_OK);
    // Goes through every company code and passes to libera_slot those with no name and no used
    // mark, so the next company has to take a code that was used before.
    for (const auto& codice : codici_azienda()) {
        RecAzienda s;
        ASSERT_EQ(dataz.leggi_uguale(codice, s), STATO_OK);
        if (s.ragione_sociale.empty() && s.codice_usato == 0) test::libera_slot(a, codice, true);
    }
    dataz.chiudi();
    ASSERT_EQ(test::nuova_azienda(a, "Verdi Snc", "2025"), bianchi);
    // The "ax" record written at the start would turn up here if the company database had
    // survived. The years are checked too: 2024 must not come back along with the code.
    EXPECT_TRUE(test::chiavi(a.store, NomeArchivio::di_azienda(bianchi, "ax")).empty());
    EXPECT_TRUE(test::chiavi(a.store, NomeArchivio::di_anno("2025", bianchi, "mc")).empty());
    EXPECT_EQ(shell::anni_lavoro(a.store, bianchi), std::vector<std::string>{"2025"});
}

// Each row stops the deletion at a different point: no company, no year, a "no" to the first or
// second question, a wrong password, a year out of range. Rows about the answers carry the right
// password, so the refusal can only come from the answer.
TEST_F(Maintenance, DeletionRefusalsDeleteNothing) {
    imposta_password(bianchi, "segreta");
    struct Caso {
        const char* nome;
        std::string anno;
        std::vector<int> risposte;
        std::string password;
        std::string messaggio;
    } casi[] = {
        {"", "2024", {}, "", "Non è stata selezionata l'azienda"},
        {"Bianchi Spa", "", {}, "", "Non è stato selezionato l'anno"},
        {"Bianchi Spa", "2024", {RISPOSTA_NO}, "segreta", "Confermare la cancellazione ?"},
        {"Bianchi Spa", "2024", {RISPOSTA_SI, RISPOSTA_NO}, "segreta", ""},
        {"Bianchi Spa", "2024", {RISPOSTA_SI, RISPOSTA_SI}, "sbagliata", MESSAGGIO_PASSWORD_ERRATA},
        {"Bianchi Spa", "1989", {}, "segreta", ""},
        {"Bianchi Spa", "2051", {}, "segreta", ""},
    };
    for (const auto& c : casi) {
        a.messaggi.azzera();
        a.messaggi.risposte = c.risposte;
        EXPECT_EQ(cancella_archivi(a.ctx, c.nome, c.anno, digita(c.password)), EsitoCancellazione::Rifiutato)
            << c.nome << c.anno << c.password;
        // An empty expected message means that the row makes no claim about the text, not that
        // nothing was shown.
        if (!c.messaggio.empty()) {
            EXPECT_NE(a.messaggi.tutto().find(c.messaggio), std::string::npos);
        }
        EXPECT_TRUE(a.store.esiste_database(Ambito::Anno, bianchi, "2024"));
        EXPECT_EQ(slot(bianchi).ragione_sociale, "Bianchi Spa");
    }
    // The same company and year with two "yes" answers and the right password are deleted, which
    // proves that the refusals above came from their rows and not from the setup.
    a.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_SI};
    EXPECT_EQ(cancella_archivi(a.ctx, "Bianchi Spa", "2024", digita("segreta")), EsitoCancellazione::Cancellato);
    EXPECT_FALSE(a.store.esiste_database(Ambito::Anno, bianchi, "2024"));
}

TEST_F(Maintenance, DeletionOfACompanyInUseElsewhereIsRefused) {
    // The other instance holds the company as long as this object lives, so it must stay in scope
    // over the call. Both questions are answered "yes" and no password is set, leaving the use
    // elsewhere as the only ground for refusal.
    test::AltraIstanza altra(a.ctx.cartella_dati, bianchi);
    ASSERT_TRUE(altra.presa());
    a.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_SI};
    EXPECT_EQ(cancella_archivi(a.ctx, "Bianchi Spa", "2024", nullptr), EsitoCancellazione::Rifiutato);
    EXPECT_NE(a.messaggi.tutto().find(MESSAGGIO_ARCHIVI_IN_USO), std::string::npos);
    EXPECT_TRUE(a.store.esiste_database(Ambito::Anno, bianchi, "2024"));
}

// Keys count from 1 and the arrays from 0: "regia2" with text "03" gives mese_acquisti[1] "Marzo",
// and "regiv9" with "12" gives mese_vendite[8] "Dicembre". Month "00" gives an empty text, and the
// journal's "20250331" is shown as day, month, year.
TEST_F(Maintenance, CountersShowMonthsAndJournalDate) {
    NomeArchivio pr = nome_file(a.ctx, "pr");
    RecContatore r;
    r.valore_testo = "20250331";
    ASSERT_EQ(test::scrivi(a.store, pr, "giornale", r), STATO_OK);
    r.valore_testo = "03";
    ASSERT_EQ(test::scrivi(a.store, pr, "regia2", r), STATO_OK);
    r.valore_testo = "12";
    ASSERT_EQ(test::scrivi(a.store, pr, "regiv9", r), STATO_OK);
    r.valore_testo = "00";
    ASSERT_EQ(test::scrivi(a.store, pr, "regiv1", r), STATO_OK);
    ProgressiviContabili p = leggi_progressivi_contabili(a.ctx);
    EXPECT_EQ(p.giornale, "31/03/2025");
    EXPECT_EQ(p.mese_acquisti[1], "Marzo");
    EXPECT_EQ(p.mese_acquisti[0], "");
    EXPECT_EQ(p.mese_vendite[8], "Dicembre");
    EXPECT_EQ(p.mese_vendite[0], "");
    EXPECT_TRUE(a.messaggi.chiamate.empty());
}

TEST_F(Maintenance, CountersWriteOnlyWhatChangedKeepingNumbersTakenMeanwhile) {
    // The save receives both what was read and what is wanted, and writes only the differences.
    // Here that is protocolli[2], stored under "prot3"; had it written every counter, "co1" would
    // fall back to 0 and number 1 would be given out twice.
    ProgressiviContabili letti = leggi_progressivi_contabili(a.ctx);
    ProgressiviContabili nuovi = letti;
    nuovi.protocolli[2] = 120;
    // Meanwhile a posting elsewhere takes receipts number 1 of section 1.
    {
        File<RecContatore> pr;
        ASSERT_EQ(pr.apri(a.store, nome_file(a.ctx, PROGRESSIVI)), STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(prendi_numero(a.ctx, pr, "co1", n), STATO_OK);
        ASSERT_EQ(n, 1);
    }
    // The text changes after the read while the number does not. The save must therefore take the
    // record afresh and replace its number alone, or "nota" would be lost.
    RecContatore testo;
    testo.valore = 0;
    testo.valore_testo = "nota";
    ASSERT_EQ(test::scrivi(a.store, nome_file(a.ctx, "pr"), "prot3", testo), STATO_OK);
    ASSERT_EQ(scrivi_progressivi_contabili(a.ctx, letti, nuovi), EsitoProgressivi::Salvati);
    auto co1 = test::leggi<RecContatore>(a.store, nome_file(a.ctx, "pr"), "co1");
    EXPECT_EQ(co1.valore, 1);
    auto prot3 = test::leggi<RecContatore>(a.store, nome_file(a.ctx, "pr"), "prot3");
    EXPECT_EQ(prot3.valore, 120);
    EXPECT_EQ(prot3.valore_testo, "nota");
    int32_t prossimo = 0;
    // A counter holds the last number taken, so after 120 the next one is 121.
    ASSERT_EQ(prendi_numero(a.ctx, a.ctx.hnd_pr, "prot3", prossimo), STATO_OK);
    EXPECT_EQ(prossimo, 121);
}

// The upper limit is that of int32_t: 2147483647 passes and 2147483648 is refused rather than
// wrapped. Signs, decimals, trailing letters and an empty text are refused too, so an empty field
// is not read as zero.
TEST_F(Maintenance, CounterNumbersTakeWholeNumbersThatFitOnly) {
    struct Caso {
        const char* testo;
        bool valido;
        int32_t numero;
    } casi[] = {{"0", true, 0},          {"121", true, 121},   {"2147483647", true, 2147483647},
                {"2147483648", false, 0}, {"99999999999", false, 0}, {"12a", false, 0},
                {"-5", false, 0},         {"", false, 0},      {"1.5", false, 0}};
    for (const auto& c : casi) {
        int32_t n = -1;
        EXPECT_EQ(numero_contatore(c.testo, n), c.valido) << c.testo;
        if (c.valido) {
            EXPECT_EQ(n, c.numero);
        }
    }
}

}  // namespace
