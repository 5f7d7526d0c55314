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

TEST_F(PrintNoticesTest, JournalPrintedUpToADay) {
    const std::string avvertito = "Il giornale di contabilità è stato stampato al 31/03/2013";
    struct {
        const char* data;
        std::string atteso;
    } casi[] = {{"31/03/2013", avvertito}, {"15/01/2013", avvertito}, {"01/04/2013", ""}};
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
// section by its month, the settlement by the month or quarter printed for good.
TEST_F(PrintNoticesTest, EveryBookPrintedForGoodIsNamedInOneMessage) {
    testo("regiv1", "02");
    liquidazione("M02", STAMPA_FATTA);
    liquidazione("M03", STAMPA_NON_USCITA);  // its document did not go out: not printed for good
    liquidazione("T3", STAMPA_FATTA);
    const std::string giornale = "Il giornale di contabilità è stato stampato al 31/03/2013";
    const std::string acquisti = "Il registro iva acquisti è stato stampato al mese di Marzo";
    const std::string vendite = "Il registro iva vendite è stato stampato al mese di Febbraio";
    const std::string febbraio = "La liquidazione iva di Febbraio è stata stampata in definitivo";
    const LibriMovimento tutti_acquisti{true, RegistroIva::Acquisti, "2", true};
    const LibriMovimento tutti_vendite{true, RegistroIva::Vendite, "1", true};
    struct {
        const char* nome;
        LibriMovimento libri;
        const char* data;
        std::string atteso;
    } casi[] = {
        {"purchase, every book", tutti_acquisti, "15/02/2013", giornale + "\n" + acquisti + "\n" + febbraio},
        {"purchase in March: its settlement did not go out", tutti_acquisti, "15/03/2013", giornale + "\n" + acquisti},
        {"purchase after the printed months", tutti_acquisti, "02/04/2013", ""},
        {"sales, every book", tutti_vendite, "28/02/2013", giornale + "\n" + vendite + "\n" + febbraio},
        {"sales in March: the register stops at February", tutti_vendite, "01/03/2013", giornale},
        {"quarter settled", tutti_vendite, "15/08/2013",
         "La liquidazione iva del 3° trimestre è stata stampata in definitivo"},
        {"the settlement alone", {.liquidazione = true}, "15/02/2013", febbraio},
        {"the register alone", {.registro = RegistroIva::Acquisti, .sezione = "2"}, "31/01/2013", acquisti},
        {"section 1 of purchases never printed", {.registro = RegistroIva::Acquisti, .sezione = "1"}, "15/03/2013", ""},
        {"no section", {.registro = RegistroIva::Acquisti}, "15/03/2013", ""},
        {"a section that is no digit", {.registro = RegistroIva::Acquisti, .sezione = "x"}, "15/03/2013", ""},
        {"another year: the journal by its day alone", tutti_acquisti, "15/02/2012", giornale},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(avvisa_stampe_definitive(amb.ctx, pr, c.data, c.libri), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
    }
}

// A period before one settled for good, passed over with nothing to settle, can be settled no more: a date in
// it names the later settlement, of the kind the year is settled by.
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
         "La liquidazione iva di Febbraio è stata stampata in definitivo: Gennaio, passato senza "
         "liquidazione, non si "
         "può più liquidare"},
        {"the first later one is named",
         {"M04", "M03"},
         "15/01/2013",
         "La liquidazione iva di Marzo è stata stampata in definitivo: Gennaio, passato senza liquidazione, "
         "non si "
         "può più liquidare"},
        {"a month after the last settled", {"M02"}, "01/03/2013", ""},
        {"the first quarter before the second",
         {"T2"},
         "31/03/2013",
         "La liquidazione iva del 2° trimestre è stata stampata in definitivo: il 1° trimestre, passato "
         "senza "
         "liquidazione, non si può più liquidare"},
        {"a year settled by months: a later quarter does not count", {"M02", "T3"}, "15/03/2013", ""},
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
