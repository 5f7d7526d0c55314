// A register line carries the settlement period that counted it: every settlement, its reprint, the yearly
// settlement, the VAT situation and the register print count it there, and a reprint gives back what it
// printed. The upgrade writes the period on the lines of a folder written before, from the prints for good
// that counted them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "companies/nuovo_anno.h"
#include "core/primo_avvio.h"
#include "postings/acquisti_prova.h"
#include "postings/revisione_acquisti.h"
#include "support/archivi_prova.h"
#include "support/sql.h"
#include "support/stampe_prova.h"
#include "vat/azienda_iva.h"
#include "vat/formato_righe.h"
#include "vat/fuori_totali.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_annuale.h"
#include "vat/stampe_per_sempre.h"

namespace {

using namespace vat;
using core::Valuta;

Valuta euro(const char* t) { return *Valuta::da_testo(t); }

std::vector<std::string> righe(const core::ControlloStampa& vsp) {
    std::vector<std::string> r;
    for (const auto& p : vsp.documento().pagine()) r.insert(r.end(), p.begin(), p.end());
    return r;
}

bool ha(const std::vector<std::string>& r, const std::string& riga) {
    return std::find(r.begin(), r.end(), riga) != r.end();
}

// The period each purchase line carries, by protocol and code.
template <class C>
std::map<std::pair<std::string, std::string>, std::string> periodi_acquisti(C& ctx) {
    std::map<std::pair<std::string, std::string>, std::string> out;
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
        out[{r.numero_protocollo, r.codice_iva}] = r.periodo_liquidazione;
    return out;
}

class VatLinePeriod : public ::testing::Test, public test::AcquistiProva {
  protected:
    core::ControlloStampa vsp{ctx};

