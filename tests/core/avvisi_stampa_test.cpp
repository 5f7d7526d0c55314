#include "core/print/avvisi_stampa.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/definitiva.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;

class PrintNoticesTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    File<RecContatore> pr;
    File<RecStampaDefinitiva> sp;

    void SetUp() override {
        amb.scegli("AB", "2013");
        amb.crea_file_anno({"pr", "sp"});
        ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
        ASSERT_EQ(apri_file(amb.ctx, sp, STAMPE_DEFINITIVE, 1), STATO_OK);
        testo("giornale", "20130331");
        testo("regia1", "");
        testo("regia2", "03");
    }
    void testo(const std::string& chiave, const std::string& valore) {
        RecContatore c;
        c.valore_testo = valore;
        ASSERT_EQ(test::scrivi_da_solo(pr, chiave, c, SCRIVI), STATO_OK);
    }
    // A print of the VAT settlement in the record of prints.
    void liquidazione(const std::string& periodo, const char* stato) {
        RecStampaDefinitiva r;
        r.libro = LIBRO_LIQUIDAZIONE;
        r.periodo = periodo;
        r.stato = stato;
        ASSERT_EQ(test::scrivi_da_solo(sp, std::string(LIBRO_LIQUIDAZIONE) + "/" + periodo + "/00", r, SCRIVI),
                  STATO_OK);
    }
    // The one warning shown, or "" when none; checks its style, title and beep.
    std::string avviso() {
        if (amb.messaggi.chiamate.empty()) return {};
        EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_ATTENZIONE);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "ATTENZIONE");
        EXPECT_EQ(amb.messaggi.beeps, 1);
        std::string p = amb.messaggi.chiamate[0].prompt;
        amb.messaggi.azzera();
        return p;
    }
};

// What every message says after the books, when a date must change.
std::string fare(const std::string& cosa) { return "\nDarle, con la sua revisione, una " + cosa + "."; }

const std::string ATTENDE_GIORNALE =
    " non è in nessuna stampa in definitivo, e la prossima stampa in definitivo del giornale la attende.";
const std::string ATTENDE_REGISTRO =
    " non è in nessuna stampa in definitivo, e la prossima stampa in definitivo del registro la attende.";
const std::string ATTENDE_LIQUIDAZIONE =
    ": non è in nessuna liquidazione, e la prossima liquidazione in definitivo la attende.";
const std::string GIORNALE = "Il giornale di contabilità è stampato in definitivo fino al 31/03/2013: ";
// What to do once no day of 2013 takes a posting.
const std::string NEL_2014 =
    "Nessun periodo del 2013 può più prendere il documento: va eliminato da quest'anno (Prima nota > Revisione, "
    "poi Elimina) e registrato nel 2014, con una data del suo primo periodo, dal 01/01/2014 (Azienda > Scelta "
    "azienda, anno 2014; un anno non ancora aperto si apre con Varie > Gestione fine/inizio anno > Apertura "
    "archivi nuovo anno).";

