// Asset cards and the asset list, on the workshop's assets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/elenco.h"
#include "assets/officina_prova.h"
#include "assets/riepilogo.h"
#include "assets/schede.h"
#include "core/foglio_prova.h"
#include "support/sql.h"

namespace {

using namespace assets;
using core::Valuta;

// The count is unsigned, so a subtraction in the argument must not go below zero: it would wrap to
// a huge length.
std::string spazi(std::size_t n) { return std::string(n, ' '); }
// Each macron is two bytes in UTF-8, which the string's fill constructor cannot repeat. macron(96)
// is therefore 96 characters on paper but 192 bytes in size().
std::string macron(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "\xC2\xAF";
    return s;
}

// The heading is 91 characters wide, the same as a row from riga_piano, so the column titles end
// where their amounts end.
const std::string INTESTAZIONE_PIANO =
    "anno          costo  %ord. -ri+an  %tot.   quota ordin. %ant.   quota antic.   quota totale";

// Builds a plan row for a cost of 1.000,00 with no change and no anticipated share, so the total
// percentage and total share repeat the ordinary ones. The widths are 4 + 15 + 7 + 7 + 7 + 15 + 6
// + 15 + 15 = 91. perc may have at most 7 characters and quota at most 15, or the padding wraps.
std::string riga_piano(const std::string& anno, const std::string& perc, const std::string& quota) {
    return anno + "       1.000,00" + spazi(7 - perc.size()) + perc + "   0,00" + spazi(7 - perc.size()) + perc +
           spazi(15 - quota.size()) + quota + "  0,00           0,00" + spazi(15 - quota.size()) + quota;
}

// Runs the card and list prints against a test printer that keeps every job, so a test can compare
// whole pages line by line. The assets, the context and the recorded messages come from the base
// fixture. A test normally asks for a print through stampa, or calls the line builders directly
// when only the layout matters.
class AssetPrints : public test::OfficinaProva {
protected:
    test::StampanteProva stampante;
    // Keeps a pointer to stampante, so it has to be declared after it: members are built in this
    // order and destroyed in reverse. ctx belongs to the base class and already exists here.
    core::ControlloStampa vsp{ctx, &stampante};

    // The base has to prepare the archive before the company heading can be written into it.
    // Messages are cleared last, so that counts of beeps and calls in a test start from zero.
    void SetUp() override {
        test::OfficinaProva::SetUp();
        test::intesta_officina(ctx);
        messaggi.azzera();
    }

