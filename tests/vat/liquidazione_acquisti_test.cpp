// The settlement of the items the purchase save and the deferred payment write: a deferred purchase invoice is
// VAT deductible later in its month and deducted in the month it is paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "core/print/avvisi_stampa.h"
#include "postings/acquisti_prova.h"
#include "postings/iva_differita.h"
#include "vat/liquidazione.h"
#include "vat/stampe_per_sempre.h"

namespace {

class VatSettlementOfSavedPurchases : public ::testing::Test, public test::AcquistiProva {
protected:
    core::ControlloStampa vsp{ctx};

    std::vector<std::string> liquida(int mese) {
        vat::OpzioniLiquidazione o;
        o.numero = mese;
        o.anteprima = true;
        EXPECT_EQ(vat::liquida_periodo(ctx, vsp, o).esito, vat::EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
        std::vector<std::string> r;
        for (const auto& p : vsp.documento().pagine()) r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    static bool ha(const std::vector<std::string>& r, const std::string& riga) {
        return std::find(r.begin(), r.end(), riga) != r.end();
    }
    // Paid through the deferred payment on `data`, every open item of Bianchi.
    void paga(const std::string& data) {
        accounts::registra_nuova_voce(
            ctx, {accounts::Livello::Sottoconto, "Banca Popolare", "Ricavi diversi", "", {}});
        auto voci = postings::voci_aperte_parte(ctx, postings::differita_pagamento(), bianchi);
        ASSERT_FALSE(voci.empty());  // one item per instalment
        postings::IncassoDifferito p;
        p.data_registrazione = p.data_documento = data;
        p.numero = "B-1";
        p.descrizione = "Pagamento";
        p.cliente = "Bianchi Spa";
        p.contropartita = "Banca Popolare";
        for (const auto& v : voci) p.voci.push_back(v.chiave);
        auto pagato = postings::registra_incasso_differito(ctx, p, postings::differita_pagamento());
        ASSERT_EQ(pagato.esito, postings::EsitoDifferito::Registrato)
            << (pagato.errore ? pagato.errore->messaggio : std::string{}) << amb.messaggi.tutto();
    }
};

// The first dates a message names ("non anteriore al 31/03/2024").
std::set<std::string> date_dette(const std::string& testo) {
    static const std::regex data("non anteriore al (\\d\\d/\\d\\d/\\d{4})");
    std::set<std::string> dette;
    for (auto i = std::sregex_iterator(testo.begin(), testo.end(), data); i != std::sregex_iterator(); ++i)
        dette.insert((*i)[1]);
    return dette;
}

TEST_F(VatSettlementOfSavedPurchases, ADeferredInvoiceIsDeductibleInTheMonthItIsPaid) {
    postings::DocumentoAcquisto d = differita();  // registered 15/03/2024: 250,01 at 20 %, VAT 50
    ASSERT_EQ(postings::registra_acquisto(ctx, d).esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();

    auto marzo = liquida(3);
    EXPECT_TRUE(ha(marzo, "periodi successivi           250,01         50,00"));
    EXPECT_TRUE(ha(marzo, "Iva acquisti:                 0,00"));
    EXPECT_FALSE(ha(marzo, "corrente periodo         250,01         50,00"));

    // Paid in April through the deferred payment.
    paga("10/04/2024");

    auto aprile = liquida(4);
    EXPECT_TRUE(ha(aprile, "corrente periodo         250,01         50,00"));
    EXPECT_TRUE(ha(aprile, "Iva acquisti:                50,00"));
    EXPECT_FALSE(ha(aprile, "periodi successivi           250,01         50,00"));
    // March, settled again, still lists it as deductible later: it was bought then and paid after.
    EXPECT_TRUE(ha(liquida(3), "periodi successivi           250,01         50,00"));
}

// Settled by quarters: January's register, the first quarter and the journal to 31/03 printed for good, then
// a deferred invoice registered on 13/01 and paid in May. Its save, the second quarter's refusal and the
// journal's name one date, the first every book takes: the journal's last day printed, not February, which
// the register alone would take.
TEST_F(VatSettlementOfSavedPurchases, ALateDeferredInvoiceIsGivenOneDateByEveryBook) {
    ctx.data_oggi = "15/07/2024";
    postings::DocumentoAcquisto f1 = fattura();
    f1.data_registrazione = f1.data_documento = "10/01/2024";
    ASSERT_EQ(postings::registra_acquisto(ctx, f1).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "01"),
              core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1, {}, vat::TipoPeriodo::Trimestrale),
              core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::giornale_per_sempre(ctx, "20240101", "20240331"), core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();

    postings::DocumentoAcquisto f2 = differita();
    f2.numero = "F2";
    f2.protocollo = "43";
    f2.data_registrazione = f2.data_documento = "13/01/2024";
    const postings::RisultatoAcquisto salvato = postings::registra_acquisto(ctx, f2);
    ASSERT_EQ(salvato.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    const std::set<std::string> detta{"31/03/2024"};
    const std::string parola = core::testo_stampe_definitive(ctx, ctx.hnd_pr, salvato.registrato);
    EXPECT_EQ(date_dette(parola), detta) << parola;
    paga("15/05/2024");
    amb.messaggi.azzera();

    EXPECT_EQ(test::liquidazione_per_sempre(ctx, 2, {}, vat::TipoPeriodo::Trimestrale),
              core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(date_dette(amb.messaggi.tutto()), detta) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    EXPECT_NE(test::giornale_per_sempre(ctx, "20240401", "20240630"), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(date_dette(amb.messaggi.tutto()), detta) << amb.messaggi.tutto();
}

}  // namespace
