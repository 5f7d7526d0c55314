// Deferred-VAT collections without a screen: the lists, the collection with its VAT giro down to every record,
// the dating of items collected otherwise, the journal's annulment of such a collection, and the refusals that
// write nothing.
#include <gtest/gtest.h>

#include "accounts/nomi_conti.h"
#include "journal/annullamenti.h"
#include "journal/movimento_generico.h"
#include "postings/iva_differita_prova.h"
#include "support/sql.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

using namespace postings;
using test::euro;

// Each TEST_F runs on a new fixture object. The tests lean on the starting state from
// IvaDifferitaProva: Rossi's three open items 00005001 to 00005003, two due dates, and the
// counters "mc" at 100 and "dati" at 340. Many expected numbers are worked out from these, so
// changing that state shifts them across the tests.
struct DeferredVat : ::testing::Test, test::IvaDifferitaProva {
    // A valid collection that tests alter one field at a time. It takes two of Rossi's three
    // items, 1220 + 610 = 1830, and leaves 00005003 open, so a test can also see that an item not
    // chosen stays as it was.
    IncassoDifferito esempio() {
        IncassoDifferito f;
        f.data_registrazione = "15/03/2024";
        f.numero = "9";
        f.data_documento = "15/03/2024";
        f.descrizione = "Incasso fattura";
        f.cliente = "ROSSI SPA";
        f.contropartita = "Banca Popolare";
        f.voci = {"00005001", "00005002"};
        f.scadenze = {"00000011", "00000012"};
        return f;
    }
    // One expected journal row. What all rows of a collection share (type, deferred flag, journal
    // key, description) is passed once to controlla_giornale instead.
    struct Riga {
        std::string conto;
        double dare, avere;
        std::string numero, data, riferimento, registro;
    };
    // Compares the whole journal with the expected rows by position, so the journal must hold
    // nothing else and the rows must be listed in key order. The description is fixed, so this
    // suits only forms that keep the one set by esempio().
    void controlla_giornale(const std::vector<Riga>& attese, const std::string& tipo, int16_t differita,
                            const std::string& giornale) {
        auto mc = tutti(core::MOV_CONTABILI);
        // Must stop here on a mismatch, since the loop indexes mc by the positions of attese. The
        // assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(mc.size(), attese.size());
        for (std::size_t i = 0; i < attese.size(); ++i) {
            SCOPED_TRACE(i);
            const core::RecMovContabile& m = mc[i].second;
            EXPECT_EQ(m.codice_conto, attese[i].conto);
            EXPECT_EQ(m.importo_dare, attese[i].dare);
            EXPECT_EQ(m.importo_avere, attese[i].avere);
            EXPECT_EQ(m.numero_documento, attese[i].numero);
            EXPECT_EQ(m.data_documento, attese[i].data);
            EXPECT_EQ(m.riferimento_partita, attese[i].riferimento);
            EXPECT_EQ(m.registro_iva, attese[i].registro);
            EXPECT_EQ(m.tipo_documento, tipo);
            EXPECT_EQ(m.iva_differita, differita);
            // Only the start of the key is compared: the day followed by the document number, such
            // as 20240315 and 09. What follows in the stored key is left open.
            EXPECT_EQ(m.chiave_giornale.substr(0, giornale.size()), giornale);
            EXPECT_EQ(m.descrizione, "Incasso fattura");
        }
    }
};

TEST_F(DeferredVat, ListLinesCarryTheKeyLast) {
    auto voci = voci_aperte_cliente(ctx, rossi);
    ASSERT_EQ(voci.size(), 3u);
    EXPECT_EQ(riga_voce_cliente(voci[0]), "1    45 01/02/2024      1.220,00                    00005001");
    const std::string riga = riga_voce_con_cliente(voci[2], accounts::nome_voce(ctx, rossi, 0).value());
    EXPECT_EQ(riga, "1    47 10/02/2024  ROSSI SPA                              244,00                    00005003");
    EXPECT_EQ(core::lunghezza_utf8(riga), 93u);
    EXPECT_EQ(chiave_di_riga(riga), "00005003");
    // 1220 + 610 = 1830. The absent key 00005099 is no error, unlike an unreadable record, for
    // which the total comes back without a value.
    EXPECT_EQ(totale_voci(ctx, {"00005001", "00005002", "00005099"}), euro("1830"));  // one gone counts nothing
    EXPECT_TRUE(voci_aperte_cliente(ctx, bianchi).empty());
}

