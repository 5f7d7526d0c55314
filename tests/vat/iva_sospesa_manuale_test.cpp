// Deferred-VAT items by hand, their annulment and the situation, without a screen.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include "postings/iva_differita_prova.h"
#include "support/sql.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/registri_manuali.h"

namespace {

using namespace vat;
using test::euro;

// A bad input: what it changes, the field refused and the message shown by the check or returned.
struct Caso {
    const char* nome;
    // Works on a fresh copy of a valid item, so apart from the case made to test the order of
    // checks, the change it makes is the one fault present and must explain the refusal.
    std::function<void(VoceManuale&)> cambia;
    CampoVoce campo;
    // Compared as a part of the text shown, not as the whole of it. Empty stands for a refusal
    // that must show and return no text.
    std::string messaggio;
};

// GoogleTest builds this fixture anew for each test, so each starts from the same three open
// items, 00005001 to 00005003 (invoices 45, 46 and 47 of February 2024), with the counter "is" at
// 5003. The keys and list sizes expected below rest on that start.
struct ManualDeferredVat : ::testing::Test, test::IvaDifferitaProva {
    // A complete item that is accepted as it stands. Refusal cases break one part of it, so a
    // change here that made it invalid would let them pass or fail for the wrong reason.
    static VoceManuale esempio() {
        VoceManuale v;
        v.sezione = "2";
        v.numero = "123";
        v.data_documento = "05/03/2024";
        v.cliente = "ROSSI SPA";
        v.imponibile = euro("1000");
        v.codice_iva = "22";
        v.imposta = euro("220");
        return v;
    }
    // The whole content of the sales item archive, taken before and after a call to show that
    // nothing in it changed.
    std::string contenuto_is() { return test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "is")); }
    // Each case refused on its field with its message, nothing written.
    void rifiutate(const std::vector<Caso>& casi, const VoceManuale& base, const LatoSospesa& lato) {
        // Taken once, before the first case: a case that wrote something would also fail the
        // comparison of those after it, so the first failure reported is the one to look at.
        const std::string prima = stato_archivi();
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            // Without this the text left by the previous case could satisfy the search of this
            // one.
            amb.messaggi.azzera();
            VoceManuale v = base;
            c.cambia(v);
            auto r = registra_voce_manuale(ctx, v, lato);
            EXPECT_EQ(r.esito, EsitoVoce::Rifiutata);
            // The error is dereferenced just below, so a missing one must stop here. The assertion
            // leaves this helper and skips the remaining cases, but the calling test goes on.
            ASSERT_TRUE(r.errore);
            EXPECT_EQ(r.errore->campo, c.campo);
            // The error tells whether the check has already shown its message; if so the text is
            // among the recorded messages, otherwise it travels in the error itself. One of the
            // two is looked at.
            const std::string mostrato = r.errore->mostrato ? amb.messaggi.tutto() : r.errore->messaggio;
            // An empty text needs its own branch: searching for an empty string succeeds in any
            // text, so an unexpected message would go unnoticed.
            if (c.messaggio.empty()) EXPECT_TRUE(mostrato.empty()) << mostrato;
            else EXPECT_NE(mostrato.find(c.messaggio), std::string::npos) << mostrato;
            EXPECT_EQ(stato_archivi(), prima);
        }
    }
};

TEST_F(ManualDeferredVat, EntryWritesOneOpenItemUnderTheNextNumber) {
    auto r = registra_voce_manuale(ctx, esempio());
    ASSERT_EQ(r.esito, EsitoVoce::Registrata) << amb.messaggi.tutto();
    // The counter holds the last number used: 5003 plus 1, padded with zeros to eight digits.
    EXPECT_EQ(r.chiave, "00005004");
    const core::RecIvaSospesa v = leggi_voce("00005004");
    // Section, number padded to five digits and date as year, month, day: "2" + "00123" +
    // "20240305". The number itself is stored unpadded in its own field.
    EXPECT_EQ(v.chiave_documento, "20012320240305");
    EXPECT_EQ(v.numero_documento, "123");
    EXPECT_EQ(v.data_documento, "20240305");
    EXPECT_EQ(v.registro, "2");
    EXPECT_EQ(v.codice_conto, rossi);
    // An empty collection date is what marks the item as still open.
    EXPECT_EQ(v.data_incasso, "");
    EXPECT_EQ(v.imponibile, 1000);
    EXPECT_EQ(v.imposta, 220);
    // The total is not typed in: it is the taxable amount plus the VAT, 1000 + 220.
    EXPECT_EQ(v.totale_documento, 1220);
    EXPECT_EQ(contatore("is"), 5004);
    // A manual item goes to the deferred archive alone; no journal entry may come with it.
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
}

