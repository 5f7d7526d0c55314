// Revision and deletion of collections and payments without a screen: what loading reads back, the re-post under
// a new number in one unit of work, the deletion, and a posting changed by someone else in between.
#include <gtest/gtest.h>

#include "postings/incassi_prova.h"
#include "postings/revisione_incassi.h"

namespace {

using namespace postings;
using test::euro;

// Exercises revision and deletion against one posting that exists before every test. GoogleTest
// builds a new fixture object for each test, so the constructor's registration always gets number
// 101 and the expected numbers below can be literal. A test loads the posting with carica, edits
// the form in its incasso member and hands it to rivedi, which sends the edited form together with
// the movement as it was read. Claims that nothing was written rest on snapshots of the archives
// compared before and after, so a snapshot has to follow the last write the test intends.
struct CollectionRevision : ::testing::Test, test::IncassiProva {
    // ROSSI SPA's invoices 100045 (1.000,00) and 100046 (500,00) of February, collected by posting 101 (lines
    // 101-105, entry rows " 341" and " 342").
    CollectionRevision() {
        // The due dates carry 100045 and 100046, while the rows below name the same invoices as 45
        // and 46, as typed on the form.
        scadenza("ROSSI SPA", "1000", "100045", "20240201");
        scadenza("ROSSI SPA", "500", "100046", "20240205");
        Incasso f = movimento(lato_incasso(), "ROSSI SPA", "1500");
        // The 2 of discount is not part of the 1500 collected, which is 1000 + 500. It adds two
        // lines of its own to the posting, hence five lines in all: bank, two invoices, discount
        // and its counter-entry.
        f.righe[0] = riga("45", "01/02/2024", "1000", "2", "29/02/2024");
        f.righe[1] = riga("46", "05/02/2024", "500", "", "29/02/2024");
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return from the function
        // and cannot be used in a constructor. If this fails the test body still runs, and its
        // later failures are only consequences.
        EXPECT_EQ(registra_incasso(ctx, lato_incasso(), f).numero, "101") << amb.messaggi.tutto();
        // Drops whatever the registration reported, so that tests reading the messages see only
        // what their own calls produced.
        amb.messaggi.azzera();
    }
    IncassoRegistrato carica(const std::string& numero, const Lato& lato = lato_revisione_incasso()) {
        IncassoRegistrato o;
        // ASSERT is not possible in a function that returns a value, so after a failed load the
        // caller goes on with whatever o holds.
        EXPECT_EQ(carica_incasso(ctx, lato, numero, o), core::STATO_OK);
        return o;
    }
    RisultatoIncasso rivedi(IncassoRegistrato& o, const Lato& lato = lato_revisione_incasso()) {
        // The fourth argument turns a registration into a revision: it is the movement as loaded,
        // which must still match what is on file. Passing the object from an earlier load is how a
        // test plays the user with outdated data.
        return registra_incasso(ctx, lato, o.incasso, &o.movimento);
    }
    std::string dati_di(const char* file) { return test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", file)); }
    std::vector<std::string> chiusure() {
        std::vector<std::string> v;
        // Collects one field only, riferimento_incasso, in the order of the customer due dates.
        // Equality of two such lists says nothing about the other payment fields.
        for (const auto& [k, s] : tutti(core::SCADENZE_CLIENTI_RD)) v.push_back(s.riferimento_incasso);
        return v;
    }
};

TEST_F(CollectionRevision, LoadingFillsTheFormAndChangesNothing) {
    const std::string prima = archivi();
    IncassoRegistrato o = carica("101");
    const Incasso& f = o.incasso;
    EXPECT_EQ(f.data_registrazione, "15/03/2024");
    EXPECT_EQ(f.numero, "123");
    EXPECT_EQ(f.data_documento, "10/03/2024");
    EXPECT_EQ(f.descrizione, "Incasso fattura");
    EXPECT_EQ(f.parte, "ROSSI SPA");
    EXPECT_EQ(f.contropartita, "Banca Popolare");
    EXPECT_EQ(f.importo, euro("1500"));
    // A collection form comes back with its full ten rows even though two are used; the rest stay
    // blank, as righe[2] shows below.
    ASSERT_EQ(f.righe.size(), 10u);
    EXPECT_EQ(f.righe[0].nfatt, "45");
    EXPECT_EQ(f.righe[0].dfatt, "01/02/2024");
    // The amount was typed as 1000 and comes back in the Italian display format, so loading
    // rebuilds the text and does not return the typed one.
    EXPECT_EQ(f.righe[0].testo_impfatt, "1.000,00");
    EXPECT_EQ(f.righe[0].abbuono, euro("2"));
    EXPECT_EQ(f.righe[1].impfatt, euro("500"));
    // A row without discount must load as empty text, not as a formatted zero.
    EXPECT_TRUE(f.righe[1].testo_abbuono.empty());
    EXPECT_TRUE(f.righe[2].testo_impfatt.empty());
    EXPECT_FALSE(o.righe_eccedenti);
    EXPECT_EQ(archivi(), prima);
    IncassoRegistrato assente;
    EXPECT_EQ(carica_incasso(ctx, lato_revisione_incasso(), "999", assente), core::STATO_NON_TROVATO);
}

TEST_F(CollectionRevision, UnchangedResaveTakesANewNumberAndKeepsTheOldRows) {
    // Taken after the first save: the revision has to take the old amounts out of the account
    // totals and put the same ones back, leaving this archive identical byte for byte.
    const std::string pc = dati_di("pc");
    const std::string nx = test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "nx"));
    const auto chiuse = chiusure();
    IncassoRegistrato o = carica("101");
    auto r = rivedi(o);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // The first save used line numbers 101 to 105, so the next free one is 106. A posting's number
    // is that of its first line.
    EXPECT_EQ(r.numero, "106");
    auto mc = tutti(core::MOV_CONTABILI);
    // Five and not ten: the lines of 101 are gone once 106 is written.
    ASSERT_EQ(mc.size(), 5u);
    EXPECT_EQ(mc.front().first, "00000106");
    EXPECT_EQ(mc.back().first, "00000110");
    for (const auto& [k, m] : mc) EXPECT_EQ(m.numero_registrazione, "106");
    EXPECT_EQ(mc[3].second.descrizione, "Incasso fattura (abbuono)");
    // The registration day 20240315 followed by the collection's number 123 padded to six digits.
    // It does not depend on the posting number, so the revision leaves it as it was.
    EXPECT_EQ(mc[0].second.chiave_giornale, "20240315000123");
    EXPECT_EQ(dati_di("pc"), pc);  // the totals as after the first save
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    // Unlike the ledger lines, the document rows of the old posting stay: two under 101 and two
    // new ones under 106.
    ASSERT_EQ(tt.size(), 4u);
    EXPECT_EQ(tt[0].second.numero_registrazione, "101");
    EXPECT_EQ(tt[2].first, " 343");
    EXPECT_EQ(tt[2].second.numero_registrazione, "106");
    EXPECT_EQ(tt[2].second.colonna_3, "1.000,00");
    // Each counter holds the last number used: five lines bring mc from 105 to 110, two rows bring
    // dati from 342 to 344.
    EXPECT_EQ(contatore("mc"), 110);
    EXPECT_EQ(contatore("dati"), 344);
    // Due dates, last counter-account and dictionary are the registration's business.
    EXPECT_EQ(chiusure(), chiuse);
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "nx")), nx);
    // Revised again, only the rows written under the new number come back.
    EXPECT_EQ(carica("106").incasso.righe[1].nfatt, "46");
}

