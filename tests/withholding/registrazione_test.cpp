// Registering withholding-tax entries: the computation, the numbered insert under "mra", the refusals, and the
// store's failures, on a company made by the program.
#include <gtest/gtest.h>

#include "core/controlli.h"
#include "core/messaggi.h"
#include "support/sql.h"
#include "withholding/elenco.h"
#include "withholding/registrazione.h"
#include "withholding/ritenute_prova.h"

namespace {

using core::Valuta;
using withholding::EsitoRitenuta;

TEST(WithholdingComputation, RoundsTheExactProductToTheCentHalvesAwayFromZero) {
    struct Caso {
        int64_t soggetto, non_soggetto, aliquota;  // cents, cents, hundredths of a percent
        int64_t ritenuta, corrisposto;             // cents
    };
    for (const Caso& c : std::vector<Caso>{
             {25, 0, 5000, 13, 12},
             {-25, 0, 5000, -13, -12},
             {285, 0, 1000, 29, 256},
             {205, 0, 3000, 62, 143},
             {5, 0, 2500, 1, 4},
             {100000, 0, 2000, 20000, 80000},
             {33333, 5000, 2000, 6667, 31666},
             {30000, 0, 0, 0, 30000},
         }) {
        auto r = withholding::calcola_ritenuta(Valuta::da_centesimi(c.soggetto), Valuta::da_centesimi(c.non_soggetto),
                                               Valuta::da_centesimi(c.aliquota));
        EXPECT_EQ(r.ritenuta, Valuta::da_centesimi(c.ritenuta)) << c.soggetto << " at " << c.aliquota;
        EXPECT_EQ(r.corrisposto, Valuta::da_centesimi(c.corrisposto)) << c.soggetto << " at " << c.aliquota;
    }
}

class WithholdingRegistration : public ::testing::Test {
protected:
    test::AziendaRitenute a;
    core::Contesto& ctx = a.ctx;
};

TEST_F(WithholdingRegistration, FourFeesAreNumberedFromTheCounterWithTheirPayeesCodes) {
    ASSERT_EQ(a.contatore(), 0);
    EXPECT_EQ(a.registra(a.dati("15/03/2011", "ROSSI MARIO", 100000, 20, 0, "Compenso marzo")), "00000001");
    EXPECT_EQ(a.contatore(), 1);
    EXPECT_EQ(a.registra(a.dati("02/01/2011", "rossi mario", 33333, 20, 5000, "Compenso gennaio")), "00000002");
    EXPECT_EQ(a.registra(a.dati("10/02/2011", "VERDI ANNA", 50000, 20, 0, "Provvigioni")), "00000003");
    EXPECT_EQ(a.registra(a.dati("20/02/2011", "NERI SPA", 30000, 0, 0, "Rimborso")), "00000004");
    EXPECT_EQ(a.contatore(), 4);
    EXPECT_TRUE(a.amb.messaggi.tutto().empty()) << a.amb.messaggi.tutto();

    auto v = a.voci();
    ASSERT_EQ(v.size(), 4u);
    const core::RecRitenuta& r = v[0].second;
    EXPECT_EQ(v[0].first, "00000001");
    EXPECT_EQ(r.data_registrazione, "20110315");
    EXPECT_EQ(r.codice_fornitore, a.rossi);
    EXPECT_EQ(r.chiave_fornitore_data, a.rossi + "20110315");
    EXPECT_EQ(r.importo_soggetto, 1000);
    EXPECT_EQ(r.importo_non_soggetto, 0);
    EXPECT_EQ(r.aliquota, 20);
    EXPECT_EQ(r.ritenuta, 200);
    EXPECT_EQ(r.importo_corrisposto, 800);
    EXPECT_EQ(r.causale, "Compenso marzo");
    EXPECT_EQ(r.riservato_10, 0);
    EXPECT_EQ(r.riservato_11 + r.riservato_12 + r.riservato_13, "");
    EXPECT_EQ(r.riservato_14 + r.riservato_15 + r.riservato_16 + r.riservato_17, 0);

    EXPECT_EQ(v[1].second.codice_fornitore, a.rossi);  // found through the name index, whatever the case
    EXPECT_EQ(v[1].second.ritenuta, 66.67);
    EXPECT_EQ(v[1].second.importo_corrisposto, 316.66);
    EXPECT_EQ(v[2].second.codice_fornitore, a.verdi);
    EXPECT_EQ(v[2].second.ritenuta, 100);
    EXPECT_EQ(v[2].second.importo_corrisposto, 400);
    EXPECT_EQ(v[3].second.codice_fornitore, a.neri);
    EXPECT_EQ(v[3].second.aliquota, 0);
    EXPECT_EQ(v[3].second.importo_corrisposto, 300);
}

TEST_F(WithholdingRegistration, AWithheldAmountTypedByHandIsStoredAsTypedAndThePaidAmountFollowsIt) {
    auto d = a.dati("15/03/2011", "ROSSI MARIO", 100000, 20, 5000, "");
    d.ritenuta_a_mano = Valuta::da_centesimi(15000);
    a.registra(d);
    auto v = a.voci();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].second.ritenuta, 150);
    EXPECT_EQ(v[0].second.importo_corrisposto, 900);
}