TEST_F(ManualDeferredVat, ATakenKeyPassesOnToTheNextNumber) {
    imposta("is", 5001);  // the counter behind its file: 00005002 and 00005003 are taken
    auto r = registra_voce_manuale(ctx, esempio());
    ASSERT_EQ(r.esito, EsitoVoce::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(r.chiave, "00005004");
    EXPECT_EQ(leggi_voce("00005002").numero_documento, "00046");  // untouched
    // The three items of the fixture plus the new one: skipping the taken numbers neither replaced
    // nor dropped an item.
    EXPECT_EQ(postings::voci_aperte(ctx).size(), 4u);
}

TEST_F(ManualDeferredVat, VatIsRoundedToTheCentHalfAwayFromZero) {
    // 22 % of 33,33 is 7,3326 and of 33,35 is 7,337. The exact half is 10 % of 10,05, that is
    // 1,005, which has no exact binary form and could fall to 1,00 if rounded as a double. The
    // negative row shows the rounding mirrored below zero.
    for (auto [codice, imponibile, iva] : {std::tuple{"22", "33,33", "7,33"}, {"22", "33,35", "7,34"},
                                           {"10", "10,05", "1,01"}, {"22", "-33,35", "-7,34"}}) {
        SCOPED_TRACE(imponibile);
        EXPECT_EQ(iva_del_codice(ctx, codice, euro(imponibile)), euro(iva));
    }
    // An unknown code gives no amount at all, which callers can tell from the real 0 of a code
    // that bears no tax.
    EXPECT_FALSE(iva_del_codice(ctx, "ZZ", euro("10")));
}

TEST_F(ManualDeferredVat, BadInputIsRefusedAndWritesNothing) {
    // Where the text is empty the item is refused with the field alone. NERI FORNITURE SRL is in
    // the chart, but as a supplier, so a name merely being found is not enough on the sales side.
    const std::vector<Caso> casi = {
        {"section 0", [](VoceManuale& v) { v.sezione = "0"; }, CampoVoce::Text1, ""},
        {"section of letters", [](VoceManuale& v) { v.sezione = "a"; }, CampoVoce::Text1, ""},
        {"no customer", [](VoceManuale& v) { v.cliente.clear(); }, CampoVoce::text5, MSG_NO_CLIENTE_VOCE},
        {"supplier as customer", [](VoceManuale& v) { v.cliente = "NERI FORNITURE SRL"; }, CampoVoce::text5, ""},
        {"no date", [](VoceManuale& v) { v.data_documento = "__/__/____"; }, CampoVoce::text3, MSG_NO_DATA},
        {"30 February", [](VoceManuale& v) { v.data_documento = "30/02/2024"; }, CampoVoce::text3,
         core::MSG_DATA_NON_VALIDA},
        {"number 0", [](VoceManuale& v) { v.numero = "0"; }, CampoVoce::text2, MSG_NO_DOCUMENTO},
        {"number of six digits", [](VoceManuale& v) { v.numero = "123456"; }, CampoVoce::text2, ""},
        {"taxable 0", [](VoceManuale& v) { v.imponibile = {}; }, CampoVoce::text6,
         "Non è stato inserito l'imponibile"},
        {"nine integer digits", [](VoceManuale& v) { v.imponibile = euro("100000000"); }, CampoVoce::text6, ""},
        {"no VAT code", [](VoceManuale& v) { v.codice_iva.clear(); }, CampoVoce::text7, MSG_NO_CODICE_IVA},
        {"unknown VAT code", [](VoceManuale& v) { v.codice_iva = "ZZ"; }, CampoVoce::text7, ""},
    };
    rifiutate(casi, esempio(), sospese_vendite());
    // A refusal uses up no number: the next good item would still be 00005004.
    EXPECT_EQ(contatore("is"), 5003);
}

TEST_F(ManualDeferredVat, AnnulmentListsByStateAndDeletesOnlyTheItem) {
    // Dated without the giro: no posting moved its VAT, so the item goes alone.
    ASSERT_EQ(
        postings::registra_data_incasso(ctx, {"20/03/2024", "Incasso fattura", false, {"00005003"}}).esito,
        postings::EsitoDifferito::Registrato);
    // Becomes 00005004, dated after the others and so last in the list. Its account code has no
    // name to show, yet the item must still be listed so that it can be annulled.
    voce("00999", "8", "01/03/2024", "10", "2,2");  // a customer no longer in the chart

    auto sospese = righe_annullamento(ctx, false);
    // 00005001, 00005002 and the new 00005004; 00005003 now has a collection date and moves to the
    // other list.
    ASSERT_EQ(sospese.size(), 3u);
    EXPECT_EQ(sospese[0],
              "1    45  01/02/2024              ROSSI SPA                            1.220,00                    00005001");
    // The columns add up to 106: 33 up to the name, 31 for the name, 14 for the right-aligned
    // total, 20 blanks and the 8 digits of the key. The key closes the line, which is where it is
    // read back from.
    EXPECT_EQ(core::lunghezza_utf8(sospese[0]), 106u);
    EXPECT_EQ(sospese[2].substr(41, 31), std::string(31, ' '));
    auto incassate = righe_annullamento(ctx, true);
    ASSERT_EQ(incassate.size(), 1u);
    EXPECT_EQ(incassate[0].substr(0, 31), "1    47  10/02/2024  20/03/2024");

    // The journal of the year is compared before and after, since annulling must take away the
    // deferred item and leave the postings alone.
    const std::string giornale = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "mc"));
    EXPECT_EQ(annulla_voce(ctx, "00005003"), core::STATO_OK);
    EXPECT_TRUE(righe_annullamento(ctx, true).empty());
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "mc")), giornale);

    const std::string prima = contenuto_is();
    amb.messaggi.azzera();
    // The item is already gone. A second annulment must report a failure, not count the missing
    // item as deleted.
    EXPECT_NE(annulla_voce(ctx, "00005003"), core::STATO_OK);
    EXPECT_NE(amb.messaggi.tutto().find("23456"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(contenuto_is(), prima);
}

TEST_F(ManualDeferredVat, AFailedDeleteIsReportedAndDeletesNothing) {
    // A separate connection to the company's database file, used to plant a fault that the store's
    // own functions offer no way to cause here.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(amb.store.percorso_database(core::Ambito::Azienda, "AB").c_str(), &db), SQLITE_OK);
    // The trigger makes the DELETE fail inside the database while reading still works, so the
    // failure comes at the deletion and not at the look-up before it. The archive name is quoted
    // because IS is an SQL keyword.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER no_delete BEFORE DELETE ON \"is\" BEGIN SELECT RAISE(ABORT, 'x'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The trigger belongs to the schema and stays after this connection closes; closing it first
    // keeps the test's own handle out of the annulment.
    sqlite3_close(db);
    const std::string prima = contenuto_is();
    amb.messaggi.azzera();
    EXPECT_NE(annulla_voce(ctx, "00005001"), core::STATO_OK);
    EXPECT_NE(amb.messaggi.tutto().find("cancellazione dati"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(contenuto_is(), prima);
}

TEST_F(ManualDeferredVat, SituationFiltersByStateAndFromDate) {
    ASSERT_EQ(postings::registra_data_incasso(ctx, {"20/03/2024", "Incasso fattura", false, {"00005003"}}).esito,
              postings::EsitoDifferito::Registrato);
    auto tutte = situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte);
    ASSERT_EQ(tutte.size(), 3u);
    // A sales row holds date, section, number, collection date, customer, VAT and total, with the
    // last place empty. The empty fourth place is the missing collection date.
    EXPECT_EQ(tutte[0], (RigaSituazione{"01/02/2024", "1", "45", "", "ROSSI SPA", "220,00", "1.220,00", ""}));
    EXPECT_EQ(tutte[2][3], "20/03/2024");
    EXPECT_EQ(situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Sospese).size(), 2u);
    auto incassate = situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Incassate);
    ASSERT_EQ(incassate.size(), 1u);
    EXPECT_EQ(incassate[0][2], "47");
    // The from-date itself is listed, the day before is not.
    EXPECT_EQ(situazione_iva_sospesa(ctx, "20240205", FiltroSituazione::Tutte).size(), 2u);
    // Of the invoices dated 1, 5 and 10 February only the last is left. The start is given as
    // year, month, day and bears on the invoice date, not on the collection date.
    EXPECT_EQ(situazione_iva_sospesa(ctx, "20240206", FiltroSituazione::Tutte).size(), 1u);
}

