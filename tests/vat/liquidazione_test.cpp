// The settlement engine: the balance rules, the apportionment, the classifier of deferred items, the slot
// matching, and runs of the periodic settlement on "Rossi Srl" 2024 with their definitive writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/primo_avvio.h"
#include "core/store/records/saldi_iva.h"
#include "support/archivi_prova.h"
#include "support/processi.h"
#include "support/sql.h"
#include "vat/azienda_iva.h"
#include "vat/liquidazione.h"
#include "core/nomi.h"
#include "vat/liquidazione_voci.h"
#include "vat/formato_righe.h"
#include "vat/liquidazione_annuale.h"
#include "vat/liquidazione_registro.h"
#include "vat/stampe_per_sempre.h"
#include "vat/registri_manuali.h"
#include "vat/stampa_registro_acquisti.h"

namespace {

using namespace vat;
using core::Valuta;

Valuta euro(const char* t) { return *Valuta::da_testo(t); }

TEST(VatSettlementBalance, RoundingProRataInterestAndWhatADefinitiveRunKeeps) {
    struct Caso {
        const char* nome;
        DatiSaldo d;
        const char* saldo;
        const char* detraibile;
        const char* interessi;  // "" none
        const char* registrato;
    } casi[] = {
        {"whole euros; the previous balance keeps its cents",
         {euro("0,37"), euro("1234,49"), euro("1500,50"), euro("0,5"), true, {}, {}, euro("25,82")},
         "-267,63", "1234", "", "0"},
        {"pro-rata 33 % to the cent", {{}, euro("1234,56"), {}, {}, false, 33, {}, euro("25,82")}, "407,40",
         "407,40", "", "407,40"},
        {"pro-rata on whole euros", {{}, euro("1234,56"), {}, {}, true, 33, {}, euro("25,82")}, "408", "408", "",
         "408"},
        {"debit below the minimum is kept", {{}, {}, euro("20"), {}, false, {}, euro("1"), euro("25,82")}, "-20",
         "0", "", "-20"},
        {"debit at the minimum: no interest, not kept",
         {{}, {}, euro("25,82"), {}, false, {}, euro("1"), euro("25,82")}, "-25,82", "0", "", "0"},
        {"interest on a debit above the minimum", {{}, {}, euro("100"), {}, false, {}, euro("1"), euro("25,82")},
         "-100", "0", "1", "0"},
        {"interest to the cent, half away from zero",
         {{}, {}, euro("100,50"), {}, false, {}, euro("1,5"), euro("25,82")}, "-100,50", "0", "1,51", "0"},
        {"zero with a minimum is written as 0", {euro("10"), {}, euro("10"), {}, false, {}, {}, euro("25,82")}, "0",
         "0", "", "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const Saldo s = calcola_saldo(c.d);
        EXPECT_EQ(s.saldo, euro(c.saldo));
        EXPECT_EQ(s.detraibile, euro(c.detraibile));
        if (*c.interessi) {
            ASSERT_TRUE(s.interessi);
            EXPECT_EQ(*s.interessi, euro(c.interessi));
            EXPECT_EQ(s.totale_a_debito, *s.interessi + s.saldo.assoluto());
        } else {
            EXPECT_FALSE(s.interessi);
        }
        EXPECT_EQ(saldo_da_registrare(s, c.d.minimo), euro(c.registrato));
    }
}

TEST(VatSettlementApportionment, SharesKeepFourDecimalsAndEachRowsVatIsRoundedToTheCent) {
    TabellaRegistro t{};
    t[0].codice.codice_iva = "22";
    t[0].codice.aliquota = 22;
    t[3].codice.codice_iva = "10";
    t[3].codice.aliquota = 10;
    const CodiciRegistrati c(t);
    SommeCodici a;
    ASSERT_TRUE(a.aggiungi(c, "01", "22", "", 1000, 220));
    ASSERT_TRUE(a.aggiungi(c, "01", "10", "", 500, 50));
    auto v = ripartisci_corrispettivi(a, euro("3540"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].imponibile, euro("2000"));
    EXPECT_EQ(v[0].imposta, euro("440"));
    EXPECT_EQ(v[1].imponibile, euro("1000"));
    EXPECT_EQ(v[1].imposta, euro("100"));

    // 100 over one rate of 22: share 81,9672, VAT 18,03 (not 18,0378 + 0,005 kept at four decimals).
    SommeCodici una;
    ASSERT_TRUE(una.aggiungi(c, "01", "22", "", 10, 2.2));
    v = ripartisci_corrispettivi(una, euro("100"));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].imponibile, euro("81,9672"));
    EXPECT_EQ(v[0].imposta, euro("18,03"));

    // Purchases that add up to nothing or less give no rows.
    SommeCodici nulle;
    ASSERT_TRUE(nulle.aggiungi(c, "01", "22", "", 100, 22));
    ASSERT_TRUE(nulle.aggiungi(c, "01", "10", "", -200, -20));
    EXPECT_TRUE(ripartisci_corrispettivi(nulle, euro("100")).empty());
}

// A line counts once, under its code folded ("v1 " is "V1"), in the first slot that holds it; a free slot never
// matches; a code the table no longer has counts after the table's codes, under its own name, by the rate and
// share the line carries.
TEST(VatSettlementSlots, AFreeSlotNeverMatchesAndALineCountsOnce) {
    TabellaRegistro t{};
    t[1].codice.codice_iva = "v1";
    t[2].codice.codice_iva = "V1";
    const CodiciRegistrati c(t);
    SommeCodici s;
    EXPECT_FALSE(s.aggiungi(c, "01", "", "", 50, 0));
    EXPECT_TRUE(s.aggiungi(c, "01", "V1", " 22", 100, 22));
    EXPECT_TRUE(s.aggiungi(c, "01", "v1 ", " 22", 10, 2.2));
    EXPECT_TRUE(s.aggiungi(c, "01", "V2", " 10", 100, 10, 100));
    ASSERT_EQ(s.righe.size(), 2u);
    EXPECT_EQ(s.righe[0].codice.slot, 1u);
    EXPECT_EQ(s.righe[0].imponibile, euro("110"));
    EXPECT_EQ(s.righe[1].codice.slot, static_cast<std::size_t>(NUMERO_SLOT));
    EXPECT_EQ(std::tie(s.righe[1].codice.codice.codice_iva, s.righe[1].codice.codice.descrizione),
              std::make_tuple("V2", "V2"));
    EXPECT_EQ(s.righe[1].codice.codice.aliquota, 10);
    EXPECT_TRUE(s.righe[1].codice.indetraibile());
}