TEST_F(WithholdingRegistration, RefusalsWriteNothingAndUseNoNumber) {
    struct Caso {
        const char* data;
        const char* fornitore;
        int64_t soggetto;
        EsitoRitenuta esito;
        withholding::CampoRitenuta campo;
        const char* messaggio;  // shown, or "" none
    };
    using C = withholding::CampoRitenuta;
    const std::vector<Caso> casi{
        {"15/03/2011", "", 100000, EsitoRitenuta::Ignorata, C::Nessuno, ""},
        {"15/03/2011", "ROSSI MARIO", 0, EsitoRitenuta::Ignorata, C::Nessuno, ""},
        {"15/03/2010", "ROSSI MARIO", 100000, EsitoRitenuta::Rifiutata, C::Data, core::MSG_DATA_NON_VALIDA},
        {"31/04/2011", "ROSSI MARIO", 100000, EsitoRitenuta::Rifiutata, C::Data, core::MSG_DATA_NON_VALIDA},
        {"29/02/2011", "ROSSI MARIO", 100000, EsitoRitenuta::Rifiutata, C::Data, core::MSG_DATA_NON_VALIDA},
        {"12/__/2011", "ROSSI MARIO", 100000, EsitoRitenuta::Rifiutata, C::Data, core::MSG_DATA_NON_VALIDA},
        {"__/__/2011", "ROSSI MARIO", 100000, EsitoRitenuta::Rifiutata, C::Data, core::MSG_DATA_NON_VALIDA},
        {"15/03/2011", "XYZ", 100000, EsitoRitenuta::Rifiutata, C::Fornitore,
         withholding::MSG_FORNITORE_NON_REGISTRATO},
        {"15/03/2011", "O'Neil", 100000, EsitoRitenuta::Rifiutata, C::Fornitore,
         withholding::MSG_FORNITORE_NON_REGISTRATO},
        {"15/03/2011", "%", 100000, EsitoRitenuta::Rifiutata, C::Fornitore, withholding::MSG_FORNITORE_NON_REGISTRATO},
        {"15/03/2011", "x'); DELETE FROM ra; --", 100000, EsitoRitenuta::Rifiutata, C::Fornitore,
         withholding::MSG_FORNITORE_NON_REGISTRATO},
    };
    a.registra(a.dati("01/03/2011", "NERI SPA", 1000, 20, 0, "prima"));
    for (const Caso& c : casi) {
        a.amb.messaggi.azzera();
        auto r = withholding::registra_ritenuta(ctx, a.dati(c.data, c.fornitore, c.soggetto, 20, 0, "x"));
        EXPECT_EQ(r.esito, c.esito) << c.data << " " << c.fornitore;
        EXPECT_EQ(r.campo, c.campo) << c.data << " " << c.fornitore;
        const std::string mostrato = a.amb.messaggi.tutto();
        if (*c.messaggio)
            EXPECT_NE(mostrato.find(c.messaggio), std::string::npos) << c.data << " " << c.fornitore << mostrato;
        else
            EXPECT_TRUE(mostrato.empty()) << mostrato;
        EXPECT_EQ(a.voci().size(), 1u);
        EXPECT_EQ(a.contatore(), 1);
    }
}

TEST_F(WithholdingRegistration, AnyChartEntryIsAcceptedAtSaveTimeButOnlySuppliersAndAgentsPassTheField) {
    EXPECT_EQ(a.registra(a.dati("15/03/2011", "Gamma S.p.A.", 1000, 20, 0, "")), "00000001");
    EXPECT_EQ(a.voci()[0].second.codice_fornitore, a.gamma);
    EXPECT_FALSE(withholding::fornitore_da_segnalare(ctx, ""));
    EXPECT_FALSE(withholding::fornitore_da_segnalare(ctx, "ROSSI MARIO"));
    EXPECT_FALSE(withholding::fornitore_da_segnalare(ctx, "verdi anna"));
    EXPECT_TRUE(withholding::fornitore_da_segnalare(ctx, "Gamma S.p.A."));
    EXPECT_TRUE(withholding::fornitore_da_segnalare(ctx, "XYZ"));
}