    // Checks the outcome, then returns the pages of the latest job. Jobs pile up in stampante, so
    // after a successful print a refused one would return the older pages: an empty result proves
    // a refusal only when nothing was printed before. EXPECT is used because ASSERT needs a
    // function returning void.
    std::vector<std::vector<std::string>> stampa(const RichiestaSchede& r, EsitoSchede atteso = EsitoSchede::Stampate) {
        EXPECT_EQ(stampa_schede(ctx, vsp, r), atteso);
        if (stampante.stampati.empty()) return {};
        return stampante.stampati.back().pagine();
    }
    // Books the 2026 instalments of the assets. It returns void so that ASSERT can be used, but a
    // failure leaves only this helper and the calling test goes on.
    void ammortizza_2026() {
        ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    }
};

TEST_F(AssetPrints, SingleCardShowsRegisterDataPlanAndTotals) {
    RichiestaSchede r;
    r.descrizione = "Fresatrice CNC";
    const auto pagine = stampa(r);
    ASSERT_EQ(pagine.size(), 1u) << "no page break after a single card";
    // The percentages 10 + 20 + 20 + 20 + 20 + 10 make 100 and the shares make 1.000,00. Only 2024
    // and 2025 are booked, hence 100 + 200 = 300,00 depreciated and 700,00 left. The title has 42
    // characters, so (96 - 42) / 2 = 27 blanks centre it.
    const std::vector<std::string> attese = {
        macron(96),
        spazi(27) + "SCHEDA BENE AMMORTIZZABILE: Fresatrice CNC",
        "Officine Rossi S.r.l.",
        "Via Roma 1",
        "20100 Milano",
        "P.IVA 01234567890",
        macron(96),
        "Categoria: MACCHINARI" + spazi(22) + "Classe: A",
        "Data: 15/03/2024  Rif. doc.: FT 123/2024",
        "Importo: 1.000,00      Importo già amm.: 0,00          Importo da amm.: 1.000,00      ",
        "Tornio a controllo numerico",
        "",
        INTESTAZIONE_PIANO,
        riga_piano("2024", "10,00", "100,00") + " ammort.",
        riga_piano("2025", "20,00", "200,00") + " ammort.",
        riga_piano("2026", "20,00", "200,00"),
        riga_piano("2027", "20,00", "200,00"),
        riga_piano("2028", "20,00", "200,00"),
        riga_piano("2029", "10,00", "100,00"),
        "",
        "Importo da ammortizzare:      1.000,00",
        "Importo ammortizzato:           300,00",
        "Residuo da ammortizzare:        700,00",
        "",
    };
    EXPECT_EQ(pagine[0], attese);
    EXPECT_EQ(pagine[0][13].size(), 91u + 8u);
    // One print operation per line, blank ones included, so nothing is sent to the printer beyond
    // the lines compared above.
    EXPECT_EQ(stampante.stampati.back().operazioni.size(), attese.size());

    // Without the full heading the company is a single line.
    r.opzioni.intestazione_completa = false;
    EXPECT_EQ(stampa(r)[0][3], macron(96));
}

TEST_F(AssetPrints, SingleCardRefusesWhatItCannotPrint) {
    RichiestaSchede r;
    // The single run is the default and no description has been given, which is an outcome of its
    // own, apart from a description that is not found.
    EXPECT_TRUE(stampa(r, EsitoSchede::Vuoto).empty());
    r.descrizione = "Pressa";
    EXPECT_TRUE(stampa(r, EsitoSchede::NonTrovato).empty());
    // The two refusals above give one beep between them.
    EXPECT_EQ(messaggi.beeps, 1);
    // A refused run must not leave a print job open, or the next one would start inside it.
    EXPECT_FALSE(vsp.in_corso());

    // The zero first sheet is refused whatever the run.
    for (GiroSchede giro : {GiroSchede::Singolo, GiroSchede::CategoriaClasse, GiroSchede::Tutti}) {
        messaggi.azzera();
        RichiestaSchede z;
        z.giro = giro;
        // The asset exists, so the single run would succeed but for the sheet number, and the
        // refusal can have no other cause.
        z.descrizione = "Fresatrice CNC";
        z.numerazione = true;
        z.primo_foglio = 0;
        EXPECT_TRUE(stampa(z, EsitoSchede::PrimoFoglioZero).empty());
        ASSERT_EQ(messaggi.chiamate.size(), 1u);
        EXPECT_EQ(messaggi.chiamate[0].prompt, MSG_PRIMO_FOGLIO_ZERO);
        EXPECT_EQ(messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(messaggi.chiamate[0].titolo, "Errore");
    }
    // Holds for the whole test, and is also what makes the empty results of stampa meaningful
    // here.
    EXPECT_TRUE(stampante.stampati.empty());
}

TEST_F(AssetPrints, AllCardsNumberTheirSheetsOnePagePerCard) {
    RichiestaSchede r;
    r.giro = GiroSchede::Tutti;
    r.numerazione = true;
    r.primo_foglio = 5;
    auto pagine = stampa(r);
    // Four cards, because the all-assets run includes the disposed Scaffalature as well.
    ASSERT_EQ(pagine.size(), 4u) << "a page per card, none empty at the end";
    const std::vector<std::string> ordine = {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NE(pagine[i][1].find(ordine[i]), std::string::npos);
        // The name is padded to 92 characters, then come a blank and the sheet number: 5, 6, 7 and
        // 8 for the four cards.
        EXPECT_EQ(pagine[i][2], "Officine Rossi S.r.l." + spazi(92 - 21) + " " + std::to_string(5 + i));
    }
    // The disposal line closes the card, after the totals, with no blank line following it.
    EXPECT_EQ(pagine[3].back(), "Bene dismesso: 30/06/2026 Venduta");

    // The year and its slash take five characters where there was one blank, so the name's space
    // shrinks from 92 to 88 and the line still ends in the same column.
    r.con_anno = true;
    pagine = stampa(r);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(pagine[i][2], "Officine Rossi S.r.l." + spazi(88 - 21) + "2026/" + std::to_string(5 + i));

    // Without numbering the first sheet plays no part; neither does it outside the all-assets run.
    r.numerazione = false;
    // con_anno is still set: without a sheet number the year is not printed either.
    EXPECT_EQ(stampa(r)[0][2], "Officine Rossi S.r.l.");
}

TEST_F(AssetPrints, CategoryAndClassFilterComparesWholeTextsIgnoringCase) {
    struct Caso {
        std::string categoria, classe;
        std::vector<std::string> beni;
    };
    // An empty field sets no limit. The stored categories "macchinari" and "MACCHINARI" both match
    // in either letter case, while a part of the text, a trailing blank, quotes or a percent sign
    // match nothing, since the filter is compared literally and in full.
    const std::vector<Caso> casi = {
        {"macchinari", "", {"Computer ufficio", "Fresatrice CNC"}},
        {"MACCHINARI", "a", {"Computer ufficio", "Fresatrice CNC"}},
        {"", "B", {"Autovettura", "Scaffalature"}},
        {"MACCH", "", {}},
        {"MACCHINARI ", "", {}},
        {"' OR '1'='1", "", {}},
        {"%", "", {}},
    };
    for (const Caso& c : casi) {
        RichiestaSchede r;
        r.giro = GiroSchede::CategoriaClasse;
        r.categoria = c.categoria;
        r.classe = c.classe;
        // A filter that matches nothing still counts as printed. It must also leave its own job,
        // since stampa reads the last one and would otherwise return the cards of the previous
        // case.
        const auto pagine = stampa(r);
        // The asset names are taken from the title line, after its first ": ", so both the choice
        // of assets and their order are compared.
        std::vector<std::string> titoli;
        for (const auto& p : pagine)
            if (p.size() > 1) titoli.push_back(p[1].substr(p[1].find(": ") + 2));
        EXPECT_EQ(titoli, c.beni) << c.categoria << "/" << c.classe;
    }
}

TEST_F(AssetPrints, ResidueBelowSixTenThousandthsIsDropped) {
    struct Caso {
        double piano, booked;
        std::string residuo;
    };
    // The third decimal decides: 1000 - 999.9945 leaves 0.0055, which is dropped, while 0.0060
    // becomes a whole cent. The same holds above zero cents, where 12.3455 gives 12,34 and 12.3460
    // gives 12,35.
    for (const Caso& c : std::vector<Caso>{{1000, 999.9945, "0,00"},
                                           {1000, 999.9940, "0,01"},
                                           {12.3455, 0, "12,34"},
                                           {12.3460, 0, "12,35"},
                                           {500, 500, "0,00"}}) {
        core::RecBeneAmmortizzabile rec;
        // numero_rate is the index of the last slot, not a count: with 1, slots 0 and 1 both
        // belong to the plan.
        rec.numero_rate = 1;
        rec.quota_totale[0] = c.booked;
        // Only slot 0 is booked. Slot 1 holds the rest, so the plan totals c.piano and the residue
        // is what slot 1 carries.
        rec.rata_contabilizzata[0] = 1;
        rec.quota_totale[1] = c.piano - c.booked;
        const TotaliScheda t = totali_scheda(rec);
        EXPECT_EQ(t.piano, Valuta::da_double(c.piano));
        EXPECT_EQ(t.residuo.formatta(), c.residuo) << c.piano << " " << c.booked;
    }
}

TEST_F(AssetPrints, CardLinesKeepAmountsWholeAndCutOnlyTexts) {
    core::RecBeneAmmortizzabile rec = test::leggi_bene(ctx, "Fresatrice CNC");
    // Titles centred, halves to the even number.
    for (auto [descrizione, rientro] : std::vector<std::pair<std::string, std::size_t>>{{"ABCDE", 32}, {"ABCDEFG", 30}}) {
        // The fixed part of the title has 28 characters. With 5 more, (96 - 33) / 2 = 31.5 goes to
        // 32; with 7 more, 30.5 goes to 30.
        rec.descrizione = descrizione;
        EXPECT_EQ(righe_scheda(ctx, rec, "", {})[1], spazi(rientro) + "SCHEDA BENE AMMORTIZZABILE: " + descrizione);
    }
    rec.costo = 1234567890.5;
    rec.categoria = std::string(35, 'C');
    // Leaves slots 0 and 1 in the plan. Slot 1 is still the stored 2025 instalment of 200,00,
    // which explains the total checked further down.
    rec.numero_rate = 1;
    rec.quota_totale[0] = 1234567890.5;
    rec.rata_contabilizzata[0] = 0;
    rec.nota_rata[0] = "  rivalutazione";
    rec.nota_rata[1] = "   ";
    const auto righe = righe_scheda(ctx, rec, "", {false, true});
    // The blank note of slot 1 adds no line. If it did, there would be 19 lines and the totals
    // would move down by one.
    ASSERT_EQ(righe.size(), 18u);
    // The category is cut to its 30 character column, so the class stays in place.
    EXPECT_EQ(righe[4], "Categoria: " + std::string(30, 'C') + "  Classe: A");
    EXPECT_EQ(righe[6].substr(0, 25), "Importo: 1.234.567.890,50");
    // The amount has 16 characters in a 15 character column: the row grows rather than lose a
    // digit.
    EXPECT_EQ(righe[10].substr(righe[10].size() - 16), "1.234.567.890,50");
    // The note's own leading blanks are kept after the indent of five.
    EXPECT_EQ(righe[11], spazi(5) + "  rivalutazione");
    EXPECT_EQ(righe[12].substr(0, 4), "2025");
    EXPECT_EQ(righe[14], "Importo da ammortizzare:1.234.568.090,50");

    // A company name too long for the number is cut so the number stays.
    const std::string lungo(100, 'N');
    // The name is cut to the 92 characters left before the number, or to 88 when the year is
    // printed too.
    EXPECT_EQ(riga_azienda_numerata(lungo, 3, ""), std::string(92, 'N') + " 3");
    EXPECT_EQ(riga_azienda_numerata(lungo, 12, "2026"), std::string(88, 'N') + "2026/12");
}

// 76 characters but 77 bytes, because of the accented letter. Widths have to be measured in
// characters for the columns to line up.
const std::string TESTATA_ELENCO = "Descrizione                    Da ammortizz.  Già ammortizz. Residuo da amm.";

TEST_F(AssetPrints, ListShowsPlanTotalsBookedPartAndResidue) {
    ammortizza_2026();
    // Sixty lines are more than the three assets need, so the page break plays no part here.
    ctx.righe_pagina = 60;
    stampa_elenco(ctx, vsp, seleziona_elenco(ctx, {}).value(), false, false);
    ASSERT_EQ(stampante.stampati.size(), 1u);
    const auto pagine = stampante.stampati[0].pagine();
    ASSERT_EQ(pagine.size(), 1u);
    // Fresatrice CNC has 100 + 200 + 200 = 500,00 booked once 2026 is in. The last line sums each
    // column, for instance 9.375,00 + 187,50 + 500,00 = 10.062,50. Scaffalature is missing because
    // disposed assets are left out unless asked for.
    const std::vector<std::string> attese = {
        macron(88),
        spazi(33) + "ELENCO BENI AMMORTIZZABILI ",
        "Officine Rossi S.r.l.",
        macron(88),
        TESTATA_ELENCO,
        "Autovettura                        25.000,00        9.375,00       15.625,00",
        "Computer ufficio                    2.500,00          187,50        2.312,50",
        "Fresatrice CNC                      1.000,00          500,00          500,00",
        spazi(30) + std::string(46, '-'),
        spazi(30) + "     28.500,00       10.062,50       18.437,50",
    };
    EXPECT_EQ(pagine[0], attese);
    EXPECT_EQ(core::lunghezza_utf8(TESTATA_ELENCO), 76u);

    const auto con_dismessi = righe_elenco("X", seleziona_elenco(ctx, {"", "", true}).value(), false, 60).righe;
    // Five heading lines, four assets, the rule and the totals. The disposed asset counts in the
    // totals too: 28.500,00 + 999,99 = 29.499,99.
    ASSERT_EQ(con_dismessi.size(), 11u);
    EXPECT_EQ(con_dismessi[8], "Scaffalature                          999,99          625,00          374,99 dismesso");
    EXPECT_EQ(con_dismessi[10], spazi(30) + "     29.499,99       10.687,50       18.812,49");

    // Notes: a note of blanks prints nothing.
    std::vector<VoceElenco> voci = seleziona_elenco(ctx, {"macchinari", "", false}).value();
    ASSERT_EQ(voci.size(), 2u);
    voci[0].note = "   ";
    const auto note = righe_elenco("X", voci, true, 60).righe;
    EXPECT_EQ(note[7], "  Tornio a controllo numerico");
    EXPECT_EQ(note.size(), 10u);

    // Nothing listed: header, rule and zero totals.
    const auto vuoto = righe_elenco("X", {}, false, 60).righe;
    ASSERT_EQ(vuoto.size(), 7u);
    // The three total columns are 14, 16 and 16 characters wide, 46 in all like the rule above
    // them.
    EXPECT_EQ(vuoto[6], spazi(30) + spazi(10) + "0,00" + spazi(12) + "0,00" + spazi(12) + "0,00");
}

TEST(AssetListPages, PageEndsAfterTheAssetThatPassesTheLineCount) {
    std::vector<VoceElenco> voci(20);
    for (std::size_t i = 0; i < voci.size(); ++i) voci[i].descrizione = "Bene " + std::to_string(i + 1);
    const RigheElenco r = righe_elenco("X", voci, false, 10);
    // pagine holds the index where each page after the first begins, so three entries mean four
    // pages.
    ASSERT_EQ(r.pagine.size(), 3u);
    std::vector<std::size_t> inizi = {0};
    inizi.insert(inizi.end(), r.pagine.begin(), r.pagine.end());
    for (std::size_t p = 0; p < 3; ++p) {
        // Five heading lines and five assets make 10, which does not pass the limit. The sixth
        // asset makes 11, so the page ends after it with a rule, and every full page has 12 lines.
        EXPECT_EQ(inizi[p + 1] - inizi[p], 5u + 6u + 1u);
        EXPECT_EQ(r.righe[inizi[p] + 4], TESTATA_ELENCO);
        EXPECT_EQ(r.righe[inizi[p + 1] - 1], macron(88));
    }
    EXPECT_EQ(r.righe.size() - inizi[3], 5u + 2u + 2u);
    EXPECT_EQ(r.righe[inizi[3] + 6].substr(0, 7), "Bene 20");
}

TEST_F(AssetPrints, ListLoadsIntoTheSheetWithSumsAndFormats) {
    ammortizza_2026();
    test::FoglioProva f;
    // The title goes in row 1, the headings in row 3, one asset per row from row 4, and the sums
    // in the row after the last asset, here row 7.
    carica_foglio_beni(f, seleziona_elenco(ctx, {}).value(), false);
    EXPECT_EQ(f.testo(1, 1), "Elenco beni ammortizzabili");
    const std::vector<std::string> titoli = {"Descrizione",   "Categoria",      "Classe",
                                             "Da ammortizz.", "Già ammortizz.", "Residuo da amm."};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(f.testo(3, c), titoli[static_cast<std::size_t>(c - 1)]);
    // Without notes the headings stop at column 6.
    EXPECT_EQ(f.cella(3, 7).tipo, core::Cella::Tipo::vuota);
    struct Riga {
        std::string descrizione, categoria, classe;
        double da, gia, residuo;
    };
    const std::vector<Riga> righe = {{"Autovettura", "Automezzi", "B", 25000, 9375, 15625},
                                     {"Computer ufficio", "macchinari", "A", 2500, 187.5, 2312.5},
                                     {"Fresatrice CNC", "MACCHINARI", "A", 1000, 500, 500}};
    for (int i = 0; i < 3; ++i) {
        const Riga& x = righe[static_cast<std::size_t>(i)];
        EXPECT_EQ(f.cella(4 + i, 1).testo, x.descrizione);
        EXPECT_EQ(f.cella(4 + i, 2).testo, x.categoria);
        // The cell's type matters as much as its content: the class must be written as text.
        EXPECT_EQ(f.cella(4 + i, 3).tipo, core::Cella::Tipo::testo);
        EXPECT_EQ(f.cella(4 + i, 3).testo, x.classe);
        EXPECT_DOUBLE_EQ(f.cella(4 + i, 4).numero, x.da);
        EXPECT_DOUBLE_EQ(f.cella(4 + i, 5).numero, x.gia);
        EXPECT_DOUBLE_EQ(f.cella(4 + i, 6).numero, x.residuo);
    }
    for (int c = 4; c <= 6; ++c) {
        const core::Cella somma = f.cella(7, c);
        EXPECT_EQ(somma.tipo, core::Cella::Tipo::formula);
        const std::string l = core::lettere_colonna(c);
        // The range covers exactly the asset rows, for instance "Sum(D4:D6)" in column 4, so the
        // totals follow later changes made in the sheet.
        EXPECT_EQ(somma.formula, "Sum(" + l + "4:" + l + "6)");
        EXPECT_TRUE(somma.grassetto);
        EXPECT_TRUE(somma.bordo_superiore);
        EXPECT_EQ(somma.formato, "#.##0,00");
    }
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 8; ++c) {
            EXPECT_TRUE(f.cella(r, c).grassetto);
            EXPECT_EQ(f.cella(r, c).carattere, "ARIAL");
            EXPECT_EQ(f.cella(r, c).dimensione, 10);
        }
    // The number format reaches column 8, past the last amount, and includes the row of sums.
    for (int r = 4; r <= 7; ++r)
        for (int c = 4; c <= 8; ++c) EXPECT_EQ(f.cella(r, c).formato, "#.##0,00") << r << "," << c;
    // The border belongs to the row of sums alone, not to the last asset above it.
    EXPECT_FALSE(f.cella(6, 4).bordo_superiore);
    EXPECT_EQ(f.larghezza_colonna(1), 26);  // the title
    // The longest text of the column is a category of 10 letters.
    EXPECT_EQ(f.larghezza_colonna(2), 10);
    EXPECT_EQ(f.selezione(), (core::Area{1, 1, 1, 1}));
    EXPECT_EQ(messaggi.beeps, 0);
}

TEST_F(AssetPrints, SheetSumsOneAssetAndWritesZeroForNone) {
    test::FoglioProva uno;
    carica_foglio_beni(uno, seleziona_elenco(ctx, {"", "", true}).value(), true);
    EXPECT_EQ(uno.testo(3, 7), "Note");
    // Disposed ones are marked after the note column.
    EXPECT_EQ(uno.testo(7, 8), SEGNO_DISMESSO);
    EXPECT_EQ(uno.cella(5, 7).tipo, core::Cella::Tipo::testo);  // an empty note is still written
    EXPECT_EQ(uno.testo(6, 7), "Tornio a controllo numerico");

    test::FoglioProva f;
    carica_foglio_beni(f, seleziona_elenco(ctx, {"ARREDI", "", true}).value(), false);
    // Without the note column the mark takes column 7 instead.
    EXPECT_EQ(f.testo(4, 7), SEGNO_DISMESSO);
    // With a single asset the range starts and ends on the same row.
    EXPECT_EQ(f.cella(5, 4).formula, "Sum(D4:D4)");

    // A step the sheet refuses is skipped; the rest is still written.
    test::FoglioProva stretto;
    // Column 8 does not exist in this sheet, so writing the mark fails while the asset's row, the
    // sums, their border and the final selection must still come out.
    stretto.limite_colonne = 7;
    carica_foglio_beni(stretto, seleziona_elenco(ctx, {"", "", true}).value(), true);
    EXPECT_EQ(stretto.testo(7, 1), "Scaffalature");
    EXPECT_EQ(stretto.cella(7, 8).tipo, core::Cella::Tipo::vuota);
    EXPECT_EQ(stretto.cella(8, 6).formula, "Sum(F4:F7)");
    EXPECT_TRUE(stretto.cella(8, 6).bordo_superiore);
    EXPECT_EQ(stretto.selezione(), (core::Area{1, 1, 1, 1}));

    test::FoglioProva vuoto;
    // With no assets a formula would have no rows to add, so row 4 gets plain zeros with the
    // border of a total.
    carica_foglio_beni(vuoto, {}, false);
    for (int c = 4; c <= 6; ++c) {
        EXPECT_EQ(vuoto.cella(4, c).tipo, core::Cella::Tipo::numero);
        EXPECT_EQ(vuoto.cella(4, c).numero, 0);
        EXPECT_TRUE(vuoto.cella(4, c).bordo_superiore);
    }
    EXPECT_EQ(messaggi.beeps, 0);
}

TEST_F(AssetPrints, AnAssetFileThatCannotBeReadIsReportedAndNothingIsListedOrPrinted) {
    test::guasta_letture(a.amb.dir.dir() + "AB.sqlite", "ba", "");  // every asset fails
    RichiestaSchede tutte;
    tutte.giro = GiroSchede::Tutti;
    RichiestaSchede una;
    una.descrizione = "Fresatrice CNC";
    // Each entry returns true when its reading gives nothing back. The two card runs rely on no
    // job having been printed earlier in the test.
    const std::vector<std::pair<const char*, std::function<bool()>>> letture{
        {"cards", [&] { return stampa(tutte, EsitoSchede::Fallite).empty(); }},
        {"one card", [&] { return stampa(una, EsitoSchede::Fallite).empty(); }},
        {"list", [&] { return !seleziona_elenco(ctx, {}).has_value(); }},
        {"summary", [&] { return !calcola_riepilogo(ctx, {2026, RaggruppamentoRiepilogo::Generale, false}); }},
    };
    for (const auto& [nome, nulla] : letture) {
        SCOPED_TRACE(nome);
        messaggi.azzera();
        EXPECT_TRUE(nulla());
        // Exactly one message per operation: the failure must neither pass in silence nor be
        // reported again for each asset.
        ASSERT_EQ(messaggi.chiamate.size(), 1u) << messaggi.tutto();
        EXPECT_EQ(messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    }
    // The failed card runs must have closed their print job as well.
    EXPECT_FALSE(vsp.in_corso());
}

}  // namespace
