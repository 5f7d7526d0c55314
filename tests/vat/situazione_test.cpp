/*
 * Checks the VAT due for a month or a quarter, the stored balances it starts from and the summary
 * of receipts by rate. The tests save register lines, turn a period into months, date bounds and
 * the number of a balance field, then compare the computed sums as formatted text. Situation and
 * balance tests share one stored record, key "1", whose fields a settlement writes and a later
 * period reads back. Messages are cleared once the data is prepared, wherever saving it could
 * leave some, so that what remains comes from the call under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "vat/azienda_iva.h"
#include "core/store/records/saldi_iva.h"
#include "vat/riepilogo_corrispettivi.h"
#include "vat/saldi.h"
#include "vat/liquidazione.h"
#include "vat/situazione.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace vat;
using core::Valuta;

// Gives the text the expectations are written in, with a decimal comma, a point for thousands and
// a leading minus, as in "-1.000,00".
std::string importo(Valuta v) { return v.formatta(); }

// A period starts from the balance left by the one before it, so month n reads field n - 1 and
// quarter n does the same: December reads 11 and the fourth quarter reads 3. The first period of
// the year has none before it and reads field 13, the credit of the previous year.
TEST(VatPeriod, MonthsBoundsAndTheFieldOfTheBalanceCarriedIn) {
    struct Caso {
        TipoPeriodo tipo;
        int numero;
        std::vector<std::string> mesi;
        const char* inizio;
        // The end is a text key, not a calendar date: it is day 31 even for February or June, so
        // comparing "yyyymmdd" strings takes in every real day of the last month.
        const char* fine;
        int campo;
    } casi[] = {
        {TipoPeriodo::Mensile, 1, {"01"}, "20240101", "20240131", 13},
        {TipoPeriodo::Mensile, 2, {"02"}, "20240201", "20240231", 1},
        {TipoPeriodo::Mensile, 12, {"12"}, "20241201", "20241231", 11},
        {TipoPeriodo::Trimestrale, 1, {"01", "02", "03"}, "20240101", "20240331", 13},
        {TipoPeriodo::Trimestrale, 2, {"04", "05", "06"}, "20240401", "20240631", 1},
        {TipoPeriodo::Trimestrale, 4, {"10", "11", "12"}, "20241001", "20241231", 3},
    };
    for (const auto& c : casi) {
        PeriodoIva p = periodo_iva("2024", c.tipo, c.numero);
        EXPECT_EQ(p.mesi, c.mesi) << c.inizio;
        EXPECT_EQ(p.inizio, c.inizio);
        EXPECT_EQ(p.fine, c.fine);
        EXPECT_EQ(p.campo_saldo, c.campo) << c.inizio;
    }
    // The end key takes in 30 June and 30 September.
    EXPECT_TRUE(sospesa_nel_periodo(periodo_iva("2024", TipoPeriodo::Trimestrale, 2), "20240630", "20240630"));
    // The later of the two dates decides: January and 30 September fall in the third quarter,
    // while 1 October in the next line is past its end key "20240931".
    EXPECT_TRUE(sospesa_nel_periodo(periodo_iva("2024", TipoPeriodo::Trimestrale, 3), "20240101", "20240930"));
    EXPECT_FALSE(sospesa_nel_periodo(periodo_iva("2024", TipoPeriodo::Trimestrale, 3), "20240101", "20241001"));
    EXPECT_EQ(trimestre_del_mese(3), 1);
    EXPECT_EQ(trimestre_del_mese(4), 2);
    EXPECT_EQ(trimestre_del_mese(11), 4);
}

// Fixture for the situation: a company with its default year, which the tests address as "2024",
// and a shortcut that computes one period.
class VatSituation : public ::testing::Test {
protected:
    test::AziendaIva a;
    core::Contesto& ctx = a.ctx;

    // Loads the codes again at each call, so the result follows the table as it stands then. The
    // load must succeed, because its result is dereferenced at once.
    CodiciRegistrati codici() { return CodiciRegistrati(*carica_codici_liquidazione(ctx)); }
    // value() throws when the calculation gives no result, which fails the test. The test on
    // unreadable files therefore calls calcola_situazione directly.
    SituazioneIva calcola(TipoPeriodo tipo, int numero) {
        return calcola_situazione(ctx, periodo_iva("2024", tipo, numero), codici()).value();
    }
};

// The result is the balance plus purchases, minus sales and receipts: for March 150 + 250 - 440 -
// 80 = -120, a debt. The first quarter gives 1.000 + 350 - 490 - 100 = 760 and starts from the
// yearly credit, not from the balance that March reads.
TEST_F(VatSituation, CountsRegistersByMonthAndDeferredVatByItsCollectionOrItsDocumentWhenLater) {
    a.registri.esempio_situazione();
    a.amb.messaggi.azzera();
    struct Caso {
        TipoPeriodo tipo;
        int numero;
        const char *saldo, *acquisti, *vendite, *corrispettivi, *risultato;
        bool credito;
    } casi[] = {
        {TipoPeriodo::Mensile, 3, "150,00", "250,00", "440,00", "80,00", "-120,00", false},
        {TipoPeriodo::Trimestrale, 1, "1.000,00", "350,00", "490,00", "100,00", "760,00", true},
        {TipoPeriodo::Mensile, 1, "1.000,00", "100,00", "0,00", "20,00", "1.080,00", true},
        // The items registered or invoiced in April and paid or collected in March count with their document.
        {TipoPeriodo::Mensile, 4, "0,00", "25,00", "25,00", "0,00", "0,00", true},
        {TipoPeriodo::Trimestrale, 2, "0,00", "25,00", "25,00", "0,00", "0,00", true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.risultato);
        SituazioneIva s = calcola(c.tipo, c.numero);
        EXPECT_EQ(importo(s.saldo_precedente), c.saldo);
        EXPECT_EQ(importo(s.iva_acquisti), c.acquisti);
        EXPECT_EQ(importo(s.iva_vendite), c.vendite);
        EXPECT_EQ(importo(s.iva_corrispettivi), c.corrispettivi);
        EXPECT_EQ(importo(s.risultato()), c.risultato);
        // A result of exactly zero counts as a credit, as the April and second quarter cases show.
        EXPECT_EQ(s.a_credito(), c.credito);
    }
    // Complete data must produce no message in any of the five periods.
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

TEST_F(VatSituation, EmptyFilesGiveAZeroCreditAndLaterQuartersTakeTheirOwnBalance) {
    SituazioneIva vuota = calcola(TipoPeriodo::Mensile, 5);
    EXPECT_TRUE(vuota.risultato().zero());
    EXPECT_TRUE(vuota.a_credito());

    // Saved in field 1, which the second quarter reads as its opening balance. The amounts are in
    // cents, so 700 is 7,00.
    ASSERT_EQ(varia_saldo_liquidazione(ctx, TipoPeriodo::Trimestrale, 1, Valuta::da_centesimi(700)), EsitoSaldo::Registrato);
    ASSERT_EQ(varia_saldo_liquidazione(ctx, TipoPeriodo::Trimestrale, 3, Valuta::da_centesimi(-900)), EsitoSaldo::Registrato);
    EXPECT_EQ(importo(calcola(TipoPeriodo::Trimestrale, 2).saldo_precedente), "7,00");
    SituazioneIva q4 = calcola(TipoPeriodo::Trimestrale, 4);
    EXPECT_EQ(importo(q4.saldo_precedente), "-9,00");  // a debt carried forward lowers the result
    EXPECT_FALSE(q4.a_credito());
    // Months and quarters use the same fields: the balance saved for the third quarter is in field
    // 3, and April reads that field as if March had left it.
    EXPECT_EQ(importo(calcola(TipoPeriodo::Mensile, 4).saldo_precedente), "-9,00");
}

TEST_F(VatSituation, ACodeTheTableLacksCountsAndAMissingBalanceRecordCountsZeroAfterItsReport) {
    a.registri.esempio_situazione();
    // Adds 5 to the 250,00 of March purchases, hence the 255,00 below.
    a.registri.acquisto("03", "ZZ", 5, "1");  // no such code in the table: deducted as its line carries it
    // Its collection date is the later one and lies outside March 2024, so the sales must stay at
    // 440,00 although the document is dated in March.
    a.registri.sospesa_vendita("20240301", "20250110", 33);  // collected in a later year
    core::File<core::RecSaldiIva> si;
    ASSERT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
    // Without this record the 150,00 that March would start from is gone. The calculation still
    // gives a result, with a zero balance and a message.
    ASSERT_EQ(test::cancella_da_solo(si, "1"), core::STATO_OK);
    a.amb.messaggi.azzera();

    SituazioneIva s = calcola(TipoPeriodo::Mensile, 3);
    EXPECT_EQ(importo(s.saldo_precedente), "0,00");
    EXPECT_EQ(importo(s.iva_acquisti), "255,00");
    EXPECT_EQ(importo(s.iva_vendite), "440,00");
    // The message is recognised by its position text, searched in everything that was said, so
    // other messages would not fail the test.
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  447"), std::string::npos) << a.amb.messaggi.tutto();
}

TEST_F(VatSituation, AFileThatCannotBeReadToItsEndIsReportedAndNoSumIsShown) {
    a.registri.esempio_situazione();
    a.amb.messaggi.azzera();
    const std::string anno = a.amb.store.percorso_database(core::Ambito::Anno, "AB", "2024");
    const std::string azienda = a.amb.store.percorso_database(core::Ambito::Azienda, "AB");
    // Each table is paired with the database that holds it: "if" and "is" belong to the company,
    // the other four to the year. Damage has to be set on the right one, or the calculation would
    // succeed.
    const std::pair<std::string, const char*> file[] = {{anno, "si"}, {anno, "ia"}, {azienda, "if"},
                                                        {anno, "iv"}, {azienda, "is"}, {anno, "ic"}};
    for (const auto& [percorso, tabella] : file) {
        SCOPED_TRACE(tabella);
        test::guasta_letture(percorso, tabella, "");  // every record fails

        // One unreadable table is enough to withhold the whole result, so a partial sum cannot be
        // taken for the VAT due.
        EXPECT_FALSE(calcola_situazione(ctx, periodo_iva("2024", TipoPeriodo::Mensile, 3), codici()).has_value());
        // The summary of receipts is tried only with the receipts table. It makes its own report,
        // so two messages are expected there and one for the other tables.
        if (std::string(tabella) == "ic") {
            EXPECT_FALSE(calcola_riepilogo_corrispettivi(ctx, "20240101", "20241231").has_value());
            ASSERT_EQ(a.amb.messaggi.chiamate.size(), 2u) << a.amb.messaggi.tutto();
        } else {
            ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
        }
        EXPECT_EQ(a.amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
        a.amb.messaggi.azzera();
        // Repaired before the next round, otherwise two tables would be damaged at once and the
        // failure could not be tied to the one named in the trace.
        test::ripara_letture(percorso, tabella);
    }
    // With every table repaired the same call succeeds, so the failures above came from the damage
    // and not from the data.
    EXPECT_TRUE(calcola_situazione(ctx, periodo_iva("2024", TipoPeriodo::Mensile, 3), codici()).has_value());
}

class VatBalances : public ::testing::Test {
protected:
    test::AziendaIva a;
    core::Contesto& ctx = a.ctx;

    // Opens the file anew at each call, so it returns what is stored and not a copy held by the
    // test. It uses EXPECT because ASSERT cannot be used in a function that returns a value; after
    // a failure the test goes on with whatever r holds.
    core::RecSaldiIva leggi() {
        core::File<core::RecSaldiIva> si;
        core::RecSaldiIva r;
        EXPECT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
        EXPECT_EQ(si.leggi_uguale("1", r), core::STATO_OK);
        return r;
    }
};

TEST_F(VatBalances, EachChangeSetsOneFieldAndKeepsTheOthers) {
    // Every field set first from another connection, as another PC's settlement would.
    {
        core::RecordStore altro(a.amb.dir.dir());
        core::File<core::RecSaldiIva> si;
        ASSERT_EQ(si.apri(altro, core::NomeArchivio::di_anno("2024", "AB", "si")), core::STATO_OK);
        core::RecSaldiIva r;
        // Each field gets its own number as its value, so a change that lands in the wrong field,
        // or swaps two, is visible. The store opened here is gone at the end of the block, before
        // the changes run.
        for (int n = 1; n <= 13; ++n) campo_saldi(r, n) = n;
        ASSERT_EQ(test::scrivi_da_solo(si, "1", r, core::AGGIORNA), core::STATO_OK);
    }
    struct Caso {
        std::function<EsitoSaldo()> cambia;
        int campo;
        // The stored value is in whole units while the change is given in cents: 150000 becomes
        // 1500 and 123456 becomes 1234.56.
        double valore;
    } casi[] = {
        {[&] { return varia_saldo_liquidazione(ctx, TipoPeriodo::Mensile, 3, Valuta::da_centesimi(150000)); }, 3, 1500},
        {[&] { return varia_saldo_liquidazione(ctx, TipoPeriodo::Trimestrale, 2, Valuta::da_centesimi(-25000)); }, 2,
         -250},
        {[&] { return registra_credito_anno_precedente(ctx, Valuta::da_centesimi(123456)); }, 13, 1234.56},
    };
    core::RecSaldiIva atteso = leggi();
    for (const auto& c : casi) {
        ASSERT_EQ(c.cambia(), EsitoSaldo::Registrato);
        // The expected record is carried from case to case, so each round also checks that earlier
        // changes survived. Month 3 goes to field 3, quarter 2 to field 2 and the yearly credit to
        // field 13.
        campo_saldi(atteso, c.campo) = c.valore;
        core::RecSaldiIva letto = leggi();
        for (int n = 1; n <= 13; ++n) EXPECT_EQ(campo_saldi(letto, n), campo_saldi(atteso, n)) << c.campo << " " << n;
    }
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty());
}

TEST_F(VatBalances, AMissingRecordIsReportedAndNothingIsWritten) {
    core::File<core::RecSaldiIva> si;
    ASSERT_EQ(core::apri_saldi_iva(ctx, si), core::STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(si, "1"), core::STATO_OK);
    EXPECT_EQ(varia_saldo_liquidazione(ctx, TipoPeriodo::Mensile, 3, Valuta::da_centesimi(100)), EsitoSaldo::Mancante);
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  994"), std::string::npos) << a.amb.messaggi.tutto();
    // Each operation reports its own position, so the messages are cleared between the two to tie
    // the second search to the second call.
    a.amb.messaggi.azzera();
    EXPECT_EQ(registra_credito_anno_precedente(ctx, Valuta::da_centesimi(100)), EsitoSaldo::Mancante);
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  446"), std::string::npos) << a.amb.messaggi.tutto();
    core::RecSaldiIva r;
    // Still not found: neither operation creates the record it failed to find.
    EXPECT_EQ(si.leggi_uguale("1", r), core::STATO_NON_TROVATO);
}

class ReceiptsSummary : public ::testing::Test {
protected:
    test::AziendaIva a;
    core::Contesto& ctx = a.ctx;
};

// Rows are keyed by the text of the rate, so the two " 22" lines in March merge, 100 + 50 taxable
// and 22 + 11 tax, even though their sections differ. A rate whose sums are zero still gets its
// row.
TEST_F(ReceiptsSummary, OneRowPerRateTextInTheOrderFirstMet) {
    auto& r = a.registri;
    r.corrispettivo("20240229", " 22", 999, 99);  // the day before
    r.corrispettivo("20240305", " 22", 100, 22);
    r.corrispettivo("20240306", " 22", 50, 11, "2");  // any section
    r.corrispettivo("20240306", " 10", 200, 20);
    r.corrispettivo("20240331", " 4", 0, 0);  // the last day: in, with zero sums
    r.corrispettivo("20240401", " 10", 999, 99);  // the day after
    // Both bounds are included. The lines of 29 February and 1 April carry large amounts that
    // would upset the sums if they were let in.
    RiepilogoCorrispettivi s = calcola_riepilogo_corrispettivi(ctx, "20240301", "20240331").value();
    ASSERT_EQ(s.righe.size(), 3u);
    struct Atteso {
        const char *aliquota, *imponibile, *iva, *totale;
    } attesi[] = {{" 22", "150,00", "33,00", "183,00"}, {" 10", "200,00", "20,00", "220,00"}, {" 4", "0,00", "0,00", "0,00"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.righe[i].aliquota, attesi[i].aliquota);
        EXPECT_EQ(importo(s.righe[i].imponibile), attesi[i].imponibile);
        EXPECT_EQ(importo(s.righe[i].iva), attesi[i].iva);
        EXPECT_EQ(importo(s.righe[i].totale()), attesi[i].totale);
    }
    // The total covers taxable amounts and tax together: 183 + 220 + 0 = 403.
    EXPECT_EQ(importo(s.totale), "403,00");

    // One day; a period without lines.
    EXPECT_EQ(calcola_riepilogo_corrispettivi(ctx, "20240331", "20240331").value().righe.size(), 1u);
    // A period without lines gives a result with a zero total, unlike an unreadable file, which
    // gives none.
    EXPECT_TRUE(calcola_riepilogo_corrispettivi(ctx, "20240601", "20240630").value().totale.zero());
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

TEST_F(ReceiptsSummary, HasNoLimitOnTheNumberOfRates) {
    // Thirty different rates from 0.5 to 29.5, each on a single line, so every line must open a
    // row of its own.
    for (int i = 0; i < 30; ++i) a.registri.corrispettivo("20240510", testo_aliquota(i + 0.5), 10, 1);
    RiepilogoCorrispettivi s = calcola_riepilogo_corrispettivi(ctx, "20240501", "20240531").value();
    ASSERT_EQ(s.righe.size(), 30u);
    std::set<std::string> aliquote;
    for (const auto& r : s.righe) aliquote.insert(r.aliquota);
    // The set drops repeated texts, so thirty entries prove that no rate was listed twice in place
    // of another.
    EXPECT_EQ(aliquote.size(), 30u);
    EXPECT_TRUE(aliquote.count(" 29.5"));
    // Thirty lines of 10 taxable and 1 tax: 30 x 11 = 330.
    EXPECT_EQ(importo(s.totale), "330,00");
}

}  // namespace