TEST(VatSettlementDeferred, ItemsOfThePeriodNowOrLater) {
    const PeriodoIva marzo = periodo_iva("2024", TipoPeriodo::Mensile, 3);
    struct Caso {
        const char* data;
        const char* incasso;
        ClasseSospesa classe;
    } casi[] = {
        {"20240310", "", ClasseSospesa::Successiva},
        {"20240310", "20240320", ClasseSospesa::NelPeriodo},
        {"20240310", "20240401", ClasseSospesa::Successiva},
        {"20231215", "20240320", ClasseSospesa::NelPeriodo},
        {"20231215", "", ClasseSospesa::Fuori},
        {"20240215", "20240220", ClasseSospesa::Fuori},
        {"20240405", "20240320", ClasseSospesa::Fuori},
        {"20240331", "20240331", ClasseSospesa::NelPeriodo},
        // Collected before its document: settled with the document.
        {"20240318", "20240220", ClasseSospesa::NelPeriodo},
        {"20240218", "20240120", ClasseSospesa::Fuori},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(classifica_sospesa(marzo, c.data, c.incasso), c.classe) << c.data << " " << c.incasso;
    // The item of 18/02 collected on 20/01 belongs to February: settled there, not left as still to collect.
    EXPECT_EQ(classifica_sospesa(periodo_iva("2024", TipoPeriodo::Mensile, 2), "20240218", "20240120"),
              ClasseSospesa::NelPeriodo);
}

// ---- Runs on a company

// A printer that lets a test act between the end of the document and the definitive write.
struct StampanteProva : core::Stampante {
    std::function<void()> alla_stampa;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override {
        if (alla_stampa) alla_stampa();
        return true;
    }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

class VatSettlementRun : public ::testing::Test {
protected:
    test::AziendaIva az;
    core::Contesto& ctx = az.ctx;
    StampanteProva stampante;
    core::ControlloStampa vsp{ctx, &stampante};

    void SetUp() override {
        ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
        ctx.rec_param_lettura.importo_minimo_iva = 25.82;
        az.amb.messaggi.azzera();
    }
    core::RecSaldiIva saldi() {
        core::RecSaldiIva s;
        core::File<core::RecSaldiIva> si;
        EXPECT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        EXPECT_EQ(si.leggi_uguale("1", s), core::STATO_OK);
        core::chiudi_saldi_iva(ctx, si);
        return s;
    }
    std::vector<std::string> righe() {
        std::vector<std::string> r;
        for (const auto& p : vsp.documento().pagine()) r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    bool stampata(const std::string& riga) {
        auto r = righe();
        return std::find(r.begin(), r.end(), riga) != r.end();
    }
    // A run; a definitive one is then printed and stored on its own, which meets the settlement's rule (the
    // store's outcome in `scrittura`).
    RisultatoLiquidazione liquida(TipoPeriodo tipo, int numero, bool definitiva,
                                  std::function<void(OpzioniLiquidazione&)> cambia = {}) {
        OpzioniLiquidazione o;
        o.tipo = tipo;
        o.numero = numero;
        o.definitiva = definitiva;
        if (cambia) cambia(o);
        scrittura.reset();
        RisultatoLiquidazione r = liquida_periodo(ctx, vsp, o);
        if (definitiva && r.esito == EsitoLiquidazione::Stampata && vsp.stampa_documento())
            scrittura = registra_liquidazione(ctx, o, r);
        return r;
    }
    std::optional<EsitoSaldo> scrittura;
    // A definitive settlement through core::stampa_definitiva, printed at once.
    core::EsitoDefinitiva per_sempre(TipoPeriodo tipo, int numero,
                                     const std::function<void(OpzioniLiquidazione&)>& cambia = {}) {
        OpzioniLiquidazione o;
        o.tipo = tipo;
        o.numero = numero;
        o.definitiva = true;
        if (cambia) cambia(o);
        SaldoLiquidazione d(ctx, o);
        stampe = 0;
        return core::stampa_definitiva(
            ctx, d,
            [&] {
                const RisultatoLiquidazione r = liquida_periodo(ctx, vsp, o);
                d.da_liquidazione(r);
                return r.esito == EsitoLiquidazione::Stampata;
            },
            [&] {
                ++stampe;
                return vsp.stampa_documento();
            });
    }
    std::string si() { return test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si")); }
    int stampe = 0;
};

TEST_F(VatSettlementRun, DefinitiveRunsCarryTheBalanceFromPeriodToPeriod) {
    ASSERT_EQ(registra_credito_anno_precedente(ctx, euro("1000")), EsitoSaldo::Registrato);
    auto& r = az.registri;
    r.acquisto("01", "22", 200, "1");
    r.vendita("01", 1500, "1");
    r.acquisto("02", "22", 500, "1");
    r.vendita("02", 480, "1");
    r.vendita("03", 40, "1");
    r.vendita("04", 100, "1");

    struct Passo {
        int mese;
        bool definitiva;
        const char* riga;
        int campo;
        const char* valore;
    } passi[] = {
        {1, true, "Iva a debito:               300,00", 1, "0"},
        {2, true, "Iva a credito:               20,00", 2, "20"},
        {3, true, "Iva a debito:                20,00", 3, "-20"},
        {4, false, "Debito precedente :          20,00", 4, "0"},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.mese);
        auto e = liquida(TipoPeriodo::Mensile, p.mese, p.definitiva);
        ASSERT_EQ(e.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
        EXPECT_TRUE(stampata(p.riga)) << testing::PrintToString(righe());
        EXPECT_EQ(scrittura.has_value(), p.definitiva);
        core::RecSaldiIva letti = saldi();
        EXPECT_EQ(campo_saldi(letti, p.campo), euro(p.valore).in_double());
    }
    EXPECT_TRUE(stampata("Iva a debito:               120,00"));
    EXPECT_EQ(saldi().credito_anno_precedente, 1000);

    // February again, after its question, with a sale registered late into it: the reprint gives back what
    // February printed and stores nothing; March, settled on it, stands.
    r.vendita("02", 120, "1");
    vsp.azzera();
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_EQ(az.amb.messaggi.tutto(), "La liquidazione iva di Febbraio è già stampata in definitivo: stampare di "
                                       "nuovo in definitivo?");
    az.amb.messaggi.azzera();
    EXPECT_TRUE(stampata("Iva a credito:               20,00")) << testing::PrintToString(righe());
    EXPECT_EQ(saldi().saldo_periodo_02, 20);
    EXPECT_EQ(saldi().saldo_periodo_03, -20);

    // The second quarter carries field 1 and charges interest on a debit above the minimum.
    auto e = liquida(TipoPeriodo::Trimestrale, 2, false, [](OpzioniLiquidazione& o) {
        o.interessi = true;
        o.tasso_interessi = euro("1");
    });
    ASSERT_EQ(e.esito, EsitoLiquidazione::Stampata);
    EXPECT_TRUE(stampata("Credito precedente:           0,00"));
    EXPECT_TRUE(stampata("Interessi:                    1,00"));
    EXPECT_TRUE(stampata("Totale a debito:            101,00"));
    EXPECT_TRUE(az.amb.messaggi.chiamate.empty()) << az.amb.messaggi.tutto();
}

// Which earlier period a definitive settlement waits for, read from the year alone: a period with VAT entries, or
// carrying in a balance that no later field takes over; periods with nothing to settle do not hold it up.
TEST(VatSettlementSequence, AnEarlierPeriodWithSomethingToSettleIsWaitedFor) {
    const auto M = TipoPeriodo::Mensile;
    const auto T = TipoPeriodo::Trimestrale;
    const struct {
        const char* nome;
        std::vector<int> mesi_con_iva;
        std::vector<std::pair<int, double>> campi;  // field of "si", value
        std::vector<const char*> stampate;
        TipoPeriodo tipo;
        int numero;
        int atteso;
        Attesa perche;
    } casi[] = {
        {"an empty year", {}, {}, {}, M, 12, 0, Attesa::Nessuna},
        {"January with VAT", {1}, {}, {}, M, 2, 1, Attesa::Registrazioni},
        {"January with VAT, settled", {1}, {}, {"M01"}, M, 2, 0, Attesa::Nessuna},
        {"an empty month between", {1, 3}, {}, {"M01"}, M, 4, 3, Attesa::Registrazioni},
        {"the previous year's credit carried by January", {}, {{13, 1000}}, {}, M, 3, 1, Attesa::Saldo},
        {"a credit carried by an empty February", {}, {{1, 50}}, {"M01"}, M, 3, 2, Attesa::Saldo},
        {"a debit below the minimum carried likewise", {}, {{1, -20}}, {"M01"}, M, 4, 2, Attesa::Saldo},
        {"February's balance set by hand takes over",
         {},
         {{13, 1000}, {2, 150}},
         {},
         M,
         3,
         0,
         Attesa::Nessuna},
        {"a later period is no reason to wait", {5}, {}, {}, M, 3, 0, Attesa::Nessuna},
        {"the first quarter's months", {3}, {}, {}, T, 2, 1, Attesa::Registrazioni},
        {"the first quarter settled", {3}, {{1, 10}}, {"T1"}, T, 3, 2, Attesa::Saldo},
        {"January with VAT before a settled February is closed",
         {1},
         {{13, 1000}},
         {"M02"},
         M,
         3,
         0,
         Attesa::Nessuna},
        {"after a settled February, March waits", {1, 3}, {}, {"M02"}, M, 4, 3, Attesa::Registrazioni},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ContenutoAnno anno;
        for (int m : c.mesi_con_iva) anno.mesi_con_iva[static_cast<std::size_t>(m)] = true;
        for (const auto& [campo, valore] : c.campi) campo_saldi(anno.saldi, campo) = valore;
        std::vector<core::RecStampaDefinitiva> stampate;
        for (const char* p : c.stampate) {
            core::RecStampaDefinitiva r;
            r.periodo = p;
            stampate.push_back(r);
        }
        const PeriodoInAttesa a = periodo_in_attesa(anno, c.tipo, c.numero, stampate);
        EXPECT_EQ(a.numero, c.atteso);
        EXPECT_EQ(a.perche, c.perche);
    }
}

// The settlement's rule of what comes next, met by a caller of the definitive sequence with no window.
class VatSettlementForGood : public VatSettlementRun {};

// January to April settled monthly for good; a quarter for good is then refused, said, and no balance is touched
// (February's credit stays); the months go on.
TEST_F(VatSettlementForGood, AYearSettledByMonthsRefusesAQuarter) {
    auto& r = az.registri;
    r.acquisto("01", "22", 100, "1");
    r.acquisto("02", "22", 110, "1");
    r.vendita("03", 320, "1");
    r.vendita("04", 320.74, "1");
    r.vendita("05", 185.90, "1");
    for (int m = 1; m <= 4; ++m)
        ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, m), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    ASSERT_EQ(saldi().saldo_periodo_01, 100);
    ASSERT_EQ(saldi().saldo_periodo_02, 210);
    const std::string prima = si();
    for (int q : {2, 3, 1}) {
        SCOPED_TRACE(q);
        az.amb.messaggi.azzera();
        EXPECT_EQ(per_sempre(TipoPeriodo::Trimestrale, q), core::EsitoDefinitiva::Annullata);
        EXPECT_EQ(stampe, 0);
        EXPECT_EQ(az.amb.messaggi.tutto(), "La liquidazione iva del 2024 è stampata in definitivo per mesi: nello "
                                           "stesso anno non si può stampare in definitivo una liquidazione "
                                           "trimestrale");
        EXPECT_EQ(si(), prima);
    }
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 5), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
}

// The other way round: the first quarter for good, then a month is refused; and the second quarter waits for
// nothing but the first.
TEST_F(VatSettlementForGood, AYearSettledByQuartersRefusesAMonth) {
    az.registri.acquisto("02", "22", 110, "1");
    ASSERT_EQ(per_sempre(TipoPeriodo::Trimestrale, 1), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    ASSERT_EQ(saldi().saldo_periodo_01, 110);
    const std::string prima = si();
    for (int m : {4, 1, 2}) {
        SCOPED_TRACE(m);
        az.amb.messaggi.azzera();
        EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, m), core::EsitoDefinitiva::Annullata);
        EXPECT_EQ(az.amb.messaggi.tutto(), "La liquidazione iva del 2024 è stampata in definitivo per trimestri: "
                                           "nello stesso anno non si può stampare in definitivo una liquidazione "
                                           "mensile");
        EXPECT_EQ(si(), prima);
    }
    // The third quarter waits for the second, which carries the first's credit.
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Trimestrale, 3), core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(az.amb.messaggi.tutto(), "La liquidazione iva del 2° trimestre non è stampata in definitivo e ha un "
                                       "saldo da riportare: va stampata in definitivo prima di quella del 3° "
                                       "trimestre, perché ogni periodo riporta il saldo del precedente");
    EXPECT_EQ(si(), prima);
    EXPECT_EQ(per_sempre(TipoPeriodo::Trimestrale, 2), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(per_sempre(TipoPeriodo::Trimestrale, 3), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(saldi().saldo_periodo_03, 110);
}

// February for good while January, with VAT, is not: refused, naming January, nothing printed or stored; January
// then February go. March and April, with nothing to settle, do not hold May up.
TEST_F(VatSettlementForGood, AnEarlierPeriodWithVatIsSettledFirst) {
    az.registri.acquisto("01", "22", 220, "1");
    az.registri.vendita("02", 400, "1");
    const std::string prima = si();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(stampe, 0);
    EXPECT_EQ(az.amb.messaggi.tutto(), "La liquidazione iva di Gennaio non è stampata in definitivo e ha "
                                       "registrazioni iva: va stampata in definitivo prima di quella di Febbraio, "
                                       "perché ogni periodo riporta il saldo del precedente");
    EXPECT_EQ(si(), prima);
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 1), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(saldi().saldo_periodo_01, 220);
    EXPECT_EQ(saldi().saldo_periodo_02, 0);  // a debit above the minimum
    az.registri.vendita("05", 10, "1");
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 5), core::EsitoDefinitiva::Valida);
    EXPECT_EQ(stampe, 1);
    EXPECT_EQ(az.amb.messaggi.tutto(), "");
}

