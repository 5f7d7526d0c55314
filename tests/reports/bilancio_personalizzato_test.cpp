// The custom balance sheet's previous-year column: 2024 posted and closed into 2025, the scheme computed over a
// period of 2025 beside the whole of 2024.
#include <gtest/gtest.h>

#include "companies/nuovo_anno.h"
#include "core/foglio_prova.h"
#include "office/foglio.h"
#include "reports/bilancio_personalizzato.h"
#include "reports/chiusure_prova.h"
#include "reports/schemi_bilancio.h"
#include "support/istanza.h"

namespace {

using test::AziendaChiusure;

struct FinestraProva : core::FinestraFoglio {
    office::FoglioCalcolo sheet;
    bool visibile() const override { return false; }
    void scarica() override { sheet = office::FoglioCalcolo(); }
    void nascondi() override {}
    void ripristina() override {}
    std::string nome() const override { return sheet.nome(); }
    core::Foglio& foglio() override { return sheet; }
};

class AnnoPrecedente : public ::testing::Test {
protected:
    AziendaChiusure a;
    core::Contesto& ctx = a.ctx;
    FinestraProva finestra;
    test::AvviatoreRegistrato avviatore;

    void registra() {
        reports::Schema s(reports::RIGHE_SCHEMA);
        s[0] = {"Ricavi", "", {{'+', a.c.at("Ricavi vendite")}}};
        s[1] = {"Costi", "", {{'+', a.c.at("Merci c/acquisti")}, {'-', a.c.at("Abbuoni su acquisti")}}};
        s[2] = {"Margine", "B1-B2", {}};
        ASSERT_EQ(reports::registra_schema(ctx, "Ridotto", s), core::STATO_OK) << a.amb.messaggi.tutto();
    }
    reports::OpzioniPersonalizzato opzioni() {
        reports::OpzioniPersonalizzato o;
        o.nome = "Ridotto";
        o.dalla = "01/01/" + ctx.anno_lavoro;
        o.alla = "31/03/" + ctx.anno_lavoro;
        o.anno_precedente = true;
        return o;
    }
};

TEST_F(AnnoPrecedente, ColumnCComputesTheWholePreviousYear) {
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << a.amb.messaggi.tutto();
    a.scegli("2025");
    a.posta("20250110", {a.riga("Cassa", "50", "0"), a.riga("Ricavi vendite", "0", "50")});
    registra();
    a.amb.messaggi.azzera();
    ASSERT_TRUE(reports::anno_precedente_presente(ctx));
    ASSERT_EQ(reports::carica_bilancio_personalizzato(ctx, opzioni(), finestra, avviatore),
              reports::EsitoFoglio::Caricato);
    EXPECT_EQ(a.amb.messaggi.tutto(), "");
    const office::FoglioCalcolo& g = finestra.sheet;
    EXPECT_EQ(g.valore(1, 2).numero, 50);
    EXPECT_EQ(g.valore(1, 3).numero, 251);   // 250,50 of 2024, half away from zero
    EXPECT_EQ(g.valore(2, 3).numero, 1120);  // 1200 - |-80|
    EXPECT_EQ(g.formula(3, 3), "C1-C2");
    EXPECT_EQ(g.valore(3, 3).numero, -869);
    EXPECT_EQ(g.valore(3, 2).numero, 50);
    // 2024's chart holds its whole year's totals, the working year's chart the period's.
    core::File<core::RecPianoConti> pc;
    ASSERT_EQ(pc.apri(*ctx.store, core::NomeArchivio::di_anno("2024", ctx.codice_azienda, "pc")), core::STATO_OK);
    core::RecPianoConti r;
    ASSERT_EQ(pc.leggi_uguale(a.c.at("Ricavi vendite"), r), core::STATO_OK);
    EXPECT_DOUBLE_EQ(r.importo_periodo, -250.50);
    pc.chiudi();
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(a.c.at("Ricavi vendite"), r), core::STATO_OK);
    EXPECT_DOUBLE_EQ(r.importo_periodo, -50);
}