// Items entered out of date order come by invoice date, those of one date in the order they were entered; the
// rows handed out one by one are the list's.
TEST_F(ManualDeferredVat, SituationComesByDateThenByEntry) {
    // Entered as 60, 61, 62 but expected as 61 first, then 60 and 62 after 47, which has their
    // date and was entered before them.
    voce(rossi, "60", "10/02/2024", "10", "2,2");
    voce(rossi, "61", "03/01/2024", "10", "2,2");
    voce(rossi, "62", "10/02/2024", "10", "2,2");
    std::vector<std::string> ordine;
    for (const RigaSituazione& r : situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte))
        ordine.push_back(r[0] + " " + r[2]);
    EXPECT_EQ(ordine, (std::vector<std::string>{"03/01/2024 61", "01/02/2024 45", "05/02/2024 46", "10/02/2024 47",
                                                "10/02/2024 60", "10/02/2024 62"}));
    std::size_t n = 0;
    EXPECT_TRUE(scorri_situazione_iva_sospesa(ctx, "20240205", FiltroSituazione::Tutte, sospese_vendite(),
                                              [&](const RigaSituazione& r) {
                                                  // Starting from 05/02/2024 drops the first two rows
                                                  // of the full list, 61 and 45, so row n here is row
                                                  // 2 + n there.
                                                  EXPECT_EQ(r[0] + " " + r[2], ordine[2 + n]);
                                                  ++n;
                                              }));
    // Without the count a scan that handed out no rows would pass, as the comparison inside the
    // callback would never run.
    EXPECT_EQ(n, 4u);
}