TEST_F(DeferredVat, ListsFollowTheInvoiceDateThenTheKeyWhateverTheOrderOfEntry) {
    // These are entered after the fixture's items but dated among them. Number 49 shares
    // 01/02/2024 with 00005001 and comes after it by key, while number 40 of 15/01 goes ahead of
    // both.
    const std::string gennaio = voce(rossi, "40", "15/01/2024", "100", "22");
    const std::string stesso_giorno = voce(rossi, "49", "01/02/2024", "100", "22");
    const std::string altro = voce(bianchi, "50", "20/01/2024", "100", "22");
    auto chiavi = [](const std::vector<VoceSospesa>& voci) {
        std::vector<std::string> k;
        for (const VoceSospesa& v : voci) k.push_back(v.chiave);
        return k;
    };
    EXPECT_EQ(chiavi(voci_aperte_cliente(ctx, rossi)),
              (std::vector<std::string>{gennaio, "00005001", stesso_giorno, "00005002", "00005003"}));
    // Across customers the date still rules: Bianchi's item of 20/01 falls between Rossi's of
    // 15/01 and 01/02, with no grouping by customer.
    EXPECT_EQ(chiavi(voci_aperte(ctx)),
              (std::vector<std::string>{gennaio, altro, "00005001", stesso_giorno, "00005002", "00005003"}));
}