    postings::DocumentoAcquisto acquisto(const char* registrato, const char* numero, const char* protocollo,
                                         const char* codice, const char* iva) {
        postings::DocumentoAcquisto d = fattura();
        d.data_registrazione = registrato;
        d.data_documento = registrato;
        d.numero = numero;
        d.protocollo = protocollo;
        d.righe.assign(postings::RIGHE_FATTURA_ACQUISTO, {});
        d.righe[0] = riga("Merci c/acquisti", "100", codice, iva);
        d.totale = postings::ricalcola_totale(d.righe);
        return d;
    }
    Valuta anno_acquisti() {
        OpzioniLiquidazioneAnnuale o;
        o.anteprima = true;
        vsp.azzera();
        const RisultatoLiquidazione r = liquida_anno(ctx, vsp, o);
        EXPECT_EQ(r.esito, EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
        return r.saldo.acquisti;
    }
};

// February settled for good while code 4 was deductible and unused; code 4 then made non-deductible; a
// purchase of 4,00 VAT on code 4 registered late on 20/02, which the journal's print holds (built by hiding
// the settlements while the journal went out), is taken by March. Counted where March counted it, not by
// February's print: the VAT situation and the year deduct 22,00 + 0,00, and February's register shows it
// non-deductible, as registered.
TEST_F(VatLinePeriod, ALateLineCountsInThePeriodThatTookIt) {
    auto f1 = acquisto("15/02/2024", "F-1", "42", "22", "22");
    ASSERT_EQ(postings::registra_acquisto(ctx, f1).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 2), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET percentuale_indetraibile = 100 WHERE codice_iva = '4'");
    auto f2 = acquisto("20/02/2024", "F-2", "43", "4", "4");
    ASSERT_EQ(postings::registra_acquisto(ctx, f2).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    test::sposta_stampe(ctx, core::LIBRO_LIQUIDAZIONE, "nascosto");
    ASSERT_EQ(test::giornale_per_sempre(ctx, "20240101", "20240229"), core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    test::sposta_stampe(ctx, "nascosto", core::LIBRO_LIQUIDAZIONE);
    amb.messaggi.azzera();

    const std::optional<SituazioneIva> prima = situazione_del_periodo(ctx, TipoPeriodo::Mensile, 3);
    ASSERT_TRUE(prima);
    EXPECT_EQ(prima->iva_acquisti, Valuta());
    EXPECT_EQ(anno_acquisti(), euro("22"));

    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(periodi_acquisti(ctx), (std::map<std::pair<std::string, std::string>, std::string>{
                                         {{"00042", "22"}, "M02"}, {{"00043", "4"}, "M03"}}));
    EXPECT_EQ(anno_acquisti(), euro("22"));
    const std::optional<SituazioneIva> marzo = situazione_del_periodo(ctx, TipoPeriodo::Mensile, 3);
    ASSERT_TRUE(marzo);
    EXPECT_EQ(marzo->iva_acquisti, Valuta());
    EXPECT_EQ(marzo->saldo_precedente, euro("22"));

    // February's register, printed after March took the line, shows it where it was registered.
    OpzioniRegistro o;
    o.mese = "02";
    o.sezione = "1";
    o.anteprima = true;
    vsp.azzera();
    ASSERT_EQ(stampa_registro_iva_acquisti(ctx, vsp, o), EsitoRegistro::Stampato) << amb.messaggi.tutto();
    const auto registro = righe(vsp);
    const auto indetraibile = std::find(registro.begin(), registro.end(), "IVA INDETRAIBILE");
    ASSERT_NE(indetraibile, registro.end()) << testing::PrintToString(registro);
    EXPECT_TRUE(std::any_of(indetraibile, registro.end(), [](const std::string& r) {
        return r.find("4,00") != std::string::npos;
    })) << testing::PrintToString(registro);
}

// A purchase of January settled for good, its description then revised: its new lines keep January's period,
// so January still counts it and February takes nothing of it again.
TEST_F(VatLinePeriod, ARevisionKeepsThePeriodThatCountedTheDocument) {
    auto f1 = acquisto("15/01/2024", "F-1", "42", "22", "22");
    const postings::RisultatoAcquisto r = postings::registra_acquisto(ctx, f1);
    ASSERT_EQ(r.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    postings::AcquistoRegistrato o;
    ASSERT_EQ(postings::carica_acquisto(ctx, r.numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
    postings::DocumentoAcquisto d = o.documento;
    d.descrizione = "Fattura rivista";
    ASSERT_EQ(postings::registra_acquisto(ctx, d, &o).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    EXPECT_EQ(periodi_acquisti(ctx),
              (std::map<std::pair<std::string, std::string>, std::string>{{{"00042", "22"}, "M01"}}));
    OpzioniLiquidazione op;
    op.anteprima = true;
    for (const auto& [mese, detratta] : {std::pair{1, "22"}, std::pair{2, "0"}}) {
        SCOPED_TRACE(mese);
        op.numero = mese;
        vsp.azzera();
        const RisultatoLiquidazione l = liquida_periodo(ctx, vsp, op);
        ASSERT_EQ(l.esito, EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
        EXPECT_EQ(l.saldo.acquisti, euro(detratta));
        EXPECT_TRUE(l.presi.empty()) << testing::PrintToString(l.presi);
    }
}

// January and February settled for good with a credit of 22,00; then the previous year's credit set by hand,
// code 22 made non-deductible and a sale registered late into January. The reprint for good of January gives
// back what it printed (nothing carried in, a credit of 22,00) and stores nothing: February is not told to be
// settled again, and the late sale is left to the first period still open.
TEST_F(VatLinePeriod, AReprintGivesBackWhatItPrintedAndStoresNothing) {
    auto f1 = acquisto("15/01/2024", "F-1", "42", "22", "22");
    ASSERT_EQ(postings::registra_acquisto(ctx, f1).esito, postings::EsitoAcquisto::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 2), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    ASSERT_EQ(registra_credito_anno_precedente(ctx, euro("100")), EsitoSaldo::Registrato)
        << amb.messaggi.tutto();
    const std::string saldi = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "si"));
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET percentuale_indetraibile = 100 WHERE codice_iva = '22'");
    test::Registri{ctx}.vendita("01", "22", 100, 22, "1");
    amb.messaggi.azzera();

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto(),
              "La liquidazione iva di Gennaio è già stampata in definitivo: stampare di nuovo in "
              "definitivo?");
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "si")), saldi);

    OpzioniLiquidazione o;
    o.numero = 1;
    o.anteprima = true;
    vsp.azzera();
    const RisultatoLiquidazione gennaio = liquida_periodo(ctx, vsp, o);
    ASSERT_EQ(gennaio.esito, EsitoLiquidazione::Stampata) << amb.messaggi.tutto();
    EXPECT_EQ(gennaio.saldo.acquisti, euro("22"));
    EXPECT_EQ(gennaio.saldo.vendite, Valuta());
    EXPECT_EQ(gennaio.saldo.precedente, Valuta());
    EXPECT_TRUE(ha(righe(vsp), "Iva a credito:               22,00")) << testing::PrintToString(righe(vsp));
}

// Two years of a folder of the previous release, whose shared table stored code Q4 as typed, "Q4 ": January's
// purchase register, printed for good in each year without keeping its pages, counted no line of code Q4 in its
// totals, as that release looked codes up as typed. Every year's upgrade reads the table as it stood before the
// upgrade began, whichever year's step comes first: each keeps its purchase of code Q4 out of January's totals.
TEST_F(VatLinePeriod, EveryYearOfAnUpgradeReadsTheTableAsItStoodBefore) {
    core::RecCodiceIva q4;
    q4.codice_iva = "Q4";
    q4.aliquota = 4;
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "24", q4, core::SCRIVI), core::STATO_OK);
    const std::vector<std::string> anni{"2024", "2025"};
    for (const std::string& anno : anni) {
        if (anno != anni.front()) {
            ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
            ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", anno), shell::EsitoConferma::Aperta)
                << amb.messaggi.tutto();
        }
        const std::string data = "10/01/" + anno;
        postings::DocumentoAcquisto d = acquisto(data.c_str(), "Q-1", "1", "Q4", "4");
        ASSERT_EQ(postings::registra_acquisto(ctx, d).esito, postings::EsitoAcquisto::Registrato)
            << amb.messaggi.tutto();
        ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Acquisti, "01"), core::EsitoDefinitiva::Valida)
            << amb.messaggi.tutto();
        // As that release left the year: no copy of the print's pages, lines without share or period.
        const std::string file = amb.dir.dir() + anno + "AB.sqlite";
        test::esegui_sql(file, "DELETE FROM sp WHERE chiave LIKE '=%'");
        test::registro_acquisti_formato_1(file);
    }
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET codice_iva = 'Q4 ' WHERE codice_iva = 'Q4'; PRAGMA user_version = 1");

    const AggiornamentoArchivi a = aggiorna_archivi(amb.store, 1);
    ASSERT_EQ(a.stato, core::STATO_OK) << a.percorso;
    for (const std::string& anno : anni) {
        ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", anno), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        const auto righe = test::tutti_i_record(ctx, core::IVA_ACQUISTI);
        ASSERT_EQ(righe.size(), 1u) << anno;
        std::vector<std::string> fuori;
        for (const auto& [chiave, r] : test::tutti_i_record(ctx, core::STAMPE_DEFINITIVE))
            if (chiave.starts_with("+") && r.libro == core::libro_registro(true, "1") && !r.stato_prima.empty())
                fuori.push_back(r.stato_prima);
        RigheFuoriTotali attese;
        attese.aggiungi(righe[0].second.numero_protocollo, "Q4", euro("100"), euro("4"));
        EXPECT_EQ(fuori, std::vector<std::string>{attese.testo()}) << anno;
    }
}