// Eleven items: a scan hands out the first eight at once and reads on from the ninth.
TEST_F(ManualDeferredVat, AnnulmentListAndSituationShowNothingOfItemsOrNamesThatCannotBeRead) {
    // Keys 00005004 to 00005011, which with the three of the fixture make eleven.
    for (int i = 0; i < 8; ++i) voce(rossi, std::to_string(50 + i), "20/02/2024", "10", "2,2");
    const std::vector<std::pair<const char*, std::function<bool()>>> liste{
        {"annulment", [&] { return righe_annullamento(ctx, false).empty(); }},
        {"situation", [&] { return situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte).empty(); }},
    };
    // Under a read fault each list must come back empty rather than cut short, since a partial
    // list would look complete to the user. Exactly one message is expected, so neither silence
    // nor a report for each row passes.
    auto prova = [&](const char* guasto) {
        for (const auto& [nome, vuota] : liste) {
            SCOPED_TRACE(std::string(guasto) + ": " + nome);
            amb.messaggi.azzera();
            EXPECT_TRUE(vuota());
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
        }
    };
    // Proves the lists are full before the fault; otherwise an empty result afterwards would prove
    // nothing.
    ASSERT_EQ(righe_annullamento(ctx, false).size(), 11u);
    const std::string anno = amb.store.percorso_database(core::Ambito::Anno, "AB", "2024");
    test::guasta_letture(anno, "pc", rossi);  // not "not found": no blank name instead
    prova("names");
    test::ripara_letture(anno, "pc");
    // Shows the names can be read again, so that the next failure can come only from the items.
    ASSERT_EQ(situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte).size(), 11u);
    // 00005010 is the tenth item, past the first eight: the fault strikes when rows have already
    // been read, and those must be discarded too.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Azienda, "AB"), "is", "00005010");
    prova("items");
}

// Enough customers for the lists to read the names of the whole chart at once after the first ones: each is still
// named as its own look-up names it, a code not in the chart blank. A chart that cannot be read from one of them on
// shows no list, reported once.
TEST_F(ManualDeferredVat, ListsOfManyCustomersNameEachAsItsOwnLookUp) {
    std::vector<std::string> codici;
    for (int i = 0; i < 70; ++i) {
        codici.push_back(cliente("Cliente " + std::to_string(i)));
        voce(codici.back(), std::to_string(60 + i), "03/02/2024", "10", "2,2");
    }
    voce("00999", "8", "04/02/2024", "10", "2,2");
    const auto tutte = situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte);
    const auto sospese = righe_annullamento(ctx, false);
    // Three items of the fixture, seventy customers and the one with an unknown code.
    ASSERT_EQ(tutte.size(), 74u);
    ASSERT_EQ(sospese.size(), 74u);
    // By date, row 0 is invoice 45 of 1 February, rows 1 to 70 are the new customers of 3 February
    // in order of entry, and row 71 is the unknown code of 4 February. Invoices 46 and 47 follow
    // as rows 72 and 73.
    for (std::size_t i = 0; i < 72; ++i) {
        SCOPED_TRACE(i);
        const std::string nome = i == 0 ? "ROSSI SPA" : i <= 70 ? "Cliente " + std::to_string(i - 1) : "";
        EXPECT_EQ(tutte[i][4], nome);
        EXPECT_EQ(sospese[i].substr(33, 31), nome + std::string(31 - nome.size(), ' '));
    }
    EXPECT_EQ(tutte[73][4], "ROSSI SPA");

    // Customer 66 stands in row 67, well after the first names, so the fault meets the reading of
    // the whole chart and not a single look-up at the start.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2024"), "pc", codici[66]);
    const std::vector<std::pair<const char*, std::function<bool()>>> liste{
        {"situation", [&] { return situazione_iva_sospesa(ctx, "20240101", FiltroSituazione::Tutte).empty(); }},
        {"annulment", [&] { return righe_annullamento(ctx, false).empty(); }},
    };
    for (const auto& [nome, vuota] : liste) {
        SCOPED_TRACE(nome);
        amb.messaggi.azzera();
        EXPECT_TRUE(vuota());
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    }
}

