// The yearly summary's cells and the payees' certificates, from entries saved through the registration.
#include <gtest/gtest.h>

#include "office/foglio.h"
#include "support/sql.h"
#include "withholding/certificati.h"
#include "withholding/riepilogo.h"
#include "withholding/ritenute_prova.h"

namespace {

using core::Valuta;
using withholding::EsitoCertificati;

// Columns are spelled out with blanks so that an expected line shows its exact padding. The cast
// makes a negative n a huge length, so n must be zero or more.
std::string bl(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// GoogleTest builds a new fixture for each test, so entries a test adds reach no other one. SetUp
// leaves four entries dated 2011: two of ROSSI MARIO, one of VERDI ANNA and one of NERI SPA with
// nothing withheld.
class WithholdingYear : public ::testing::Test {
protected:
    test::AziendaRitenute a;
    // Refers into a, which must stay declared above it because members are initialised in that
    // order.
    core::Contesto& ctx = a.ctx;

    void SetUp() override { a.registra_quattro(); }

    // Every certificate of a run, its lines.
    std::vector<std::vector<std::string>> certificati(const std::string& nome, bool intestazione = true,
                                                      EsitoCertificati atteso = EsitoCertificati::Stampati) {
        // Runs the certificates and keeps the lines handed to the callback, one vector per payee.
        // The outcome is checked here with EXPECT_EQ, since an ASSERT cannot be used in a function
        // that returns a value.
        withholding::OpzioniCertificato o;
        o.intestazione = intestazione;
        o.note[0] = "Anno 2011";
        std::vector<std::vector<std::string>> out;
        EXPECT_EQ(withholding::certificati_ritenute(ctx, nome, o,
                                                    [&](const std::vector<std::string>& r) {
                                                        out.push_back(r);
                                                        // With true the run goes on to the next payee.
                                                        return true;
                                                    }),
                  atteso);
        return out;
    }
    // An entry the registration cannot make (another year, amounts beyond its fields), written as it stores one.
    void scrivi_voce(const std::string& chiave, const std::string& data, const std::string& codice, double ritenuta) {
        // The other amounts follow from the tax at a rate of 20: 1000 withheld gives 5000 subject
        // and 4000 paid. The combined field must be the code followed by the date as yyyymmdd, the
        // form in which a registered entry holds it.
        core::RecRitenuta r;
        r.data_registrazione = data;
        r.codice_fornitore = codice;
        r.chiave_fornitore_data = codice + data;
        r.importo_soggetto = ritenuta * 5;
        r.aliquota = 20;
        r.ritenuta = ritenuta;
        r.importo_corrisposto = ritenuta * 4;
        r.causale = "Fuori maschera";
        core::File<core::RecRitenuta> ra;
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_EQ(core::apri_ritenute(ctx, ra), core::STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(ra, chiave, r, core::INSERISCI), core::STATO_OK);
    }
};

TEST_F(WithholdingYear, TheCertificateOfOnePayeeHoldsItsEntriesInDateOrderAndTheirTotals) {
    auto c = certificati("ROSSI MARIO");
    ASSERT_EQ(c.size(), 1u);
    const auto& r = c[0];
    // Indexes count from zero, so r[11] is the twelfth line. Entries start at r[25], then come a
    // rule and the totals: with two entries the totals are at r[28], with three at r[29].
    ASSERT_EQ(r.size(), 38u);
    EXPECT_EQ(r[0], "");
    EXPECT_EQ(r[2], "Alfa & Beta S.r.l.");
    EXPECT_EQ(r[3], "Via Dante 5");
    EXPECT_EQ(r[4], "Milano");
    EXPECT_EQ(r[5], "01234567897");
    EXPECT_EQ(r[11], bl(20) + "CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO");
    EXPECT_EQ(r[15], "Cognome e nome:          ROSSI MARIO");
    EXPECT_EQ(r[16], "Luogo e data di nascita: ROMA 01/01/1970");
    EXPECT_EQ(r[17], "Codice fiscale:          RSSMRA70A01H501S");
    EXPECT_EQ(r[18], "Comune di residenza:     MILANO  MI");
    EXPECT_EQ(r[19], "Indirizzo:               VIA ROMA 1");
    // 20% of 333,33 is 66,666, rounded to 66,67. The amount paid is 333,33 less 66,67 plus the
    // 50,00 not subject to tax, which gives 316,66.
    EXPECT_EQ(r[25], "02/01/2011 Compenso gennaio                     333,33  20,00      66,67        50,00       316,66");
    EXPECT_EQ(r[26], "15/03/2011 Compenso marzo                     1.000,00  20,00     200,00         0,00       800,00");
    EXPECT_EQ(r[27], std::string(98, '-'));
    // 333,33 + 1.000,00 is 1.333,33; 66,67 + 200,00 is 266,67; 316,66 + 800,00 is 1.116,66. The
    // rate column stays blank because rates are not added up.
    EXPECT_EQ(r[28], "Totali                                        1.333,33            266,67        50,00     1.116,66");
    // Entries and totals are as wide as the rule of 98 dashes, so a changed column width shows up
    // here.
    for (int i : {25, 26, 28}) EXPECT_EQ(r[static_cast<std::size_t>(i)].size(), 98u) << i;
    for (int i : {29, 30, 31, 32, 34, 35, 36, 37}) EXPECT_EQ(r[static_cast<std::size_t>(i)], "") << i;
    EXPECT_EQ(r[33], "Anno 2011");
}

TEST_F(WithholdingYear, WithoutTheHeadingTheCompanyLinesAreEmptyAndTheTitleStaysOnLineTwelve) {
    auto c = certificati("VERDI ANNA", false);
    ASSERT_EQ(c.size(), 1u);
    // The four company lines are emptied, not removed, so everything below keeps its line number.
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(c[0][static_cast<std::size_t>(i)], "") << i;
    EXPECT_NE(c[0][11].find("CERTIFICAZIONE"), std::string::npos);
    // Place, one blank, date: with no birth date on record the blank stays at the end of the line.
    EXPECT_EQ(c[0][16], "Luogo e data di nascita: MILANO ");
}

TEST_F(WithholdingYear, EveryPayeeWithEntriesInNameOrderAnEntryOfZeroWithheldCounting) {
    accounts::SchedaParte bianchi;
    bianchi.descrizione = "BIANCHI SRL";
    // The supplier is in the chart, so its absence from the run below comes from its having no
    // entries.
    a.parte(accounts::TipoParte::Fornitore, bianchi);  // no entries: no certificate
    // An empty name asks for every payee. NERI SPA is among them although its one entry withheld
    // nothing; the yearly summary leaves it out.
    auto c = certificati("");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0][15], "Cognome e nome:          NERI SPA");
    // Neither place nor date is known, so the label's own blank is followed by the separating one.
    EXPECT_EQ(c[0][16], "Luogo e data di nascita:  ");
    EXPECT_EQ(c[1][15], "Cognome e nome:          ROSSI MARIO");
    EXPECT_EQ(c[2][15], "Cognome e nome:          VERDI ANNA");
    // A name in no chart entry prints nothing; a customer's entries print under its name.
    EXPECT_TRUE(certificati("XYZ", true, EsitoCertificati::Nessuno).empty());
    EXPECT_TRUE(certificati("BIANCHI SRL", true, EsitoCertificati::Nessuno).empty());
}

