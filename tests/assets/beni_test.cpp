/*
 * Exercises the asset archive against a real company's files: creating the file, numbering,
 * scanning, searching, storing depreciation plans and reporting errors. Registration draws its key
 * from the year's counter "ba", so many tests set that counter first and then check both key and
 * counter. Searches and scans leave a current position in the archive object, which chiave,
 * successivo and precedente then use. Updates and deletions run inside in_unita, and their last
 * argument is the position number that a failure message must show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assets/azienda_beni.h"
#include "assets/beni.h"
#include "assets/calcolo.h"
#include "assets/griglia.h"
#include "support/archivi_prova.h"

namespace {

using namespace assets;
using core::Valuta;

// ctx and messaggi are references into a, so a has to stay declared before them: members are
// initialised in declaration order.
class AssetStore : public ::testing::Test {
protected:
    test::AziendaBeni a;
    core::Contesto& ctx = a.ctx;
    core::MessaggiRegistrati& messaggi = a.amb.messaggi;

    // Every asset in description order: key and description as stored.
    std::vector<std::pair<std::string, std::string>> elenco() {
        ArchivioBeni ba(ctx);
        std::vector<std::pair<std::string, std::string>> out;
        // The scan is kept in a variable so that its state can be read after the loop; otherwise a
        // read error would look like a normal end of file.
        auto scan = ba.scorri();
        for (const auto& r : scan) out.emplace_back(ba.chiave(), r.descrizione);
        EXPECT_EQ(scan.stato(), core::STATO_OK);
        return out;
    }
};

// Opening the archive must make good whatever is missing, without a message or a beep. In the
// second round the counter goes too, and it must be back at 0 after the opening; the helper would
// return -1 if it were still missing.
TEST(AssetFileNew, DroppedFileIsCreatedSilentlyOnFirstOpenAndNumbersStartAtOne) {
    // With the counter the company creation seeded, and with the year's counter missing as well.
    for (bool senza_contatore : {false, true}) {
        SCOPED_TRACE(senza_contatore ? "counter missing" : "counter kept");
        test::AziendaBeni b;
        ASSERT_EQ(b.amb.store.elimina(b.nome_beni()), core::STATO_OK);
        if (senza_contatore) {
            ASSERT_EQ(test::cancella_da_solo(b.ctx.hnd_pr, CHIAVE_CONTATORE_BA), core::STATO_OK);
        }
        ASSERT_FALSE(b.amb.store.esiste(b.nome_beni()));
        {
            // The inner scope closes the archive before the test looks at the file and registers
            // assets through new archive objects.
            ArchivioBeni ba(b.ctx);
            EXPECT_EQ(ba.stato(), core::STATO_OK);
            EXPECT_EQ(ba.file().lunghezza_chiave(), 5);
        }
        EXPECT_TRUE(b.amb.store.esiste(b.nome_beni()));
        EXPECT_TRUE(b.amb.messaggi.chiamate.empty()) << b.amb.messaggi.tutto();
        EXPECT_EQ(b.amb.messaggi.beeps, 0);
        EXPECT_EQ(b.contatore(), 0);

        EXPECT_EQ(b.registra("Tornio"), "00001");
        EXPECT_EQ(b.contatore(), 1);
        EXPECT_EQ(b.registra("Fresa"), "00002");
        EXPECT_EQ(b.contatore(), 2);
    }
}

// A taken number is not followed by the next one but by the one 200 higher. From counter 0 the
// tries are 1, 201 and 401; the first two are taken, so 00401 is used and the counter is left at
// 401.
TEST_F(AssetStore, TakenNumberMovesTheCounterOnByTwoHundredUntilAKeyIsFree) {
    a.registra("Tornio");                       // 00001
    a.imposta_contatore(200);
    EXPECT_EQ(a.registra("Fresa"), "00201");
    a.imposta_contatore(0);                     // as an older year's counter would
    EXPECT_EQ(a.registra("Pressa"), "00401");   // 00001 and 00201 are taken
    EXPECT_EQ(a.contatore(), 401);
    EXPECT_EQ(elenco(), (std::vector<std::pair<std::string, std::string>>{
                            {"00201", "Fresa"}, {"00401", "Pressa"}, {"00001", "Tornio"}}));
    EXPECT_TRUE(messaggi.chiamate.empty()) << messaggi.tutto();
}

TEST_F(AssetStore, NumberPastFiveDigitsIsRefusedWithAMessageAndNothingWritten) {
    a.imposta_contatore(99900);
    EXPECT_EQ(a.registra("Tornio"), "99901");
    // From 99999 the next number is 100000. From 99900 it is 99901, taken by "Tornio", and 200
    // more makes 100101. Neither fits a five-character key.
    struct Caso {
        int32_t contatore;
        const char* perche;
    } casi[] = {{99999, "the next number has six digits"}, {99900, "the number after a taken one has six digits"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.perche);
        a.imposta_contatore(c.contatore);
        messaggi.azzera();
        // A recognisable value, to show that a refused insertion leaves the caller's key alone.
        std::string chiave = "invariata";
        {
            ArchivioBeni ba(ctx);
            EXPECT_NE(ba.inserisci(test::AziendaBeni::bene("Fresa"), chiave), core::STATO_OK);
        }
        EXPECT_EQ(chiave, "invariata");
        ASSERT_EQ(messaggi.chiamate.size(), 1u);
        EXPECT_NE(messaggi.chiamate[0].prompt.find("\"ba\""), std::string::npos) << messaggi.tutto();
        EXPECT_EQ(a.contatore(), c.contatore);
        EXPECT_EQ(elenco().size(), 1u);
    }
}

// Each asset is rewritten while the scan is still open. The rewrite must neither move the scan's
// position nor make an asset turn up twice or get lost at a batch boundary.
TEST_F(AssetStore, ScanRewritingEveryAssetVisitsEachOnceInDescriptionOrder) {
    EXPECT_TRUE(elenco().empty());  // an empty file ends at the first read

    // More assets than one read-ahead batch, registered out of order and in mixed case.
    std::vector<std::string> descrizioni;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 have no common factor, so i * 17 % 40 gives each number from 0 to 39 once, out
        // of order: 0, 17, 34, 11 and so on. Adding 100 keeps three digits, so text order equals
        // numeric order.
        std::string d = (i % 2 ? "bene " : "Bene ") + std::to_string((i * 17) % 40 + 100);
        descrizioni.push_back(d);
        a.registra(d);
    }
    std::vector<std::string> visti;
    {
        ArchivioBeni ba(ctx);
        auto scan = ba.scorri();
        for (const auto& r : scan) {
            visti.push_back(r.descrizione);
            RecBeneAmmortizzabile nuovo = r;
            nuovo.rata_contabilizzata[0] = 1;  // as the yearly booking marks its row
            ASSERT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(ba.chiave(), nuovo, 1); }), core::STATO_OK);
        }
        EXPECT_EQ(scan.stato(), core::STATO_OK);
    }
    std::vector<std::string> attesi = descrizioni;
    // Skips the five characters of "bene " or "Bene " and compares the numbers alone. A plain
    // comparison would put all the capitalised descriptions first, unlike the archive, which
    // ignores case.
    std::sort(attesi.begin(), attesi.end(), [](const std::string& x, const std::string& y) {
        return x.substr(5) < y.substr(5);
    });
    EXPECT_EQ(visti, attesi);  // as stored, not folded
    ArchivioBeni ba(ctx);
    for (const auto& r : ba.scorri()) EXPECT_EQ(r.rata_contabilizzata[0], 1) << r.descrizione;
}

// A successful search returns the description as stored, not as typed, and makes that asset's key
// the current one. Reading by key needs the exact key and reports a missing one as not found.
TEST_F(AssetStore, DescriptionLookupTrimsAndIgnoresCase) {
    std::string tornio = a.registra("Tornio CNC");
    a.registra("Banco prova");
    a.registra("Àrgano");
    ArchivioBeni ba(ctx);
    RecBeneAmmortizzabile r;
    for (const char* cercata : {"Tornio CNC", "  tornio cnc  ", "TORNIO CNC"}) {
        ASSERT_EQ(ba.cerca(cercata, r), core::STATO_OK) << cercata;
        EXPECT_EQ(r.descrizione, "Tornio CNC");
        EXPECT_EQ(ba.chiave(), tornio);
    }
    ASSERT_EQ(ba.cerca("àrgano", r), core::STATO_OK);
    EXPECT_EQ(r.descrizione, "Àrgano");
    EXPECT_EQ(ba.leggi(tornio, r), core::STATO_OK);
    EXPECT_EQ(r.descrizione, "Tornio CNC");
    EXPECT_EQ(ba.leggi("00099", r), core::STATO_NON_TROVATO);
}

// A search without a match still sets a position between two neighbours: "fresa" falls after
// "Banco prova" and before "Pressa". An empty text stands before the first asset.
TEST_F(AssetStore, FailedFindStandsBeforeTheFirstGreaterDescription) {
    for (const char* d : {"Banco prova", "Tornio", "Pressa"}) a.registra(d);
    ArchivioBeni ba(ctx);
    RecBeneAmmortizzabile r;
    struct Caso {
        const char* cercata;
        const char* successiva;  // "" when none
        const char* precedente;
    } casi[] = {{"fresa", "Pressa", "Banco prova"},
                {"  Q ", "Tornio", "Pressa"},
                {"A", "Banco prova", ""},
                {"Z", "", "Tornio"},
                {"", "Banco prova", ""}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cercata);
        EXPECT_EQ(ba.cerca(c.cercata, r), core::STATO_NON_TROVATO);
        int s = ba.successivo(r);
        EXPECT_EQ(s == core::STATO_OK ? r.descrizione : "", c.successiva);
        // The step forward has moved the position, so the search is repeated before stepping back.
        ASSERT_EQ(ba.cerca(c.cercata, r), core::STATO_NON_TROVATO);
        s = ba.precedente(r);
        EXPECT_EQ(s == core::STATO_OK ? r.descrizione : "", c.precedente);
    }
}

TEST_F(AssetStore, PlanRoundTripsThroughTheFileAndSlotsAboveItAreCleared) {
    std::string chiave = a.registra("Tornio");
    Piano piano = *calcola_piano(Valuta::da_centesimi(100000), Valuta::da_centesimi(1000), 2026, false);  // 10 rows
    // The changed percentage, the note and the booked flag give these fields values other than
    // their defaults, so that losing one in the file would show in the comparison.
    ASSERT_TRUE(ricalcola_riga(piano, 3, COL_PERC_ANTICIPATA, "12,5").accettata);
    piano.righe[3].nota_rata = "Revisione";
    piano.righe[0].rata_contabilizzata = true;
    ArchivioBeni ba(ctx);
    RecBeneAmmortizzabile r;
    ASSERT_EQ(ba.leggi(chiave, r), core::STATO_OK);
    ASSERT_TRUE(piano_in_record(piano, r));
    ASSERT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(chiave, r, 1); }), core::STATO_OK);
    ASSERT_EQ(ba.leggi(chiave, r), core::STATO_OK);
    EXPECT_EQ(r.numero_rate, 9);
    EXPECT_EQ(piano_da_record(r), piano);

    // A shorter plan clears the slots the longer one used.
    while (piano.righe.size() > 3) ASSERT_TRUE(elimina_riga(piano));
    ASSERT_TRUE(piano_in_record(piano, r));
    ASSERT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(chiave, r, 1); }), core::STATO_OK);
    ASSERT_EQ(ba.leggi(chiave, r), core::STATO_OK);
    EXPECT_EQ(r.numero_rate, 2);
    EXPECT_EQ(piano_da_record(r), piano);
    // A record has 61 slots, 0 to 60, which is also why a plan of 62 rows is refused below.
    for (std::size_t i = 3; i < 61; ++i) {
        EXPECT_EQ(r.anno_rata[i], 0) << i;
        EXPECT_EQ(r.quota_totale[i], 0) << i;
        EXPECT_EQ(r.percentuale_anticipata[i], 0) << i;
        EXPECT_EQ(r.nota_rata[i], "") << i;
        EXPECT_EQ(r.rata_contabilizzata[i], 0) << i;
    }

    // No plan, or one of 62 rows, never reaches the record.
    RecBeneAmmortizzabile prima = r;
    EXPECT_FALSE(piano_in_record(Piano{}, r));
    Piano lungo;
    lungo.righe.resize(62);
    EXPECT_FALSE(piano_in_record(lungo, r));
    EXPECT_EQ(piano_da_record(r), piano_da_record(prima));
    EXPECT_EQ(r.numero_rate, prima.numero_rate);
}

// The first deletion succeeds and stays silent. The key is then gone, so the update and the second
// deletion both return not found, and each message must name the operation, its position and the
// archive.
TEST_F(AssetStore, UpdateAndDeleteReportFailuresWithTheirPosition) {
    std::string chiave = a.registra("Tornio");
    ArchivioBeni ba(ctx);
    EXPECT_EQ(core::in_unita(ba.file(), [&] { return ba.elimina(chiave, 1157); }), core::STATO_OK);
    RecBeneAmmortizzabile r;
    EXPECT_EQ(ba.cerca("Tornio", r), core::STATO_NON_TROVATO);
    EXPECT_TRUE(messaggi.chiamate.empty());

    EXPECT_EQ(core::in_unita(ba.file(), [&] { return ba.aggiorna(chiave, test::AziendaBeni::bene("Tornio"), 1159); }),
              core::STATO_NON_TROVATO);
    EXPECT_EQ(core::in_unita(ba.file(), [&] { return ba.elimina(chiave, 1158); }), core::STATO_NON_TROVATO);
    ASSERT_EQ(messaggi.chiamate.size(), 2u) << messaggi.tutto();
    const char* attesi[][2] = {{"registrazione dati", "1159"}, {"cancellazione dati", "1158"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& p = messaggi.chiamate[i].prompt;
        for (const char* parte : {attesi[i][0], attesi[i][1], "beni amm."})
            EXPECT_NE(p.find(parte), std::string::npos) << p;
    }
    EXPECT_TRUE(elenco().empty());  // the failed update wrote nothing
}

}  // namespace