TEST_F(CollectionRevision, EditedCollectionIsPostedLineByLine) {
    // Moves both counters well past the rows on file, so the numbers expected below (1201 and 501)
    // can only come from the counters, not from the last row present.
    imposta("mc", 1200);
    imposta("dati", 500);
    IncassoRegistrato o = carica("101");
    Incasso& f = o.incasso;
    // Has to equal the sum of the rows, 500 + 300; discounts stay outside it.
    f.importo = euro("800");
    f.righe[0] = riga("45", "01/02/2024", "500", "1,50", "");
    // A negative discount swaps the sides: the customer is debited 0,40 and account 00020
    // credited, the reverse of the 1,50 in the row above.
    f.righe[1] = riga("46", "05/02/2024", "300", "-0,40", "");
    // The document date after the registration date: the revision does not compare them.
    f.data_documento = "20/03/2024";
    auto r = rivedi(o);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "1201");
    struct Attesa {
        const char* chiave;
        std::string conto;
        const char* dare;
        const char* avere;
        const char* descrizione;
    };
    // The order matters as much as the amounts: the bank for the total, then one line per invoice,
    // then each discount followed at once by its counter-entry on 00020.
    const std::vector<Attesa> attese = {
        {"00001201", banca, "800", "0", "Incasso fattura"},
        {"00001202", rossi, "0", "500", "Incasso fattura"},
        {"00001203", rossi, "0", "300", "Incasso fattura"},
        {"00001204", rossi, "0", "1,50", "Incasso fattura (abbuono)"},
        {"00001205", "00020", "1,50", "0", "Incasso fattura"},
        {"00001206", rossi, "0,40", "0", "Incasso fattura (abbuono)"},
        {"00001207", "00020", "0", "0,40", "Incasso fattura"},
    };
    auto mc = tutti(core::MOV_CONTABILI);
    // Stops here on a wrong count, since the loop indexes mc by the size of attese.
    ASSERT_EQ(mc.size(), attese.size());
    core::Valuta dare, avere;
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(attese[i].chiave);
        EXPECT_EQ(mc[i].first, attese[i].chiave);
        EXPECT_EQ(mc[i].second.codice_conto, attese[i].conto);
        // Amounts are stored as double; going through Valuta makes both the comparison and the
        // running sums exact to the cent.
        EXPECT_EQ(core::Valuta::da_double(mc[i].second.importo_dare), euro(attese[i].dare));
        EXPECT_EQ(core::Valuta::da_double(mc[i].second.importo_avere), euro(attese[i].avere));
        EXPECT_EQ(mc[i].second.descrizione, attese[i].descrizione);
        EXPECT_EQ(mc[i].second.data_documento, "20240320");
        dare += core::Valuta::da_double(mc[i].second.importo_dare);
        avere += core::Valuta::da_double(mc[i].second.importo_avere);
    }
    // 800 + 1,50 + 0,40 on each side: the posting must balance even with discounts of opposite
    // sign.
    EXPECT_EQ(dare, euro("801,90"));
    EXPECT_EQ(avere, euro("801,90"));
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 4u);
    EXPECT_EQ(tt[2].first, " 501");
    EXPECT_EQ(tt[3].first, " 502");
    EXPECT_EQ(tt[3].second.colonna_4, "-0,40");
}

