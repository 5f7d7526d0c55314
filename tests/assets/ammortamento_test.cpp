// The yearly booking and its annulment, the disposal and the depreciation summary, on the workshop's assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ammortamento.h"
#include "assets/azienda_beni.h"
#include "assets/dismissione.h"
#include "assets/officina_prova.h"
#include "assets/riepilogo.h"
#include "core/controlli.h"
#include "core/testo.h"

namespace {

using namespace assets;
using core::Valuta;

// Adds to the workshop fixture a listing in printable form, so that a test can compare
// descriptions, order and amounts in one step.
class Workshop : public test::OfficinaProva {
protected:
    // An empty category or class sets no filter. Each listed row goes through riga_importo, so the
    // expected text depends on its column layout too.
    std::vector<std::string> elenco(TipoAmmortamento tipo, int anno, const std::string& categoria = {},
                                    const std::string& classe = {}) {
        std::vector<std::string> v;
        for (const auto& r : elenca_ammortamento(ctx, tipo, {anno, categoria, classe}))
            v.push_back(riga_importo(r.descrizione, r.quota_totale));
        return v;
    }
};

// A line as it must read: the label in 31 columns, the amount text right-aligned in the next 14.
std::string linea(const std::string& etichetta, const std::string& importo) {
    // The label is measured in characters and the amount in bytes. Both subtractions are unsigned,
    // so a label must stay within 31 characters and an amount within 14.
    return etichetta + std::string(31 - core::lunghezza_utf8(etichetta), ' ') + std::string(14 - importo.size(), ' ') + importo;
}

// Description order, one row per asset with a 2026 instalment still to book. The disposed
// "Scaffalature" has such a row as well, but is not listed.
const std::vector<std::string> RIGHE_2026 = {
    "Autovettura                          6.250,00",
    "Computer ufficio                       187,50",
    "Fresatrice CNC                         200,00",
};

// The two listings are complementary: what Registrazione offers before the run is what
// Annullamento offers after it. The annulment can restore the starting state exactly because no
// listed 2026 row was booked beforehand.
TEST_F(Workshop, BookingListsAndFlagsExactlyTheYearsUnbookedRowsAndAnnulmentUndoesIt) {
    const auto prima = test::tutti_i_beni(ctx);
    const auto fresatrice_prima = test::leggi_bene(ctx, "Fresatrice CNC");
    EXPECT_EQ(elenco(TipoAmmortamento::Registrazione, 2026), RIGHE_2026);
    EXPECT_TRUE(elenco(TipoAmmortamento::Annullamento, 2026).empty());

    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    EXPECT_EQ(messaggi.chiamate.size(), 0u);
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Autovettura"), (std::vector<int>{1, 1, 0, 0, 0}));
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Computer ufficio"), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // Bought in 2024, so index 2 is the 2026 row; the flags for 2024 and 2025 were already set.
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Fresatrice CNC"), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    // The disposed asset keeps its unbooked 2026 row.
    EXPECT_EQ(test::flag_contabilizzate(ctx, "Scaffalature"), (std::vector<int>{1, 1, 1, 0, 0}));
    // Only those flags changed.
    auto fresatrice = test::leggi_bene(ctx, "Fresatrice CNC");
    // Clearing the one flag the run should have set makes the record comparable with its earlier
    // text, so a change in another field would show.
    fresatrice.rata_contabilizzata[2] = 0;
    EXPECT_EQ(test::testo_bene(fresatrice), test::testo_bene(fresatrice_prima));
    auto dopo = test::tutti_i_beni(ctx);
    ASSERT_EQ(dopo.size(), prima.size());
    EXPECT_EQ(dopo[3], prima[3]);

    EXPECT_TRUE(elenco(TipoAmmortamento::Registrazione, 2026).empty());
    EXPECT_EQ(elenco(TipoAmmortamento::Annullamento, 2026), RIGHE_2026);
    // A second booking of the year changes nothing.
    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    // Must clear the 2026 flags alone: the flags of earlier years are part of the snapshot
    // compared next.
    ASSERT_EQ(esegui_ammortamento(ctx, TipoAmmortamento::Annullamento, {2026, "", ""}), core::STATO_OK);
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
}

// Runs on 2027, a year in which several assets have an unbooked row, so a missing description is
// due to the filter and not to the year.
TEST_F(Workshop, FiltersCompareTheWholeTextUpperCasedAndNothingElse) {
    test::registra_bene_prova(ctx, "Forno", "Città", "Ç", "01/01/2027", 100000, 20);
    struct Caso {
        std::string categoria, classe;
        std::vector<std::string> descrizioni;
    };
    // "MACCH" shows that a prefix does not match and "MACCHINARI " that a trailing blank is not
    // trimmed. Quotes and % are ordinary characters that match no stored name. "CITTÀ" and "ç"
    // find "Città" and "Ç", so case folding covers accented letters too.
    const std::vector<Caso> casi = {
        {"macchinari", "", {"Computer ufficio", "Fresatrice CNC"}},
        {"MACCHINARI", "a", {"Computer ufficio", "Fresatrice CNC"}},
        {"", "B", {"Autovettura"}},
        {"MACCH", "", {}},
        {"MACCHINARI ", "", {}},
        {"CITTÀ", "ç", {"Forno"}},
        {"macchinari' OR '1'='1", "", {}},
        {"%", "", {}},
        {"\"", "", {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.categoria + "/" + c.classe);
        std::vector<std::string> d;
        for (const auto& r : elenca_ammortamento(ctx, TipoAmmortamento::Registrazione, {2027, c.categoria, c.classe}))
            d.push_back(r.descrizione);
        EXPECT_EQ(d, c.descrizioni);
    }
    // The amounts are checked as well: the computer's 375,00 is twice its 187,50 of 2026, because
    // the first year counts half.
    EXPECT_EQ(elenco(TipoAmmortamento::Registrazione, 2027, "macchinari"),
              (std::vector<std::string>{linea("Computer ufficio", "375,00"),
                                        linea("Fresatrice CNC", "200,00")}));
}

TEST(AssetLines, AmountRightAlignedInItsColumnsAndNeverCut) {
    // Three characters and 28 blanks fill the 31 label columns; "1.234,50" is 8 wide and gets 6
    // blanks to fill its 14.
    EXPECT_EQ(riga_importo("A&B", Valuta::da_centesimi(123450)), "A&B" + std::string(28, ' ') + "      1.234,50");
    EXPECT_EQ(riga_importo("", Valuta()), std::string(31, ' ') + "          0,00");
    // Wider than 14 columns: the line grows.
    EXPECT_EQ(riga_importo("X", Valuta::da_centesimi(123456789012345)), "X" + std::string(30, ' ') + "1.234.567.890.123,45");
    // "Ç" takes two bytes but one column, so 30 blanks follow it and the line has 2 + 30 + 14 = 46
    // bytes. Padding by bytes would give 45.
    EXPECT_EQ(riga_importo("Ç", Valuta::da_centesimi(-5)).size(), std::string("Ç").size() + 30 + 14);
}

TEST(AssetYear, PlanYearsFrom1940To2100) {
    // Both limits are inclusive. Only the empty text is Vuoto; letters, a sign, a leading blank
    // and a fifth digit give Fuori, like a year beyond the limits.
    const std::vector<std::pair<std::string, EsitoAnno>> casi = {
        {"", EsitoAnno::Vuoto},       {"1939", EsitoAnno::Fuori},  {"1940", EsitoAnno::Valido},
        {"2100", EsitoAnno::Valido},  {"2101", EsitoAnno::Fuori},  {"20a6", EsitoAnno::Fuori},
        {"99999", EsitoAnno::Fuori},  {"-2026", EsitoAnno::Fuori}, {" 2026", EsitoAnno::Fuori},
    };
    for (const auto& [testo, esito] : casi) {
        int anno = 0;
        EXPECT_EQ(controlla_anno_rata(testo, anno), esito) << testo;
    }
}

// The run must be one unit: an error on the last asset has to undo the rewrites that had already
// succeeded. The message must carry position 1155.
TEST_F(Workshop, AFailedRewriteRollsTheWholeRunBackAndIsReported) {
    const auto prima = test::tutti_i_beni(ctx);
    // "Fresatrice CNC" comes last in description order: the two assets before it were already rewritten.
    blocca("UPDATE", "00001");
    EXPECT_NE(esegui_ammortamento(ctx, TipoAmmortamento::Registrazione, {2026, "", ""}), core::STATO_OK);
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
    EXPECT_NE(messaggi.tutto().find("1155"), std::string::npos) << messaggi.tutto();
}

// Each case stops at a different check, and the expected message and beep count show which one.
// The snapshot taken before the loop proves that none of them writes.
TEST_F(Workshop, DisposalChecksInTheirOrder) {
    struct Caso {
        DatiDismissione dati;
        EsitoDismissione esito;
        std::string messaggio;  // the first message shown
        int beeps;
    };
    // An empty description ends the call before its impossible date is looked at. An unknown asset
    // only beeps, without a message. 14/03/2024 is one day before the purchase, the nearest date
    // that is refused.
    const std::vector<Caso> casi = {
        {{"", "31/02/2026", ""}, EsitoDismissione::Ignorata, "", 0},
        {{"Fresatrice CNC", "__/__/____", ""}, EsitoDismissione::DataNonValida,
         std::string(core::MSG_DATA_NON_VALIDA) + ": manca la data", 1},
        {{"Fresatrice CNC", "31/02/2026", ""}, EsitoDismissione::DataNonValida,
         std::string(core::MSG_DATA_NON_VALIDA) + ": febbraio 2026 ha 28 giorni", 1},
        {{"Tornio", "30/06/2026", ""}, EsitoDismissione::BeneNonTrovato, "", 1},
        // Already disposed is refused before the date is compared.
        {{"Scaffalature", "01/01/2000", ""}, EsitoDismissione::Rifiutata, MSG_GIA_DISMESSO, 1},
        {{"Fresatrice CNC", "14/03/2024", ""}, EsitoDismissione::Rifiutata, MSG_DATA_PRECEDENTE_ACQUISTO, 1},
        {{"Fresatrice CNC", "01/01/2025", ""}, EsitoDismissione::NonConfermata, DOMANDA_DISMISSIONE, 0},
    };
    const auto prima = test::tutti_i_beni(ctx);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dati.descrizione + " " + c.dati.data);
        messaggi.azzera();
        // Only the last case gets as far as the question, where No leaves the asset as it was.
        messaggi.risposte = {core::RISPOSTA_NO};
        EXPECT_EQ(dismetti_bene(ctx, c.dati), c.esito);
        // Takes the first message only; a case that expects "" must show none at all.
        EXPECT_EQ(messaggi.chiamate.empty() ? "" : messaggi.chiamate[0].prompt, c.messaggio);
        EXPECT_EQ(messaggi.beeps, c.beeps);
    }
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
}