// February for good while January held nothing (passed over); a January purchase since. January for good is
// refused naming February, nothing printed or stored, the store on its own refusing it alike; the settlement
// is proposed for March, which waits for the late purchase, named, until it is registered in March: its credit
// then counts there. Past December the advice is the next year.
TEST_F(VatSettlementForGood, NoPeriodIsSettledForGoodAfterALaterOne) {
    az.registri.vendita("02", 400, "1");
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    core::RecIvaAcquisti tardivo;
    tardivo.mese = "01";
    tardivo.numero_protocollo = "00001";
    tardivo.data_registrazione = "20/01/2024";
    tardivo.numero_documento = "F-1";
    tardivo.data_documento = "18/01/2024";
    tardivo.codice_iva = "22";
    tardivo.imponibile = 1000;
    tardivo.imposta = 220;
    tardivo.registro = "1";
    az.registri.acquisto(tardivo);
    const std::string prima = si();
    const std::string rifiuto =
        "La liquidazione iva di Febbraio è stampata in definitivo: quella di Gennaio non si può più stampare "
        "in "
        "definitivo, perché la liquidazione di Febbraio ha già riportato il saldo senza di essa. Un "
        "documento che "
        "cade in un periodo liquidato va registrato con una data di registrazione non anteriore al 01/03/2024";
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 1), core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(stampe, 0);
    EXPECT_EQ(az.amb.messaggi.tutto(), rifiuto);
    EXPECT_EQ(si(), prima);

    az.amb.messaggi.azzera();
    OpzioniLiquidazione gennaio;
    gennaio.numero = 1;
    gennaio.definitiva = true;
    RisultatoLiquidazione r = liquida_periodo(ctx, vsp, gennaio);
    ASSERT_EQ(r.esito, EsitoLiquidazione::Stampata);
    EXPECT_EQ(registra_liquidazione(ctx, gennaio, r), EsitoSaldo::Fallito);
    EXPECT_EQ(az.amb.messaggi.tutto(), rifiuto);
    EXPECT_EQ(si(), prima);

    const std::optional<PeriodoLiquidazione> proposto = liquidazione_da_proporre(ctx, TipoPeriodo::Mensile);
    ASSERT_TRUE(proposto);
    EXPECT_EQ(proposto->numero, 3);
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(stampe, 0);
    EXPECT_EQ(az.amb.messaggi.tutto(),
              "La liquidazione iva di Marzo non si può stampare in definitivo: l'acquisto con protocollo 1 (sezione "
              "1) registrato il 20/01/2024, documento n. F-1 del 18/01/2024 cade in un periodo già chiuso dalla "
              "liquidazione iva di Febbraio e non è in nessuna liquidazione. Va annullato (Iva > Annullamento "
              "registrazione) e registrato di nuovo con "
              "una data di registrazione non anteriore al 01/03/2024");
    EXPECT_EQ(si(), prima);
    // Nor does the purchase register print January for good while it holds the purchase: once printed, no
    // revision could move it into a settlement.
    az.amb.messaggi.azzera();
    EXPECT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Acquisti, "01"), core::EsitoDefinitiva::Annullata);
    EXPECT_NE(az.amb.messaggi.tutto().find(
                  "ha documenti di un periodo già liquidato in definitivo che nessuna liquidazione contiene: "
                  "l'acquisto con protocollo 1 (sezione 1) registrato il 20/01/2024"),
              std::string::npos)
        << az.amb.messaggi.tutto();
    EXPECT_EQ(si(), prima);
    // Held by no print, its line can go; registered in March, March carries its credit.
    ASSERT_EQ(annulla_righe_documento(ctx, {Registro::Acquisti, "1", "1", ""}), core::STATO_OK);
    tardivo.mese = "03";
    tardivo.data_registrazione = "05/03/2024";
    az.registri.acquisto(tardivo);
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_EQ(saldi().saldo_periodo_03, 220);
    az.amb.messaggi.azzera();
    EXPECT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Acquisti, "01"), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();

    for (int m = 4; m <= 12; ++m) {
        az.registri.vendita(std::string(m < 10 ? "0" : "") + std::to_string(m), 10, "1");
        ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, m), core::EsitoDefinitiva::Valida) << m;
    }
    EXPECT_FALSE(liquidazione_da_proporre(ctx, TipoPeriodo::Mensile));
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 1), core::EsitoDefinitiva::Annullata);
    EXPECT_NE(
        az.amb.messaggi.tutto().find("ha già riportato il saldo senza di essa. Nessun periodo del 2024 può più "
                                     "prendere il documento"),
        std::string::npos)
        << az.amb.messaggi.tutto();
}