TEST_F(CollectionRevision, EliminaRemovesThePostingOnly) {
    const std::string pr = dati_di("pr");
    const std::string tt = dati_di("tt");
    const auto chiuse = chiusure();
    EXPECT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), carica("101")), journal::EsitoMovimento::Fatto);
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    // The three accounts the posting touches. It is the only posting the fixture makes, so taking
    // it out must bring both of their totals back to zero.
    for (const std::string& conto : {rossi, banca, std::string("00020")}) {
        core::RecPianoConti c;
        ASSERT_EQ(ctx.hnd_pc.leggi_uguale(conto, c), core::STATO_OK);
        EXPECT_DOUBLE_EQ(c.progressivo_dare, 0) << conto;
        EXPECT_DOUBLE_EQ(c.progressivo_avere, 0) << conto;
    }
    EXPECT_EQ(dati_di("pr"), pr);
    EXPECT_EQ(dati_di("tt"), tt);
    // Compares riferimento_incasso alone, through chiusure. What deletion does to
    // registrazione_pagamento is checked in the due-date test further down.
    EXPECT_EQ(chiusure(), chiuse);
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();
}

TEST_F(CollectionRevision, PostingChangedSinceItWasReadIsLeftAlone) {
    IncassoRegistrato vecchia = carica("101");
    // Two loads of the same posting stand for two users. Saving altra replaces 101 with 106, so
    // the movement held by vecchia no longer matches anything on file.
    IncassoRegistrato altra = carica("101");
    ASSERT_EQ(rivedi(altra).esito, EsitoIncasso::Registrato);
    // Taken after the successful revision, so the final comparison proves that neither the refused
    // save nor the refused deletion touched posting 106.
    const std::string dopo = archivi();
    auto r = rivedi(vecchia);
    EXPECT_EQ(r.esito, EsitoIncasso::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, journal::MSG_REGISTRAZIONE_MODIFICATA);
    EXPECT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), vecchia), journal::EsitoMovimento::Cambiato);
    EXPECT_NE(amb.messaggi.tutto().find(journal::MSG_REGISTRAZIONE_MODIFICATA), std::string::npos);
    EXPECT_EQ(archivi(), dopo);
}