// The purchase date itself, 15/03/2024, is the earliest accepted. The description is typed in
// lower case, so the lookup must ignore case.
TEST_F(Workshop, DisposalSetsItsThreeFieldsOnlyAndAcceptsThePurchaseDate) {
    auto prima = test::leggi_bene(ctx, "Fresatrice CNC");
    messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(dismetti_bene(ctx, {"fresatrice cnc", "15/03/2024", "Venduta a Rossi"}), EsitoDismissione::Dismessa);
    ASSERT_EQ(messaggi.chiamate.size(), 1u);
    EXPECT_EQ(messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    auto dopo = test::leggi_bene(ctx, "Fresatrice CNC");
    EXPECT_EQ(dopo.dismesso, 1);
    EXPECT_EQ(dopo.data_dismissione, "15/03/2024");
    EXPECT_EQ(dopo.note_dismissione, "Venduta a Rossi");
    // Copying the three disposal fields into the earlier record leaves both texts equal only if
    // the disposal changed nothing else.
    prima.dismesso = 1;
    prima.data_dismissione = dopo.data_dismissione;
    prima.note_dismissione = dopo.note_dismissione;
    EXPECT_EQ(test::testo_bene(prima), test::testo_bene(dopo));
}

// Answers the disposal's question after another PC has disposed of the same asset.
class AltroPcDismette : public core::MessaggiRegistrati {
public:
    // Must be set before the question is asked, since messaggio dereferences it.
    core::Contesto* ctx = nullptr;
    int messaggio(const std::string& prompt, int stile, const std::string& titolo) override {
        // Writes only on the question. The refusal that follows also passes through here and must
        // not start a second write.
        if (prompt == DOMANDA_DISMISSIONE) {
            // A separate archive object does the write, so the disposal waiting for its answer
            // keeps its own, now outdated, copy of the record.
            ArchivioBeni ba(*ctx);
            core::RecBeneAmmortizzabile rec;
            EXPECT_EQ(ba.cerca("Autovettura", rec), core::STATO_OK);
            rec.dismesso = 1;
            rec.data_dismissione = "01/06/2026";
            rec.note_dismissione = "Rottamata";
            EXPECT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(ba.chiave(), rec, 1); }), core::STATO_OK);
        }
        // The base class still records the prompt and supplies the reply, so chiamate holds the
        // whole dialogue.
        return MessaggiRegistrati::messaggio(prompt, stile, titolo);
    }
};

