// The receipts VAT register printed for "Rossi Srl" 2012, its VAT codes and register lines written by the
// program's own saves; the document is read back page by page.
#include <gtest/gtest.h>

#include "vat/azienda_iva.h"
#include "vat/registri_iva_prova.h"
#include "vat/registro_corrispettivi.h"
#include "vat/stampa_registri.h"

namespace {

using namespace vat;

std::string macron(int n) { return test::ripeti(MACRON, n); }

// Fixture for the register tests: a company for 2012 with two VAT codes in its table, plus helpers
// that save receipt lines, build the options for March and give the heading expected on a page.
// Member order matters, since ctx refers into a and vsp is built from ctx.
class ReceiptsRegister : public ::testing::Test {
protected:
    test::AziendaIva a{"2012"};
    core::Contesto& ctx = a.ctx;
    core::ControlloStampa vsp{ctx};

    // Fills table slots 1 and 3 and leaves a gap between them. The messages are cleared last, so
    // the tests count what the printing says and not what saving the table said.
    void SetUp() override {
        TabellaIva t{};
        t[1] = test::riga("22", "22", false, "Iva 22%");
        t[3] = test::riga("E10", "0", false, "Esente art.10");
        ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
        ctx.righe_pagina = 60;
        a.amb.messaggi.azzera();
    }
    // Saves one receipt line exactly as given. The month is passed apart from the date and the tax
    // apart from the rate, so a test can save a line whose figures do not follow from each other.
    void riga(const std::string& data, const std::string& mese, double imponibile, const std::string& codice,
              const std::string& aliquota, double imposta, const std::string& sezione) {
        core::RecIvaCorrispettivi r;
        r.data_documento = data;
        r.mese = mese;
        r.imponibile = imponibile;
        r.codice_iva = codice;
        r.aliquota = aliquota;
        r.imposta = imposta;
        r.registro = sezione;
        a.registri.corrispettivo(r);
    }
    // Only the first three lines belong to March and section 1. The fourth is in section 2 and the
    // fifth in February, and their amounts would show up in the totals if either filter failed.
    void esempio() {
        riga("20120301", "03", 1000, "22", " 22", 220, "1");
        riga("20120301", "03", 50, "E10", " 0", 0, "1");
        riga("20120302", "03", 409.84, "22", " 22", 90.16, "1");
        riga("20120305", "03", 80, "22", " 22", 17.60, "2");
        riga("20120229", "02", 999, "22", " 22", 1, "1");
    }
    // The section is left at its default, which the tests below rely on to select section "1".
    OpzioniRegistro marzo() {
        OpzioniRegistro o;
        o.mese = "03";
        o.anteprima = true;  // held, not sent to a printer
        o.titolo = "REGISTRO IVA CORRISPETTIVI 1   Mese: Marzo  Anno: 2012";
        return o;
    }
    // The seven lines that open a page, before the column headings. The 19 spaces centre the
    // 54-character title of marzo() under the 92-character rule, (92 - 54) / 2 = 19, so a title of
    // another length would need another indent. The company line is a parameter because page
    // numbering pads it and appends the number.
    std::vector<std::string> intestazione(const OpzioniRegistro& o, const std::string& azienda) {
        return {macron(92),
                std::string(19, ' ') + o.titolo,
                azienda,
                ctx.rec_dataz_lettura.indirizzo,
                ctx.rec_dataz_lettura.citta,
                "P.IVA " + ctx.rec_dataz_lettura.partita_iva,
                macron(92)};
    }
};

TEST_F(ReceiptsRegister, OneMonthOfOneSectionWithItsTotals) {
    esempio();
    OpzioniRegistro o = marzo();
    ASSERT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    std::vector<std::string> attese = intestazione(o, ctx.rec_dataz_lettura.ragione_sociale);
    // An amount of zero is left blank in the rows, as in the tax column of the exempt line, while
    // the totals print it as 0,00. Rows also carry no thousands point, which the totals do.
    for (std::string r : {"Data        Imponibile  Aliq.      Imposta     Totale Note",
                          "01/03/2012     1000,00   22         220,00    1220,00 Iva 22%",
                          "01/03/2012       50,00   0                      50,00 Esente art.10",
                          "02/03/2012      409,84   22          90,16     500,00 Iva 22%"})
        attese.push_back(r);
    attese.push_back(macron(92));
    attese.push_back("T O T A L I");
    attese.push_back("Aliquota             Imponibile       Imposta        Totale");
    // Both lines at 22 add up here: 1000 + 409,84 = 1.409,84 taxable and 220 + 90,16 = 310,16 tax.
    // The exempt code gets its own row, named by its description instead of its rate.
    attese.push_back("22                     1.409,84        310,16      1.720,00");
    attese.push_back("Esente art.10             50,00          0,00         50,00");
    attese.push_back(macron(65));
    attese.push_back("                       1.459,84        310,16      1.770,00");
    attese.push_back(macron(65));
    EXPECT_EQ(pagine[0], attese);
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
    EXPECT_TRUE(vsp.documento().righe_adattate);
}

TEST_F(ReceiptsRegister, FiftyThreeLinesFillAPageAndTheFiftyFourthOpensTheNext) {
    // All 54 lines are identical, so the page break can depend on nothing but their number.
    for (int i = 0; i < 54; ++i) riga("20120310", "03", 1, "22", " 22", 0.22, "1");
    OpzioniRegistro o = marzo();
    o.numera_pagine = true;
    o.pagina_iniziale = 5;
    ASSERT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 2u);
    // Eight heading lines, 53 receipts and the closing rule. With righe_pagina at 60, the page
    // takes receipts until headings and rows reach 61 lines.
    ASSERT_EQ(pagine[0].size(), 8u + 53u + 1u);
    EXPECT_EQ(pagine[0].back(), macron(92));
    const std::string nome = ctx.rec_dataz_lettura.ragione_sociale;
    // The name is padded to 88 characters and the number takes two more, so a single digit lands
    // at index 89. The search below finds it there only while the company name holds no 5.
    std::string prima = nome + std::string(88 - nome.size(), ' ') + " 5";
    EXPECT_EQ(pagine[0][2], prima);
    EXPECT_EQ(pagine[0][2].find('5'), 89u);  // column 90
    std::vector<std::string> testa = intestazione(o, nome + std::string(88 - nome.size(), ' ') + " 6");
    testa.push_back("Data        Imponibile  Aliq.      Imposta     Totale Note");
    // The second page repeats the whole heading with the number raised to 6, and the 54th receipt
    // follows directly at index 8.
    EXPECT_EQ(std::vector<std::string>(pagine[1].begin(), pagine[1].begin() + 8), testa);
    EXPECT_EQ(pagine[1][8].substr(0, 10), "10/03/2012");
}

