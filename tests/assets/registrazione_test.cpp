/*
 * Checks how an asset is registered and how the search list finds it again. registra_bene() tests
 * the DatiRegistrazione it receives, then writes the record under the next number of the company's
 * counter; the tests read it back through ArchivioBeni and watch the counter to see that a refusal
 * uses up no number. controlla_registrazione() and record_registrazione() are also called
 * directly, without a company. The search tests register a few descriptions and compare the order,
 * length and selected row of what elenca_beni() returns.
 */
#include <gtest/gtest.h>

#include "assets/registrazione.h"
#include "assets/ricerca.h"
#include "azienda_beni.h"
#include "assets/griglia.h"
#include "core/controlli.h"
#include <functional>

namespace {

using assets::DatiRegistrazione;
using assets::EsitoRegistrazione;
using core::Valuta;

// Rates are written this way too, in hundredths: euro(2000) is 20 % and euro(1250) is 12,5 %.
Valuta euro(int64_t centesimi) { return Valuta::da_centesimi(centesimi); }

// "Fresatrice CNC", 1000 at 20 % from 15/03/2024 with the first-year option, planned.
DatiRegistrazione fresatrice() {
    // riduzione_primo_anno is not set here: its default is on, as the first test reads back from
    // the record. A test that wants a plan without the option must switch it off here and in
    // calcola_piano().
    DatiRegistrazione d;
    d.descrizione = "Fresatrice CNC";
    d.categoria = "MACCHINARI";
    d.classe = "A";
    d.data_acquisto = "15/03/2024";
    d.riferimento_documento = "FT 123/2024";
    d.costo = euro(100000);
    d.aliquota = euro(2000);
    d.note = "Tornio a controllo numerico";
    // The plan is worked out from the cost and rate set above and does not follow later changes. A
    // test that alters either must compute it again, or the totals no longer agree.
    d.piano = *assets::calcola_piano(d.costo, d.aliquota, 2024, true);
    return d;
}

TEST(AssetRegistration, WritesTheRecordUnderTheNextNumber) {
    test::AziendaBeni az;
    auto r = assets::registra_bene(az.ctx, fresatrice());
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata) << az.amb.messaggi.tutto();
    // The key is the counter's number filled with zeros to five digits.
    EXPECT_EQ(r.chiave, "00001");
    EXPECT_EQ(az.contatore(), 1);
    assets::ArchivioBeni ba(az.ctx);
    core::RecBeneAmmortizzabile rec;
    ASSERT_EQ(ba.leggi("00001", rec), core::STATO_OK);
    EXPECT_EQ(rec.descrizione, "Fresatrice CNC");
    // The index of the last row, not the number of rows: six instalments give 5.
    EXPECT_EQ(rec.numero_rate, 5);
    EXPECT_EQ(rec.riduzione_primo_anno, 1);
    EXPECT_EQ(rec.dismesso, 0);
    EXPECT_EQ(rec.piano_manuale, 0);
    EXPECT_DOUBLE_EQ(rec.importo_da_ammortizzare, 1000);
    // With the option the first year takes half of the 200, and the other half moves to a sixth
    // year.
    const double quote[] = {100, 200, 200, 200, 200, 100};
    for (int i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(rec.quota_totale[i], quote[i]) << i;
        EXPECT_EQ(rec.anno_rata[i], 2024 + i);
        EXPECT_EQ(rec.rata_contabilizzata[i], 0);
    }
    // The record has 61 places whatever the plan's length; those after the last row must be 0.
    for (int i = 6; i <= 60; ++i) {
        EXPECT_EQ(rec.anno_rata[i], 0) << i;
        EXPECT_EQ(rec.quota_totale[i], 0) << i;
    }
    EXPECT_TRUE(az.amb.messaggi.tutto().empty());
}