TEST_F(DeferredVat, ManyCustomersAreNamedAsTheirOwnLookUpNamesThem) {
    // Enough customers for the names to be read in one pass over the chart.
    for (int i = 0; i < 70; ++i)
        voce(cliente("Cliente " + std::to_string(i)), std::to_string(60 + i), "03/02/2024", "10", "2,2");
    voce("00999", "8", "04/02/2024", "10", "2,2");  // a customer no longer in the chart
    const auto voci = voci_aperte(ctx);
    const auto righe = righe_voci_aperte(ctx);
    // Three items of the fixture, seventy new ones and the one without a customer make 74. By
    // date, row 0 is 00005001 of 01/02, rows 1 to 70 are the new customers of 03/02, row 71 is the
    // missing customer of 04/02, and 00005002 and 00005003 close the list.
    ASSERT_EQ(righe.size(), 74u);
    // The name looked up for one customer at a time is the yardstick for the names the list reads
    // together, so both ways must agree on every row, the missing customer's included.
    for (std::size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(righe[i], riga_voce_con_cliente(voci[i], accounts::nome_voce(ctx, voci[i].rec.codice_conto, 0).value()))
            << i;
    EXPECT_EQ(righe[1].substr(20, 31), "Cliente 0" + std::string(22, ' '));
    // A customer absent from the chart gives a blank name column of full width, and the row is
    // still listed. A name that exists but can't be read is a different case and empties the whole
    // list.
    EXPECT_EQ(righe[71].substr(20, 31), std::string(31, ' '));
}

// Eleven items: a scan hands out the first eight at once and reads on from the ninth.
TEST_F(DeferredVat, ItemsOrNamesThatCannotBeReadAreReportedAndNothingIsListedOrTotalled) {
    for (int i = 0; i < 8; ++i) voce(rossi, std::to_string(50 + i), "20/02/2024", "10", "2,2");
    const std::vector<std::string> chiavi{"00005001", "00005010"};
    ASSERT_EQ(voci_aperte_cliente(ctx, rossi).size(), 11u);
    ASSERT_EQ(righe_voci_aperte(ctx).size(), 11u);
    // The chart of accounts "pc" is in the year's database while the items "is" are in the
    // company's, so the two faults below are set on different paths.
    const std::string anno = amb.store.percorso_database(core::Ambito::Anno, "AB", "2024");
    // Expects exactly one message since the last call, then clears the record so that the next
    // step again counts from zero. A failed count returns before the clearing, so the steps after
    // it fail as well.
    auto riportato = [&](const char* cosa) {
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << cosa << ": " << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi") << cosa;
        amb.messaggi.azzera();
    };
    // A customer's name that cannot be read is not shown blank.
    test::guasta_letture(anno, "pc", rossi);
    EXPECT_TRUE(righe_voci_aperte(ctx).empty());
    riportato("names");
    // Repaired before the items are broken, so that the failures below can come from the items
    // alone and not from the name.
    test::ripara_letture(anno, "pc");

    // 00005010 is one of the eight items added above, so the scan has already handed out good
    // records when it meets this one. Those must be dropped too, rather than shown as a list that
    // looks complete.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Azienda, "AB"), "is", "00005010");
    EXPECT_TRUE(voci_aperte_cliente(ctx, rossi).empty());
    riportato("customer's items");
    EXPECT_TRUE(righe_voci_aperte(ctx).empty());
    riportato("open items");
    // The first key is readable and worth 1220, yet no partial figure is returned: the total has
    // no value at all.
    EXPECT_FALSE(totale_voci(ctx, chiavi).has_value());
    riportato("total");
}

TEST_F(DeferredVat, CollectionPostsTheGiroDatesItemsAndClosesDueDates) {
    auto r = registra_incasso_differito(ctx, esempio());
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    // The registration takes the number of its first journal row: with the counter at 100 the
    // seven rows are 101 to 107, and the posting is number 101.
    EXPECT_EQ(r.numeri, std::vector<std::string>{"101"});
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // One bank row for the sum, one customer row per invoice, then two giro rows per invoice. The
    // giro moves the VAT from 00025 to 00012, 220 for number 45 and 110 for number 46. Document
    // number 9 is stored as 09. The customer rows refer to the invoice's own date and number, the
    // giro rows to the collection's key.
    controlla_giornale({{banca, 1830, 0, "09", "20240315", banca + "2024031509", ""},
                        {rossi, 0, 1220, "00045", "20240201", rossi + "20240201000045", ""},
                        {rossi, 0, 610, "00046", "20240205", rossi + "20240205000046", ""},
                        {"00025", 220, 0, "00045", "20240201", "000252024031509", "1"},
                        {"00012", 0, 220, "00045", "20240201", "000122024031509", "1"},
                        {"00025", 110, 0, "00046", "20240205", "000252024031509", "1"},
                        {"00012", 0, 110, "00046", "20240205", "000122024031509", "1"}},
                       "if", 2, "2024031509");
    EXPECT_EQ(contatore("mc"), 107);
    EXPECT_EQ(contatore("dati"), 340);  // no entry rows
    EXPECT_TRUE(tutti(core::RIGHE_DOCUMENTO).empty());
    EXPECT_EQ(leggi_voce("00005001").data_incasso, "20240315");
    EXPECT_EQ(leggi_voce("00005002").data_incasso, "20240315");
    EXPECT_EQ(leggi_voce("00005003").data_incasso, "");
    for (const auto& [k, s] : tutti(core::SCADENZE_CLIENTI_RD)) EXPECT_EQ(s.riferimento_incasso, "20240315") << k;
    EXPECT_EQ(voci_aperte_cliente(ctx, rossi).size(), 1u);
}

TEST_F(DeferredVat, UntickedCustomerLinesCarryTheCollectionDocumentAndCreditNotesMirror) {
    const std::string nota = voce(rossi, "48", "12/02/2024", "-100", "-22");
    IncassoDifferito f = esempio();
    // With this off, the customer rows show the collection's number and date instead of the
    // invoice's. Their reference still names the invoice, and the giro rows keep the invoice's
    // number and date either way.
    f.numero_fattura = false;
    // An empty document number is stored as 0, so the journal key becomes 20240315 followed by 0.
    f.numero = "";
    f.voci = {"00005003", nota};
    f.scadenze = {};
    ASSERT_EQ(registra_incasso_differito(ctx, f).esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    // The bank receives 244 - 122 = 122. The credit note's amounts are written as positive figures
    // on the opposite side: 122 in debit for the customer, and the 22 of VAT in credit on 00025
    // and in debit on 00012.
    controlla_giornale({{banca, 122, 0, "0", "20240315", banca + "202403150", ""},
                        {rossi, 0, 244, "0", "20240315", rossi + "20240210000047", ""},
                        {rossi, 122, 0, "0", "20240315", rossi + "20240212000048", ""},
                        {"00025", 44, 0, "00047", "20240210", "00025202403150", "1"},
                        {"00012", 0, 44, "00047", "20240210", "00012202403150", "1"},
                        {"00025", 0, 22, "00048", "20240212", "00025202403150", "1"},
                        {"00012", 22, 0, "00048", "20240212", "00012202403150", "1"}},
                       "if", 2, "202403150");
    // No due date was chosen in the form, so none is closed, even though items were collected.
    for (const auto& [k, s] : tutti(core::SCADENZE_CLIENTI_RD)) EXPECT_EQ(s.riferimento_incasso, "") << k;
}

TEST_F(DeferredVat, CollectionRefusalsWriteNothing) {
    // A change that spoils the valid example, and a piece of the text the refusal must give. An
    // empty text means that the refusal must come with no text at all.
    struct Caso {
        const char* nome;
        std::function<void(IncassoDifferito&)> cambia;
        std::string messaggio;
    };
    // The missing item and the missing due date are added after valid ones, so these cases also
    // show that the good entries ahead of a bad one are not written. Another customer's item gets
    // the same wording as one no longer open.
    const std::vector<Caso> casi = {
        {"no item", [](IncassoDifferito& f) { f.voci.clear(); }, MSG_NESSUNA_FATTURA},
        {"no customer", [](IncassoDifferito& f) { f.cliente.clear(); }, MSG_NO_CLIENTE_DIFFERITA},
        {"no counter-account", [](IncassoDifferito& f) { f.contropartita.clear(); }, MSG_NO_CONTROPARTITA_DIFFERITA},
        {"no document date", [](IncassoDifferito& f) { f.data_documento = "__/__/____"; },
         "Non è stata inserita la data documento"},
        {"supplier as customer", [](IncassoDifferito& f) { f.cliente = "NERI FORNITURE SRL"; }, ""},
        {"customer as counter-account", [](IncassoDifferito& f) { f.contropartita = "ROSSI SPA"; }, ""},
        {"date of another year", [](IncassoDifferito& f) { f.data_registrazione = "15/03/2023"; },
         core::MSG_DATA_NON_VALIDA},
        {"another customer's item", [](IncassoDifferito& f) { f.cliente = "Bianchi Srl"; },
         "La fattura n. 45 del 01/02/2024 non risulta più in sospeso. La registrazione non è stata effettuata."},
        {"missing item", [](IncassoDifferito& f) { f.voci.push_back("00009999"); },
         "La fattura selezionata (00009999) non risulta più registrata. La registrazione non è stata effettuata."},
        {"missing due date", [](IncassoDifferito& f) { f.scadenze.push_back("00000099"); },
         "La scadenza selezionata (00000099) non risulta più registrata. La registrazione non è stata effettuata."},
    };
    // Taken once for all cases: as no refusal may write, each must find the archives exactly as
    // the first one did.
    const std::string prima = stato_archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        amb.messaggi.azzera();
        IncassoDifferito f = esempio();
        c.cambia(f);
        auto r = registra_incasso_differito(ctx, f);
        EXPECT_EQ(r.esito, EsitoDifferito::Rifiutato);
        ASSERT_TRUE(r.errore);
        // An error either has been shown already, and its text is among the recorded messages, or
        // it still carries the text itself. The expected words are looked for wherever they ended
        // up.
        const std::string mostrato = r.errore->mostrato ? amb.messaggi.tutto() : r.errore->messaggio;
        // The empty case needs its own branch, because a search for an empty string succeeds in
        // any text and would accept every message.
        if (c.messaggio.empty()) EXPECT_TRUE(mostrato.empty()) << mostrato;
        else EXPECT_NE(mostrato.find(c.messaggio), std::string::npos) << mostrato;
        EXPECT_EQ(stato_archivi(), prima);
    }
}

TEST_F(DeferredVat, AnItemOrDueDateCollectedMeanwhileRefusesTheWholeSave) {
    IncassoDifferito prima_volta = esempio();
    prima_volta.voci = {"00005002"};
    prima_volta.scadenze = {"00000012"};
    ASSERT_EQ(registra_incasso_differito(ctx, prima_volta).esito, EsitoDifferito::Registrato);
    // Taken after the first collection, whose own writes are legitimate; only the refused saves
    // must leave no trace.
    const std::string prima = stato_archivi();
    // In both rounds something still open comes with something already taken: item 00005001 with
    // 00005002, then due date 00000011 with 00000012. The open one must stay untouched. Only the
    // start of each message is compared.
    for (auto [voci, scadenze, testo] :
         {std::tuple{std::vector<std::string>{"00005001", "00005002"}, std::vector<std::string>{},
                     std::string("La fattura n. 46 del 05/02/2024 non risulta più in sospeso.")},
          std::tuple{std::vector<std::string>{"00005001"}, std::vector<std::string>{"00000011", "00000012"},
                     std::string("La scadenza del 29/02/2024 della fattura n. 46 non risulta più aperta.")}}) {
        IncassoDifferito f = esempio();
        f.voci = voci;
        f.scadenze = scadenze;
        auto r = registra_incasso_differito(ctx, f);
        EXPECT_EQ(r.esito, EsitoDifferito::Rifiutato);
        ASSERT_TRUE(r.errore);
        EXPECT_TRUE(r.errore->rielencare);
        EXPECT_EQ(r.errore->messaggio.substr(0, testo.size()), testo);
        EXPECT_EQ(stato_archivi(), prima);
    }
}

TEST_F(DeferredVat, JournalAnnulmentReopensTheItemsTheGiroLinesName) {
    auto r = registra_incasso_differito(ctx, esempio());
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato);
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, r.numeri[0]),
              journal::EsitoAnnullamento::Annullata);
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    // The two collected items are open again, and 00005003 was never closed.
    EXPECT_EQ(voci_aperte_cliente(ctx, rossi).size(), 3u);
}