TEST_F(CollectionRevision, RefusedResavesWriteNothing) {
    // An error with both texts empty, which only names the field at fault; riga stays -1 when the
    // field is not in a row.
    auto a_beep = [](CampoIncasso c, int riga = -1) { return ErroreIncasso{{}, {}, c, riga}; };
    // Differs from a_beep(CampoIncasso::text3) only in its last member, set to true for the two
    // document date cases.
    const ErroreIncasso data_mostrata{{}, {}, CampoIncasso::text3, -1, true};
    struct Caso {
        const char* nome;
        std::function<void(Incasso&)> cambia;
        ErroreIncasso atteso;
    };
    const std::vector<Caso> casi = {
        {"emptied document date", [](Incasso& f) { f.data_documento.clear(); }, data_mostrata},
        {"year mask in the document date", [](Incasso& f) { f.data_documento = "__/__/2024"; }, data_mostrata},
        {"letters in an invoice number", [](Incasso& f) { f.righe[0].nfatt = "4a"; }, a_beep(CampoIncasso::nfatt, 0)},
        {"supplier as the customer", [](Incasso& f) { f.parte = "NERI FORNITURE SRL"; }, a_beep(CampoIncasso::text5)},
        {"negative row",
         [](Incasso& f) {
             // Rows of 1000, -500 and 500 add up to 1000, so the total agrees and the negative
             // amount in row 1 is left as the reason for the refusal.
             f.importo = euro("1000");
             f.righe[1] = riga("46", "05/02/2024", "-500", "", "");
             f.righe[2] = riga("46", "05/02/2024", "500", "", "");
         },
         a_beep(CampoIncasso::impfatt, 1)},
        {"no amount", [](Incasso& f) { f.importo = {}; }, {MSG_NO_IMPORTO_INCASSATO, "Errore", CampoIncasso::Nessuno}},
    };
    IncassoRegistrato o = carica("101");
    const std::string prima = archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case edits its own copy, so changes do not add up and o can still be saved after
        // the loop.
        IncassoRegistrato copia = o;
        c.cambia(copia.incasso);
        amb.messaggi.azzera();
        auto r = rivedi(copia);
        EXPECT_EQ(r.esito, EsitoIncasso::Rifiutato);
        ASSERT_TRUE(r.errore);
        EXPECT_EQ(*r.errore, c.atteso);
        EXPECT_EQ(archivi(), prima);
    }
    // The bare mask stands for the registration date.
    o.incasso.data_documento = "__/__/____";
    // Saving o also proves that the refusals left the posting as it was read, because its movement
    // was loaded before them.
    ASSERT_EQ(rivedi(o).esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(tutti(core::MOV_CONTABILI)[0].second.data_documento, "20240315");
}