// Outer blanks and letter case do not tell two descriptions apart, so the second one meets the
// first. The counter stays at 1, because the refused save takes no number.
TEST(AssetRegistration, SameDescriptionByIndexFoldIsRefusedInsideTheSave) {
    test::AziendaBeni az;
    ASSERT_EQ(assets::registra_bene(az.ctx, fresatrice()).esito, EsitoRegistrazione::Registrata);
    auto d = fresatrice();
    d.descrizione = "  FRESATRICE CNC ";
    EXPECT_TRUE(assets::bene_presente(az.ctx, d.descrizione));
    auto r = assets::registra_bene(az.ctx, d);
    EXPECT_EQ(r.esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(r.rifiuto.messaggio, assets::MSG_BENE_PRESENTE);
    EXPECT_EQ(az.contatore(), 1);
}

// Each case must stop at its own check even where a later one would object too: without a plan the
// total differs as well, but the missing rows are reported. Already depreciated amounts of 1200
// and 1000 leave -200 and 0 of the cost of 1000, which have separate messages.
TEST(AssetRegistration, ChecksInOrder) {
    struct Caso {
        const char* nome;
        // Turns the valid data of fresatrice() into the case's data.
        std::function<void(DatiRegistrazione&)> cambia;
        EsitoRegistrazione esito;
        std::string messaggio;
        std::string titolo;
    };
    const std::string rifiuto_vuoto;
    std::vector<Caso> casi = {
        {"blank description", [](auto& d) { d.descrizione = "   "; }, EsitoRegistrazione::Ignorata, "", ""},
        {"negative", [](auto& d) { d.importo_gia_ammortizzato = euro(120000); }, EsitoRegistrazione::Rifiutata,
         assets::MSG_IMPORTO_NEGATIVO, ""},
        {"zero", [](auto& d) { d.importo_gia_ammortizzato = euro(100000); }, EsitoRegistrazione::Rifiutata,
         assets::MSG_IMPORTO_ZERO, ""},
        {"fully depreciated at 20", [](auto& d) { d.gia_ammortizzato = true; }, EsitoRegistrazione::Rifiutata,
         assets::MSG_GIA_AMMORTIZZATO_ALIQUOTA, ""},
        {"fully depreciated, two rows",
         [](auto& d) {
             // At 100 % the check of the rate is passed, but the option splits the plan into two
             // rows, and an asset already fully depreciated must have a single one.
             d.gia_ammortizzato = true;
             d.aliquota = euro(10000);
             d.piano = *assets::calcola_piano(d.costo, d.aliquota, 2024, true);
         },
         EsitoRegistrazione::Rifiutata, assets::MSG_GIA_AMMORTIZZATO_INCONGRUENZA, ""},
        {"no plan", [](auto& d) { d.piano = {}; }, EsitoRegistrazione::Rifiutata, assets::MSG_NESSUNA_RATA, ""},
        {"total differs", [](auto& d) { d.costo = euro(120000); }, EsitoRegistrazione::Rifiutata,
         assets::MSG_TOTALE_QUOTE_DIVERSO, "Attenzione"},
        {"rate below 2", [](auto& d) { d.aliquota = euro(199); }, EsitoRegistrazione::Rifiutata,
         assets::MSG_ALIQUOTA_MINIMA, ""},
        {"rate above 100", [](auto& d) { d.aliquota = euro(10001); }, EsitoRegistrazione::Rifiutata,
         assets::MSG_ALIQUOTA_MASSIMA, ""},
        {"impossible date", [](auto& d) { d.data_acquisto = "31/02/2024"; }, EsitoRegistrazione::Rifiutata,
         std::string(core::MSG_DATA_NON_VALIDA) + ": febbraio 2024 ha 29 giorni", "Errore"},
        {"no date", [](auto& d) { d.data_acquisto = "__/__/2024"; }, EsitoRegistrazione::Rifiutata,
         std::string(core::MSG_DATA_NON_VALIDA) + ": manca la data", "Errore"},
        {"year 2100", [](auto& d) { d.data_acquisto = "01/01/2100"; }, EsitoRegistrazione::Rifiutata,
         std::string(core::MSG_DATA_NON_VALIDA) + ": l'anno deve essere tra il 1900 e il 2099", "Errore"},
        {"description too long", [](auto& d) { d.descrizione = std::string(31, 'x'); },
         EsitoRegistrazione::Rifiutata, "", ""},
    };
    // One company serves all cases, so a single wrongly accepted one would show in the counter at
    // the end.
    test::AziendaBeni az;
    for (const auto& c : casi) {
        // Made anew each time, so that no change carries over from the case before.
        auto d = fresatrice();
        c.cambia(d);
        auto r = assets::registra_bene(az.ctx, d);
        EXPECT_EQ(r.esito, c.esito) << c.nome;
        EXPECT_EQ(r.rifiuto.messaggio, c.messaggio) << c.nome;
        EXPECT_EQ(r.rifiuto.titolo, c.titolo) << c.nome;
    }
    EXPECT_EQ(az.contatore(), 0);
}

TEST(AssetRegistration, NegativeAlreadyDepreciatedCountsAsZero) {
    // Subtracting -100 would raise the amount to 1100; counted as 0 it leaves the full 1000.
    EXPECT_EQ(assets::importo_da_ammortizzare(euro(100000), euro(-10000)), euro(100000));
    auto d = fresatrice();
    d.importo_gia_ammortizzato = euro(-10000);
    // A false result means that the check has nothing to object to.
    EXPECT_FALSE(assets::controlla_registrazione(d));
    auto rec = assets::record_registrazione(d);
    EXPECT_DOUBLE_EQ(rec.importo_gia_ammortizzato, 0);
    EXPECT_DOUBLE_EQ(rec.importo_da_ammortizzare, 1000);
}

TEST(AssetRegistration, TotalComparedInCentsStoredExact) {
    // 1000,01 at 12,5 %, row 0 reduced: the exact products add up to 1000,0104.
    auto d = fresatrice();
    d.costo = euro(100001);
    d.aliquota = euro(1250);
    d.riduzione_primo_anno = false;
    d.piano = *assets::calcola_piano(d.costo, d.aliquota, 2024, false);
    // Row 0 falls from 12,5 to 7,5 %, seven rows of 12,5 follow and a ninth takes the last 5.
    auto esito = assets::ricalcola_piano(d.piano, 0, assets::COL_RIDUZIONE_AUMENTO, "-5", d.aliquota);
    ASSERT_TRUE(esito.accettata);
    // The products are 75,00075, seven times 125,00125 and 50,0005. Taken to four decimals one by
    // one, as 75,0008, 125,0013 and 50,0005, they make 1000,0104. The difference from the cost has
    // to be there, or the next check would not show that cents alone are compared.
    ASSERT_NE(assets::totale_quote(d.piano), euro(100001));
    EXPECT_FALSE(assets::controlla_registrazione(d));
    auto rec = assets::record_registrazione(d);
    // The record takes the row's own double, 75,00075, and not an amount cut to cents.
    EXPECT_DOUBLE_EQ(rec.quota_totale[0], d.piano.righe[0].quota_totale);
}

TEST(AssetRegistration, FullyDepreciatedSingleRowIsBooked) {
    test::AziendaBeni az;
    auto d = fresatrice();
    d.descrizione = "Sedia";
    d.costo = euro(50000);
    d.aliquota = euro(10000);
    // The option has to be off, because at 100 % it would give two rows and the registration would
    // be refused.
    d.riduzione_primo_anno = false;
    d.gia_ammortizzato = true;
    d.piano = *assets::calcola_piano(d.costo, d.aliquota, 2024, false);
    auto r = assets::registra_bene(az.ctx, d);
    ASSERT_EQ(r.esito, EsitoRegistrazione::Registrata);
    assets::ArchivioBeni ba(az.ctx);
    core::RecBeneAmmortizzabile rec;
    ASSERT_EQ(ba.leggi(r.chiave, rec), core::STATO_OK);
    EXPECT_EQ(rec.numero_rate, 0);
    // The single instalment counts as booked from the start, while an ordinary registration stores
    // 0 for its rows.
    EXPECT_EQ(rec.rata_contabilizzata[0], 1);
}

// The list runs in description order, whatever the order of registration, and starts at the key or
// at the first description after it: "Co" finds "Computer ufficio". The name with quote, percent
// sign and semicolon must be stored and found as plain text.
TEST(AssetSearch, ListsExactMatchThenFollowing) {
    test::AziendaBeni az;
    for (const char* n : {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature", "A&B 'x' %; DROP"})
        az.registra(n);
    struct Caso {
        std::string chiave;
        std::vector<std::string> righe;
    };
    std::vector<Caso> casi = {
        {"", {"A&B 'x' %; DROP", "Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}},
        {"Co", {"Computer ufficio", "Fresatrice CNC", "Scaffalature"}},
        {"Fresatrice CNC", {"Fresatrice CNC", "Scaffalature"}},
        {"A&B 'x' %; DROP", {"A&B 'x' %; DROP", "Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}},
        {"Zeta", {}},
    };
    for (const auto& c : casi) {
        auto e = assets::elenca_beni(az.ctx, c.chiave);
        EXPECT_EQ(e.righe, c.righe) << c.chiave;
        // The first row is selected, and -1 stands for an empty list, as after "Zeta", which no
        // description follows.
        EXPECT_EQ(e.selezionata, c.righe.empty() ? -1 : 0) << c.chiave;
    }
}

TEST(AssetSearch, ListsAtMostNPlusOneFollowing) {
    test::AziendaBeni az;
    // With 2 set here, up to three following rows are listed, and an exact match comes on top of
    // them: "B1" gives four rows, while "B", which matches none exactly, gives three.
    az.ctx.rec_param_lettura.max_descrizioni_ricerca = 2;
    for (const char* n : {"B1", "B2", "B3", "B4", "B5"}) az.registra(n);
    EXPECT_EQ(assets::elenca_beni(az.ctx, "B1").righe, (std::vector<std::string>{"B1", "B2", "B3", "B4"}));
    EXPECT_EQ(assets::elenca_beni(az.ctx, "B").righe, (std::vector<std::string>{"B1", "B2", "B3"}));
}

}  // namespace

namespace {

// An exact match comes first, then the earlier descriptions going backwards, then the following
// ones. "D" has no exact match, so the two earlier ones open the list and the selection falls on
// row 2, the first description after the key.
TEST(AssetSearch, WithEarlierEntriesTheyComeNearestFirst) {
    test::AziendaBeni az;
    az.ctx.rec_param_lettura.ricerca_con_precedenti = 1;
    for (const char* n : {"Autovettura", "Computer ufficio", "Fresatrice CNC", "Scaffalature"}) az.registra(n);
    auto e = assets::elenca_beni(az.ctx, "Fresatrice CNC");
    EXPECT_EQ(e.righe, (std::vector<std::string>{"Fresatrice CNC", "Computer ufficio", "Autovettura", "Scaffalature"}));
    EXPECT_EQ(e.selezionata, 0);
    e = assets::elenca_beni(az.ctx, "D");
    EXPECT_EQ(e.righe, (std::vector<std::string>{"Computer ufficio", "Autovettura", "Fresatrice CNC", "Scaffalature"}));
    EXPECT_EQ(e.selezionata, 2);
}

}  // namespace