// A folder of the previous release, brought back to format 1: its print for good of January listed sale 1,
// whose code was typed "22 ", but counted it in no sum (that release compared codes as typed; built by
// printing it with no code and typing the code afterwards). The upgrade gives every other line its period,
// names sale 1, and leaves it to the first period still open; January's reprint gives back what January
// printed, and the year counts the sale once.
TEST(VatLinePeriodUpgrade, ALineAnOldPrintLeftOutIsNamedAndSettledByTheFirstOpenPeriod) {
    test::AziendaIva az;
    core::Contesto& ctx = az.ctx;
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    az.registri.acquisto("01", "22", 100, 12, "1");
    core::RecIvaVendite vendita;
    vendita.mese = "01";
    vendita.numero_fattura = "00001";
    vendita.data_fattura = "20240110";
    vendita.codice_iva = "";
    vendita.aliquota = " 22";
    vendita.imponibile = 1000;
    vendita.imposta = 220;
    vendita.registro = "1";
    az.registri.vendita(vendita);
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();

    // Back to format 1: no share, no period, the code as typed.
    const std::string anno = az.amb.dir.dir() + "2024AB.sqlite";
    test::esegui_sql(anno, "UPDATE iv SET codice_iva = '22 '");
    test::registro_acquisti_formato_1(anno);
    std::vector<std::string> nominate;
    ASSERT_EQ(aggiorna_anno(az.amb.store, "AB", "2024", 1, nominate), core::STATO_OK);
    ASSERT_EQ(nominate.size(), 1u) << testing::PrintToString(nominate);
    EXPECT_NE(nominate[0].find("fattura n. 1"), std::string::npos) << nominate[0];
    EXPECT_NE(nominate[0].find("di Gennaio"), std::string::npos) << nominate[0];
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
        EXPECT_EQ(r.periodo_liquidazione, "M01");
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_VENDITE))
        EXPECT_EQ(r.periodo_liquidazione, "");

    core::ControlloStampa vsp{ctx};
    OpzioniLiquidazione o;
    o.anteprima = true;
    o.numero = 1;
    const RisultatoLiquidazione gennaio = liquida_periodo(ctx, vsp, o);
    ASSERT_EQ(gennaio.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
    EXPECT_EQ(gennaio.saldo.vendite, Valuta());
    EXPECT_EQ(gennaio.saldo.acquisti, euro("12"));

    // Both yearly settlements name it as the period that takes it does, while that period is open and once it
    // holds it.
    auto anno_lo_nomina = [&](const std::vector<std::string>& periodo, const char* quando) {
        const std::vector<std::string> nomina = righe_documenti_presi(periodo);
        ASSERT_FALSE(nomina.empty());
        for (const bool differita : {false, true}) {
            vsp.azzera();
            const RisultatoLiquidazione r = differita ? liquida_anno_differita(ctx, vsp, {})
                                                      : liquida_anno(ctx, vsp, {});
            ASSERT_EQ(r.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
            const std::vector<std::string> anno = righe(vsp);
            EXPECT_NE(std::search(anno.begin(), anno.end(), nomina.begin() + 1, nomina.end()), anno.end())
                << quando << (differita ? ", con iva differita" : "") << ", l'anno chiude con:\n"
                << testing::PrintToString(std::vector<std::string>(anno.end() - 6, anno.end()));
        }
    };

    // February takes it, names it, and holds it once settled.
    o.numero = 2;
    vsp.azzera();
    const RisultatoLiquidazione febbraio = liquida_periodo(ctx, vsp, o);
    ASSERT_EQ(febbraio.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
    EXPECT_EQ(febbraio.saldo.vendite, euro("220"));
    EXPECT_EQ(febbraio.presi.size(), 1u) << testing::PrintToString(febbraio.presi);
    anno_lo_nomina(febbraio.presi, "febbraio aperto");
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 2), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_VENDITE))
        EXPECT_EQ(r.periodo_liquidazione, "M02");
    vsp.azzera();
    const RisultatoLiquidazione ristampa = liquida_periodo(ctx, vsp, o);
    EXPECT_EQ(ristampa.presi, febbraio.presi);
    anno_lo_nomina(ristampa.presi, "febbraio liquidato");

    // January reprinted for good: its balance untouched.
    const std::string saldi = test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si"));
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    EXPECT_EQ(test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si")), saldi);

    OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    vsp.azzera();
    const RisultatoLiquidazione tutto = liquida_anno(ctx, vsp, annuale);
    EXPECT_EQ(tutto.saldo.vendite, euro("220"));
    EXPECT_EQ(tutto.saldo.acquisti, euro("12"));
}

}  // namespace