TEST_F(CollectionRevision, RowWithoutInvoiceNumberAfterTheFirstIsNotLoaded) {
    Incasso f = movimento(lato_incasso(), "ROSSI SPA", "700");
    f.righe[0] = riga("45", "01/02/2024", "500", "", "");
    // The 200 without an invoice number is accepted on registration, since 500 + 200 matches the
    // 700 collected, but its row comes back blank on loading.
    f.righe[1] = riga("", "", "200", "", "");
    auto r = registra_incasso(ctx, lato_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    IncassoRegistrato o = carica(r.numero);
    EXPECT_EQ(o.incasso.righe[0].impfatt, euro("500"));
    EXPECT_TRUE(o.incasso.righe[1].testo_impfatt.empty());
}

TEST_F(CollectionRevision, PaymentLoadsItsCreditAndKeepsItsNumbersAsTyped) {
    Incasso f = movimento(lato_pagamento(), "NERI FORNITURE SRL", "80");
    f.numero = "FT-9";
    // A supplier's number may hold letters, spaces and slashes, whereas "4a" on a collection is
    // refused above. It has to survive the load and the second save unchanged.
    f.righe[0] = riga("FT 3/B", "01/02/2024", "80", "", "");
    auto r = registra_incasso(ctx, lato_pagamento(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    IncassoRegistrato o = carica(r.numero, lato_revisione_pagamento());
    EXPECT_EQ(o.incasso.numero, "FT-9");
    EXPECT_EQ(o.incasso.parte, "NERI FORNITURE SRL");
    EXPECT_EQ(o.incasso.importo, euro("80"));
    // The payment form has sixteen rows against the ten of a collection, so the row count depends
    // on the Lato passed to the load.
    EXPECT_EQ(o.incasso.righe.size(), 16u);
    EXPECT_EQ(o.incasso.righe[0].nfatt, "FT 3/B");
    auto riv = rivedi(o, lato_revisione_pagamento());
    ASSERT_EQ(riv.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // The fixture's collection 101 is still on file beside the payment, hence the filter on the
    // new number.
    for (const auto& [k, m] : tutti(core::MOV_CONTABILI))
        if (m.numero_registrazione == riv.numero) {
            EXPECT_EQ(m.tipo_documento, "pf");
            EXPECT_EQ(m.chiave_giornale, "2024031599990");
            EXPECT_EQ(m.numero_documento, "FT-9");
        }
}

// The due dates a collection closed carry it: a revision moving its day takes them along (number, day, year, the day
// each was closed), so that its annulment reopens what it paid; a revision that would leave an invoice it closed is
// refused in the gate's words, writing nothing.
TEST_F(CollectionRevision, TheDueDatesItClosedFollowTheRevisionAndNeverLoseIt) {
    IncassoRegistrato o = carica("101");
    o.incasso.data_registrazione = "20/03/2024";
    o.incasso.importo = euro("1400");
    // Only the amount changes, so that 1000 + 400 makes 1400. Invoice number and date stay as they
    // were, which is what lets the revision keep the closed due date.
    o.incasso.righe[1] = riga("46", "05/02/2024", "400", "", "");
    auto r = rivedi(o);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    for (const auto& [k, x] : tutti(core::SCADENZE_CLIENTI_RD)) {
        SCOPED_TRACE(x.numero_documento);
        EXPECT_EQ(x.riferimento_incasso, "20240320");
        EXPECT_EQ(x.data_pagamento, "20240320");
        EXPECT_EQ(x.registrazione_pagamento, r.numero);
        EXPECT_EQ(x.anno_pagamento, "2024");
    }
    // Loads the revised posting again by its new number, because deletion also compares the
    // movement it is given with the one on file.
    EXPECT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), carica(r.numero)), journal::EsitoMovimento::Fatto);
    for (const auto& [k, x] : tutti(core::SCADENZE_CLIENTI_RD)) EXPECT_TRUE(x.registrazione_pagamento.empty());
}

TEST_F(CollectionRevision, MovingTheCollectionOffAnInvoiceItClosedIsRefused) {
    // Gives the "another invoice" case a real due date to move to, so the refusal is about leaving
    // invoice 46 and not about a missing 47.
    scadenza("ROSSI SPA", "500", "100047", "20240206");
    const std::string gate = ": la revisione le conserva se ne lascia come sono cliente, numero e data del "
                             "documento; per cambiarli annullare prima questa registrazione (\"Prima nota\" > "
                             "\"Revisione\").";
    // The message quotes the collection's own number and day, 123 of 15/03/2024, not the posting
    // number 101.
    const std::string fattura_46 = "La revisione toglierebbe l'incasso dal documento n. 46 del 05/02/2024. Le "
                                   "scadenze di questo documento sono state chiuse dall'incasso n. 123 del "
                                   "15/03/2024 (ROSSI SPA)" + gate;
    struct Caso {
        const char* nome;
        std::function<void(Incasso&)> cambia;
        std::string atteso;
    };
    const std::vector<Caso> casi = {
        {"another invoice", [](Incasso& f) { f.righe[1] = riga("47", "06/02/2024", "500", "", ""); }, fattura_46},
        {"another invoice date", [](Incasso& f) { f.righe[1].dfatt = "06/02/2024"; }, fattura_46},
        {"row emptied",
         [](Incasso& f) {
             // Lowered to the one row left, so the amounts still agree and the refusal comes from
             // the invoice that would be dropped.
             f.importo = euro("1000");
             f.righe[1] = {};
         },
         fattura_46},
        {"another customer", [](Incasso& f) { f.parte = "Bianchi Srl"; },
         "La revisione toglierebbe l'incasso dal documento n. 45 del 01/02/2024. Le scadenze di questo documento "
         "sono state chiuse dall'incasso n. 123 del 15/03/2024 (ROSSI SPA)" + gate},
    };
    IncassoRegistrato o = carica("101");
    const std::string prima = archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        IncassoRegistrato copia = o;
        c.cambia(copia.incasso);
        amb.messaggi.azzera();
        EXPECT_NE(rivedi(copia).esito, EsitoIncasso::Registrato);
        // Exactly one message, even for the change of customer, which would leave both invoices:
        // only the first, 45, is named.
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.atteso);
        EXPECT_EQ(archivi(), prima);
    }
}

