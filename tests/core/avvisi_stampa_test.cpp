#include "core/print/avvisi_stampa.h"

#include <gtest/gtest.h>

#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace {

using namespace core;

class PrintNoticesTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    File<RecContatore> pr;

    void SetUp() override {
        amb.scegli("AB", "2013");
        amb.crea_file_anno({"pr"});
        ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
        testo("giornale", "20130331");
        testo("regia1", "");
        testo("regia2", "03");
    }
    void testo(const std::string& chiave, const std::string& valore) {
        RecContatore c;
        c.valore_testo = valore;
        ASSERT_EQ(test::scrivi_da_solo(pr, chiave, c, SCRIVI), STATO_OK);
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

TEST_F(PrintNoticesTest, PurchaseRegisterPrintedUpToAMonth) {
    const std::string marzo = "Il registro iva acquisti è stato stampato al mese di Marzo";
    struct {
        const char* serie;
        const char* data;
        std::string atteso;
    } casi[] = {
        {"prot2", "15/03/2013", marzo},
        {"prot2", "31/01/2013", marzo},
        {"prot2", "02/04/2013", ""},
        {"prot1", "15/03/2013", ""},  // section 1 never printed
        {"", "15/03/2013", ""},       // no section named: nothing to compare with
        {"prot", "15/03/2013", ""},
        {"prot10", "15/03/2013", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.serie) + " " + c.data);
        amb.ctx.serie_registro = c.serie;
        EXPECT_EQ(controlla_stampa_registro_acquisti(amb.ctx, pr, c.data), !c.atteso.empty());
        EXPECT_EQ(avviso(), c.atteso);
    }
}

TEST_F(PrintNoticesTest, AFailedReadIsReportedAndNeverCompared) {
    // The section-2 register read first would warn for March if its text were reused.
    amb.ctx.serie_registro = "prot2";
    ASSERT_TRUE(controlla_stampa_registro_acquisti(amb.ctx, pr, "15/03/2013"));
    amb.messaggi.azzera();
    ASSERT_EQ(test::cancella_da_solo(pr, "regia2"), STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(pr, "giornale"), STATO_OK);

    EXPECT_FALSE(controlla_stampa_registro_acquisti(amb.ctx, pr, "15/03/2013"));
    EXPECT_FALSE(controlla_stampa_giornale(amb.ctx, pr, "15/03/2013"));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    for (const auto& m : amb.messaggi.chiamate) {
        EXPECT_NE(m.prompt.find("Posizione:  56"), std::string::npos) << m.prompt;
        EXPECT_NE(m.prompt.find("Archivio: progressivi"), std::string::npos) << m.prompt;
    }
}

}  // namespace