// More items than the lists read in one block, entered in nearly the reverse of their dates, two to a date: the
// lines come by date, those of one date in the order of entry.
TEST_F(ManualDeferredVat, ALongListComesByDateThenByEntry) {
    std::vector<std::pair<std::string, std::string>> attese;  // (date key, item key)
    // The items of the fixture are part of the lists too. They are put in first because they were
    // entered first, and that order decides between equal dates.
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA)) attese.emplace_back(v.data_documento, k);
    auto due = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    {
        // Groups the 1100 writes into one unit, confirmed before the block ends so that the list
        // below is read with the unit closed.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        for (int i = 0; i < 1100; ++i) {
            // Runs from 549 down to 0, each value twice: i = 0 and 1 give 549, i = 2 and 3 give
            // 548. Months are taken as 28 days and years as 336, so each date exists; 549 becomes
            // 18/08/2022.
            const int giorno = (1099 - i) / 2;
            const std::string data =
                due(1 + giorno % 28) + "/" + due(1 + giorno / 28 % 12) + "/" + std::to_string(2021 + giorno / 336);
            attese.emplace_back(core::data_a_chiave(data), voce(rossi, std::to_string(100 + i), data, "10", "2,2"));
        }
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    // The sort must be stable and compare the date alone: items of one date then keep the order in
    // which they were added, which is the order of entry. A plain sort could swap them.
    std::stable_sort(attese.begin(), attese.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> chiavi;
    // The key is the last eight characters of the line.
    for (const std::string& riga : righe_annullamento(ctx, false)) chiavi.push_back(riga.substr(riga.size() - 8));
    std::vector<std::string> chiavi_attese;
    for (const auto& a : attese) chiavi_attese.push_back(a.second);
    EXPECT_EQ(chiavi, chiavi_attese);
}

// ---- Purchase side ----

struct ManualPurchaseVat : ManualDeferredVat {
    // Passed to each call meant for purchases; when it is left out the same functions work on the
    // sales items.
    const LatoSospesa& acquisti = sospese_acquisti();
    ManualPurchaseVat() {
        // The purchase side has its own counter, so the first item entered here gets 00000042.
        imposta("isf", 41);
        ctx.data_oggi = "10/03/2024";
    }
    static VoceManuale fattura() {
        VoceManuale v;
        v.sezione = "1";
        v.data_registrazione = "10/03/2024";
        v.numero = "123";
        v.data_documento = "15/02/2024";
        v.cliente = "NERI FORNITURE SRL";
        v.imponibile = euro("123,45");
        v.codice_iva = "22";
        v.imposta = euro("27,16");
        return v;
    }
    // Scans the purchase items for the key. A missing key marks the test as failed and gives an
    // empty record, so the comparisons after it fail as well instead of stopping the run.
    core::RecIvaSospesa voce_fornitore(const std::string& chiave) {
        for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI))
            if (k == chiave) return v;
        ADD_FAILURE() << chiave;
        return {};
    }
    // A manual purchase item of `fornitore`; its key.
    std::string voce_manuale(const std::string& fornitore, const std::string& numero, const std::string& data,
                             const char* imponibile, const char* iva) {
        // Section, registration date and VAT code 22 stay those of fattura(); the VAT amount is
        // the caller's and need not agree with the code.
        VoceManuale v = fattura();
        v.cliente = fornitore;
        v.numero = numero;
        v.data_documento = data;
        v.imponibile = euro(imponibile);
        v.imposta = euro(iva);
        auto r = registra_voce_manuale(ctx, v, acquisti);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_EQ(r.esito, EsitoVoce::Registrata) << amb.messaggi.tutto();
        return r.chiave;
    }
};