TEST_F(WithholdingRegistration, ACounterBehindTheFileMovesPastTheNumbersTaken) {
    a.registra_quattro();
    core::File<core::RecRitenuta> ra;
    ASSERT_EQ(core::apri_ritenute(ctx, ra), core::STATO_OK);
    ASSERT_EQ(test::scrivi_da_solo(ra, "00000005", a.voci()[0].second, core::INSERISCI), core::STATO_OK);
    ra.chiudi();
    EXPECT_EQ(a.contatore(), 4);
    EXPECT_EQ(a.registra(a.dati("16/03/2011", "NERI SPA", 1000, 20, 0, "")), "00000006");
    EXPECT_EQ(a.contatore(), 6);
}

TEST_F(WithholdingRegistration, AMissingFileIsMadeAgainKeepingItsCounter) {
    ASSERT_EQ(a.amb.store.elimina(core::NomeArchivio::di_anno("2011", "AB", "ra")), core::STATO_OK);
    a.imposta_contatore(7);
    EXPECT_EQ(a.registra(a.dati("15/03/2011", "NERI SPA", 1000, 20, 0, "")), "00000008");
    // Without a counter the file's creation makes it at 0.
    ASSERT_EQ(a.amb.store.elimina(core::NomeArchivio::di_anno("2011", "AB", "ra")), core::STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(ctx.hnd_pr, withholding::CHIAVE_CONTATORE_MRA), core::STATO_OK);
    EXPECT_EQ(a.registra(a.dati("15/03/2011", "NERI SPA", 1000, 20, 0, "")), "00000001");
    EXPECT_TRUE(a.amb.messaggi.tutto().empty()) << a.amb.messaggi.tutto();
}

TEST_F(WithholdingRegistration, AFailedInsertIsReportedAndLeavesTheCounterAsItWas) {
    a.registra(a.dati("01/03/2011", "NERI SPA", 1000, 20, 0, ""));
    test::esegui_sql(a.percorso_anno(), "CREATE TRIGGER blocca BEFORE INSERT ON ra BEGIN SELECT RAISE(ABORT, 'no'); END;");
    auto r = withholding::registra_ritenuta(ctx, a.dati("15/03/2011", "ROSSI MARIO", 100000, 20, 0, ""));
    EXPECT_EQ(r.esito, EsitoRitenuta::Fallita);
    EXPECT_NE(a.amb.messaggi.tutto().find("8852"), std::string::npos) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.contatore(), 1);
    EXPECT_EQ(a.voci().size(), 1u);
    test::esegui_sql(a.percorso_anno(), "DROP TRIGGER blocca;");
    EXPECT_EQ(a.registra(a.dati("15/03/2011", "ROSSI MARIO", 100000, 20, 0, "")), "00000002");
}

TEST_F(WithholdingRegistration, AFailedCounterWriteIsReportedOnceAndWritesNothing) {
    test::esegui_sql(a.percorso_anno(),
                     "CREATE TRIGGER blocca BEFORE UPDATE ON pr WHEN NEW.chiave = 'mra' BEGIN SELECT RAISE(ABORT, "
                     "'no'); END;"
                     "CREATE TRIGGER blocca2 BEFORE INSERT ON pr WHEN NEW.chiave = 'mra' BEGIN SELECT RAISE(ABORT, "
                     "'no'); END;");
    auto r = withholding::registra_ritenuta(ctx, a.dati("15/03/2011", "ROSSI MARIO", 100000, 20, 0, ""));
    EXPECT_EQ(r.esito, EsitoRitenuta::Fallita);
    const std::string m = a.amb.messaggi.tutto();
    EXPECT_NE(m.find("8110"), std::string::npos) << m;
    EXPECT_EQ(m.find("8852"), std::string::npos) << m;
    EXPECT_EQ(a.contatore(), 0);
    EXPECT_TRUE(a.voci().empty());
}

TEST(WithholdingLeapYear, TheTwentyNinthOfFebruaryOf2020IsADateOfThatYear) {
    test::AziendaRitenute a("2020");
    EXPECT_EQ(a.registra(a.dati("29/02/2020", "ROSSI MARIO", 1000, 20, 0, "")), "00000001");
    EXPECT_EQ(a.voci()[0].second.data_registrazione, "20200229");
}

}  // namespace