// Had the disposal written the record it read before the question, "Venduta" would have replaced
// the other PC's "Rottamata". Reading again finds the asset already disposed and refuses.
TEST_F(Workshop, DisposalReadsTheAssetAgainAfterTheAnswer) {
    AltroPcDismette altro;
    altro.ctx = &ctx;
    ctx.messaggi = &altro;
    EXPECT_EQ(dismetti_bene(ctx, {"Autovettura", "30/06/2026", "Venduta"}), EsitoDismissione::Rifiutata);
    // Put back before the assertions, so the context does not keep a pointer to the local altro if
    // one of them ends the test.
    ctx.messaggi = &messaggi;
    ASSERT_EQ(altro.chiamate.size(), 2u);
    EXPECT_EQ(altro.chiamate[1].prompt, MSG_GIA_DISMESSO);
    EXPECT_EQ(test::leggi_bene(ctx, "Autovettura").note_dismissione, "Rottamata");
}

// Key 00002 is "Autovettura". The failure comes after the confirmation, at the write itself, and
// must be reported with position 1154.
TEST_F(Workshop, AFailedDisposalWriteIsReportedAndChangesNothing) {
    const auto prima = test::tutti_i_beni(ctx);
    blocca("UPDATE", "00002");
    EXPECT_EQ(dismetti_bene(ctx, {"Autovettura", "30/06/2026", "Venduta"}), EsitoDismissione::Fallita);
    EXPECT_EQ(test::tutti_i_beni(ctx), prima);
    EXPECT_NE(messaggi.tutto().find("1154"), std::string::npos) << messaggi.tutto();
}

