// The upgrade of purchase lines written before they carried their share: each takes the share its own posting
// shows, whatever the table says since; a line whose posting shows nothing takes its print's, else the
// table's.
#include "vat/quote_registrate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "journal/movimenti.h"
#include "postings/acquisti_prova.h"
#include "postings/revisione_acquisti.h"
#include "support/sql.h"
#include "vat/formato_righe.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_annuale.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampe_per_sempre.h"

namespace {

using test::euro;
using Quote = std::map<std::pair<std::string, std::string>, int16_t>;

// How a posting's two sums split a document's codes: only a split that gives both sums, and a code only when
// every such split puts it on the same side.
TEST(VatPostedShares, ACodeIsShownOnlyWhereEverySplitOfThePostingPutsIt) {
    using Iva = std::map<std::string, core::Valuta>;
    const struct {
        const char* nome;
        vat::IvaPostata postata;
        Iva iva;
        std::map<std::string, bool> attese;
    } casi[] = {
        {"one code each side",
         {euro("22"), euro("11")},
         {{"22", euro("22")}, {"IN", euro("11")}},
         {{"22", false}, {"IN", true}}},
        {"a credit note", {euro("-22"), {}}, {{"22", euro("-22")}}, {{"22", false}}},
        {"a code without VAT", {euro("44"), {}}, {{"22", euro("44")}, {"IN", {}}}, {{"22", false}}},
        {"two codes either way", {euro("11"), euro("11")}, {{"A", euro("11")}, {"B", euro("11")}}, {}},
        {"no VAT posted", {}, {{"22", euro("22")}}, {}},
        {"sums no split gives", {euro("20"), euro("13")}, {{"22", euro("22")}, {"IN", euro("11")}}, {}},
    };
    for (const auto& c : casi) EXPECT_EQ(vat::indetraibili_postati(c.postata, c.iva), c.attese) << c.nome;
}

class VatOldPurchaseShares : public ::testing::Test, public test::AcquistiProva {
protected:
    core::ControlloStampa vsp{ctx};

    void SetUp() override { ctx.data_oggi = "30/06/2024"; }

