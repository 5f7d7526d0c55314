// Sales invoice save: the worked example down to every record, the refusals that write nothing, deferred VAT
// with its items, the merging rules and the unit of work.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/controlli.h"
#include "postings/vendite_prova.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;

// A new object is built for each test, so every test starts from the same counters and none sees
// another's records. The invoice is passed by value, which lets a test change its own copy and
// save it again.
struct SalesInvoice : ::testing::Test, test::VenditeProva {
    RisultatoVendita registra(FatturaVendita f) { return registra_fattura(ctx, f); }
};

TEST_F(SalesInvoice, WorkedExampleWritesEveryRecord) {
    auto r = registra(esempio());
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    // The posting takes the number of its first journal line, 500 + 1, and all three lines carry
    // it.
    EXPECT_EQ(r.numero, "501");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    struct Atteso { const char* chiave; const char* conto; double dare, avere; };
    // Both rows name the same account, so their 100 and 50 become one credit of 150; the VAT of
    // both codes, 22 + 5, becomes one credit of 27. The customer's debit of 177 balances them.
    const Atteso attese[] = {{"00000501", "00123", 177, 0}, {"00000502", "00300", 0, 150}, {"00000503", "00012", 0, 27}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [k, l] = mc[i];
        EXPECT_EQ(k, attese[i].chiave);
        EXPECT_EQ(l.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(l.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(l.importo_avere, attese[i].avere);
        EXPECT_EQ(l.numero_registrazione, "501");
        EXPECT_EQ(l.numero_documento, "000042");
        EXPECT_EQ(l.tipo_documento, "fv");
        EXPECT_EQ(l.registro_iva, "1");
        EXPECT_EQ(l.iva_differita, 0);
        EXPECT_EQ(l.descrizione, "Fattura vendita");
    }
    // Account, document date and six-digit document number: 00123, 20240315, 000042. The two keys
    // below use the registration date, 20 March, instead.
    EXPECT_EQ(mc[0].second.riferimento_partita, "0012320240315000042");
    EXPECT_EQ(mc[0].second.chiave_conto_data, "0012320240320");
    EXPECT_EQ(mc[0].second.chiave_giornale, "20240320000042");

    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    // The key comes from the counter, 41 + 1, padded with a blank; that it equals the invoice
    // number is a coincidence of this example.
    EXPECT_EQ(iv[0].first, " 42");
    const auto& a = iv[0].second;
    // The invoice number is padded to five digits here, against six in the journal, and the
    // register key puts the section in front: 1 and 00042.
    EXPECT_EQ(std::tie(a.mese, a.numero_fattura, a.data_fattura, a.codice_cliente, a.codice_iva, a.aliquota,
                       a.registro, a.chiave_registro_numero, a.data_registrazione),
              std::make_tuple("03", "00042", "15/03/2024", "00123", "22", " 22", "1", "100042", "20/03/2024"));
    EXPECT_DOUBLE_EQ(a.imponibile, 100);
    EXPECT_DOUBLE_EQ(a.imposta, 22);
    EXPECT_EQ(iv[1].first, " 43");
    EXPECT_EQ(std::tie(iv[1].second.codice_iva, iv[1].second.aliquota), std::make_tuple("10", " 10"));
    EXPECT_DOUBLE_EQ(iv[1].second.imponibile, 50);
    EXPECT_DOUBLE_EQ(iv[1].second.imposta, 5);

    // Entry rows are not merged: each row of the invoice keeps its own record, with the cells as
    // shown on the form.
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[0].first, " 901");
    const auto& t = tt[0].second;
    EXPECT_EQ(std::tie(t.numero_registrazione, t.colonna_1, t.colonna_2, t.colonna_3, t.colonna_4),
              std::make_tuple("501", "Ricavi vendite", "100,00", "22", "22,00"));
    EXPECT_EQ(tt[1].first, " 902");

    auto nx = tutti(core::ULTIME_RIGHE);
    ASSERT_EQ(nx.size(), 1u);
    EXPECT_EQ(nx[0].first, "FV00123");
    // The rows carry codes 22 and 10; the one remembered for the customer is that of the first
    // row.
    EXPECT_EQ(std::tie(nx[0].second.ultima_contropartita, nx[0].second.ultimo_codice_iva),
              std::make_tuple("00300", "22"));

    // Each counter ends on the last number used: 500 + 3 journal lines, 41 + 2 register lines, 900
    // + 2 entry rows.
    EXPECT_EQ(contatore("mc"), 503);
    EXPECT_EQ(contatore("iv"), 43);
    EXPECT_EQ(contatore("dati"), 902);
    // Without terms no due dates; without deferral no items.
    EXPECT_TRUE(tutti(core::SCADENZE_CLIENTI_RD).empty());
    EXPECT_EQ(ctx.tipo_documento_immagine, 2);
    EXPECT_DOUBLE_EQ(ctx.chiave_immagine, 42);
}

// Rows of one code typed otherwise ("22" and "22 ", "e" and "E") are one register line, stored folded, and the
// entry rows keep the code folded.
TEST_F(SalesInvoice, RowsOfOneCodeTypedOtherwiseMakeOneRegisterLine) {
    FatturaVendita f = esempio();
    f.righe[0] = riga("Ricavi vendite", "100", "22", "22");
    f.righe[1] = riga("Ricavi vendite", "50", "22 ", "11");
    f.righe[2] = riga("Ricavi vendite", "30", "e", "0");
    f.righe[3] = riga("Ricavi vendite", "20", "E", "0");
    f.totale = ricalcola_totale(f.righe);
    ASSERT_EQ(registra(f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    std::vector<std::tuple<std::string, double, double>> righe;
    for (const auto& [k, r] : tutti(core::IVA_VENDITE)) righe.emplace_back(r.codice_iva, r.imponibile, r.imposta);
    // 100 + 50 taxable and 22 + 11 VAT under "22", 30 + 20 under "E"; the four entry rows below
    // stay separate.
    EXPECT_EQ(righe, (std::vector<std::tuple<std::string, double, double>>{{"22", 150, 33}, {"E", 50, 0}}));
    std::vector<std::string> codici;
    for (const auto& [k, r] : tutti(core::RIGHE_DOCUMENTO)) codici.push_back(r.colonna_3);
    EXPECT_EQ(codici, (std::vector<std::string>{"22", "22", "E", "E"}));
}

// Each case changes one thing in the valid example and must come back with the exact error and
// leave the files as they were.
TEST_F(SalesInvoice, RefusedInvoicesWriteNothing) {
    // Registered before the snapshot is taken, since a new party itself changes the stored files.
    fornitore("Neri Forniture");
    struct Caso {
        const char* nome;
        std::function<void(FatturaVendita&)> cambia;
        ErroreFattura atteso;
    };
    // Replaces all rows and recomputes the total, so the invoice balances and only the row itself
    // can be the cause of the refusal.
    auto riga_sola = [](FatturaVendita& f, RigaFattura r) {
        f.righe = {};
        f.righe[0] = r;
        f.totale = ricalcola_totale(f.righe);
    };
    const auto data_non_valida = [](const char* perche) { return std::string(core::MSG_DATA_NON_VALIDA) + ": " + perche; };
    // An expected error ends with the field at fault and, for a row field, the row counted from
    // zero: righe[2] gives 2. The unbalanced case expects the difference, 177,01 - 177 = 0,01. The
    // case out of the year also empties the document date, which would otherwise fall after the
    // registration and be an error of its own.
    const Caso casi[] = {
        {"document after registration", [](FatturaVendita& f) { f.data_documento = "21/03/2024"; },
         {MSG_DATA_PRECEDENTE, 48, "", Campo::Nessuno}},
        {"no customer", [](FatturaVendita& f) { f.cliente = ""; }, {MSG_NO_CLIENTE, 48, "Errore", Campo::text5}},
        {"supplier as customer", [](FatturaVendita& f) { f.cliente = "Neri Forniture"; }, {"", 48, "", Campo::text5}},
        {"no number", [](FatturaVendita& f) { f.numero = ""; }, {MSG_NO_NUMERO, 48, "Errore", Campo::text2}},
        {"no rows", [](FatturaVendita& f) { f.righe = {}; f.totale = {}; },
         {MSG_NO_IMPORTO, 48, "Errore", Campo::text6}},
        {"unbalanced", [](FatturaVendita& f) { f.totale = euro("177,01"); }, {"0,01", 48, "SBILANCIO", Campo::Nessuno}},
        {"taxable without code", [&](FatturaVendita& f) { riga_sola(f, riga("Ricavi vendite", "50", "", "0")); },
         {MSG_IMPONIBILE_SENZA_CODICE, 48, "Errore", Campo::codiva, 0}},
        {"account without taxable", [&](FatturaVendita& f) { f.righe[2] = riga("Ricavi vendite", "0", "", "0"); },
         {MSG_CONTROPARTITA_SENZA_IMPONIBILE, 48, "Errore", Campo::imponibile, 2}},
        {"negative taxable without account", [&](FatturaVendita& f) { riga_sola(f, riga("", "-10", "22", "0")); },
         {MSG_IMPONIBILE_SENZA_CONTROPARTITA, 48, "Errore", Campo::controp, 0}},
        {"impossible date", [](FatturaVendita& f) { f.data_registrazione = "30/02/2024"; },
         {data_non_valida("febbraio 2024 ha 29 giorni"), 48, "Errore", Campo::Text1}},
        {"out of the year", [](FatturaVendita& f) { f.data_registrazione = "20/03/2023"; f.data_documento = ""; },
         {data_non_valida("la data non è nell'anno di lavoro 2024"), 48, "Errore", Campo::Text1}},
        {"impossible document date", [](FatturaVendita& f) { f.data_documento = "32/01/2024"; },
         {data_non_valida("il giorno 32 non esiste"), 48, "Errore", Campo::text3}},
        {"section 0", [](FatturaVendita& f) { f.sezione = "0"; }, {"", 48, "", Campo::text7}},
        {"section letter", [](FatturaVendita& f) { f.sezione = "A"; }, {"", 48, "", Campo::text7}},
        {"code not in the table", [](FatturaVendita& f) { f.righe[1].codiva = "Q9"; }, {"", 48, "", Campo::codiva, 1}},
        {"non-deductible code", [](FatturaVendita& f) { f.righe[1].codiva = "IN"; }, {"", 48, "", Campo::codiva, 1}},
        {"supplier as counter-account", [](FatturaVendita& f) { f.righe[1].controp = "Neri Forniture"; },
         {"", 48, "", Campo::controp, 1}},
        {"ledger as counter-account", [](FatturaVendita& f) { f.righe[1].controp = "Ricavi"; },
         {"", 48, "", Campo::controp, 1}},
        {"name with quotes and SQL", [](FatturaVendita& f) { f.righe[1].controp = "x' OR '1'='1"; },
         {messaggio_sottoconto_mancante("x' OR '1'='1"), 48, "Errore", Campo::controp, 1}},
        {"name with percent", [](FatturaVendita& f) { f.cliente = "%"; }, {"", 48, "", Campo::text5}},
    };
    // One snapshot serves all cases, because none may change anything.
    const std::string prima = stato_archivi();
    for (const Caso& c : casi) {
        FatturaVendita f = esempio();
        c.cambia(f);
        auto r = registra(f);
        EXPECT_EQ(r.esito, EsitoVendita::Rifiutata) << c.nome;
        // An ASSERT, since the next line dereferences the error.
        ASSERT_TRUE(r.errore) << c.nome;
        EXPECT_EQ(*r.errore, c.atteso) << c.nome << ": " << r.errore->messaggio;
        EXPECT_EQ(stato_archivi(), prima) << c.nome;
    }
}

// A number is taken per section: 42 is refused a second time in section 1 but accepted in section
// 2.
TEST_F(SalesInvoice, RegisteredNumberIsRefusedInItsSectionOnly) {
    ASSERT_EQ(registra(esempio()).esito, EsitoVendita::Registrata);
    const std::string prima = stato_archivi();
    auto r = registra(esempio());
    EXPECT_EQ(r.esito, EsitoVendita::Rifiutata);
    EXPECT_EQ(r.errore->messaggio, MSG_FATTURA_REGISTRATA);
    EXPECT_EQ(stato_archivi(), prima);
    // The lookup takes the number as typed, "42", although the register stores it as "00042".
    EXPECT_TRUE(fattura_registrata(ctx, "1", "42"));
    EXPECT_FALSE(fattura_registrata(ctx, "2", "42"));
    FatturaVendita f = esempio();
    f.sezione = "2";
    EXPECT_EQ(registra(f).esito, EsitoVendita::Registrata);
}

TEST_F(SalesInvoice, NumbersAlreadyTakenArePassedOver) {
    ASSERT_EQ(registra(esempio()).esito, EsitoVendita::Registrata);
    // Counters lagging behind their files, as another program may leave them.
    imposta("mc", 500);
    imposta("iv", 41);
    imposta("dati", 900);
    FatturaVendita f = esempio();
    // Another section, because number 42 is already registered in section 1 and would be refused
    // before any numbering.
    f.sezione = "2";
    auto r = registra(f);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    // The first save used 501 to 503, so the counter at 500 has to move past them.
    EXPECT_EQ(r.numero, "504");
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 4u);
    EXPECT_EQ(iv[2].first, " 44");
    EXPECT_EQ(iv[3].first, " 45");
    EXPECT_EQ(iv[3].second.chiave_registro_numero, "200042");
    // Two rows from each save: had the second reused 901 and 902, fewer would be left.
    EXPECT_EQ(tutti(core::RIGHE_DOCUMENTO).size(), 4u);
    // The counter follows the numbers really used, 44 and 45, not its lagging value plus two,
    // which would be 43.
    EXPECT_EQ(contatore("iv"), 45);
}

TEST_F(SalesInvoice, DeferredInvoiceSplitsItsItemsOverTheInstalments) {
    FatturaVendita f = esempio();
    f.numero = "44";
    f.cliente = "Verdi Spa";
    f.differita = true;
    f.righe = {};
    f.righe[0] = riga("Ricavi vendite", "100", "22", "22");
    f.totale = ricalcola_totale(f.righe);
    ASSERT_EQ(registra(f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    // Deferred VAT goes to its own account, 00025, where an ordinary sale uses 00012; every line
    // of the posting, not just this one, carries the deferral mark 2.
    EXPECT_EQ(mc[2].second.codice_conto, "00025");
    for (const auto& [k, l] : mc) EXPECT_EQ(l.iva_differita, 2) << k;
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 1u);
    // The "x" marks the register of a deferred line, but the register key below is still built
    // from the plain section, "1" and "00044".
    EXPECT_EQ(iv[0].second.registro, "1x");
    EXPECT_EQ(iv[0].second.chiave_registro_numero, "100044");

    auto sd = tutti(core::SCADENZE_CLIENTI_RD);
    ASSERT_EQ(sd.size(), 3u);
    const char* chiavi[] = {"00000011", "00000012", "00000013"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sd[i].first, chiavi[i]);

    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 3u);
    // 122 over three instalments gives 40,66 each, with the 2 cents left over added to the first:
    // 40,68. The later items take 100 × 40,66 / 122 = 33,33 and 22 × 40,66 / 122 = 7,33; the first
    // takes what remains, 33,34 and 7,34.
    const char* attese[][4] = {{"00001001", "33,34", "7,34", "40,68"},
                               {"00001002", "33,33", "7,33", "40,66"},
                               {"00001003", "33,33", "7,33", "40,66"}};
    for (int i = 0; i < 3; ++i) {
        const auto& [k, v] = is[i];
        EXPECT_EQ(k, attese[i][0]);
        EXPECT_EQ(v.chiave_documento, "10004420240315");
        // An empty collection date means the item is still open. The customer is stored by code,
        // hence the comparison with verdi.
        EXPECT_EQ(std::tie(v.numero_documento, v.data_documento, v.registro, v.codice_conto, v.data_incasso),
                  std::make_tuple("00044", "20240315", "1", verdi, ""));
        // Stored doubles are turned back into amounts and compared as text, so the check is exact
        // to the cent.
        EXPECT_EQ(Valuta::da_double(v.imponibile).formatta(), attese[i][1]);
        EXPECT_EQ(Valuta::da_double(v.imposta).formatta(), attese[i][2]);
        EXPECT_EQ(Valuta::da_double(v.totale_documento).formatta(), attese[i][3]);
    }

    // Without terms: one item for the whole invoice.
    f.numero = "45";
    f.cliente = "Bianchi Srl";
    ASSERT_EQ(registra(f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 4u);
    // The item numbering runs on from the three written by the previous invoice.
    EXPECT_EQ(is[3].first, "00001004");
    EXPECT_DOUBLE_EQ(is[3].second.imponibile, 100);
    EXPECT_DOUBLE_EQ(is[3].second.imposta, 22);
    EXPECT_DOUBLE_EQ(is[3].second.totale_documento, 122);
}

TEST_F(SalesInvoice, DeferredInvoiceMarksOnlyLinesWithVat) {
    FatturaVendita f = esempio();
    f.differita = true;
    // Code E carries no VAT, so there is nothing to defer on this row and its register line keeps
    // the plain section.
    f.righe[1] = riga("Ricavi vendite", "50", "E", "0");
    f.totale = ricalcola_totale(f.righe);
    ASSERT_EQ(registra(f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].second.registro, "1x");
    EXPECT_EQ(iv[1].second.registro, "1");
    // The exempt row stays out of the item's taxable.
    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    EXPECT_DOUBLE_EQ(is[0].second.imponibile, 100);
    // The document total still counts the exempt row: 100 + 22 + 50 = 172.
    EXPECT_DOUBLE_EQ(is[0].second.totale_documento, 172);
}

// The customer's line stays in debit with its sign, while revenue and VAT, whose credits would be
// negative, move to the debit side as positive amounts. The posting still balances: -122 + 100 +
// 22 = 0.
TEST_F(SalesInvoice, NegativeAmountsPostOnTheOtherSide) {
    FatturaVendita f = esempio();
    f.righe = {};
    f.righe[0] = riga("Ricavi vendite", "-100", "22", "-22");
    f.totale = ricalcola_totale(f.righe);
    ASSERT_EQ(registra(f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_DOUBLE_EQ(mc[0].second.importo_dare, -122);  // a signed debit on the customer
    EXPECT_DOUBLE_EQ(mc[1].second.importo_dare, 100);
    EXPECT_DOUBLE_EQ(mc[2].second.importo_dare, 22);
    EXPECT_EQ(mc[2].second.codice_conto, "00012");
}

TEST_F(SalesInvoice, FailureHalfWayLeavesNothing) {
    // The register write fails after the journal lines went in.
    sqlite3* db = nullptr;
    // A second connection to the year's database, closed again before the save, is used only to
    // plant the trigger.
    ASSERT_EQ(sqlite3_open(amb.store.percorso_database(core::Ambito::Anno, "AB", "2024").c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // SQLite accepts a trigger that names a table that does not exist and raises the error only
    // when it fires, that is, at the first insert into the register.
    const std::string sql = "CREATE TRIGGER guasto BEFORE INSERT ON iv BEGIN INSERT INTO manca VALUES (1); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_close(db);

    const std::string prima = stato_archivi();
    FatturaVendita f = esempio();
    auto r = registra(f);
    // A write error is reported as Fallita, distinct from Rifiutata, which is the answer to
    // invalid input.
    EXPECT_EQ(r.esito, EsitoVendita::Fallita);
    // The snapshot includes the journal and the counters, so both the lines already written and
    // the numbers drawn must have been undone.
    EXPECT_EQ(stato_archivi(), prima);
    EXPECT_FALSE(amb.messaggi.tutto().empty());  // the failure was shown
    EXPECT_EQ(f.cliente, "Bianchi Srl");          // the input stays
}

// Accounts are merged by exact text, so "Ricavi" collects 100 + 50 while "ricavi" stays apart with
// 7. By VAT code the same rows give 100 + 7 = 107 taxable and 22 + 1,54 = 23,54 VAT under 22, and
// 3 + 5 = 8 VAT under 10.
TEST(SalesRules, MergingKeepsExactTextInFirstMetOrder) {
    std::array<RigaFattura, 4> righe{};
    righe[0] = test::VenditeProva::riga("Ricavi", "100", "22", "22");
    righe[1] = test::VenditeProva::riga("Servizi", "30", "10", "3");
    righe[2] = test::VenditeProva::riga("Ricavi", "50", "10", "5");
    righe[3] = test::VenditeProva::riga("ricavi", "7", "22", "1,54");
    auto conti = somma_per_contropartita(righe);
    ASSERT_EQ(conti.size(), 3u);
    EXPECT_EQ(conti[0].testo, "Ricavi");
    EXPECT_EQ(conti[0].imponibile, euro("150"));
    EXPECT_EQ(conti[1].testo, "Servizi");
    EXPECT_EQ(conti[2].testo, "ricavi");
    auto codici = somma_per_codice_iva(righe);
    ASSERT_EQ(codici.size(), 2u);
    EXPECT_EQ(codici[0].testo, "22");
    EXPECT_EQ(codici[0].imponibile, euro("107"));
    EXPECT_EQ(codici[0].imposta, euro("23,54"));
    EXPECT_EQ(codici[1].imposta, euro("8"));
}

// Every instalment after the first takes its proportional share, rounded to the cent; the first
// takes the rest, so the shares add up to the invoice.
TEST(SalesRules, DeferredSharesRoundHalfAwayWithTheRemainderOnTheFirst) {
    struct Caso { const char* imponibile; const char* iva; const char* totale; std::vector<const char*> rate;
                  std::vector<std::pair<const char*, const char*>> attese; };
    // In the one-cent case the second instalment's shares, 0,005 each, round up to 0,01 and leave
    // nothing for the first, so only one item results. With no instalments, or a single one, the
    // whole amount is one item. Negative invoices split the same way: -100 × -61 / -122 = -50.
    const Caso casi[] = {
        {"100", "22", "122", {"40,68", "40,66", "40,66"}, {{"33,34", "7,34"}, {"33,33", "7,33"}, {"33,33", "7,33"}}},
        // 0,005 shares round away from zero: 1 × 0,5 / 1 on two instalments.
        {"0,01", "0,01", "0,02", {"0,01", "0,01"}, {{"0,01", "0,01"}}},
        {"100", "22", "122", {}, {{"100,00", "22,00"}}},
        {"100", "22", "122", {"122"}, {{"100,00", "22,00"}}},
        {"-100", "-22", "-122", {"-61", "-61"}, {{"-50,00", "-11,00"}, {"-50,00", "-11,00"}}},
    };
    for (const Caso& c : casi) {
        std::vector<Valuta> rate;
        for (const char* r : c.rate) rate.push_back(euro(r));
        auto q = quote_sospese(euro(c.imponibile), euro(c.iva), euro(c.totale), rate);
        // Stops here on a wrong count, because the loop below indexes the expected values by the
        // position of each result.
        ASSERT_EQ(q.size(), c.attese.size()) << c.totale;
        Valuta somma_iva;
        for (std::size_t i = 0; i < q.size(); ++i) {
            EXPECT_EQ(q[i].imponibile.formatta(), c.attese[i].first);
            EXPECT_EQ(q[i].imposta.formatta(), c.attese[i].second);
        }
    }
}

// Keys are plain concatenations of fixed-width parts, so the number must already be padded: "3"
// and "00042" give "300042".
TEST(SalesRules, RecordKeys) {
    EXPECT_EQ(chiave_ultime_righe(ULTIME_FATTURA_VENDITA, "00123"), "FV00123");
    EXPECT_EQ(chiave_registro_numero("3", numero_zeri("42", 5)), "300042");
    EXPECT_EQ(chiave_documento("1", "00044", "20240315"), "10004420240315");
    // The "x" needs both conditions, a deferred invoice and VAT other than zero; the two checks
    // below drop one condition each.
    EXPECT_EQ(registro_riga("3", true, euro("1")), "3x");
    EXPECT_EQ(registro_riga("3", true, Valuta{}), "3");
    EXPECT_EQ(registro_riga("3", false, euro("1")), "3");
}

}  // namespace