// With solo set, only booked rows are summed. value() presupposes that the calculation gave a
// result.
std::vector<std::string> riepilogo(core::Contesto& ctx, int anno, RaggruppamentoRiepilogo g, bool solo = false) {
    return calcola_riepilogo(ctx, {anno, g, solo}).value();
}

// Groups come in the order in which the scan by description meets them, not alphabetically:
// "Autovettura" puts "Automezzi" first. "ARREDI", 250,00, is there although the booking list
// leaves its disposed asset out, which is why the total is 6.887,50 and not 6.637,50.
TEST_F(Workshop, SummaryGroupsFirstMetNamesDisposedAssetsIncluded) {
    const std::string riga(31, ' ');
    const std::string regola = riga + std::string(14, '-');
    using R = RaggruppamentoRiepilogo;
    EXPECT_EQ(riepilogo(ctx, 2026, R::Generale), (std::vector<std::string>{"Totale:" + std::string(24, ' ') +
                                                                          "      6.887,50"}));
    EXPECT_EQ(riepilogo(ctx, 2026, R::Categoria),
              (std::vector<std::string>{linea("Automezzi", "6.250,00"),
                                        linea("macchinari", "387,50"),
                                        linea("ARREDI", "250,00"), regola,
                                        linea("Totale", "6.887,50")}));
    // Booked rows only: 2026 has none, 2025 has three.
    EXPECT_EQ(riepilogo(ctx, 2026, R::Classe, true),
              (std::vector<std::string>{regola, linea("Totale", "0,00")}));
    EXPECT_EQ(riepilogo(ctx, 2025, R::Classe, true),
              (std::vector<std::string>{linea("B", "3.375,00"),
                                        linea("A", "200,00"), regola,
                                        linea("Totale", "3.575,00")}));
    EXPECT_EQ(riepilogo(ctx, 2060, R::Generale),
              (std::vector<std::string>{"Totale:" + std::string(24, ' ') + "          0,00"}));
}

// 2040 lies beyond the other assets' plans, so only these four count. Each costs 1.000,00 at 50 %,
// halved in the first year: 250,00. The two without a category share one group with a blank label,
// and "città" and "CITTÀ" share another under the spelling met first, 500,00 each.
TEST_F(Workshop, SummaryGroupsEmptyAndAccentedNames) {
    test::registra_bene_prova(ctx, "Banco", "", "", "01/01/2040", 100000, 50);
    test::registra_bene_prova(ctx, "Cella", "città", "", "01/01/2040", 100000, 50);
    test::registra_bene_prova(ctx, "Dama", "CITTÀ", "", "01/01/2040", 100000, 50);
    test::registra_bene_prova(ctx, "Erpice", "", "", "01/01/2040", 100000, 50);
    EXPECT_EQ(riepilogo(ctx, 2040, RaggruppamentoRiepilogo::Categoria),
              (std::vector<std::string>{std::string(31, ' ') + "        500,00",
                                        linea("città", "500,00"),
                                        std::string(31, ' ') + std::string(14, '-'),
                                        linea("Totale", "1.000,00")}));
}

TEST_F(Workshop, SummaryPrintGoesStraightToThePrinter) {
    test::StampanteProva p;
    core::ControlloStampa vsp(ctx, &p);
    // Preview is switched on to show that the summary disregards it: the job must reach the
    // printer all the same.
    vsp.anteprima(true);
    const auto righe = riepilogo(ctx, 2026, RaggruppamentoRiepilogo::Categoria);
    stampa_riepilogo(ctx, vsp, 2026, righe);
    ASSERT_EQ(p.stampati.size(), 1u);
    auto pagine = p.stampati[0].pagine();
    ASSERT_EQ(pagine.size(), 1u);
    // The page is a heading with the year, a blank line and then the calculated lines unchanged.
    std::vector<std::string> attese = {"Ammortamento anno: 2026", ""};
    attese.insert(attese.end(), righe.begin(), righe.end());
    EXPECT_EQ(pagine[0], attese);
}

}  // namespace