// Every kind of VAT document a settlement counts, left out of February settled for good (a sale, the receipts of
// 31 January by their document's month, a purchase's deferred VAT paid in February), holds March up, each named;
// a document of March itself does not. A settlement kept before its documents were recorded holds its periods
// whole: the same year then goes on.
TEST_F(VatSettlementForGood, EveryKindOfLateDocumentIsNamedAndOldSettlementsHoldTheirPeriods) {
    auto vendita = [&](const char* mese, const char* numero, const char* data) {
        core::RecIvaVendite r;
        r.mese = mese;
        r.numero_fattura = numero;
        r.data_fattura = data;
        r.data_registrazione = data;
        r.codice_iva = "22";
        r.imponibile = 100;
        r.imposta = 22;
        r.registro = "1";
        az.registri.vendita(r);
    };
    vendita("02", "00001", "10/02/2024");
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    vendita("01", "00002", "25/01/2024");
    core::RecIvaCorrispettivi c;
    c.mese = "01";
    c.numero_documento = "00003";
    c.data_documento = "20240131";
    c.codice_iva = "22";
    c.imponibile = 50;
    c.imposta = 11;
    c.registro = "1";
    c.chiave_registro_numero = "100003";
    az.registri.corrispettivo(c);
    az.registri.sospesa_acquisto("20240110", "20240215", 30);
    vendita("03", "00004", "05/03/2024");
    const std::string prima = si();

    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Annullata);
    EXPECT_EQ(stampe, 0);
    const std::string detto = az.amb.messaggi.tutto();
    for (const char* nome : {"la fattura n. 2 (sezione 1) del 25/01/2024, registrata il 25/01/2024",
                             "il corrispettivo n. 3 (sezione 1) del 31/01/2024",
                             "l'iva sospesa del documento n.  del 10/01/2024, pagata il 15/02/2024"})
        EXPECT_NE(detto.find(nome), std::string::npos) << nome << "\n" << detto;
    EXPECT_EQ(detto.find("fattura n. 4"), std::string::npos) << detto;
    // Each by the date that places it in a settlement, the first day March takes.
    for (const char* data : {"registrata il 25/01/2024 (con una data di registrazione non anteriore al 01/03/2024)",
                             "del 31/01/2024 (con una data del documento non anteriore al 01/03/2024)",
                             "pagata il 15/02/2024 (con una data del pagamento non anteriore al 01/03/2024)"})
        EXPECT_NE(detto.find(data), std::string::npos) << data << "\n" << detto;
    EXPECT_NE(detto.find("cadono in un periodo già chiuso dalla liquidazione iva di Febbraio e non sono in nessuna "
                         "liquidazione. Ciascuno va registrato di nuovo, con la sua revisione o, se senza "
                         "registrazione di prima nota, annullato (Iva > Annullamento registrazione), con la data "
                         "detta"),
              std::string::npos)
        << detto;
    EXPECT_EQ(si(), prima);

    // February as a settlement recorded before its documents were kept.
    test::esegui_sql(az.amb.dir.dir() + "2024AB.sqlite", "DELETE FROM sp WHERE chiave LIKE '+%';");
    az.amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
}

// March settled for good, then code 22 made non-deductible by an earlier version: March printed again gives back what it first showed,
// stores the same balance, and its VAT situation shows its print's figures; April carries that credit and counts
// its own purchases of code 22 by the table as it is now. A print kept before its codes were counts by the table
// as it is now.
TEST_F(VatSettlementForGood, ACodeChangedAfterASettlementCountsFromTheFirstPeriodNotSettled) {
    az.registri.acquisto("03", "22", 1100, 242, "1");
    az.registri.acquisto("03", "10", 100, 10, "1");
    az.registri.vendita("03", "10", 0, 5, "1");
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    const std::string marzo = "Iva a credito:              247,00";
    ASSERT_TRUE(stampata(marzo)) << testing::PrintToString(righe());

    az.cambia_codice_come_prima(0, 22, true);
    az.registri.acquisto("04", "22", 500, 110, "1");
    az.registri.vendita("04", "10", 0, 7, "1");

    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_TRUE(stampata(marzo)) << testing::PrintToString(righe());
    EXPECT_EQ(saldi().saldo_periodo_03, 247);
    const std::optional<SituazioneIva> situazione = situazione_del_periodo(ctx, TipoPeriodo::Mensile, 3);
    ASSERT_TRUE(situazione);
    EXPECT_EQ(situazione->iva_acquisti, euro("252"));
    EXPECT_EQ(situazione->risultato(), euro("247"));

    const RisultatoLiquidazione aprile = liquida(TipoPeriodo::Mensile, 4, false);
    ASSERT_EQ(aprile.esito, EsitoLiquidazione::Stampata);
    EXPECT_TRUE(stampata("Credito precedente:         247,00")) << testing::PrintToString(righe());
    EXPECT_EQ(aprile.saldo.acquisti, Valuta());
    EXPECT_EQ(aprile.saldo.saldo, euro("240"));
    EXPECT_EQ(situazione_del_periodo(ctx, TipoPeriodo::Mensile, 4)->risultato(), euro("240"));

    // A print stored before its codes were kept is made again by what its lines carry.
    test::esegui_sql(az.amb.dir.dir() + "2024AB.sqlite", "UPDATE sp SET stato_prima = '' WHERE chiave LIKE '+%';");
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_TRUE(stampata(marzo)) << testing::PrintToString(righe());
}

// The receipts of March apportioned by its purchases, settled for good: code 22 made non-deductible since by an
// earlier version, March
// printed again apportions them as it first did.
TEST_F(VatSettlementForGood, ASettledApportionmentKeepsTheCodesItWasMadeBy) {
    az.registri.acquisto("03", "22", 100, 22, "1");
    az.registri.acquisto("03", "10", 100, 10, "1");
    const auto ventilazione = [](OpzioniLiquidazione& o) {
        o.ventilazione = true;
        o.importo_corrispettivi = euro("1000");
    };
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3, ventilazione), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    const auto corrispettivi = [&] {
        for (const std::string& r : righe())
            if (r.starts_with("Iva corrispettivi:")) return r;
        return std::string();
    };
    const std::string prima = corrispettivi();
    ASSERT_FALSE(prima.empty());
    az.cambia_codice_come_prima(0, 22, true);
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3, ventilazione), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    EXPECT_EQ(corrispettivi(), prima);
}

// A table an earlier version changed while its codes were in use: January to March settled for good, then code 22
// made non-deductible and code 4 given 5 %, an April purchase registered at each. Every book counts a line as it was
// registered: a settled month by the codes its print kept, a later one by its code at the rate the line holds.
class VatRegisteredCodes : public VatSettlementForGood {
protected:
    void SetUp() override {
        VatSettlementForGood::SetUp();
        acquisto("01", "00001", "22", " 22", 1000, 220);
        az.registri.vendita("02", "22", 600, 132, "1");
        acquisto("03", "00002", "4", " 4", 100, 4);
        for (int m = 1; m <= 3; ++m)
            ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, m), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
        az.cambia_codice_come_prima(0, 22, true);
        az.cambia_codice_come_prima(2, 5, false);
        acquisto("04", "00003", "22", " 22", 500, 110);
        acquisto("04", "00004", "4", " 5", 100, 5);
        az.amb.messaggi.azzera();
        vsp.azzera();
    }
    void acquisto(const char* mese, const char* protocollo, const char* codice, const char* aliquota,
                  double imponibile, double imposta) {
        core::RecIvaAcquisti r;
        r.mese = mese;
        r.numero_protocollo = protocollo;
        r.data_registrazione = r.data_documento = std::string("10/") + mese + "/2024";
        r.numero_documento = protocollo;
        r.codice_iva = codice;
        r.aliquota = aliquota;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = "1";
        az.registri.acquisto(r);
    }
    // What January, March and April deduct: 220,00 + 4,00 + 5,00.
    const Valuta detratta = euro("229");
};

// Both yearly settlements deduct what the periods deducted, with the 22 % sales and the 4 % and 5 % purchases in
// rows of their own.
TEST_F(VatRegisteredCodes, TheYearCountsEachMonthAsItsSettlementDid) {
    Valuta mesi;
    for (int m = 1; m <= 4; ++m) mesi += liquida(TipoPeriodo::Mensile, m, false).saldo.acquisti;
    ASSERT_EQ(mesi, detratta);

    OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    annuale.descrizioni = false;
    OpzioniLiquidazioneDifferita differita;
    differita.anteprima = true;
    differita.descrizioni = false;
    const std::pair<const char*, std::function<RisultatoLiquidazione()>> corse[] = {
        {"annual", [&] { return liquida_anno(ctx, vsp, annuale); }},
        {"annual with deferred VAT", [&] { return liquida_anno_differita(ctx, vsp, differita); }},
    };
    for (const auto& [nome, corsa] : corse) {
        SCOPED_TRACE(nome);
        vsp.azzera();
        const RisultatoLiquidazione anno = corsa();
        ASSERT_EQ(anno.esito, EsitoLiquidazione::Stampata);
        EXPECT_EQ(anno.saldo.acquisti, detratta);
        EXPECT_EQ(anno.saldo.vendite, euro("132"));
        for (const char* riga : {"22                       600,00        132,00",
                                 "4                        100,00          4,00",
                                 "5                        100,00          5,00"})
            EXPECT_TRUE(stampata(riga)) << riga << "\n" << testing::PrintToString(righe());
    }
}

// January's purchases register, printed after the change, prints January's purchases as January's settlement
// deducted them.
TEST_F(VatRegisteredCodes, ARegisterPrintsASettledMonthAsItsSettlementCountedIt) {
    OpzioniRegistro o;
    o.mese = "01";
    o.anteprima = true;
    ASSERT_EQ(stampa_registro_iva_acquisti(ctx, vsp, o), EsitoRegistro::Stampato) << az.amb.messaggi.tutto();
    const auto r = righe();
    const auto normale = std::find(r.begin(), r.end(), "IVA NORMALE");
    const auto indetraibile = std::find(r.begin(), r.end(), "IVA INDETRAIBILE");
    const auto riga = std::find(r.begin(), r.end(), "22                     1.000,00        220,00");
    ASSERT_NE(riga, r.end()) << testing::PrintToString(r);
    EXPECT_TRUE(normale < riga && riga < indetraibile) << testing::PrintToString(r);
}