    // An invoice of Rossi Forniture Srl registered on `data` (its document date too) under `protocollo`.
    postings::DocumentoAcquisto documento(const std::string& numero, const std::string& data,
                                          const std::string& protocollo,
                                          std::initializer_list<postings::RigaFattura> righe) {
        postings::DocumentoAcquisto d;
        d.data_registrazione = d.data_documento = data;
        d.numero = numero;
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = protocollo;
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        std::copy(righe.begin(), righe.end(), d.righe.begin());
        d.totale = postings::ricalcola_totale(d.righe);
        return d;
    }
    std::string registra(postings::DocumentoAcquisto d) {
        const postings::RisultatoAcquisto r = postings::registra_acquisto(ctx, d);
        EXPECT_EQ(r.esito, postings::EsitoAcquisto::Registrato)
            << d.numero << amb.messaggi.tutto() << (r.errore ? r.errore->messaggio : "");
        return r.numero;
    }
    // A code's share changed straight in the table, as an earlier version let a code in use be changed.
    void quota_come_prima(const std::string& codice, int quota) {
        test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                         "UPDATE civa SET percentuale_indetraibile = " + std::to_string(quota) +
                             " WHERE codice_iva = '" + codice + "'");
    }
    // The folder as that version left it: purchase lines without their share, marked format 1.
    void come_formato_1() {
        test::registro_acquisti_formato_1(amb.dir.dir() + "2024AB.sqlite");
        test::esegui_sql(amb.dir.dir() + "comuni.sqlite", "PRAGMA user_version = 1");
    }
    // The folder as the release after format 1 left it: lines carrying a share, without their period.
    void come_formato_2() {
        const std::string anno = amb.dir.dir() + "2024AB.sqlite";
        for (const char* t : {"ia", "iv", "ic"}) test::togli_campi(anno, t, {"periodo_liquidazione"});
        test::marchi_formato(amb.dir.dir(), 2);
    }
    // Document number and code -> share.
    Quote quote() {
        Quote q;
        for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
            q[{r.numero_documento, r.codice_iva}] = r.percentuale_indetraibile;
        return q;
    }
    std::vector<std::string> righe() {
        std::vector<std::string> r;
        for (const auto& p : vsp.documento().pagine()) r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    // The first line of figures under a section's title.
    std::string sotto(const std::string& titolo) {
        const auto r = righe();
        const auto t = std::find(r.begin(), r.end(), titolo);
        return r.end() - t > 2 ? *(t + 2) : std::string{};
    }
    core::Valuta acquisti_del_mese(int mese) {
        vat::OpzioniLiquidazione o;
        o.numero = mese;
        o.anteprima = true;
        vsp.azzera();
        const vat::RisultatoLiquidazione r = vat::liquida_periodo(ctx, vsp, o);
        EXPECT_EQ(r.esito, vat::EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
        return r.saldo.acquisti;
    }
    // The VAT the posting `numero` put on `conto`, debit less credit.
    core::Valuta sul_conto(const std::string& numero, const char* conto) {
        core::Valuta v;
        for (const auto& [k, r] : test::tutti_i_record(ctx, core::MOV_CONTABILI))
            if (r.numero_registrazione == numero && r.codice_conto == conto)
                v += core::Valuta::da_double(r.importo_dare) - core::Valuta::da_double(r.importo_avere);
        return v;
    }
};

class VatOldPurchaseSharesByAccount : public VatOldPurchaseShares, public ::testing::WithParamInterface<bool> {};

// Invoice F-12 and its credit note registered in April with code 22 deductible and code IN not; then both
// codes changed in the table. Whether the non-deductible VAT was posted on "Iva indetraibile" or on the rows'
// own accounts, each line keeps what its posting shows, and is named; April's register, its settlement and
// the year deduct F-12's 22 % VAT less the note's, and a revision of F-12's description alone posts it as
// before.
TEST_P(VatOldPurchaseSharesByAccount, AnOldLineTakesTheShareItsPostingShows) {
    if (GetParam()) ctx.rec_param_lettura.costo_iva_indetraibile = "s";
    const std::string f12 = registra(
        documento("F-12", "15/04/2024", "26",
                  {riga("Merci c/acquisti", "500", "22", "110"), riga("Spese di trasporto", "50", "IN", "11")}));
    postings::DocumentoAcquisto nota = nota_credito();
    nota.data_registrazione = nota.data_documento = "20/04/2024";
    nota.fornitore = "Rossi Forniture Srl";
    nota.protocollo = "27";
    nota.riferimento_numero = "F-12";
    nota.riferimento_data = "15/04/2024";
    registra(nota);
    quota_come_prima("22", 100);
    quota_come_prima("IN", 0);
    come_formato_1();

    const vat::AggiornamentoArchivi a = vat::aggiorna_archivi(amb.store, 1);
    ASSERT_EQ(a.stato, core::STATO_OK) << a.percorso;
    EXPECT_EQ(quote(), (Quote{{{"F-12", "22"}, 0}, {{"F-12", "IN"}, 100}, {{"NC-3", "22"}, 0}}));
    ASSERT_EQ(a.nominate.size(), 3u) << testing::PrintToString(a.nominate);
    EXPECT_EQ(a.nominate[0],
              "Azienda AB, anno 2024, registro iva acquisti: registrazione con protocollo 26 del 15/04/2024, "
              "documento n. F-12 del 15/04/2024, codice 22: la sua registrazione contabile porta l'iva come "
              "detraibile, la tabella dei codici iva la dà indetraibile al 100%; resta detraibile.");
    EXPECT_NE(a.nominate[1].find("codice IN: la sua registrazione contabile porta l'iva come indetraibile, la "
                                 "tabella dei codici iva la dà detraibile; resta indetraibile al 100%."),
              std::string::npos)
        << a.nominate[1];
    EXPECT_NE(a.nominate[2].find("documento n. NC-3"), std::string::npos) << a.nominate[2];

    vat::OpzioniRegistro o;
    o.mese = "04";
    o.anteprima = true;
    vsp.azzera();
    ASSERT_EQ(vat::stampa_registro_iva_acquisti(ctx, vsp, o), vat::EsitoRegistro::Stampato) << amb.messaggi.tutto();
    EXPECT_EQ(sotto("IVA NORMALE"), "22                       400,00         88,00");
    EXPECT_EQ(sotto("IVA INDETRAIBILE"), "22                        50,00         11,00");
    EXPECT_EQ(acquisti_del_mese(4), euro("88"));
    vat::OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    vsp.azzera();
    EXPECT_EQ(vat::liquida_anno(ctx, vsp, annuale).saldo.acquisti, euro("88"));

    postings::AcquistoRegistrato originale;
    ASSERT_EQ(postings::carica_acquisto(ctx, f12, postings::TipoAcquisto::Fattura, originale), core::STATO_OK);
    postings::DocumentoAcquisto rivisto = originale.documento;
    rivisto.descrizione = "Fattura acquisto rivista";
    const postings::RisultatoAcquisto r = postings::registra_acquisto(ctx, rivisto, &originale);
    ASSERT_EQ(r.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(sul_conto(r.numero, accounts::CONTO_IVA_ACQUISTI), euro("110"));
}

INSTANTIATE_TEST_SUITE_P(, VatOldPurchaseSharesByAccount, ::testing::Bool());

// Rows of code IN with no VAT typed beside a deductible row: their posting shows nothing of IN. March's IN
// line takes the share March's settlement printed for good kept, April's the table's as it stands; none is
// named.
TEST_F(VatOldPurchaseShares, ALineItsPostingShowsNothingOfTakesThePrintsElseTheTables) {
    registra(documento("M-1", "10/03/2024", "26",
                       {riga("Merci c/acquisti", "200", "22", "44"), riga("Spese di trasporto", "100", "IN", "0")}));
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    registra(documento("M-2", "10/04/2024", "27", {riga("Spese di trasporto", "100", "IN", "0")}));
    quota_come_prima("IN", 0);
    come_formato_1();

    const vat::AggiornamentoArchivi a = vat::aggiorna_archivi(amb.store, 1);
    ASSERT_EQ(a.stato, core::STATO_OK) << a.percorso;
    EXPECT_EQ(quote(), (Quote{{{"M-1", "22"}, 0}, {{"M-1", "IN"}, 100}, {{"M-2", "IN"}, 0}}));
    EXPECT_TRUE(a.nominate.empty()) << testing::PrintToString(a.nominate);
}

// The release between upgraded F-12's lines from the table, which had made 22 non-deductible and IN deductible
// since: they carry 100 and 0, against what their posting shows. Each takes its posting's share again, and is
// named; M-2's IN line, whose posting shows nothing of IN, keeps the share it carries, whatever the table says.
TEST_F(VatOldPurchaseShares, ALineCarryingTheTablesShareTakesItsPostingsAgain) {
    registra(documento("F-12", "15/04/2024", "26",
                       {riga("Merci c/acquisti", "500", "22", "110"), riga("Spese di trasporto", "50", "IN", "11")}));
    registra(documento("M-2", "20/04/2024", "27", {riga("Spese di trasporto", "100", "IN", "0")}));
    quota_come_prima("22", 100);
    quota_come_prima("IN", 0);
    test::esegui_sql(amb.dir.dir() + "2024AB.sqlite",
                     "UPDATE ia SET percentuale_indetraibile = CASE codice_iva WHEN '22' THEN 100 ELSE 0 END "
                     "WHERE numero_documento = 'F-12'");
    come_formato_2();

    const vat::AggiornamentoArchivi a = vat::aggiorna_archivi(amb.store, 2);
    ASSERT_EQ(a.stato, core::STATO_OK) << a.percorso;
    EXPECT_EQ(quote(), (Quote{{{"F-12", "22"}, 0}, {{"F-12", "IN"}, 100}, {{"M-2", "IN"}, 100}}));
    ASSERT_EQ(a.nominate.size(), 2u) << testing::PrintToString(a.nominate);
    EXPECT_EQ(a.nominate[0],
              "Azienda AB, anno 2024, registro iva acquisti: registrazione con protocollo 26 del 15/04/2024, "
              "documento n. F-12 del 15/04/2024, codice 22: la sua registrazione contabile porta l'iva come "
              "detraibile, la riga la portava indetraibile al 100%; resta detraibile.");
    EXPECT_NE(a.nominate[1].find("codice IN: la sua registrazione contabile porta l'iva come indetraibile, la riga "
                                 "la portava detraibile; resta indetraibile al 100%."),
              std::string::npos)
        << a.nominate[1];
    EXPECT_EQ(acquisti_del_mese(4), euro("110"));
}

}  // namespace