TEST_F(ManualPurchaseVat, EntryWritesOneOpenItemOfTheSupplierUnderIsf) {
    EXPECT_EQ(iva_del_codice(ctx, "22", euro("123,45")), euro("27,16"));
    auto r = registra_voce_manuale(ctx, fattura(), acquisti);
    ASSERT_EQ(r.esito, EsitoVoce::Registrata) << amb.messaggi.tutto();
    // The counter at 41 plus 1. The counter is called "isf", while the items themselves lie in the
    // archive "if".
    EXPECT_EQ(r.chiave, "00000042");
    const core::RecIvaSospesa v = voce_fornitore("00000042");
    // Built as on the sales side, "1" + "00123" + "20240215": a number made of digits is padded to
    // five, and the date is the invoice's, not that of registration.
    EXPECT_EQ(v.chiave_documento, "10012320240215");
    EXPECT_EQ(v.numero_documento, "123");
    EXPECT_EQ(v.data_documento, "20240215");
    EXPECT_EQ(v.registro, "1");
    EXPECT_EQ(v.codice_conto, neri);
    EXPECT_EQ(v.data_incasso, "");
    // 123,45 has no exact binary form, so the stored doubles are compared within rounding
    // distance.
    EXPECT_DOUBLE_EQ(v.imponibile, 123.45);
    EXPECT_DOUBLE_EQ(v.imposta, 27.16);
    EXPECT_DOUBLE_EQ(v.totale_documento, 150.61);
    EXPECT_EQ(v.numero_protocollo, "");
    EXPECT_EQ(v.data_registrazione, "20240310");
    EXPECT_EQ(contatore("isf"), 42);
    EXPECT_EQ(contatore("is"), 5003);
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());

    // Any other number goes into the key as typed; the same invoice twice gives two items.
    VoceManuale a = fattura();
    // Not made of digits only, so it is not padded: "1" + "12/A" + "20240215".
    a.numero = "12/A";
    ASSERT_EQ(registra_voce_manuale(ctx, a, acquisti).chiave, "00000043");
    EXPECT_EQ(voce_fornitore("00000043").chiave_documento, "112/A20240215");
    ASSERT_EQ(registra_voce_manuale(ctx, a, acquisti).chiave, "00000044");
    // A key taken meanwhile passes on to the next number.
    imposta("isf", 43);
    // 44 is taken by the item just entered, so the entry moves on to 45.
    EXPECT_EQ(registra_voce_manuale(ctx, a, acquisti).chiave, "00000045");
}

TEST_F(ManualPurchaseVat, VatOfTheRowIsRoundedOnTheFixedPointValue) {
    // 22 % of 123,45 is 27,159 and goes to 27,16, with the same cents when negative. 10 % of 10,25
    // is 1,025, an exact half that goes up to 1,03.
    for (auto [codice, imponibile, iva] : {std::tuple{"22", "123,45", "27,16"}, {"22", "-123,45", "-27,16"},
                                           {"4", "1000", "40"}, {"ES", "123,45", "0"}, {"10", "10,25", "1,03"}}) {
        SCOPED_TRACE(imponibile);
        EXPECT_EQ(iva_del_codice(ctx, codice, euro(imponibile)), euro(iva));
    }
}

TEST_F(ManualPurchaseVat, BadInputIsRefusedInTheOrderOfTheChecksAndWritesNothing) {
    // Supplier names count as plain text: "NERI%" must not find NERI FORNITURE SRL as a pattern
    // would, nor may quotes alter the look-up.
    const std::vector<Caso> casi = {
        {"customer as supplier", [](VoceManuale& v) { v.cliente = "ROSSI SPA"; }, CampoVoce::text5, ""},
        {"supplier named by a pattern", [](VoceManuale& v) { v.cliente = "NERI%"; }, CampoVoce::text5, ""},
        {"supplier named with quotes", [](VoceManuale& v) { v.cliente = "x' OR '1'='1"; }, CampoVoce::text5, ""},
        {"section 0", [](VoceManuale& v) { v.sezione = "0"; }, CampoVoce::Text1, ""},
        {"registration date untouched", [](VoceManuale& v) { v.data_registrazione = "__/__/____"; },
         CampoVoce::Text2a, core::MSG_DATA_NON_VALIDA},
        {"registration date of 2011", [](VoceManuale& v) { v.data_registrazione = "10/03/2011"; },
         CampoVoce::Text2a, core::MSG_DATA_NON_VALIDA},
        {"31 April", [](VoceManuale& v) { v.data_registrazione = "31/04/2024"; }, CampoVoce::Text2a,
         core::MSG_DATA_NON_VALIDA},
        {"registration date before the section",
         [](VoceManuale& v) {
             // Two faults at once: the refusal must name the registration date, which shows that
             // it is checked before the section.
             v.data_registrazione = "__/__/2024";
             v.sezione = "0";
         },
         CampoVoce::Text2a, core::MSG_DATA_NON_VALIDA},
        {"no supplier", [](VoceManuale& v) { v.cliente.clear(); }, CampoVoce::text5, MSG_NO_FORNITORE_VOCE},
        {"no invoice date", [](VoceManuale& v) { v.data_documento = "__/__/2024"; }, CampoVoce::text3, MSG_NO_DATA},
        {"30 February", [](VoceManuale& v) { v.data_documento = "30/02/2024"; }, CampoVoce::text3,
         core::MSG_DATA_NON_VALIDA},
        {"no number", [](VoceManuale& v) { v.numero.clear(); }, CampoVoce::text2, MSG_NO_DOCUMENTO},
        {"number of 17 characters", [](VoceManuale& v) { v.numero = std::string(17, 'A'); }, CampoVoce::text2, ""},
        {"taxable 0", [](VoceManuale& v) { v.imponibile = {}; }, CampoVoce::text6, MSG_NO_IMPONIBILE},
        {"nine integer digits", [](VoceManuale& v) { v.imponibile = euro("100000000"); }, CampoVoce::text6, ""},
        {"no VAT code", [](VoceManuale& v) { v.codice_iva.clear(); }, CampoVoce::text7, MSG_NO_CODICE_IVA},
        {"unknown VAT code", [](VoceManuale& v) { v.codice_iva = "ZZ"; }, CampoVoce::text7, ""},
    };
    rifiutate(casi, fattura(), acquisti);
    EXPECT_EQ(contatore("isf"), 41);
}

