// The settlement of the items the purchase save and the deferred payment write: a deferred purchase invoice is
// VAT deductible later in its month and deducted in the month it is paid.
#include <gtest/gtest.h>

#include <algorithm>

#include "postings/acquisti_prova.h"
#include "postings/iva_differita.h"
#include "vat/liquidazione.h"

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
};

TEST_F(VatSettlementOfSavedPurchases, ADeferredInvoiceIsDeductibleInTheMonthItIsPaid) {
    postings::DocumentoAcquisto d = differita();  // registered 15/03/2024: 250,01 at 20 %, VAT 50
    ASSERT_EQ(postings::registra_acquisto(ctx, d).esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();

    auto marzo = liquida(3);
    EXPECT_TRUE(ha(marzo, "periodi successivi           250,01         50,00"));
    EXPECT_TRUE(ha(marzo, "Iva acquisti:                 0,00"));
    EXPECT_FALSE(ha(marzo, "corrente periodo         250,01         50,00"));

    // Paid in April through the deferred payment.
    accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare", "Ricavi diversi", "", {}});
    auto voci = postings::voci_aperte_parte(ctx, postings::differita_pagamento(), bianchi);
    ASSERT_FALSE(voci.empty());  // one item per instalment
    postings::IncassoDifferito p;
    p.data_registrazione = "10/04/2024";
    p.numero = "B-1";
    p.data_documento = "10/04/2024";
    p.descrizione = "Pagamento";
    p.cliente = "Bianchi Spa";
    p.contropartita = "Banca Popolare";
    for (const auto& v : voci) p.voci.push_back(v.chiave);
    auto pagato = postings::registra_incasso_differito(ctx, p, postings::differita_pagamento());
    ASSERT_EQ(pagato.esito, postings::EsitoDifferito::Registrato)
        << (pagato.errore ? pagato.errore->messaggio : std::string{}) << amb.messaggi.tutto();

    auto aprile = liquida(4);
    EXPECT_TRUE(ha(aprile, "corrente periodo         250,01         50,00"));
    EXPECT_TRUE(ha(aprile, "Iva acquisti:                50,00"));
    EXPECT_FALSE(ha(aprile, "periodi successivi           250,01         50,00"));
    // March, settled again, still lists it as deductible later: it was bought then and paid after.
    EXPECT_TRUE(ha(liquida(3), "periodi successivi           250,01         50,00"));
}

}  // namespace