// A payment's due date is the supplier's, named by the purchase it belongs to: the same both ways.
TEST_F(CollectionRevision, APaymentsDueDateFollowsItOrRefusesTheMove) {
    // The supplier's due date holds the document number exactly as the payment row types it,
    // unlike the customers' 100045 against 45.
    scadenza("NERI FORNITURE SRL", "80", "FT 12/A", "20240201");
    Incasso f = movimento(lato_pagamento(), "NERI FORNITURE SRL", "80");
    f.righe[0] = riga("FT 12/A", "01/02/2024", "80", "", "29/02/2024");
    auto p = registra_incasso(ctx, lato_pagamento(), f);
    ASSERT_EQ(p.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    IncassoRegistrato o = carica(p.numero, lato_revisione_pagamento());
    IncassoRegistrato altrove = o;
    // Changing the number alone is enough for a refusal; supplier, date and amount are untouched.
    altrove.incasso.righe[0].nfatt = "FT 13/A";
    const std::string prima = archivi();
    EXPECT_NE(rivedi(altrove, lato_revisione_pagamento()).esito, EsitoIncasso::Registrato);
    // Compares the whole message text, so any further message would fail it. The wording follows
    // the side: pagamento and fornitore where a collection says incasso and cliente.
    EXPECT_EQ(amb.messaggi.tutto(),
              "La revisione toglierebbe il pagamento dal documento n. FT 12/A del 01/02/2024. Le scadenze di questo "
              "documento sono state chiuse dal pagamento n. 123 del 15/03/2024 (NERI FORNITURE SRL): la revisione "
              "le conserva se ne lascia come sono fornitore, numero e data del documento; per cambiarli annullare "
              "prima questa registrazione (\"Prima nota\" > \"Revisione\").");
    EXPECT_EQ(archivi(), prima);
    amb.messaggi.azzera();
    // o was not touched by the refused attempt, which worked on a copy, so it can still be saved
    // with only its day moved.
    o.incasso.data_registrazione = "18/03/2024";
    auto r = rivedi(o, lato_revisione_pagamento());
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    const auto sf = tutti(core::SCADENZE_FORNITORI);
    // Guards the access to sf[0] and shows that the revision updates the due date in place,
    // without adding a second one.
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(sf[0].second.riferimento_pagamento, "20240318");
    EXPECT_EQ(sf[0].second.data_pagamento, "20240318");
    EXPECT_EQ(sf[0].second.registrazione_pagamento, r.numero);
}

}  // namespace