TEST_F(AnnoPrecedente, AMissingPreviousYearIsReportedOnceAndNotCreated) {
    registra();
    a.amb.messaggi.azzera();
    EXPECT_FALSE(reports::anno_precedente_presente(ctx));
    ASSERT_EQ(reports::carica_bilancio_personalizzato(ctx, opzioni(), finestra, avviatore),
              reports::EsitoFoglio::Caricato);
    // One report (its "ERRORE DOS" box and its error box), no message per account.
    int errori = 0;
    for (const auto& m : a.amb.messaggi.chiamate) errori += m.titolo == "Errore durante operazione sugli archivi";
    EXPECT_EQ(errori, 1) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.amb.messaggi.tutto().find("Una voce"), std::string::npos);
    EXPECT_FALSE(ctx.store->esiste_database(core::Ambito::Anno, ctx.codice_azienda, "2023"));
    EXPECT_EQ(finestra.sheet.valore(1, 2).numero, 251);
    EXPECT_EQ(finestra.sheet.testo(1, 3) + finestra.sheet.testo(3, 3), "");  // column C left empty
}

}  // namespace

namespace {

// A new company lists the supplied scheme, and the scheme runs over the predefined chart without a missing account.
TEST(SchemaFornito, ANewCompanyComputesTheSuppliedScheme) {
    AziendaChiusure a;
    const auto nomi = reports::elenca_schemi(a.ctx);
    ASSERT_TRUE(nomi.has_value());
    ASSERT_EQ(*nomi, std::vector<std::string>{"Bilancio riclassificato"});
    a.amb.messaggi.azzera();
    FinestraProva finestra;
    test::AvviatoreRegistrato avviatore;
    reports::OpzioniPersonalizzato o{"Bilancio riclassificato", "01/01/2024", "31/12/2024"};
    ASSERT_EQ(reports::carica_bilancio_personalizzato(a.ctx, o, finestra, avviatore), reports::EsitoFoglio::Caricato);
    EXPECT_EQ(a.amb.messaggi.tutto(), "");
    const office::FoglioCalcolo& g = finestra.sheet;
    EXPECT_EQ(g.testo(10, 1), "A) Valore della produzione");
    EXPECT_EQ(g.valore(10, 2).numero, 331);  // 250,50 of sales and 80 of discounts, each whole euro half up
    EXPECT_EQ(g.formula(12, 2), "B10-B11");
    EXPECT_EQ(g.valore(3, 2).numero, 1500);  // 1500,25 from the customer
}

}  // namespace

namespace {

// Another PC posts on the bank between the run's computation of the period totals and their writing: the
// posting keeps its running totals, and the period totals are the run's own.
TEST(PeriodoConcorrente, APostingByAnotherStoreDuringARunKeepsItsTotals) {
    AziendaChiusure a;
    core::Contesto& ctx = a.ctx;
    const std::string banca = a.c.at("Banca c/c"), banche = a.c.at("Banche");
    reports::TotaliLivelli totali;
    ASSERT_EQ(reports::calcola_importi_periodo(ctx, "20240101", "20241231", totali), core::STATO_OK);

    {
        test::IstanzaProva altro(a.amb.dir.dir());
        core::MessaggiRegistrati messaggi;
        altro.ctx.messaggi = &messaggi;
        ASSERT_EQ(altro.scegli(test::AZIENDA_CHIUSURE, "2024"), 0) << messaggi.tutto();
        journal::RigaMovimento dare = a.riga("Banca c/c", "100", "0"), avere = a.riga("Capitale sociale", "0", "100");
        for (auto* r : {&dare, &avere}) r->data_documento = "20240601";
        journal::PrimaNota pn(altro.ctx);
        std::string numero;
        ASSERT_EQ(pn.registra({"20240601", journal::CAUSALE_MOVIMENTO_GENERICO, {dare, avere}, {}}, numero),
                  core::STATO_OK)
            << messaggi.tutto();
    }

    reports::ImportiPeriodo importi;
    ASSERT_EQ(reports::scrivi_importi_periodo(ctx, totali, importi), core::STATO_OK) << a.amb.messaggi.tutto();
    const core::RecPianoConti r = a.conto(banca);
    EXPECT_DOUBLE_EQ(r.progressivo_dare, 10969.50);  // 10869,50 and the other PC's 100
    EXPECT_DOUBLE_EQ(r.saldo_finale, 10100);
    EXPECT_DOUBLE_EQ(a.conto(banche).saldo_finale, 10100);
    EXPECT_DOUBLE_EQ(r.importo_periodo, 10000);  // the run's figure
    EXPECT_EQ(importi.at(banca), core::Valuta::da_centesimi(1000000));
    EXPECT_DOUBLE_EQ(a.conto(banche).importo_periodo, 10000);
}

}  // namespace