// The single-register settlement and the quarterly situation of a year settled by months count the months as
// their settlements did.
TEST_F(VatRegisteredCodes, TheSingleRegisterAndTheQuarterlySituationCountSettledMonthsAsKept) {
    OpzioniLiquidazioneRegistro registro;
    registro.tipo = TipoPeriodo::Trimestrale;
    registro.numero = 1;
    registro.anteprima = true;
    const RisultatoLiquidazione r = liquida_registro(ctx, vsp, registro);
    ASSERT_EQ(r.esito, EsitoLiquidazione::Stampata);
    EXPECT_EQ(r.saldo.acquisti, euro("224"));
    const std::optional<SituazioneIva> trimestre = situazione_del_periodo(ctx, TipoPeriodo::Trimestrale, 1);
    ASSERT_TRUE(trimestre);
    EXPECT_EQ(trimestre->iva_acquisti, euro("224"));
    EXPECT_EQ(situazione_del_periodo(ctx, TipoPeriodo::Trimestrale, 2)->iva_acquisti, euro("5"));
}

// A code's rate set to 0 after a purchase registered at 10 %: April still deducts its VAT, at its 10 %, and so do
// the year and April's situation.
TEST_F(VatSettlementForGood, ALineKeepsTheRateItWasRegisteredAt) {
    core::RecIvaAcquisti r;
    r.mese = "04";
    r.codice_iva = "10";
    r.aliquota = " 10";
    r.imponibile = 682.2;
    r.imposta = 68.22;
    r.registro = "1";
    az.registri.acquisto(r);
    az.cambia_codice_come_prima(1, 0, false);
    EXPECT_EQ(liquida(TipoPeriodo::Mensile, 4, false).saldo.acquisti, euro("68,22"));
    EXPECT_TRUE(stampata("10                       682,20         68,22")) << testing::PrintToString(righe());
    EXPECT_EQ(situazione_del_periodo(ctx, TipoPeriodo::Mensile, 4)->iva_acquisti, euro("68,22"));
    OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    vsp.azzera();
    EXPECT_EQ(liquida_anno(ctx, vsp, annuale).saldo.acquisti, euro("68,22"));
}

// March settled for good with a deferred purchase of 15/03, left to later periods or paid on 20/03; the item
// moved to April since (its revision), or its amounts changed: March printed again gives back its block of
// deferred VAT and its balance as its first print showed them.
struct ItemChanged {
    const char* nome;
    const char* pagata;
    const char* cambio;  // of "if", in SQL
    const char* blocco;
};
void PrintTo(const ItemChanged& c, std::ostream* os) { *os << c.nome; }
class VatSettlementReprint : public VatSettlementForGood, public ::testing::WithParamInterface<ItemChanged> {};

TEST_P(VatSettlementReprint, GivesBackTheDeferredVatItsFirstPrintShowed) {
    const ItemChanged& c = GetParam();
    az.registri.acquisto("03", "22", 100, 22, "1");
    az.registri.sospesa_acquisto("20240315", c.pagata, 50, 250.01);
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    ASSERT_TRUE(stampata(c.blocco)) << testing::PrintToString(righe());
    const double saldo = saldi().saldo_periodo_03;
    test::esegui_sql(az.amb.store.percorso_database(core::Ambito::Azienda, "AB"),
                     std::string("UPDATE \"if\" SET ") + c.cambio + ";");
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_TRUE(stampata(c.blocco)) << testing::PrintToString(righe());
    EXPECT_EQ(saldi().saldo_periodo_03, saldo);
}

INSTANTIATE_TEST_SUITE_P(
    Items, VatSettlementReprint,
    ::testing::Values(ItemChanged{"OpenMoved", "", "data_registrazione = '20240401'",
                                  "periodi successivi           250,01         50,00"},
                      ItemChanged{"PaidMoved", "20240320", "data_registrazione = '20240401'",
                                  "corrente periodo         250,01         50,00"},
                      ItemChanged{"PaidChanged", "20240320", "imponibile = 100, imposta = 20",
                                  "corrente periodo         250,01         50,00"}),
    [](const ::testing::TestParamInfo<ItemChanged>& i) { return std::string(i.param.nome); });

// January settled for good with a pro-rata, then printed again without it: the reprint gives back the balance its
// print showed and stores nothing, and the VAT situation of January shows that balance.
TEST_F(VatSettlementForGood, TheSituationOfASettledPeriodShowsTheBalanceStored) {
    az.registri.acquisto("01", "22", 1000, 200, "1");
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 1,
                         [](OpzioniLiquidazione& o) {
                             o.pro_rata = true;
                             o.percentuale_pro_rata = 50;
                         }),
              core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    ASSERT_EQ(saldi().saldo_periodo_01, 100);
    EXPECT_EQ(situazione_del_periodo(ctx, TipoPeriodo::Mensile, 1)->risultato(), euro("100"));
    az.amb.messaggi.risposte = {core::RISPOSTA_SI};
    vsp.azzera();
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 1), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    EXPECT_TRUE(stampata("Iva a credito:              100,00")) << testing::PrintToString(righe());
    EXPECT_EQ(saldi().saldo_periodo_01, 100);
    EXPECT_EQ(situazione_del_periodo(ctx, TipoPeriodo::Mensile, 1)->risultato(), euro("100"));
}

TEST(VatSettlementFigures, KeptFiguresReadBackAsWritten) {
    CifreLiquidazione c;
    c.codici[3].codice.codice_iva = "N1";
    c.codici[3].codice.aliquota = 4.5;
    c.codici[3].codice.percentuale_indetraibile = 100;
    c.codici[3].codice.descrizione = "Esente\tart.10";
    c.precedente = euro("1,2345");
    c.acquisti = euro("-2");
    c.detraibile = euro("3");
    c.vendite = euro("4");
    c.corrispettivi = euro("5");
    c.saldo = euro("6");
    // Each block kept or not, and never read as the other.
    const std::optional<SospeseStampate> nessuna,
        una = SospeseStampate{euro("250,01"), euro("50"), euro("-1"), euro("0,5")},
        altra = SospeseStampate{euro("83,3"), euro("16,66"), euro("0"), euro("-0,0001")};
    for (const auto& [correnti, successive] :
         {std::pair{nessuna, una}, std::pair{altra, nessuna}, std::pair{altra, una}}) {
        c.correnti = correnti;
        c.successive = successive;
        const std::optional<CifreLiquidazione> letta = leggi_testo_cifre(testo_cifre(c));
        ASSERT_TRUE(letta);
        EXPECT_EQ(letta->correnti, correnti);
        EXPECT_EQ(letta->successive, successive);
        EXPECT_EQ(std::tuple(letta->precedente, letta->acquisti, letta->detraibile, letta->vendite,
                             letta->corrispettivi, letta->saldo),
                  std::tuple(c.precedente, c.acquisti, c.detraibile, c.vendite, c.corrispettivi, c.saldo));
        const core::RecCodiceIva& k = letta->codici[3].codice;
        EXPECT_EQ(std::tuple(k.codice_iva, k.aliquota, k.percentuale_indetraibile, k.descrizione),
                  std::tuple(std::string("N1"), 4.5, int16_t{100}, std::string("Esente art.10")));
    }
}

// Another process stores the previous year's credit once the run has read "si" and printed: January now has a
// balance to carry, which February's document left out. The store asks the settlement's rule again and stores
// nothing, naming January; the credit stays as the other process stored it.
TEST_F(VatSettlementRun, ACreditStoredElsewhereWhileTheRunPrintsVoidsItNamingThePeriodThatCarriesIt) {
    az.registri.acquisto("02", "22", 500, "1");
    az.registri.vendita("02", 480, "1");
    stampante.alla_stampa = [&] {
        const pid_t altro = test::avvia_processo({VAT_WORKER, az.amb.dir.dir(), "credito", "77700"});
        ASSERT_EQ(test::attendi_processo(altro), 0);
    };
    EXPECT_EQ(per_sempre(TipoPeriodo::Mensile, 2), core::EsitoDefinitiva::Superata);
    const std::string detto = az.amb.messaggi.tutto();
    EXPECT_NE(detto.find("La stampa in definitivo della liquidazione iva di Febbraio non è registrata: mentre era in "
                         "corso il libro è cambiato su un'altra postazione.\nLa liquidazione iva di Gennaio non è "
                         "stampata in definitivo e ha un saldo da riportare"),
              std::string::npos)
        << detto;
    EXPECT_EQ(saldi().credito_anno_precedente, 777);
    EXPECT_EQ(saldi().saldo_periodo_02, 0);
}