TEST_F(ReceiptsRegister, TotalsPageAboveFiftyYearNumberAndBlankLines) {
    // 43 blank lines: the counter starts at 51, so the totals always take a page of their own.
    OpzioniRegistro o = marzo();
    o.righe_salto = 43;
    o.numera_pagine = true;
    o.anno_pagina = true;
    o.pagina_iniziale = 12;
    // No receipts are saved here, and the limit is raised to 80 so that the second page comes from
    // the threshold for the totals and not from a full page.
    ctx.righe_pagina = 80;
    ASSERT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Stampato);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 2u);
    const std::string nome = ctx.rec_dataz_lettura.ragione_sociale;
    // Index 43 + 2 skips the blank lines, the rule and the title. With the year in front the
    // number needs more room, so the name is padded to 84 instead of 88.
    EXPECT_EQ(pagine[0][43 + 2], nome + std::string(84 - nome.size(), ' ') + "2012/12");
    EXPECT_EQ(pagine[1][43 + 2], nome + std::string(84 - nome.size(), ' ') + "2012/13");
    EXPECT_EQ(pagine[1][43 + 6], macron(92));
    EXPECT_EQ(pagine[1][43 + 7], "T O T A L I");  // no column headings on the totals page
    EXPECT_EQ(pagine[1].back(), macron(65));
    // A month without receipts is still printed, with a grand total of zeros between the two
    // closing rules.
    EXPECT_EQ(pagine[1][pagine[1].size() - 2], "                           0,00          0,00          0,00");

    // 42 blank lines: 50 is not above 50, the totals follow on the same page.
    o.righe_salto = 42;
    ASSERT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Stampato);
    // The same vsp is used again, and a count of one shows that the second run starts a new
    // document instead of adding to the two pages before it.
    EXPECT_EQ(vsp.documento().pagine().size(), 1u);
}