// A day before the last one printed is in no page and must move on to that day; the last day printed goes on in
// the next print and needs nothing.
TEST_F(PrintNoticesTest, JournalPrintedUpToADay) {
    struct {
        const char* data;
        std::string atteso;
    } casi[] = {
        {"31/03/2013", GIORNALE + "la prossima stampa in definitivo riporta la registrazione del 31/03/2013 dopo "
                                  "l'ultima riga stampata."},
        {"15/01/2013", GIORNALE + "la registrazione del 15/01/2013" + ATTENDE_GIORNALE +
                           fare("data di registrazione non anteriore al 31/03/2013")},
        {"01/04/2013", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(controlla_stampa_giornale(amb.ctx, pr, c.data), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
    }
    testo("giornale", "");  // never printed
    EXPECT_FALSE(controlla_stampa_giornale(amb.ctx, pr, "01/01/2013"));
    EXPECT_EQ(avviso(), "");
}

// Each book of the posting that the date falls in, named in one message: the register of the posting's kind and
// section by its month, the settlement by the month or quarter printed for good; then the one date that every
// one of them takes.
TEST_F(PrintNoticesTest, EveryBookPrintedForGoodIsNamedInOneMessage) {
    testo("regiv1", "02");
    liquidazione("M02", STAMPA_FATTA);
    liquidazione("M03", STAMPA_NON_USCITA);  // its document did not go out: not printed for good
    liquidazione("T3", STAMPA_FATTA);
    auto giornale = [](const char* giorno) {
        return GIORNALE + "la registrazione del " + giorno + ATTENDE_GIORNALE;
    };
    auto acquisti = [](const char* mese) {
        return "Il registro iva acquisti sezione 2 è stampato in definitivo fino al mese di Marzo: la riga di " +
               std::string(mese) + ATTENDE_REGISTRO;
    };
    const std::string vendite = "Il registro iva vendite è stampato in definitivo fino al mese di Febbraio: la riga "
                                "di Febbraio" + ATTENDE_REGISTRO;
    const std::string febbraio =
        "L'iva registrata cade nel periodo della liquidazione di Febbraio, stampata in definitivo senza di essa" +
        ATTENDE_LIQUIDAZIONE;
    const LibriMovimento tutti_acquisti{true, RegistroIva::Acquisti, "2", true};
    const LibriMovimento tutti_vendite{true, RegistroIva::Vendite, "1", true};
    struct {
        const char* nome;
        LibriMovimento libri;
        const char* data;
        std::string atteso;
    } casi[] = {
        {"purchase, every book: the register asks the latest day", tutti_acquisti, "15/02/2013",
         giornale("15/02/2013") + "\n" + acquisti("Febbraio") + "\n" + febbraio +
             fare("data di registrazione non anteriore al 01/04/2013")},
        {"purchase in March: its settlement did not go out", tutti_acquisti, "15/03/2013",
         giornale("15/03/2013") + "\n" + acquisti("Marzo") + fare("data di registrazione non anteriore al 01/04/2013")},
        {"purchase on the journal's last day printed: the register waits, and so does the journal", tutti_acquisti,
         "31/03/2013", giornale("31/03/2013") + "\n" + acquisti("Marzo") +
                           fare("data di registrazione non anteriore al 01/04/2013")},
        {"purchase after the printed months", tutti_acquisti, "02/04/2013", ""},
        {"sales, every book: the journal asks the latest day", tutti_vendite, "28/02/2013",
         giornale("28/02/2013") + "\n" + vendite + "\n" + febbraio + fare("data di registrazione non anteriore al 31/03/2013")},
        {"sales in March: the register stops at February", tutti_vendite, "01/03/2013",
         giornale("01/03/2013") + fare("data di registrazione non anteriore al 31/03/2013")},
        {"quarter settled", tutti_vendite, "15/08/2013",
         "L'iva registrata cade nel periodo della liquidazione del 3° trimestre, stampata in definitivo senza di "
         "essa" +
             ATTENDE_LIQUIDAZIONE + fare("data di registrazione non anteriore al 01/10/2013")},
        {"the settlement alone", {.liquidazione = true}, "15/02/2013",
         febbraio + fare("data di registrazione non anteriore al 01/03/2013")},
        // A register line with no posting, registered by hand: annulled and registered again.
        {"the register alone", {.registro = RegistroIva::Acquisti, .sezione = "2"}, "31/01/2013",
         acquisti("Gennaio") + "\nAnnullarla (Iva > Annullamento registrazione) e registrarla di nuovo con una data di "
                               "registrazione non anteriore al 01/04/2013."},
        {"section 1 of purchases never printed", {.registro = RegistroIva::Acquisti, .sezione = "1"}, "15/03/2013", ""},
        {"no section", {.registro = RegistroIva::Acquisti}, "15/03/2013", ""},
        {"a section that is no digit", {.registro = RegistroIva::Acquisti, .sezione = "x"}, "15/03/2013", ""},
        {"another year: the journal by its day alone", tutti_acquisti, "15/02/2012",
         giornale("15/02/2012") + fare("data di registrazione non anteriore al 31/03/2013")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(avvisa_stampe_definitive(amb.ctx, pr, c.data, c.libri), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
    }
}

// A period before one settled for good, passed over with nothing to settle, can be settled no more: a date in
// it names the later settlement, of the kind the year is settled by, and the first period after the last one
// settled.
TEST_F(PrintNoticesTest, APeriodPassedOverBeforeALaterSettlementIsNamedAsSettled) {
    const LibriMovimento solo{.liquidazione = true};
    struct {
        const char* nome;
        std::vector<const char*> fatte;
        const char* data;
        std::string atteso;
    } casi[] = {
        {"January before February",
         {"M02"},
         "15/01/2013",
         "L'iva registrata cade nel periodo della liquidazione di Gennaio, che non si può più stampare in "
         "definitivo perché quella di Febbraio lo è già" + ATTENDE_LIQUIDAZIONE + fare("data di registrazione non anteriore al 01/03/2013")},
        {"the last one settled sets the day",
         {"M04", "M03"},
         "15/01/2013",
         "L'iva registrata cade nel periodo della liquidazione di Gennaio, che non si può più stampare in "
         "definitivo perché quella di Aprile lo è già" + ATTENDE_LIQUIDAZIONE + fare("data di registrazione non anteriore al 01/05/2013")},
        {"a month after the last settled", {"M02"}, "01/03/2013", ""},
        {"the first quarter before the second",
         {"T2"},
         "31/03/2013",
         "L'iva registrata cade nel periodo della liquidazione del 1° trimestre, che non si può più stampare in "
         "definitivo perché quella del 2° trimestre lo è già" + ATTENDE_LIQUIDAZIONE +
             fare("data di registrazione non anteriore al 01/07/2013")},
        {"a year settled by months: a later quarter does not count", {"M02", "T3"}, "15/03/2013", ""},
        {"December settled: the next year", {"M12"}, "15/12/2013",
         "L'iva registrata cade nel periodo della liquidazione di Dicembre, stampata in definitivo senza di essa: "
         "non è in nessuna liquidazione, e nessuna liquidazione del 2013 la può più prendere.\n" + NEL_2014},
        {"the fourth quarter settled: the next year", {"T4"}, "01/10/2013",
         "L'iva registrata cade nel periodo della liquidazione del 4° trimestre, stampata in definitivo senza di "
         "essa: non è in nessuna liquidazione, e nessuna liquidazione del 2013 la può più prendere.\n" + NEL_2014},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* p : c.fatte) liquidazione(p, STAMPA_FATTA);
        EXPECT_EQ(avvisa_stampe_definitive(amb.ctx, pr, c.data, solo), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
        for (const char* p : c.fatte)
            ASSERT_EQ(test::cancella_da_solo(sp, std::string(LIBRO_LIQUIDAZIONE) + "/" + p + "/00"),
                      STATO_OK);
    }
}

// A revision's date left on a document prints for good hold: each book that holds it names it as in its print
// and asks no date, so nothing tells to move or register again what a settlement counted; a book that does
// not hold it still waits for it.
TEST_F(PrintNoticesTest, ADocumentAPrintHoldsIsNamedAsInItAndAsksNoDate) {
    for (const char* p : {"M10", "M11", "M12"}) liquidazione(p, STAMPA_FATTA);
    const LibriMovimento acquisto{.registro = RegistroIva::Acquisti, .sezione = "2", .liquidazione = true};
    // A register line may be one registered by hand: its removal names that way too.
    std::string nel_2014 = NEL_2014;
    nel_2014.replace(nel_2014.find("Elimina)"), 8,
                     "Elimina, o, per una riga registrata a mano, Iva > Annullamento registrazione)");
    const std::string ottobre = "L'iva registrata è nella liquidazione di Ottobre, stampata in definitivo.";
    const std::string gennaio =
        "L'iva registrata cade nel periodo della liquidazione di Gennaio, che non si può più stampare in "
        "definitivo perché quella di Dicembre lo è già: non è in nessuna liquidazione, e nessuna liquidazione "
        "del 2013 la può più prendere.\n" +
        nel_2014;
    struct {
        const char* nome;
        const char* data;
        std::vector<Tenuta> tenute;
        std::string atteso;
    } casi[] = {
        {"counted by October's settlement", "15/10/2013", {{LIBRO_LIQUIDAZIONE, "M10"}}, ottobre},
        {"the same date, held by nothing", "15/10/2013", {},
         "L'iva registrata cade nel periodo della liquidazione di Ottobre, stampata in definitivo senza di essa: "
         "non è in nessuna liquidazione, e nessuna liquidazione del 2013 la può più prendere.\n" +
             nel_2014},
        {"its register's month held, its settlement's not", "31/01/2013", {{"regia2", "01"}},
         "La riga di Gennaio è nella stampa in definitivo del registro iva acquisti sezione 2.\n" + gennaio},
        {"other months than those held", "31/01/2013", {{"regia2", "02"}, {LIBRO_LIQUIDAZIONE, "M10"}},
         "Il registro iva acquisti sezione 2 è stampato in definitivo fino al mese di Marzo: la riga di Gennaio" +
             ATTENDE_REGISTRO + "\n" + gennaio},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(avvisa_stampe_definitive(amb.ctx, pr, c.data, acquisto, c.tenute), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
    }
}

// A save's report places each line by its own date: a day's receipts registered in April for January's takings
// are in April's journal and in January's settlement, whose date is the document's; each date is named on its own.
TEST_F(PrintNoticesTest, EachLineOfTheReportFallsByItsOwnDate) {
    liquidazione("M01", STAMPA_FATTA);
    const std::string gennaio =
        "L'iva registrata cade nel periodo della liquidazione di Gennaio, stampata in definitivo senza di essa" +
        ATTENDE_LIQUIDAZIONE;
    Registrato corrispettivi;
    corrispettivi.giornale("20130402");
    corrispettivi.registro(RegistroIva::Corrispettivi, "1", "01", true, DATA_DOCUMENTO);
    EXPECT_TRUE(avvisa_stampe_definitive(amb.ctx, pr, corrispettivi));
    EXPECT_EQ(avviso(), gennaio + fare("data del documento non anteriore al 01/02/2013"));

    // Dated in a printed journal day too: both dates named, each to its own day.
    corrispettivi.giornale("20130320");
    EXPECT_TRUE(avvisa_stampe_definitive(amb.ctx, pr, corrispettivi));
    EXPECT_EQ(avviso(), GIORNALE + "la registrazione del 20/03/2013" + ATTENDE_GIORNALE + "\n" + gennaio +
                            "\nDarle, con la sua revisione, una data di registrazione non anteriore al 31/03/2013 e "
                            "una data del documento non anteriore al 01/02/2013.");

    // The VAT of a deferred line waits for its collection, and the receipts register is never printed for good:
    // with January settled and the sales register never printed, nothing is said.
    testo("regiv1", "");
    Registrato differita;
    differita.registro(RegistroIva::Vendite, "1", "01", false);
    differita.registro(RegistroIva::Corrispettivi, "1", "01", false);
    EXPECT_FALSE(avvisa_stampe_definitive(amb.ctx, pr, differita));
    EXPECT_EQ(avviso(), "");
}

TEST_F(PrintNoticesTest, AFailedReadIsReportedAndNeverCompared) {
    const LibriMovimento registro{.registro = RegistroIva::Acquisti, .sezione = "2"};
    // The section-2 register read first would warn for March if its text were reused.
    ASSERT_TRUE(avvisa_stampe_definitive(amb.ctx, pr, "15/03/2013", registro));
    amb.messaggi.azzera();
    ASSERT_EQ(test::cancella_da_solo(pr, "regia2"), STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(pr, "giornale"), STATO_OK);

    EXPECT_FALSE(avvisa_stampe_definitive(amb.ctx, pr, "15/03/2013", registro));
    EXPECT_FALSE(controlla_stampa_giornale(amb.ctx, pr, "15/03/2013"));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    for (const auto& m : amb.messaggi.chiamate) {
        EXPECT_NE(m.prompt.find("Posizione:  56"), std::string::npos) << m.prompt;
        EXPECT_NE(m.prompt.find("Archivio: progressivi"), std::string::npos) << m.prompt;
    }
}

}  // namespace

namespace {

// The kind of a date is compared by its text, not by where the compiler laid the text out: a copy of it is the
// same kind, and two placements of one line are one.
TEST(PrintNoticesKinds, AreComparedByValue) {
    const std::string copia = core::DATA_REGISTRAZIONE;
    EXPECT_EQ((core::PrimaData{copia.c_str(), "20130401"}), (core::PrimaData{core::DATA_REGISTRAZIONE, "20130401"}));
    EXPECT_NE((core::PrimaData{copia.c_str(), "20130401"}), (core::PrimaData{core::DATA_DOCUMENTO, "20130401"}));
    core::Registrato r;
    r.registro(core::RegistroIva::Acquisti, "1", "03", true, copia.c_str());
    r.registro(core::RegistroIva::Acquisti, "1", "03", true);
    EXPECT_EQ(r.righe.size(), 1u);
}

}  // namespace