// Another process stores the balance the run carried in, or the period's own, once the run has read "si" and
// printed: the store writes nothing and says so, the document being no settlement of what is stored.
TEST_F(VatSettlementRun, ABalanceAnotherPcStoredSinceTheRunReadItIsNeverOverwritten) {
    az.registri.acquisto("01", "22", 500, "1");
    az.registri.acquisto("02", "22", 500, "1");
    const struct {
        int mese;
        std::vector<std::string> altro;
    } casi[] = {
        {1, {"credito", "77700"}},    // January carries the previous year's credit
        {2, {"saldo", "2", "5000"}},  // February's own field
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.mese);
        std::string prima;
        stampante.alla_stampa = [&] {
            std::vector<std::string> comando{VAT_WORKER, az.amb.dir.dir()};
            comando.insert(comando.end(), c.altro.begin(), c.altro.end());
            ASSERT_EQ(test::attendi_processo(test::avvia_processo(comando)), 0);
            prima = test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si"));
        };
        az.amb.messaggi.azzera();
        ASSERT_EQ(liquida(TipoPeriodo::Mensile, c.mese, true).esito, EsitoLiquidazione::Stampata);
        EXPECT_EQ(scrittura, EsitoSaldo::Cambiato);
        EXPECT_EQ(az.amb.messaggi.tutto(), MSG_SALDI_CAMBIATI);
        EXPECT_EQ(test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si")), prima);
    }
}

TEST_F(VatSettlementRun, ApportionmentWithoutPurchasesAndRefusedOptions) {
    az.registri.corrispettivo("20240315", " 22", 81.97, 18.03, "1", "22");
    // No purchases: no rows, the receipts count nothing.
    auto e = liquida(TipoPeriodo::Mensile, 3, false, [](OpzioniLiquidazione& o) {
        o.ventilazione = true;
        o.importo_corrispettivi = euro("100");
    });
    ASSERT_EQ(e.esito, EsitoLiquidazione::Stampata);
    EXPECT_TRUE(stampata(MSG_VENTILAZIONE_NULLA));
    EXPECT_FALSE(stampata("                  CORRISPETTIVI"));
    EXPECT_EQ(e.saldo.corrispettivi, Valuta());

    // An apportionment without an amount: its message, nothing started.
    vsp.azzera();
    e = liquida(TipoPeriodo::Mensile, 3, true, [](OpzioniLiquidazione& o) { o.ventilazione = true; });
    EXPECT_EQ(e.esito, EsitoLiquidazione::Rifiutata);
    EXPECT_EQ(az.amb.messaggi.tutto(), MSG_IMPORTO_MANCANTE);
    EXPECT_TRUE(vsp.documento().operazioni.empty());
    // Values no form gives are refused silently.
    az.amb.messaggi.azzera();
    for (auto cambia : std::vector<std::function<void(OpzioniLiquidazione&)>>{
             [](OpzioniLiquidazione& o) { o.numero = 13; },
             [](OpzioniLiquidazione& o) { o.percentuale_pro_rata = 101; },
             [](OpzioniLiquidazione& o) { o.tasso_interessi = euro("100"); },
             [](OpzioniLiquidazione& o) { o.righe_salto = 100; }}) {
        EXPECT_EQ(liquida(TipoPeriodo::Mensile, 3, true, cambia).esito, EsitoLiquidazione::Rifiutata);
    }
    EXPECT_TRUE(az.amb.messaggi.chiamate.empty());
    EXPECT_EQ(saldi().saldo_periodo_03, 0);
}

TEST_F(VatSettlementRun, AnUnreadableRegisterDropsTheDocumentAndWritesNothing) {
    az.registri.vendita("03", 300, "1");
    ASSERT_EQ(registra_credito_anno_precedente(ctx, euro("5")), EsitoSaldo::Registrato);
    const std::string prima = test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si"));
    az.registri.vendita("03", 100, "1");
    // The sales register stops on an error at its second line.
    const auto linee = test::tutti_i_record(ctx, core::IVA_VENDITE);
    ASSERT_EQ(linee.size(), 2u);
    test::guasta_letture(az.amb.dir.dir() + "2024AB.sqlite", "iv", linee[1].first);
    auto e = liquida(TipoPeriodo::Mensile, 3, true);
    EXPECT_EQ(e.esito, EsitoLiquidazione::Fallita);
    EXPECT_FALSE(az.amb.messaggi.chiamate.empty());
    EXPECT_TRUE(vsp.documento().operazioni.empty());
    EXPECT_EQ(test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "si")), prima);
}