TEST_F(DeferredVat, CollectionDateWithGiroPostsOneGenericPostingPerItem) {
    const std::string nota = voce(rossi, "000123", "12/02/2024", "-100", "-22");
    DataIncassoDifferito f{"20/03/2024", "Incasso fattura", true, {"00005003", nota}};
    auto r = registra_data_incasso(ctx, f);
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    // Each item has its own registration of two rows, numbered by its first row: 101 covers rows
    // 101 and 102, 103 covers 103 and 104.
    EXPECT_EQ(r.numeri, (std::vector<std::string>{"101", "103"}));
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 4u);
    EXPECT_EQ(mc[0].first, "00000101");
    const core::RecMovContabile& a = mc[0].second;
    EXPECT_EQ(a.codice_conto, "00025");
    EXPECT_EQ(a.importo_dare, 44);
    EXPECT_EQ(a.numero_documento, "47");
    EXPECT_EQ(a.data_documento, "20240210");
    EXPECT_EQ(a.riferimento_partita, "0002520240320000047");
    // The key joins the day, a zero and the number with its padding: 00047 gives 20240320000047
    // and 000123 gives 202403200000123. The document number itself is stored without leading
    // zeros, and the reference puts the account in front of the key.
    EXPECT_EQ(a.chiave_giornale, "20240320000047");
    // Unlike a collection ("if", flag 2, register 1 on the giro rows), this is stored as a plain
    // generic posting. That is why the journal can load it for a generic revision.
    EXPECT_EQ(a.tipo_documento, "mg");
    EXPECT_EQ(a.iva_differita, 0);
    EXPECT_EQ(a.registro_iva, "");
    EXPECT_EQ(mc[1].second.codice_conto, "00012");
    EXPECT_EQ(mc[1].second.importo_avere, 44);
    EXPECT_EQ(mc[1].second.riferimento_partita, "0001220240320000047");
    // A credit note mirrors its giro; a six-digit number loses only its zeros.
    EXPECT_EQ(mc[2].second.numero_registrazione, "103");
    EXPECT_EQ(mc[2].second.importo_avere, 22);
    EXPECT_EQ(mc[3].second.importo_dare, 22);
    EXPECT_EQ(mc[2].second.numero_documento, "123");
    EXPECT_EQ(mc[2].second.chiave_giornale, "202403200000123");

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 4u);
    // Entry rows are numbered by the counter "dati", from 340 to 341, and the key is padded with a
    // space in front. Column 3 holds the debit and column 4 the credit, so the 44 changes column
    // between the two rows of a giro.
    EXPECT_EQ(tt[0].first, " 341");
    EXPECT_EQ(tt[0].second.numero_registrazione, "101");
    EXPECT_EQ((std::array{tt[0].second.colonna_1, tt[0].second.colonna_2, tt[0].second.colonna_3,
                          tt[0].second.colonna_4}),
              (std::array<std::string, 4>{"Iva ad esigibilità differita", "", " 44", " 0"}));
    EXPECT_EQ((std::array{tt[1].first, tt[1].second.colonna_1, tt[1].second.colonna_3, tt[1].second.colonna_4}),
              (std::array<std::string, 4>{" 342", "Iva vendite", " 0", " 44"}));
    EXPECT_EQ(contatore("mc"), 104);
    EXPECT_EQ(contatore("dati"), 344);
    EXPECT_EQ(leggi_voce("00005003").data_incasso, "20240320");
    EXPECT_EQ(leggi_voce(nota).data_incasso, "20240320");
}