TEST_F(WithholdingYear, TotalsAreExactAndWideNumbersArePrintedWhole) {
    // Amounts are given in cents and the rate as a percentage: 50 is 0,50 and withholds 0,10,
    // while 100 is 1,00 and withholds 0,20. With the zero of the entry already saved the total is
    // 0,30, a sum that plain doubles give as 0.30000000000000004.
    a.registra(a.dati("01/04/2011", "NERI SPA", 50, 20, 0, "a"));
    a.registra(a.dati("02/04/2011", "NERI SPA", 100, 20, 0, "b"));
    auto c = certificati("NERI SPA");
    ASSERT_EQ(c.size(), 1u);
    // Three entries put the totals on r[29]. The twelve characters taken end where the withheld
    // column ends, so both the figure and its alignment are checked.
    EXPECT_EQ(c[0][29].substr(60, 12), bl(8) + "0,30");

    withholding::OpzioniCertificato o;
    // The fields are printed as they stand and nothing is computed again: a rate of 100 does not
    // fit the other amounts, and the line still shows it.
    core::RecRitenuta v;
    v.data_registrazione = "20110505";
    v.importo_soggetto = 6172839.45;
    v.aliquota = 100;
    v.ritenuta = 1234567.89;
    v.importo_corrisposto = 4938271.56;
    v.causale = "Una causale di oltre trenta caratteri";
    const std::string riga = withholding::riga_voce_certificato(v);
    // The description is cut at thirty characters, but numbers are not cut. 100,00 and
    // 1.234.567,89 are each one character wider than their columns, so the line grows from 98 to
    // 100 characters and what follows moves right.
    EXPECT_EQ(riga, "05/05/2011 Una causale di oltre trenta ca 6.172.839,45  100,001.234.567,89         0,00 4.938.271,56");
}

TEST_F(WithholdingYear, EntriesOfOtherYearsAndCodesOutOfTheChartCountNowhere) {
    // One entry has a known payee but the wrong year, the other the right year but a code with no
    // chart entry. Each would add 1.000,00 to a total if it were counted.
    scrivi_voce("00000050", "20100315", a.rossi, 1000);
    scrivi_voce("00000051", "20110315", "99999", 1000);
    auto c = certificati("ROSSI MARIO");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].size(), 38u);
    EXPECT_EQ(certificati("").size(), 3u);
    auto r = withholding::riepilogo_ritenute(ctx);
    ASSERT_TRUE(r);
    // In cents: 66,67 + 200,00 of ROSSI MARIO and 100,00 of VERDI ANNA.
    EXPECT_EQ(r->generale.ritenute, Valuta::da_centesimi(36667));
}