TEST(VatSettlementYear, DeferredItemsByTheYearTheyWereMadeAndTheYearTheirVatFallsIn) {
    struct Caso {
        const char* riferimento;
        const char* incasso;
        GruppoSospesa gruppo;
    } casi[] = {
        {"20240101", "20240315", GruppoSospesa::Anno},
        {"20231231", "20240110", GruppoSospesa::AnniPrecedenti},
        {"20240601", "", GruppoSospesa::AnniSuccessivi},
        {"20240701", "20250105", GruppoSospesa::AnniSuccessivi},  // paid next year: settled by it
        {"20231115", "", GruppoSospesa::Nessuno},                 // earlier and still open
        {"20231115", "20231201", GruppoSospesa::Nessuno},         // paid before the year
        {"", "20240301", GruppoSospesa::AnniPrecedenti},          // no date compares below the year
        {"20240110", "20231220", GruppoSospesa::Anno},  // collected before its document: settled with it
        {"20250110", "20241220", GruppoSospesa::Nessuno},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(classifica_sospesa_anno("20240101", "20241231", c.riferimento, c.incasso), c.gruppo)
            << c.riferimento << " " << c.incasso;
    // The item of 2025 collected in 2024 is settled by 2025, with its document.
    EXPECT_EQ(classifica_sospesa_anno("20250101", "20251231", "20250110", "20241220"), GruppoSospesa::Anno);
}

// The year's settlement refers a deferred purchase item to its registration, as its periods do: what the twelve
// months deduct is what the year deducts.
TEST_F(VatSettlementRun, TheYearDeductsADeferredPurchaseWhereItsMonthsDo) {
    // registration, payment, VAT, document
    az.registri.sospesa_acquisto("20240110", "20231228", 10, 0, {}, "20231220");  // January's
    az.registri.sospesa_acquisto("20250110", "20241228", 20, 0, {}, "20241220");  // of no month of 2024
    az.registri.sospesa_acquisto("20240305", "20240320", 40, 0, {}, "20240301");
    Valuta mesi;
    for (int m = 1; m <= 12; ++m) mesi += liquida(TipoPeriodo::Mensile, m, false).saldo.acquisti;
    EXPECT_EQ(mesi, euro("50"));
    OpzioniLiquidazioneDifferita o;
    o.anteprima = true;
    const RisultatoLiquidazione anno = liquida_anno_differita(ctx, vsp, o);
    ASSERT_EQ(anno.esito, EsitoLiquidazione::Stampata);
    EXPECT_EQ(anno.saldo.acquisti, mesi);
}

// Every deferred item made in the year is in one group: one collected or paid in the next year falls in later
// years as an open one does, so that the year adds up to its registers.
TEST_F(VatSettlementRun, TheYearPutsItemsSettledNextYearAmongLaterYears) {
    az.registri.sospesa_vendita("20240310", "", 66, 300);
    az.registri.sospesa_vendita("20240520", "20250115", 220, 1000);
    az.registri.sospesa_acquisto("20240615", "20250210", 176, 800);
    az.registri.sospesa_vendita("20240405", "20240610", 22, 100);  // this year's
    OpzioniLiquidazioneDifferita o;
    o.anteprima = true;
    const RisultatoLiquidazione anno = liquida_anno_differita(ctx, vsp, o);
    ASSERT_EQ(anno.esito, EsitoLiquidazione::Stampata);
    EXPECT_EQ(anno.saldo.vendite, euro("22"));
    EXPECT_EQ(anno.saldo.acquisti, euro("0"));
    const auto r = righe();
    std::vector<std::string> successivi;
    for (const std::string& l : r)
        if (l.starts_with("in anni successivi")) successivi.push_back(l);
    EXPECT_EQ(successivi, (std::vector<std::string>{"in anni successivi           800,00        176,00",
                                                    "in anni successivi         1.300,00        286,00"}));
}

// A sale dated in a quarter settled for good, kept after the warning: no quarter counts it, nor does the
// year, which names it.
TEST_F(VatSettlementRun, TheYearCountsWhatItsSettlementsCountAndNamesTheRest) {
    auto vendita = [&](const char* numero, const char* data, double imponibile, double imposta) {
        core::RecIvaVendite r;
        r.mese = std::string(data).substr(4, 2);
        r.numero_fattura = numero;
        r.data_fattura = r.data_registrazione = data;
        r.codice_iva = "22";
        r.aliquota = " 22";
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = "1";
        az.registri.vendita(r);
    };
    vendita("00001", "20240215", 500, 110);
    for (int q = 1; q <= 4; ++q)
        ASSERT_EQ(per_sempre(TipoPeriodo::Trimestrale, q), core::EsitoDefinitiva::Valida)
            << q << az.amb.messaggi.tutto();
    vendita("00002", "20240510", 152.27, 33.50);
    az.amb.messaggi.azzera();
    Valuta trimestri;
    for (int q = 1; q <= 4; ++q) trimestri += liquida(TipoPeriodo::Trimestrale, q, false).saldo.vendite;
    EXPECT_EQ(trimestri, euro("110"));

    OpzioniLiquidazioneDifferita differita;
    differita.anteprima = true;
    OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    const std::vector<std::pair<const char*, std::function<RisultatoLiquidazione()>>> corse{
        {"annual", [&] { return liquida_anno(ctx, vsp, annuale); }},
        {"annual with deferred VAT", [&] { return liquida_anno_differita(ctx, vsp, differita); }},
    };
    for (const auto& [nome, corsa] : corse) {
        SCOPED_TRACE(nome);
        const RisultatoLiquidazione r = corsa();
        ASSERT_EQ(r.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
        EXPECT_EQ(r.saldo.vendite, trimestri);
        const auto l = righe();
        const auto detto =
            std::find(l.begin(), l.end(), "Non comprende il documento di un periodo già liquidato");
        ASSERT_NE(detto, l.end());
        EXPECT_EQ(std::vector<std::string>(detto + 1, l.end()),
                  (std::vector<std::string>{"che nessuna liquidazione in definitivo contiene:",
                                            "- la fattura n. 2 (sezione 1) del 10/05/2024, registrata il 10/05/2024"}));
    }
    EXPECT_TRUE(az.amb.messaggi.chiamate.empty()) << az.amb.messaggi.tutto();
}

// A code the table does not have counts all the same, under its own name, as its lines carry it.
TEST_F(VatSettlementRun, AnnualWithDeferredVatCountsACodeTheTableLacksUnderItsOwnName) {
    az.registri.acquisto("03", "22", 100, "1");
    az.registri.acquisto("03", "ZZ", 40, "1");
    az.registri.acquisto("04", "ZZ", 60, "2");
    OpzioniLiquidazioneDifferita o;
    o.anteprima = true;
    o.descrizioni = false;
    auto e = liquida_anno_differita(ctx, vsp, o);
    ASSERT_EQ(e.esito, EsitoLiquidazione::Stampata);
    EXPECT_EQ(e.saldo.acquisti, euro("200"));
    EXPECT_TRUE(az.amb.messaggi.chiamate.empty()) << az.amb.messaggi.tutto();
    EXPECT_TRUE(stampata("imposta detraibile          0,00        200,00")) << testing::PrintToString(righe());
}

TEST_F(VatSettlementRun, EverySettlementDropsItsDocumentWhenARegisterStopsHalfway) {
    az.registri.vendita("03", 300, "1");
    az.registri.vendita("03", 100, "1");
    const auto linee = test::tutti_i_record(ctx, core::IVA_VENDITE);
    ASSERT_EQ(linee.size(), 2u);
    test::guasta_letture(az.amb.dir.dir() + "2024AB.sqlite", "iv", linee[1].first);
    OpzioniLiquidazioneAnnuale annuale;
    annuale.anteprima = true;
    OpzioniLiquidazioneDifferita differita;
    differita.anteprima = true;
    OpzioniLiquidazioneRegistro registro;
    registro.numero = 3;
    registro.anteprima = true;
    const std::vector<std::pair<const char*, std::function<RisultatoLiquidazione()>>> corse{
        {"annual", [&] { return liquida_anno(ctx, vsp, annuale); }},
        {"annual with deferred VAT", [&] { return liquida_anno_differita(ctx, vsp, differita); }},
        {"single section", [&] { return liquida_registro(ctx, vsp, registro); }},
    };
    for (const auto& [nome, corsa] : corse) {
        SCOPED_TRACE(nome);
        az.amb.messaggi.azzera();
        EXPECT_EQ(corsa().esito, EsitoLiquidazione::Fallita);
        EXPECT_FALSE(az.amb.messaggi.chiamate.empty());
        EXPECT_TRUE(vsp.documento().operazioni.empty());
    }
}

// Code 22 taken out of the table after March registered a purchase of 22,00 and a sale of 220,00 with it, then
// entered again in a free row as non-deductible (what a stale table window on another PC or a restore could
// leave): the settlement, the situation and the year still deduct 22,00 and owe 220,00.
TEST_F(VatSettlementRun, ALineCountsByWhatItCarriesWhateverTheTableSaysSince) {
    az.registri.acquisto("03", "22", 100, 22, "1");
    az.registri.vendita("03", "22", 1000, 220, "1");
    const char* cambi[] = {
        "UPDATE civa SET codice_iva = '', ix_codice_iva = NULL WHERE chiave = '0'",
        "UPDATE civa SET codice_iva = '22', ix_codice_iva = '22', aliquota = 22, percentuale_indetraibile = 100 "
        "WHERE chiave = '10'",
    };
    for (const char* cambio : cambi) {
        SCOPED_TRACE(cambio);
        test::esegui_sql(az.amb.dir.dir() + "comuni.sqlite", cambio);
        vsp.azzera();
        const RisultatoLiquidazione marzo = liquida(TipoPeriodo::Mensile, 3, false);
        ASSERT_EQ(marzo.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
        EXPECT_EQ(marzo.saldo.acquisti, euro("22"));
        EXPECT_EQ(marzo.saldo.vendite, euro("220"));
        const std::optional<SituazioneIva> situazione = situazione_del_periodo(ctx, TipoPeriodo::Mensile, 3);
        ASSERT_TRUE(situazione);
        EXPECT_EQ(situazione->iva_acquisti, euro("22"));
        EXPECT_EQ(situazione->iva_vendite, euro("220"));
        OpzioniLiquidazioneAnnuale annuale;
        annuale.anteprima = true;
        vsp.azzera();
        const RisultatoLiquidazione anno = liquida_anno(ctx, vsp, annuale);
        EXPECT_EQ(anno.saldo.acquisti, euro("22"));
        EXPECT_EQ(anno.saldo.vendite, euro("220"));
    }
}

// Receipts apportioned by March's purchases with code R5 excluded: typed "R5", "r5" or "r5 ", the exclusion is one
// and the same, and only the 22 % purchases share out the receipts.
TEST_F(VatSettlementRun, AnExcludedCodeIsComparedAsTheLinesCarryIt) {
    TabellaIva t = test::tabella_esempio();
    t[5] = test::riga("R5", "5", false, "Ridotta 5%");
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    az.registri.acquisto("03", "22", 100, 22, "1");
    az.registri.acquisto("03", "R5", 200, 10, "1");
    for (const char* escluso : {"R5", "r5", "r5 "}) {
        SCOPED_TRACE(escluso);
        vsp.azzera();
        const RisultatoLiquidazione r = liquida(TipoPeriodo::Mensile, 3, false, [&](OpzioniLiquidazione& o) {
            o.ventilazione = true;
            o.importo_corrispettivi = euro("1220");
            o.codici_esclusi = {escluso};
        });
        ASSERT_EQ(r.esito, EsitoLiquidazione::Stampata) << az.amb.messaggi.tutto();
        EXPECT_EQ(r.saldo.corrispettivi, euro("220"));
    }
}

// A folder of format 1 (purchase lines without their share): March settled for good with a non-deductible code IN,
// April registered with it too, then IN made deductible by that version. The start-up gives each line the share it
// counted by (March's from the print, April's from the table as it stands), marks the folder 2, and the
// settlements give back what they counted.
TEST_F(VatSettlementForGood, TheUpgradeGivesEachLineTheShareItCountedBy) {
    az.registri.acquisto("03", "22", 100, 22, "1");
    az.registri.acquisto("03", "IN", 100, 22, "1");
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 3), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    ASSERT_TRUE(stampata("Iva a credito:               22,00")) << testing::PrintToString(righe());
    az.registri.acquisto("04", "22", 50, 11, "1");
    az.registri.acquisto("04", "IN", 50, 11, "1");

    const std::string anno = az.amb.dir.dir() + "2024AB.sqlite";
    test::registro_acquisti_formato_1(anno);
    test::esegui_sql(az.amb.dir.dir() + "comuni.sqlite", "PRAGMA user_version = 1");
    az.cambia_codice_come_prima(4, 22, false);
    {
        core::File<core::RecIvaAcquisti> ia;
        ASSERT_EQ(ia.apri(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "ia")), core::STATO_FILE_ESTRANEO);
    }

    ASSERT_TRUE(shell::prepara_dati_avvio(az.amb.ctx)) << az.amb.messaggi.tutto();
    EXPECT_TRUE(az.amb.messaggi.chiamate.empty()) << az.amb.messaggi.tutto();
    int formato = 0;
    ASSERT_EQ(core::leggi_formato_cartella(az.amb.store, formato), core::STATO_OK);
    EXPECT_EQ(formato, core::FORMATO_ARCHIVI);
    std::map<std::pair<std::string, std::string>, int16_t> quote;
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
        quote[{r.mese, r.codice_iva}] = r.percentuale_indetraibile;
    EXPECT_EQ(quote, (std::map<std::pair<std::string, std::string>, int16_t>{
                         {{"03", "22"}, 0}, {{"03", "IN"}, 100}, {{"04", "22"}, 0}, {{"04", "IN"}, 0}}));

    vsp.azzera();
    EXPECT_EQ(liquida(TipoPeriodo::Mensile, 3, false).saldo.acquisti, euro("22"));
    vsp.azzera();
    EXPECT_EQ(liquida(TipoPeriodo::Mensile, 4, false).saldo.acquisti, euro("22"));
    // A second start finds nothing to do.
    ASSERT_TRUE(shell::prepara_dati_avvio(az.amb.ctx)) << az.amb.messaggi.tutto();
    std::map<std::pair<std::string, std::string>, int16_t> ancora;
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
        ancora[{r.mese, r.codice_iva}] = r.percentuale_indetraibile;
    EXPECT_EQ(ancora, quote);
}

// A folder an earlier release wrote: codes stored as typed ("22 ", "in", a table slot "r9" beside "R9"), and January
// printed for good (its registers and its settlement), their entries digested with the codes as stored. The start-up
// folds every code, keeps both slots that are now one code, and gives the prints' entries the digests of their lines
// folded, so that each print holds the lines it held; a second run names and changes nothing.
TEST_F(VatSettlementForGood, TheUpgradeFoldsEveryStoredCodeAndKeepsWhatThePrintsHold) {
    const std::string comuni = az.amb.dir.dir() + "comuni.sqlite", anno = az.amb.dir.dir() + "2024AB.sqlite";
    core::RecIvaVendite vendita;
    vendita.mese = "01";
    vendita.numero_fattura = "00001";
    vendita.data_fattura = vendita.data_registrazione = "15/01/2024";
    vendita.codice_iva = "22 ";
    vendita.aliquota = " 22";
    vendita.imponibile = 1000;
    vendita.imposta = 220;
    vendita.registro = "1";
    az.registri.vendita(vendita);
    for (const char* codice : {"in", "22"}) {
        core::RecIvaAcquisti acquisto;
        acquisto.mese = "01";
        acquisto.numero_protocollo = "00001";
        acquisto.numero_documento = "F-1";
        acquisto.data_documento = acquisto.data_registrazione = "16/01/2024";
        acquisto.codice_iva = codice;
        acquisto.imponibile = 100;
        acquisto.imposta = 22;
        acquisto.registro = "1";
        az.registri.acquisto(acquisto);
    }
    ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Vendite, "01"), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    ASSERT_EQ(test::registro_per_sempre(ctx, TipoRegistro::Acquisti, "01"), core::EsitoDefinitiva::Valida)
        << az.amb.messaggi.tutto();
    ASSERT_EQ(per_sempre(TipoPeriodo::Mensile, 1), core::EsitoDefinitiva::Valida) << az.amb.messaggi.tutto();
    // That release digested each line's code as stored: by book, each entry as stored and folded.
    std::map<std::string, std::map<std::string, std::pair<core::ImprontaStampa, core::ImprontaStampa>>> impronte;
    auto digerisci = [&](const std::string& libro, const std::string& chiave, const auto& r) {
        auto& [come_stava, piegata] = impronte[libro][chiave];
        digerisci_riga(come_stava.voce(chiave, [] { return std::string(); }), r, r.codice_iva);
        digerisci_riga(piegata.voce(chiave, [] { return std::string(); }), r);
    };
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI)) {
        digerisci(core::LIBRO_LIQUIDAZIONE, core::chiave_liquidazione(r), r);
        digerisci(core::libro_registro(true, "1"), r.numero_protocollo, r);
    }
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_VENDITE)) {
        digerisci(core::LIBRO_LIQUIDAZIONE, core::chiave_liquidazione(r), r);
        digerisci(core::libro_registro(false, "1"), r.numero_fattura, r);
    }
    std::map<std::string, std::string> stampate;  // the details of each print as this release stored them
    for (auto [k, r] : test::tutti_i_record(ctx, core::STAMPE_DEFINITIVE)) {
        if (k.front() != '+' || !impronte.count(r.libro)) continue;
        stampate[k] = r.stato_dopo;
        for (const auto& [chiave, i] : impronte[r.libro]) {
            const std::string ora = std::to_string(*i.second.digest(chiave));
            const auto dove = r.stato_dopo.find("\t" + ora + "\n");
            ASSERT_NE(dove, std::string::npos) << r.libro << " " << chiave;
            r.stato_dopo.replace(dove + 1, ora.size(), std::to_string(*i.first.digest(chiave)));
        }
        std::string testo;
        for (const char c : r.stato_dopo) testo += c == '\'' ? std::string("''") : std::string(1, c);
        test::esegui_sql(anno, "UPDATE sp SET stato_dopo = '" + testo + "' WHERE chiave = '" + k + "'");
    }
    ASSERT_EQ(stampate.size(), 3u);
    test::esegui_sql(comuni, "UPDATE civa SET codice_iva = 'r9', ix_codice_iva = 'R9', aliquota = 9, "
                             "descrizione = 'Nove' WHERE chiave = '05'; "
                             "UPDATE civa SET codice_iva = 'R9', ix_codice_iva = 'R9', aliquota = 10, "
                             "descrizione = 'Dieci' WHERE chiave = '06'");
    test::marchi_formato(az.amb.dir.dir(), 2);
    az.amb.messaggi.azzera();

    ASSERT_TRUE(shell::prepara_dati_avvio(az.amb.ctx)) << az.amb.messaggi.tutto();
    std::vector<std::string> codici;
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_VENDITE)) codici.push_back(r.codice_iva);
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI)) codici.push_back(r.codice_iva);
    EXPECT_EQ(codici, (std::vector<std::string>{"22", "IN", "22"}));
    TabellaIva tabella = carica_tabella(ctx);
    EXPECT_EQ(std::make_tuple(tabella[5].codice, tabella[5].aliquota, tabella[6].codice, tabella[6].aliquota),
              std::make_tuple(std::string("R9"), euro("9"), std::string("R9"), euro("10")));
    for (const auto& [k, r] : test::tutti_i_record(ctx, core::STAMPE_DEFINITIVE)) {
        if (stampate.count(k)) {
            EXPECT_EQ(r.stato_dopo, stampate[k]) << k;
        }
    }
    const std::string sp = test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "sp"));
    const vat::AggiornamentoArchivi ancora = vat::aggiorna_archivi(az.amb.store, 2);
    EXPECT_EQ(ancora.stato, core::STATO_OK);
    EXPECT_TRUE(ancora.nominate.empty()) << testing::PrintToString(ancora.nominate);
    EXPECT_EQ(test::contenuto(az.amb.store, core::NomeArchivio::di_anno("2024", "AB", "sp")), sp);
}