TEST_F(ManualPurchaseVat, ACounterPastEightDigitsIsRefusedWithAMessageAndNothingWritten) {
    // The next number would need nine digits and no longer fit the eight of the key. This is a
    // failure and not a refusal, since no field of the input is wrong.
    imposta("isf", 99'999'999);
    const std::string prima = stato_archivi();
    auto r = registra_voce_manuale(ctx, fattura(), acquisti);
    EXPECT_EQ(r.esito, EsitoVoce::Fallita);
    EXPECT_TRUE(r.chiave.empty());
    EXPECT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(stato_archivi(), prima);
    EXPECT_EQ(contatore("isf"), 99'999'999);
}

// A "00123" of 20/05/2023 open, B "77" of 31/12/2022 open, C "FT/9" of 05/01/2024 paid on 20/02/2024 (a credit
// note), all of "Rossi & Figli"; one of NERI.
struct PurchaseItemLists : ManualPurchaseVat {
    // Keys of the four items in order of entry, 00000042 to 00000045. Their dates run in another
    // order, b, a, c, d, which is the one the lists must show.
    std::string a, b, c, d;
    PurchaseItemLists() {
        accounts::SchedaParte scheda;
        scheda.descrizione = "Rossi & Figli";
        // A constructor cannot use fatal assertions, so the steps here are only expected and a
        // failure lets the test go on.
        EXPECT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        // The VAT is kept as typed: 210 on 1000 under code 22 is accepted and gives the total of
        // 1.210,00 seen in the lists.
        a = voce_manuale("Rossi & Figli", "00123", "20/05/2023", "1000", "210");
        b = voce_manuale("Rossi & Figli", "77", "31/12/2022", "100", "22");
        c = voce_manuale("Rossi & Figli", "FT/9", "05/01/2024", "-100", "-22");
        d = voce_manuale("NERI FORNITURE SRL", "0", "01/03/2024", "10", "2,2");
        EXPECT_EQ(postings::registra_data_incasso(ctx, {"20/02/2024", "Pagamento fattura", false, {c}},
                                                  postings::differita_pagamento())
                      .esito,
                  postings::EsitoDifferito::Registrato);
        // Drops what the preparation may have shown, so that tests counting messages start from
        // none.
        amb.messaggi.azzera();
    }
};