// The giro of a date given by hand is revised as a generic posting: kept as it was, its item carries the new
// posting; moved to another day, it would leave the item dated by a giro that no longer moves it, and is refused.
TEST_F(DeferredVat, TheGiroOfADateGivenByHandKeepsItsItemThroughARevision) {
    auto r = registra_data_incasso(ctx, {"20/03/2024", "Incasso fattura", true, {"00005003"}});
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    journal::RevisioneGenerica g;
    ASSERT_EQ(journal::carica_revisione(ctx, r.numeri.at(0), g), core::STATO_OK);
    const journal::RisultatoRegistrazione rivisto = journal::registra_revisione(ctx, g.originale, g.dati);
    ASSERT_EQ(rivisto.esito, journal::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(leggi_voce("00005003").registrazione_pagamento, rivisto.numero);
    EXPECT_EQ(leggi_voce("00005003").data_pagamento, "20240320");

    // Loaded again because the first revision gave the posting a new number; the original held in
    // g is the one already replaced.
    ASSERT_EQ(journal::carica_revisione(ctx, rivisto.numero, g), core::STATO_OK);
    g.dati.data_registrazione = "25/03/2024";
    const std::string prima = stato_archivi();
    amb.messaggi.azzera();
    EXPECT_EQ(journal::registra_revisione(ctx, g.originale, g.dati).esito, journal::EsitoRegistrazione::Fallita);
    EXPECT_EQ(amb.messaggi.tutto(),
              "La revisione toglierebbe il giro dell'Iva sospesa dal documento n. 47 del 10/02/2024. L'Iva sospesa "
              "di questo documento è stata girata dal giroconto n. " + rivisto.numero +
                  " del 20/03/2024 (ROSSI SPA): la revisione la conserva se ne lascia come sono data, documento e "
                  "importo dell'Iva girata; per cambiarli annullare prima questa registrazione (\"Prima nota\" > "
                  "\"Revisione\"), che riapre l'Iva sospesa.");
    EXPECT_EQ(stato_archivi(), prima);
}

TEST_F(DeferredVat, CollectionDateWithoutGiroOnlyDatesAndAStaleItemRefusesAll) {
    const std::string prima = stato_archivi();
    auto r = registra_data_incasso(ctx, {"20/03/2024", "Incasso fattura", false, {"00005003"}});
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    EXPECT_EQ(contatore("mc"), 100);
    EXPECT_EQ(leggi_voce("00005003").data_incasso, "20240320");
    // Without the giro the item still leaves the open list, so two of the three remain.
    EXPECT_EQ(voci_aperte(ctx).size(), 2u);

    const std::string dopo = stato_archivi();
    // Shows that the snapshot does notice a dated item. Without this, the equality after the
    // refusal below could hold even if 00005001 had been dated.
    EXPECT_NE(dopo, prima);
    r = registra_data_incasso(ctx, {"21/03/2024", "Incasso fattura", true, {"00005001", "00005003"}});
    EXPECT_EQ(r.esito, EsitoDifferito::Rifiutato);
    EXPECT_EQ(stato_archivi(), dopo);
}

// ---- Payment date of purchase items ----

TEST_F(DeferredVat, PaymentDateWithGiroMovesEachItemsVatFrom00026To00011) {
    imposta("mc", 2000);
    imposta("dati", 500);
    const std::string fattura = acquisto_differito("345", "20/01/2024", "100", "88", false);
    const std::string nota = acquisto_differito("NC/2", "22/01/2024", "-50", "89", false);
    const std::string altra = acquisto_differito("346", "25/01/2024", "10", "90", false);
    // An item without VAT, entered by hand.
    vat::VoceManuale zero;
    zero.data_registrazione = "25/01/2024";
    zero.numero = "347";
    zero.data_documento = "25/01/2024";
    zero.cliente = "NERI FORNITURE SRL";
    zero.imponibile = test::euro("80");
    zero.codice_iva = "E";
    const std::string esente = vat::registra_voce_manuale(ctx, zero, vat::sospese_acquisti()).chiave;
    ASSERT_FALSE(esente.empty()) << amb.messaggi.tutto();
    // Passing this side turns the same functions to the purchase items and to accounts 00026 and
    // 00011. Without it they work on the sales items.
    const auto& lato = differita_pagamento();
    const auto righe = righe_voci_aperte(ctx, lato);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0], "345                20/01/2024  NERI FORNITURE SRL                     122,00" +
                            std::string(20, ' ') + fattura);
    // Eleven characters more than a sales line, all in the number column: the date starts at
    // position 19 instead of 8, and the columns after it keep their widths.
    EXPECT_EQ(core::lunghezza_utf8(righe[0]), 104u);
    EXPECT_TRUE(righe_voci_aperte(ctx).size() == 3u);  // the sales items stay apart
    const auto mc_prima = tutti(core::MOV_CONTABILI).size();
    const auto tt_prima = tutti(core::RIGHE_DOCUMENTO).size();
    core::RecPianoConti c26, c11;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00026", c26), core::STATO_OK);
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00011", c11), core::STATO_OK);
    // Read after the set-up, as are the row counts and account balances above, so the checks below
    // measure only what the payment adds, whatever the purchases wrote before.
    const int mc = contatore("mc"), dati = contatore("dati");

    auto r = registra_data_incasso(ctx, {"31/01/2024", "Pagamento fattura", true, {fattura, nota, esente}}, lato);
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    ASSERT_EQ(r.numeri.size(), 2u);  // none for the item without VAT
    EXPECT_EQ(r.numeri[0], std::to_string(mc + 1));
    auto giornale = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(giornale.size(), mc_prima + 4);
    const core::RecMovContabile& a = giornale[mc_prima].second;
    const core::RecMovContabile& b = giornale[mc_prima + 1].second;
    // The sides are the reverse of a sale's giro: the suspended account 00026 is credited and
    // 00011 debited, 22 on the invoice's 100.
    EXPECT_EQ(a.codice_conto, "00026");
    EXPECT_EQ(a.importo_avere, 22);
    EXPECT_EQ(a.importo_dare, 0);
    EXPECT_EQ(b.codice_conto, "00011");
    EXPECT_EQ(b.importo_dare, 22);
    for (const core::RecMovContabile* x : {&a, &b}) {
        EXPECT_EQ(x->numero_registrazione, std::to_string(mc + 1));
        EXPECT_EQ(x->numero_documento, "345");
        EXPECT_EQ(x->data_documento, "20240120");
        EXPECT_EQ(x->numero_protocollo, "00088");
        EXPECT_EQ(x->descrizione, "Pagamento fattura");
        // Here the number enters the key as it is, with no zeros added, since a supplier's number
        // may hold other characters, such as NC/2. The protocol, on the other hand, is padded from
        // 88 to 00088.
        EXPECT_EQ(x->chiave_giornale, "20240131345");
        EXPECT_EQ(x->tipo_documento, "mg");
        EXPECT_EQ(x->registro_iva, "");
        EXPECT_EQ(x->iva_differita, 0);
    }
    EXPECT_EQ(a.riferimento_partita, "0002620240131345");
    EXPECT_EQ(b.riferimento_partita, "0001120240131345");
    // A credit note mirrors its giro.
    EXPECT_EQ(giornale[mc_prima + 2].second.importo_dare, 11);
    EXPECT_EQ(giornale[mc_prima + 3].second.importo_avere, 11);
    EXPECT_EQ(giornale[mc_prima + 2].second.chiave_giornale, "20240131NC/2");

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), tt_prima + 4);
    EXPECT_EQ(tt[tt_prima].first, " " + std::to_string(dati + 1));
    EXPECT_EQ((std::array{tt[tt_prima].second.numero_registrazione, tt[tt_prima].second.colonna_1,
                          tt[tt_prima].second.colonna_2, tt[tt_prima].second.colonna_3, tt[tt_prima].second.colonna_4}),
              (std::array<std::string, 5>{std::to_string(mc + 1), "Iva a detraibilità differita", "", " 0", " 22"}));
    EXPECT_EQ((std::array{tt[tt_prima + 1].second.colonna_1, tt[tt_prima + 1].second.colonna_3,
                          tt[tt_prima + 1].second.colonna_4}),
              (std::array<std::string, 3>{"Iva acquisti", " 22", " 0"}));
    EXPECT_EQ(contatore("mc"), mc + 4);
    EXPECT_EQ(contatore("dati"), dati + 4);
    core::RecPianoConti d26, d11;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00026", d26), core::STATO_OK);
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00011", d11), core::STATO_OK);
    // The growth is 22 and not 22 - 11: the credit note's 11 goes to the other side of each
    // account and does not reduce this one.
    EXPECT_EQ(core::Valuta::da_double(d26.progressivo_avere - c26.progressivo_avere), test::euro("22"));
    EXPECT_EQ(core::Valuta::da_double(d11.progressivo_dare - c11.progressivo_dare), test::euro("22"));
    const auto voci = per_chiave(core::IVA_SOSPESA_FORNITORI);
    // The item without VAT is dated like the others, although it produced no posting.
    for (const std::string& k : {fattura, nota, esente}) EXPECT_EQ(voci.at(k).data_incasso, "20240131") << k;
    ASSERT_EQ(righe_voci_aperte(ctx, lato).size(), 1u);
    EXPECT_EQ(chiave_di_riga(righe_voci_aperte(ctx, lato)[0]), altra);

    // Without the giro only the date; an item paid meanwhile refuses all.
    const std::string prima = stato_archivi();
    // The open item comes first and the paid one second, so the snapshot below also proves that
    // the first was not dated before the refusal.
    r = registra_data_incasso(ctx, {"31/01/2024", "Pagamento fattura", false, {altra, fattura}}, lato);
    EXPECT_EQ(r.esito, EsitoDifferito::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, "La fattura n. 345 del 20/01/2024 non risulta più in sospeso. La registrazione "
                                   "non è stata effettuata.");
    EXPECT_EQ(stato_archivi(), prima);
    // The same item is accepted once it is sent alone. The description can be empty here, where no
    // posting is made to carry it.
    r = registra_data_incasso(ctx, {"01/02/2024", "", false, {altra}}, lato);
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato);
    EXPECT_EQ(tutti(core::MOV_CONTABILI).size(), mc_prima + 4);
    EXPECT_EQ(contatore("mc"), mc + 4);
    EXPECT_TRUE(righe_voci_aperte(ctx, lato).empty());
}

}  // namespace