// The step alone names the two slots that fold to one code, once.
TEST_F(VatSettlementForGood, TheUpgradeNamesTwoSlotsOfOneCode) {
    test::esegui_sql(az.amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET codice_iva = 'r9', ix_codice_iva = 'R9', aliquota = 9, descrizione = 'Nove' "
                     "WHERE chiave = '05'; UPDATE civa SET codice_iva = 'R9', ix_codice_iva = 'R9', aliquota = 10, "
                     "descrizione = 'Dieci' WHERE chiave = '06'");
    test::marchi_formato(az.amb.dir.dir(), 2);
    const vat::AggiornamentoArchivi a = vat::aggiorna_archivi(az.amb.store, 2);
    EXPECT_EQ(a.stato, core::STATO_OK);
    EXPECT_EQ(a.nominate, (std::vector<std::string>{
                              "Nella tabella dei codici iva i codici \"r9\" (9%, Nove) e \"R9\" (10%, Dieci) sono lo "
                              "stesso codice R9: restano tutti, e i nuovi documenti prendono il primo. Le righe già "
                              "registrate con questo codice restano con l'aliquota e la parte indetraibile che hanno. "
                              "Togliere dalla tabella quello che non serve."}));
    EXPECT_TRUE(vat::aggiorna_archivi(az.amb.store, 2).nominate.empty());
}

}  // namespace