TEST_F(WithholdingYear, TheSummaryHasOneRowPerPayeeWithTaxWithheldAndTheGrandTotals) {
    auto r = withholding::riepilogo_ritenute(ctx);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->righe.size(), 2u);  // NERI SPA had nothing withheld
    using A = std::array<std::string, 8>;
    EXPECT_EQ(r->righe[0].anagrafica, (A{"RSSMRA70A01H501S", "ROSSI MARIO", "01/01/1970", "ROMA", "", "MILANO", "MI",
                                         "VIA ROMA 1"}));
    EXPECT_EQ(r->righe[0].totali.corrisposto, Valuta::da_centesimi(111666));
    EXPECT_EQ(r->righe[0].totali.non_soggetto, Valuta::da_centesimi(5000));
    EXPECT_EQ(r->righe[0].totali.soggetto, Valuta::da_centesimi(133333));
    EXPECT_EQ(r->righe[0].totali.ritenute, Valuta::da_centesimi(26667));
    EXPECT_EQ(r->righe[1].anagrafica[1], "VERDI ANNA");
    EXPECT_EQ(r->righe[1].anagrafica[2], "");  // a birth date never typed
    EXPECT_EQ(r->generale.ritenute, Valuta::da_centesimi(36667));
    // 1.116,66 + 400,00. The 300,00 paid to NERI SPA is missing from the grand total as well as
    // from the rows.
    EXPECT_EQ(r->generale.corrisposto, Valuta::da_centesimi(151666));
    // Row 1 holds the headings, row 2 stays empty and payees start at row 3, so two payees put the
    // totals on row 5.
    EXPECT_EQ(r->riga_totali(), 5);

    office::FoglioCalcolo f;
    withholding::carica_foglio_riepilogo(f, *r);
    for (int c = 1; c <= 12; ++c) {
        // Sheet columns count from 1 and the headings array from 0.
        EXPECT_EQ(f.testo(1, c), withholding::intestazioni_riepilogo()[static_cast<std::size_t>(c - 1)]) << c;
        EXPECT_TRUE(f.cella(1, c).grassetto) << c;
    }
    EXPECT_EQ(f.testo(2, 1), "");
    EXPECT_EQ(f.testo(3, 2), "ROSSI MARIO");
    // Amounts go in as numbers, so the sheet can calculate with them; the Italian form 1.116,66 is
    // just how the cell is shown.
    EXPECT_EQ(f.cella(3, 9).tipo, core::Cella::Tipo::numero);
    EXPECT_EQ(f.cella(3, 12).numero, 266.67);
    EXPECT_EQ(f.testo_mostrato(3, 9), "1.116,66");
    EXPECT_EQ(f.testo(4, 2), "VERDI ANNA");
    EXPECT_EQ(f.cella(5, 12).numero, 366.67);
    EXPECT_TRUE(f.cella(5, 9).bordo_superiore);
    EXPECT_EQ(f.testo(5, 1), "");
    EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));
}

TEST_F(WithholdingYear, AYearWithNothingWithheldGivesOnlyTheHeadingsAndAZeroTotalsRow) {
    // A second company, working in 2012 and given no entries; the fixture's own one keeps its four
    // of 2011.
    test::AziendaRitenute vuota("2012");
    auto r = withholding::riepilogo_ritenute(vuota.ctx);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->righe.empty());
    // Without payees the totals take the first row below the empty one.
    EXPECT_EQ(r->riga_totali(), 3);
    office::FoglioCalcolo f;
    withholding::carica_foglio_riepilogo(f, *r);
    EXPECT_EQ(f.cella(3, 12).numero, 0);
    // The total is a numeric zero, not an empty or text cell.
    EXPECT_EQ(f.cella(3, 12).tipo, core::Cella::Tipo::numero);
}

TEST_F(WithholdingYear, AFailedReadOfTheEntriesIsReportedAndPrintsNothing) {
    // The entry that cannot be read is ROSSI MARIO's of 02/01. Not even NERI SPA, first by name
    // and with a readable entry, gets a certificate: one failed read stops the whole run before
    // anything is handed over.
    test::guasta_letture(a.percorso_anno(), "ra", "00000002");
    EXPECT_TRUE(certificati("", true, EsitoCertificati::Fallita).empty());
    EXPECT_FALSE(withholding::riepilogo_ritenute(ctx));
    EXPECT_FALSE(a.amb.messaggi.tutto().empty());
    test::ripara_letture(a.percorso_anno(), "ra");
}

}  // namespace