TEST_F(ReceiptsRegister, CodesMatchedByUpperCaseAndAMissingCodeCountsAndIsSaidOnce) {
    // The table holds "E10" in capitals; the lower-case code must still find its description and
    // its totals row.
    riga("20120301", "03", 100, "e10", " 0", 0, "1");
    riga("20120302", "03", 10, "XX", " 5", 0.5, "1");
    riga("20120303", "03", 0, "22", " 22", 22, "1");  // VAT without taxable amount: no totals row of its own
    riga("20120304", "03", 7, "22", " 22", 0, "1 ");   // not section "1"
    OpzioniRegistro o = marzo();
    ASSERT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Stampato);
    auto p = vsp.documento().pagine()[0];
    // The codes differ only in case, so this line gets the note of the table's E10.
    EXPECT_EQ(p[8], "01/03/2012      100,00   0                     100,00 Esente art.10");
    // A code the table lacks leaves the note empty, and the line ends with the space that
    // separates the columns.
    EXPECT_EQ(p[9], "02/03/2012       10,00   5            0,50      10,50 ");  // no note of another line
    EXPECT_EQ(p[10], "03/03/2012               22          22,00      22,00 Iva 22%");
    // The rule follows the third receipt at once, which proves that the line saved under "1 " was
    // left out: sections are compared with their trailing space.
    EXPECT_EQ(p[11], macron(92));
    EXPECT_EQ(p[14], "Esente art.10            100,00          0,00        100,00");
    // With no description to use, the row is named by the rate on the receipt itself. The rule
    // comes right after it, so the receipt with tax but no taxable amount has added no row for 22.
    EXPECT_EQ(p[15], "5                         10,00          0,50         10,50");  // counted as its line carries it
    EXPECT_EQ(p[16], macron(65));
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 2u) << a.amb.messaggi.tutto();  // the read's report, then the warning
    EXPECT_EQ(a.amb.messaggi.chiamate[1].prompt, testo_codice_mancante("XX"));
}

TEST_F(ReceiptsRegister, RefusedOptionsStartNoDocument) {
    // Printable receipts exist for March, so a refusal below can come only from the option that
    // was changed.
    esempio();
    struct Caso {
        const char* nome;
        // The lambdas capture nothing, so they convert to plain function pointers. Each one spoils
        // a single option of an otherwise valid set.
        void (*cambia)(OpzioniRegistro&);
        bool messaggio;
    } casi[] = {
        {"pagina 0", [](OpzioniRegistro& o) { o.numera_pagine = true; }, true},
        {"sezione 0", [](OpzioniRegistro& o) { o.sezione = "0"; }, false},
        {"sezione 12", [](OpzioniRegistro& o) { o.sezione = "12"; }, false},
        {"sezione SQL", [](OpzioniRegistro& o) { o.sezione = "1' OR '1'='1"; }, false},
        {"mese 13", [](OpzioniRegistro& o) { o.mese = "13"; }, false},
        {"righe 100", [](OpzioniRegistro& o) { o.righe_salto = 100; }, false},
        {"titolo 91", [](OpzioniRegistro& o) { o.titolo = std::string(91, 'x'); }, false},
    };
    // Messages and document are cleared for each case, otherwise what one case left behind would
    // be counted in the next. Only the page number case tells the user anything; the others are
    // refused silently.
    for (const Caso& c : casi) {
        a.amb.messaggi.azzera();
        vsp.azzera();
        OpzioniRegistro o = marzo();
        c.cambia(o);
        EXPECT_EQ(stampa_registro_corrispettivi(ctx, vsp, o), EsitoRegistro::Rifiutato) << c.nome;
        EXPECT_FALSE(vsp.in_corso()) << c.nome;
        EXPECT_TRUE(vsp.documento().operazioni.empty()) << c.nome;
        ASSERT_EQ(a.amb.messaggi.chiamate.size(), c.messaggio ? 1u : 0u) << c.nome;
        if (c.messaggio) {
            EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, MSG_PAGINA_ZERO);
        }
    }
}

TEST(RegisterFrame, TitleCentredHalfToEvenAndSlotPositions) {
    // Half of the free width is rounded to the even number: (98 - 41) / 2 = 28.5 gives 28, and (98
    // - 43) / 2 = 27.5 also gives 28. In the last case 0.5 gives 0.
    EXPECT_EQ(titolo_centrato(std::string(41, 'a'), 98).find('a'), 28u);
    EXPECT_EQ(titolo_centrato(std::string(43, 'a'), 98).find('a'), 28u);
    EXPECT_EQ(titolo_centrato(std::string(90, 'a'), 91).find('a'), 0u);
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    // Slots 4 and 24 fit 777 + n, while 25 and 34 fit 797 + n, so the positions jump by 21 between
    // 24 and 25. Slot 35 stays on the position of slot 34.
    EXPECT_EQ(posizione_slot_registro(f.base_posizione_codici, 4), 781);
    EXPECT_EQ(posizione_slot_registro(f.base_posizione_codici, 24), 801);
    EXPECT_EQ(posizione_slot_registro(f.base_posizione_codici, 25), 822);
    EXPECT_EQ(posizione_slot_registro(f.base_posizione_codici, 34), 831);
    EXPECT_EQ(posizione_slot_registro(f.base_posizione_codici, 35), 831);
}

}  // namespace