TEST_F(PurchaseItemLists, SituationShowsTheSupplierColumnsByStateFromTheDate) {
    EXPECT_EQ(colonne_situazione(acquisti).size(), 7u);
    EXPECT_STREQ(colonne_situazione(acquisti)[2].intestazione, "Data pag.");
    // b is of 31/12/2022, the day before the start, and c is paid: a and d remain.
    auto sospese = situazione_iva_sospesa(ctx, "20230101", FiltroSituazione::Sospese, acquisti);
    ASSERT_EQ(sospese.size(), 2u);
    // Purchase rows have no section, so number and payment date stand one place earlier than in a
    // sales row. The number 00123 is shown without its leading zeros.
    EXPECT_EQ(sospese[0], (RigaSituazione{"20/05/2023", "123", "", "Rossi & Figli", "210,00", "1.210,00", ""}));
    EXPECT_EQ(sospese[1][1], "");  // the number 0
    auto pagate = situazione_iva_sospesa(ctx, "20230101", FiltroSituazione::Incassate, acquisti);
    ASSERT_EQ(pagate.size(), 1u);
    // A credit note keeps its sign in both amounts: -22 of VAT and -100 - 22 = -122 in total.
    EXPECT_EQ(pagate[0], (RigaSituazione{"05/01/2024", "FT/9", "20/02/2024", "Rossi & Figli", "-22,00", "-122,00", ""}));
    auto tutte = situazione_iva_sospesa(ctx, "20230520", FiltroSituazione::Tutte, acquisti);
    ASSERT_EQ(tutte.size(), 3u);
    EXPECT_EQ(tutte[0][1], "123");
    EXPECT_EQ(tutte[1][1], "FT/9");
    EXPECT_EQ(situazione_iva_sospesa(ctx, "20230521", FiltroSituazione::Tutte, acquisti).size(), 2u);
    // The sales side sees none of them.
    EXPECT_EQ(situazione_iva_sospesa(ctx, "20220101", FiltroSituazione::Tutte).size(), 3u);
}

TEST_F(PurchaseItemLists, AnnulmentListsByStateAndDeletesOnlyTheItem) {
    auto sospese = righe_annullamento(ctx, false, acquisti);
    ASSERT_EQ(sospese.size(), 3u);
    const std::string blanchi = "  " + std::string(10, ' ') + "  ";  // no payment date
    // The number takes 16 places, then come three blanks, the invoice date, the empty payment
    // date, the name in 31 places, the total in 14, twenty blanks and the key: 116 in all.
    EXPECT_EQ(sospese[0], "77" + std::string(14, ' ') + "   31/12/2022" + blanchi + "Rossi & Figli" + std::string(18, ' ') +
                              "        122,00" + std::string(20, ' ') + b);
    EXPECT_EQ(core::lunghezza_utf8(sospese[0]), 116u);
    auto pagate = righe_annullamento(ctx, true, acquisti);
    ASSERT_EQ(pagate.size(), 1u);
    EXPECT_EQ(pagate[0].substr(0, 43), "FT/9               05/01/2024  20/02/2024  ");
    // The total starts at 74, after 43 places up to the name and the 31 of the name.
    EXPECT_EQ(pagate[0].substr(74, 14), "       -122,00");

    const std::string giornale = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "mc"));
    // The sales items are compared too, since both sides go through the same function and a wrong
    // side would delete from the other archive.
    const std::string vendite = contenuto_is();
    EXPECT_EQ(annulla_voce(ctx, c, acquisti), core::STATO_OK);
    EXPECT_TRUE(righe_annullamento(ctx, true, acquisti).empty());
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "mc")), giornale);
    EXPECT_EQ(contenuto_is(), vendite);

    // Deleted meanwhile elsewhere: reported on "if", nothing deleted.
    const std::string prima = test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "if"));
    amb.messaggi.azzera();
    EXPECT_NE(annulla_voce(ctx, c, acquisti), core::STATO_OK);
    EXPECT_NE(amb.messaggi.tutto().find("23456"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find("iva sospesa forn."), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "if")), prima);
}

// Twelve items: a scan hands out the first eight at once and reads on from the ninth.
TEST_F(PurchaseItemLists, ListsOfItemsThatCannotBeReadToTheEndShowNothingAndAreReportedOnce) {
    for (int i = 0; i < 8; ++i) voce_manuale("NERI FORNITURE SRL", "X" + std::to_string(i), "20/02/2024", "10", "2,2");
    ASSERT_EQ(situazione_iva_sospesa(ctx, "20220101", FiltroSituazione::Tutte, acquisti).size(), 12u);
    // With a to d as 42 to 45, the eight new items are 46 to 53. Number 50 is the ninth of the
    // twelve, the first one read after the opening eight.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Azienda, "AB"), "if", "00000050");
    const std::vector<std::pair<const char*, std::function<bool()>>> liste{
        {"situation", [&] { return situazione_iva_sospesa(ctx, "20220101", FiltroSituazione::Tutte, acquisti).empty(); }},
        {"annulment", [&] { return righe_annullamento(ctx, false, acquisti).empty(); }},
        {"payment dates", [&] { return postings::righe_voci_aperte(ctx, postings::differita_pagamento()).empty(); }},
    };
    for (const auto& [nome, vuota] : liste) {
        SCOPED_TRACE(nome);
        amb.messaggi.azzera();
        EXPECT_TRUE(vuota());
        // One message for the whole list, and the next check wants it to name the purchase
        // archive.
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.tutto().find("iva sospesa forn."), std::string::npos) << amb.messaggi.tutto();
    }
}

}  // namespace
