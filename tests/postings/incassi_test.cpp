// Collections and payments without a screen: the posting down to every record, the refusals that write nothing,
// the open-items list, the closing of the paid due dates and the unit of work.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "core/controlli.h"
#include "core/store/records/descrizione.h"
#include "journal/movimento_generico.h"
#include "postings/incassi_prova.h"
#include "support/istanza.h"
#include "support/sql.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;

// GoogleTest builds a new fixture for each test, so every case starts from these same three items.
// The literal keys and counter values in the tests depend on that, and one more item stored here
// would shift them.
struct Collections : ::testing::Test, test::IncassiProva {
    // ROSSI SPA: "100045" of 01/02 (1.000,00) and "100046" of 05/02 (500,00), both due 29/02, the credit note
    // "100050" of 10/02 (-200,00), at sight; sd keys 11, 12, 13.
    Collections() {
        // The keys follow the order of these calls, so a reordering would break every test that
        // names 00000011 to 00000013. The rows of a posting name "100045" as plain "45": the first
        // digit and the zeros after it are not typed.
        scadenza("ROSSI SPA", "1000", "100045", "20240201");
        scadenza("ROSSI SPA", "500", "100046", "20240205");
        scadenza("ROSSI SPA", "-200", "100050", "20240210");
    }
    // Closes the customer's item of that invoice and due date, as a collection of 01/02/2024 does.
    void chiudi_prima(const std::string& numero, const std::string& data, const std::string& scadenza) {
        // The ASSERT macros below return from this helper only. A failed closing marks the test as
        // failed, but its body still runs on.
        core::Segnalazioni s;
        core::UnitaDiLavoro u(ctx.hnd_pr);
        // The amount of 1 is arbitrary, because closing goes by number, date and due date and not
        // by what the row pays. The item gets 20240201 as its closing date, which differs from the
        // 20240315 of the postings under test, so a rewritten closing would show.
        const RigaIncasso r = riga(numero, data, "1", "", scadenza);
        ASSERT_EQ(salda_scadenze(ctx, lato_incasso(), rossi, {r}, "20240201", s), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    // The rows add up to the collected amount, 1000 + 500 = 1500, and the discount of 2 on the
    // first row stays outside that balance. Other tests start from this valid posting and spoil
    // one thing, so it has to pass every check as it stands.
    Incasso esempio() {
        Incasso f = movimento(lato_incasso(), "ROSSI SPA", "1500");
        f.righe[0] = riga("45", "01/02/2024", "1000", "2", "29/02/2024");
        f.righe[1] = riga("46", "05/02/2024", "500", "", "29/02/2024");
        return f;
    }
};

TEST_F(Collections, WorkedExampleWritesEveryRecord) {
    Incasso f = esempio();
    auto r = registra_incasso(ctx, lato_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // The posting takes the number of its first journal line: the lines run from 00000101 to
    // 00000105 and all of them carry "101".
    EXPECT_EQ(r.numero, "101");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    struct Attesa {
        const char* chiave;
        std::string conto;
        double dare, avere;
        const char* descrizione;
        std::string riferimento;
    };
    // Debit and credit both come to 1502: 1500 + 2 against 1000 + 500 + 2. The bank and discount
    // lines refer to the collection's own document, 10/03 number 123, while the customer's lines
    // refer to the invoice each one pays, its number padded to six digits. The discount on invoice
    // 45 therefore carries the same reference as its payment.
    const std::vector<Attesa> attese = {
        {"00000101", banca, 1500, 0, "Incasso fattura", banca + "20240310000123"},
        {"00000102", rossi, 0, 1000, "Incasso fattura", rossi + "20240201000045"},
        {"00000103", rossi, 0, 500, "Incasso fattura", rossi + "20240205000046"},
        {"00000104", rossi, 0, 2, "Incasso fattura (abbuono)", rossi + "20240201000045"},
        {"00000105", "00020", 2, 0, "Incasso fattura", "00020" + std::string("20240310000123")},
    };
    // The lines are compared with the table by position, so the size is asserted first: with fewer
    // lines the loop would index past the end.
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), attese.size());
    for (std::size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(attese[i].chiave);
        const auto& [k, m] = mc[i];
        EXPECT_EQ(k, attese[i].chiave);
        EXPECT_EQ(m.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(m.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(m.importo_avere, attese[i].avere);
        EXPECT_EQ(m.descrizione, attese[i].descrizione);
        EXPECT_EQ(m.riferimento_partita, attese[i].riferimento);
        EXPECT_EQ(m.numero_registrazione, "101");
        EXPECT_EQ(m.numero_documento, "000123");
        EXPECT_EQ(m.data_registrazione, "20240315");
        EXPECT_EQ(m.data_documento, "20240310");
        // The journal key is the registration date followed by the six-digit document number, and
        // the account key below is the account followed by the same registration date. The
        // document date, 10/03, enters neither.
        EXPECT_EQ(m.chiave_giornale, "20240315000123");
        EXPECT_EQ(m.chiave_conto_data, attese[i].conto + "20240315");
        EXPECT_EQ(m.tipo_documento, "if");
        EXPECT_TRUE(m.registro_iva.empty());
        EXPECT_EQ(m.iva_differita, 0);
    }
    // The counter holds the last number used, not the next free one: five lines after 100 leave
    // 105.
    EXPECT_EQ(contatore("mc"), 105);

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 2u);
    // These keys are padded with a space where the journal's are padded with zeros. The two rows
    // take 341 and 342, and the counter ends on the second.
    EXPECT_EQ(tt[0].first, " 341");
    EXPECT_EQ(tt[0].second.numero_registrazione, "101");
    EXPECT_EQ(tt[0].second.colonna_1, "45");
    EXPECT_EQ(tt[0].second.colonna_2, "01/02/2024");
    EXPECT_EQ(tt[0].second.colonna_3, "1.000,00");
    EXPECT_EQ(tt[0].second.colonna_4, "2,00");
    EXPECT_EQ(tt[1].first, " 342");
    // A row without a discount keeps an empty text rather than "0,00".
    EXPECT_EQ(tt[1].second.colonna_4, "");
    EXPECT_EQ(contatore("dati"), 342);

    // The running totals follow the lines.
    core::RecPianoConti conto;
    // The discount counts towards the customer's total, 1000 + 500 + 2 = 1502. The bank receives
    // the 1500 alone.
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(rossi, conto), core::STATO_OK);
    EXPECT_DOUBLE_EQ(conto.progressivo_avere, 1502);
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(banca, conto), core::STATO_OK);
    EXPECT_DOUBLE_EQ(conto.progressivo_dare, 1500);

    auto sd = per_chiave(core::SCADENZE_CLIENTI_RD);
    EXPECT_EQ(sd["00000011"].riferimento_incasso, "20240315");
    EXPECT_EQ(sd["00000012"].riferimento_incasso, "20240315");
    EXPECT_EQ(sd["00000013"].riferimento_incasso, "");  // the credit note stays open...
    EXPECT_TRUE(r.note_credito);                       // ... and is offered
    // Closing writes the date on the item and leaves its amount as it was; the discount of 2 is
    // not taken off.
    EXPECT_DOUBLE_EQ(sd["00000011"].importo, 1000);

    EXPECT_EQ(ultima_contropartita(ctx, lato_incasso(), rossi), "Banca Popolare");
    core::File<core::RecDescrizione> dx;
    // The description is looked up by its own text, which serves as the key of its record. The
    // discount line's "(abbuono)" variant is not looked up here.
    ASSERT_EQ(core::apri_descrizioni(ctx, dx), core::STATO_OK);
    core::RecDescrizione d;
    EXPECT_EQ(dx.leggi_uguale("Incasso fattura", d), core::STATO_OK);

    // The list of the customer's open items now holds only the credit note.
    auto righe = partite_aperte(ctx, lato_incasso(), rossi);
    ASSERT_EQ(righe.size(), 1u);
    // The last eight characters are the item's key, the same 00000013 that the due-date records
    // use.
    EXPECT_EQ(righe[0], "50      10/02/2024        -200,00   10/02/2024          00000013");
}

TEST_F(Collections, OpenItemsAreListedByDueDateWithTheirKeyLast) {
    // This item is stored last, so it gets key 14, yet its due date of 31/01 is the earliest. The
    // list must put it first, which an order by key would not do. Its amount also fills the column
    // with two thousands separators.
    scadenza("ROSSI SPA", "12345678,9", "100047", "20240101");
    auto righe = partite_aperte(ctx, lato_incasso(), rossi);
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[0], "47      01/01/2024  12.345.678,90   31/01/2024          00000014");
    EXPECT_EQ(righe[1], "50      10/02/2024        -200,00   10/02/2024          00000013");
    EXPECT_EQ(righe[2].substr(0, 8), "45      ");
    // The fixed width keeps the key at the same place in each line, whatever the length of the
    // number or the amount.
    for (const auto& r : righe) EXPECT_EQ(r.size(), 64u) << r;

    scadenza("NERI FORNITURE SRL", "80", "FT 12/A", "20240201");
    // On the payment side the number is shown as it was stored, letters and slash included, in a
    // wider column. Supplier items have a key sequence of their own, which is why this one is
    // 00000001.
    auto pagamenti = partite_aperte(ctx, lato_pagamento(), neri);
    ASSERT_EQ(pagamenti.size(), 1u);
    EXPECT_EQ(pagamenti[0], "FT 12/A           01/02/2024          80,00   29/02/2024          00000001");
    EXPECT_TRUE(partite_aperte(ctx, lato_pagamento(), rossi).empty());
}

TEST_F(Collections, OpenItemsThatCannotBeReadAreReportedAndNoneIsListedOrOffered) {
    // The credit note, "sd" 00000013, fails: the list would show the two invoices alone.
    test::guasta_letture(amb.store.percorso_database(core::Ambito::Anno, "AB", "2024"), "sd", "00000013");
    // Each reading is reduced to a yes or no on its empty result: no items for the list, and no
    // offer for the credit notes. An empty answer alone could also mean there is nothing open, so
    // the message checked below is what tells a failure apart.
    const std::vector<std::pair<const char*, std::function<bool()>>> letture{
        {"open items", [&] { return partite_aperte(ctx, lato_incasso(), rossi).empty(); }},
        {"credit notes", [&] { return !note_credito_aperte(ctx, lato_incasso(), rossi); }},
    };
    for (const auto& [nome, nulla] : letture) {
        SCOPED_TRACE(nome);
        // Clearing the messages on each turn makes the count of one below belong to this reading
        // alone.
        amb.messaggi.azzera();
        EXPECT_TRUE(nulla());
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    }
}

TEST_F(Collections, PaymentMirrorsTheCollection) {
    // The two items differ only in the zero before the number, and they take keys 00000001 and
    // 00000002 in this order. The same pair among a customer's items would both answer to "45".
    scadenza("NERI FORNITURE SRL", "800", "45", "20240201");
    scadenza("NERI FORNITURE SRL", "800", "045", "20240201");
    Incasso f = movimento(lato_pagamento(), "NERI FORNITURE SRL", "800");
    f.righe[0] = riga("45", "01/02/2024", "800", "-3", "29/02/2024");
    f.righe[1] = riga("46", "01/02/2024", "", "", "29/02/2024");
    auto r = registra_incasso(ctx, lato_pagamento(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_FALSE(r.note_credito);

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 4u);
    const auto& l = mc;
    EXPECT_EQ(l[0].second.codice_conto, banca);
    EXPECT_DOUBLE_EQ(l[0].second.importo_avere, 800);
    // Payments keep the number as typed, so the references end in "123" and "45" where a
    // collection would write "000123" and "000045".
    EXPECT_EQ(l[0].second.riferimento_partita, banca + "20240310123");
    EXPECT_EQ(l[1].second.codice_conto, neri);
    EXPECT_DOUBLE_EQ(l[1].second.importo_dare, 800);
    EXPECT_EQ(l[1].second.riferimento_partita, neri + "2024020145");
    // A negative discount: the party in credit, the purchase discounts in debit.
    EXPECT_EQ(l[2].second.codice_conto, neri);
    EXPECT_DOUBLE_EQ(l[2].second.importo_avere, 3);
    EXPECT_EQ(l[2].second.descrizione, "Pagamento fattura (abbuono)");
    EXPECT_EQ(l[3].second.codice_conto, "00015");
    EXPECT_DOUBLE_EQ(l[3].second.importo_dare, 3);
    for (const auto& [k, m] : mc) {
        EXPECT_EQ(m.numero_documento, "123");
        // In a payment the fixed 99990 follows the registration date where a collection puts its
        // document number, so all the payments of a day share this journal key.
        EXPECT_EQ(m.chiave_giornale, "2024031599990");
        EXPECT_EQ(m.tipo_documento, "pf");
    }
    // The row without an amount text keeps no entry row.
    EXPECT_EQ(tutti(core::RIGHE_DOCUMENTO).size(), 1u);

    // Payments match the number exactly: "045" stays open.
    auto sf = per_chiave(core::SCADENZE_FORNITORI);
    EXPECT_EQ(sf["00000001"].riferimento_pagamento, "20240315");
    EXPECT_EQ(sf["00000002"].riferimento_pagamento, "");
    core::RecUltimeRighe u;
    EXPECT_EQ(leggi_ultime_righe(ctx, "PF", neri, u), core::STATO_OK);
    // The record holds the account's code, whereas the collections test above reads the account's
    // name back through ultima_contropartita.
    EXPECT_EQ(u.ultima_contropartita, banca);
}

TEST_F(Collections, RowsCloseTheItemsTheyNameWhateverTheyPay) {
    scadenza("ROSSI SPA", "300", "000047", "20240105");  // 14: closed beforehand
    scadenza("ROSSI SPA", "300", "100048", "20240105");  // 15: the row names another due date
    chiudi_prima("47", "05/01/2024", "31/01/2024");
    // The rows are passed straight to the closing, without the checks of a full posting, so
    // neither their sum nor their missing amounts matter here. Number, date and due date must all
    // agree: row 48 fails on the due date alone, since its item falls due on 31/01.
    const std::vector<RigaIncasso> righe = {
        riga("45", "01/02/2024", "300", "", "29/02/2024"),     // 300 of 1.000,00: closes all the same
        riga("000046", "05/02/2024", "", "", "29/02/2024"),    // no amount: closes too
        riga("47", "05/01/2024", "300", "", "31/01/2024"),     // already closed: not rewritten
        riga("48", "05/01/2024", "300", "", "29/02/2024"),     // another due date
        riga("50", "10/02/2024", "", "", ""),                  // no due date: matches nothing
    };
    core::Segnalazioni s;
    {
        // The inner block ends the unit of work before the records are read back, so the checks
        // below see what was confirmed.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        ASSERT_EQ(salda_scadenze(ctx, lato_incasso(), rossi, righe, "20240315", s), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    auto sd = per_chiave(core::SCADENZE_CLIENTI_RD);
    EXPECT_EQ(sd["00000011"].riferimento_incasso, "20240315");
    EXPECT_DOUBLE_EQ(sd["00000011"].importo, 1000);
    EXPECT_EQ(sd["00000012"].riferimento_incasso, "20240315");
    EXPECT_EQ(sd["00000013"].riferimento_incasso, "");
    // The item keeps the date of its first closing, 01/02, although a row of 15/03 names it.
    EXPECT_EQ(sd["00000014"].riferimento_incasso, "20240201");
    EXPECT_EQ(sd["00000015"].riferimento_incasso, "");
    // Rows that match nothing, or that name a closed item, are passed over without a report.
    EXPECT_TRUE(s.vuota());
}

// Choosing from the list: one open item goes into one row, once; a credit note, an item no longer open and a full
// set of rows choose nothing.
TEST_F(Collections, AnOpenItemIsChosenIntoOneRowOnly) {
    scadenza("ROSSI SPA", "300", "000047", "20240105");  // 14: closed beforehand
    scadenza("NERI FORNITURE SRL", "366,31", "FT 12/A", "20240201");
    chiudi_prima("47", "05/01/2024", "31/01/2024");
    using Righe = std::vector<RigaIncasso>;
    // The index and the row are captured by value because the returned function runs later, when
    // the parameters of this call are gone.
    auto in_riga = [](std::size_t i, RigaIncasso r) { return [i, r](Righe& righe) { righe[i] = r; }; };
    // The numbers start at 60 so that no row names the item being chosen. Otherwise the answer
    // would be GiaInRiga and not RigheComplete.
    auto piene = [](Righe& r) {
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = riga(std::to_string(60 + i), "01/01/2024", "1", "", "");
    };
    struct Caso {
        const char* nome;
        const Lato& lato;
        const char* chiave;
        std::function<void(Righe&)> righe;
        EsitoScelta esito;
        int riga = -1;
    };
    // A row counts as taken when it holds an amount, whatever part of the item it pays. The case
    // with the item in row 3 leaves rows 0 to 2 free, which shows that the search for the item
    // covers the rows beyond the first free one. The default of -1 means that no row was chosen.
    const std::vector<Caso> casi = {
        {"empty rows", lato_incasso(), "00000011", [](Righe&) {}, EsitoScelta::Scelta, 0},
        {"a row naming it without an amount is free", lato_incasso(), "00000011",
         in_riga(0, riga("45", "01/02/2024", "", "", "29/02/2024")), EsitoScelta::Scelta, 0},
        {"another due date is another item", lato_incasso(), "00000011",
         in_riga(0, riga("45", "01/02/2024", "1000", "", "31/03/2024")), EsitoScelta::Scelta, 1},
        {"in a row, paid in part", lato_incasso(), "00000011",
         in_riga(3, riga("45", "01/02/2024", "300", "", "29/02/2024")), EsitoScelta::GiaInRiga},
        {"in a row, its number typed with zeros", lato_incasso(), "00000011",
         in_riga(0, riga("000045", "01/02/2024", "1000", "", "29/02/2024")), EsitoScelta::GiaInRiga},
        {"a supplier's invoice in a row", lato_pagamento(), "00000001",
         in_riga(0, riga("FT 12/A", "01/02/2024", "366,31", "", "29/02/2024")), EsitoScelta::GiaInRiga},
        {"credit note", lato_incasso(), "00000013", [](Righe&) {}, EsitoScelta::NotaCredito},
        {"closed", lato_incasso(), "00000014", [](Righe&) {}, EsitoScelta::NonAperta},
        {"not in the file", lato_incasso(), "00000099", [](Righe&) {}, EsitoScelta::NonAperta},
        {"every row holds an amount", lato_incasso(), "00000011", piene, EsitoScelta::RigheComplete},
    };
    // Choosing only reads: the archives are compared before and after the whole set of cases.
    const std::string prima = archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Righe righe(static_cast<std::size_t>(c.lato.righe));
        c.righe(righe);
        amb.messaggi.azzera();
        const SceltaPartita s = scegli_partita(ctx, c.lato, c.chiave, righe);
        EXPECT_EQ(s.esito, c.esito);
        EXPECT_EQ(s.riga, c.riga);
        if (c.esito == EsitoScelta::Scelta) {
            EXPECT_EQ(s.partita.chiave, c.chiave);
        }
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    }
    EXPECT_EQ(archivi(), prima);
}

// An item the posting would pay again is said before anything is stored: one another PC collected after this one
// listed it, one named by two rows. Confirmed as they stand, they are posted and keep the closing they had; a
// change since the confirmation is asked about again.
TEST_F(Collections, AnItemPaidAgainIsAskedAboutBeforeAnythingIsStored) {
    // The second instance works on the same directory with its own message recorder, so its
    // messages do not mix with those the test counts for the first one.
    test::IstanzaProva altro(amb.dir.dir());
    core::MessaggiRegistrati messaggi_altro;
    altro.ctx.messaggi = &messaggi_altro;
    ASSERT_EQ(altro.scegli("Rossi Srl", "2024"), 0) << messaggi_altro.tutto();
    auto incassa_altrove = [&](const std::string& numero, const std::string& data, const char* importo,
                               const std::string& il) {
        Incasso g = movimento(lato_incasso(), "ROSSI SPA", importo);
        g.data_registrazione = il;
        g.righe[0] = riga(numero, data, importo, "", "29/02/2024");
        ASSERT_EQ(registra_incasso(altro.ctx, lato_incasso(), g).esito, EsitoIncasso::Registrato)
            << messaggi_altro.tutto();
    };

    // The amount covers all three rows, 1000 + 500 + 500 = 2000, so the posting balances and only
    // the warnings hold it back. Row index 2 stays blank, and "000046" names the same item as
    // "46".
    Incasso f = movimento(lato_incasso(), "ROSSI SPA", "2000");
    f.righe[0] = riga("45", "01/02/2024", "1000", "", "29/02/2024");
    f.righe[1] = riga("46", "05/02/2024", "500", "", "29/02/2024");
    f.righe[3] = riga("000046", "05/02/2024", "500", "", "29/02/2024");
    incassa_altrove("45", "01/02/2024", "1000", "14/03/2024");
    const std::string prima = archivi();
    auto r = registra_incasso(ctx, lato_incasso(), f);
    EXPECT_EQ(r.esito, EsitoIncasso::DaConfermare);
    EXPECT_TRUE(r.numero.empty());
    EXPECT_EQ(domanda_avvisi(lato_incasso(), r.avvisi),
              "La scadenza del 29/02/2024 della fattura 45 del 01/02/2024 risulta già incassata il 14/03/2024.\n"
              "La scadenza del 29/02/2024 della fattura 46 del 05/02/2024 è nelle righe 2 e 4: sarebbe incassata "
              "due volte.\nRegistrare comunque l'incasso?");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(archivi(), prima);

    // Confirmed; meanwhile the other PC collects 46 too.
    f.confermati = r.avvisi;
    incassa_altrove("46", "05/02/2024", "500", "15/03/2024");
    r = registra_incasso(ctx, lato_incasso(), f);
    EXPECT_EQ(r.esito, EsitoIncasso::DaConfermare);
    ASSERT_EQ(r.avvisi.size(), 2u);
    // The warning on 46 was accepted while the item was still open. It now carries a closing date,
    // so it no longer equals the confirmed one and the posting asks again.
    EXPECT_EQ(r.avvisi[1].partita.chiusa_il, "20240315");
    // Row indexes count from zero here, while the question shown to the user counts from one: 1
    // and 3 appear as "righe 2 e 4".
    EXPECT_EQ(r.avvisi[1].righe, (std::vector<int>{1, 3}));

    f.confermati = r.avvisi;
    r = registra_incasso(ctx, lato_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_TRUE(r.avvisi.empty());
    int accrediti = 0;
    // The other PC's collections credit the same account, so the lines are filtered by posting
    // number. Three remain, one for each row, the repeated one included.
    for (const auto& [k, l] : tutti(core::MOV_CONTABILI))
        accrediti += l.numero_registrazione == r.numero && l.codice_conto == rossi;
    EXPECT_EQ(accrediti, 3);
    auto sd = per_chiave(core::SCADENZE_CLIENTI_RD);
    // The date of 14/03 is the other PC's. This posting, registered on 15/03, has not replaced it.
    EXPECT_EQ(sd["00000011"].riferimento_incasso, "20240314");
    EXPECT_EQ(sd["00000012"].riferimento_incasso, "20240315");
}

// A row chosen from the list names its item by key while it shows it: an advance rewriting the item's amount and
// due date since is asked about, and the item is closed once confirmed. A row typed over after the choice names
// the item it shows.
TEST_F(Collections, ARowChosenFromTheListNamesItsItemByKey) {
    std::optional<Partita> p45, p46;
    // Whatever is not 100045 lands in p46 and the last one stays, so the check below makes sure
    // that it is 100046 and not the credit note.
    for (const Partita& p : voci_partite_aperte(ctx, lato_incasso(), rossi))
        (p.numero_documento == "100045" ? p45 : p46) = p;
    ASSERT_TRUE(p45 && p46 && p46->numero_documento == "100046");
    {
        core::Segnalazioni s;
        core::UnitaDiLavoro u(ctx.hnd_pr);
        // The item stays open under its key with 700,00 due on 30/04, while p45 still holds the
        // 1000 due on 29/02 read earlier. From here on, the number and dates shown in the row no
        // longer find it; only the key does.
        ASSERT_EQ(lascia_residuo(ctx, lato_incasso(), *p45, euro("700"), "20240430", s), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    Incasso f = movimento(lato_incasso(), "ROSSI SPA", "1000");
    f.righe[0] = riga("45", "01/02/2024", "1000", "", "29/02/2024");
    f.righe[0].scelta = p45;
    const std::string prima = archivi();
    auto r = registra_incasso(ctx, lato_incasso(), f);
    EXPECT_EQ(r.esito, EsitoIncasso::DaConfermare);
    EXPECT_EQ(domanda_avvisi(lato_incasso(), r.avvisi),
              "La scadenza del 29/02/2024 della fattura 45 del 01/02/2024 è cambiata da quando è stata scelta: ora "
              "scade il 30/04/2024 per 700,00.\nRegistrare comunque l'incasso?");
    EXPECT_EQ(archivi(), prima);
    f.confermati = r.avvisi;
    r = registra_incasso(ctx, lato_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(per_chiave(core::SCADENZE_CLIENTI_RD)[p45->chiave].riferimento_incasso, "20240315");

    // Chosen as 45, then typed over as 46: the row names 46.
    Incasso g = movimento(lato_incasso(), "ROSSI SPA", "500");
    g.numero = "124";
    g.righe[0] = riga("46", "05/02/2024", "500", "", "29/02/2024");
    // Item 45 was closed by the posting above. Had the row still meant the chosen item, the answer
    // would be a question about a second payment; instead the posting goes through at once and
    // closes 46.
    g.righe[0].scelta = p45;
    r = registra_incasso(ctx, lato_incasso(), g);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << domanda_avvisi(lato_incasso(), r.avvisi);
    EXPECT_EQ(per_chiave(core::SCADENZE_CLIENTI_RD)[p46->chiave].riferimento_incasso, "20240315");
}

TEST_F(Collections, RefusedPostingsWriteNothing) {
    // An error with neither message nor title names only the field, and the row where there is
    // one.
    auto a_beep = [](CampoIncasso c, int riga = -1) { return ErroreIncasso{{}, {}, c, riga}; };
    struct Caso {
        const char* nome;
        std::function<void(Incasso&)> cambia;
        ErroreIncasso atteso;
    };
    // Each case spoils one thing in the valid example, and the expected error lists message,
    // title, field, row index and whether the check has already shown its own message. Row indexes
    // count from zero.
    const std::vector<Caso> casi = {
        {"registration before the document",
         [](Incasso& f) {
             f.data_registrazione = "10/03/2024";
             f.data_documento = "11/03/2024";
         },
         {MSG_DATA_PRECEDENTE, "", CampoIncasso::Nessuno}},
        {"no customer", [](Incasso& f) { f.parte.clear(); }, {MSG_NO_CLIENTE, "Errore", CampoIncasso::text5}},
        {"no amount", [](Incasso& f) { f.importo = {}; }, {MSG_NO_IMPORTO_INCASSATO, "Errore", CampoIncasso::Nessuno}},
        {"empty amount",
         [](Incasso& f) {
             f.importo = {};
             f.importo_vuoto = true;
         },
         {MSG_NO_IMPORTO_INCASSATO, "Errore", CampoIncasso::Nessuno}},
        {"no counter-account", [](Incasso& f) { f.contropartita.clear(); },
         {MSG_NO_CONTROPARTITA, "Errore", CampoIncasso::text7}},
        {"discount without amount", [](Incasso& f) { f.righe[2] = riga("", "", "", "5", ""); },
         {MSG_ABBUONO_SENZA_IMPORTO, "Errore", CampoIncasso::impfatt, 2}},
        {"imbalance of a cent",
         [](Incasso& f) {
             // The rows come to 60 + 39,99 = 99,99 against 100, and the message is the bare
             // difference, written with a point and no zero before it.
             f.importo = euro("100");
             f.righe[0] = riga("45", "01/02/2024", "60", "", "29/02/2024");
             f.righe[1] = riga("46", "05/02/2024", "39,99", "", "29/02/2024");
         },
         {" .01", "SBILANCIO", CampoIncasso::Nessuno}},
        {"supplier as the customer", [](Incasso& f) { f.parte = "NERI FORNITURE SRL"; }, a_beep(CampoIncasso::text5)},
        {"customer as the counter-account", [](Incasso& f) { f.contropartita = "ROSSI SPA"; },
         a_beep(CampoIncasso::text7)},
        {"customer gone from the chart", [](Incasso& f) { f.parte = "VERDI SNC"; },
         {journal::messaggio_conto_mancante("VERDI SNC"), "Errore", CampoIncasso::text5}},
        {"counter-account gone from the chart", [](Incasso& f) { f.contropartita = "Cassa"; },
         {journal::messaggio_conto_mancante("Cassa"), "Errore", CampoIncasso::text7}},
        {"letters in the number", [](Incasso& f) { f.numero = "12A"; }, a_beep(CampoIncasso::text2)},
        {"letters in an invoice number", [](Incasso& f) { f.righe[1].nfatt = "4-6"; },
         a_beep(CampoIncasso::nfatt, 1)},
        {"number too long for its key", [](Incasso& f) { f.numero = "1234567"; }, a_beep(CampoIncasso::text2)},
        {"negative row", [](Incasso& f) {
             // The rows still balance, 1000 - 500 + 500 = 1000, so it is the sign of the second
             // row that refuses the posting and not an imbalance.
             f.importo = euro("1000");
             f.righe[1] = riga("46", "05/02/2024", "-500", "", "29/02/2024");
             f.righe[2] = riga("46", "05/02/2024", "500", "", "29/02/2024");
         },
         a_beep(CampoIncasso::impfatt, 1)},
        {"impossible registration date", [](Incasso& f) { f.data_registrazione = "31/04/2024"; },
         {{}, {}, CampoIncasso::Text1, -1, true}},
        {"registration date of another year", [](Incasso& f) { f.data_registrazione = "15/03/2025"; },
         {{}, {}, CampoIncasso::Text1, -1, true}},
        {"impossible due date", [](Incasso& f) { f.righe[1].dscad = "30/02/2024"; },
         {{}, {}, CampoIncasso::dscad, 1, true}},
    };
    const std::string prima = archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new example for each case keeps one case's change out of the next.
        Incasso f = esempio();
        c.cambia(f);
        amb.messaggi.azzera();
        auto r = registra_incasso(ctx, lato_incasso(), f);
        EXPECT_EQ(r.esito, EsitoIncasso::Rifiutato);
        ASSERT_TRUE(r.errore);
        EXPECT_EQ(*r.errore, c.atteso);
        // A check that shows its own message has shown it; the others leave it to the form.
        EXPECT_EQ(amb.messaggi.chiamate.size(), c.atteso.mostrato ? 1u : 0u) << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
    }
}

TEST_F(Collections, BalanceIgnoresLessThanAThousandthAndCentsAddUp) {
    // Added as binary doubles, 0.10 and 0.20 do not give exactly 0.30; as Valuta they must
    // balance. Against rows of 0,30, an amount of 0,3004 is off by 0,0004 and passes, while 0,301
    // is off by a full thousandth and is reported.
    Incasso f = movimento(lato_incasso(), "ROSSI SPA", "0,30");
    f.righe[0] = riga("1", "", "0,10", "", "");
    f.righe[1] = riga("2", "", "0,20", "", "");
    EXPECT_FALSE(controlla_incasso(ctx, lato_incasso(), f));
    f.importo = *Valuta::da_testo("0,3004");
    EXPECT_FALSE(controlla_incasso(ctx, lato_incasso(), f));
    f.importo = *Valuta::da_testo("0,301");
    EXPECT_EQ(controlla_incasso(ctx, lato_incasso(), f)->messaggio, " .001");
    f.importo = euro("0,30");
    auto r = registra_incasso(ctx, lato_incasso(), f);
    EXPECT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(tutti(core::MOV_CONTABILI).size(), 3u);
}

TEST_F(Collections, EmptyDocumentDateTakesTheRegistrationDateEvenWhenRefused) {
    // A date mask with nothing typed, or with only the year filled in, counts as empty.
    for (const char* vuota : {"", "__/__/____", "__/__/2024"}) {
        Incasso f = esempio();
        f.data_documento = vuota;
        f.parte.clear();
        // The missing customer refuses the posting, yet the date has already been filled in:
        // registra_incasso changes the caller's Incasso before that check.
        EXPECT_TRUE(registra_incasso(ctx, lato_incasso(), f).errore);
        EXPECT_EQ(f.data_documento, "15/03/2024") << vuota;
    }
    Incasso f = esempio();
    f.numero.clear();
    f.data_documento.clear();
    ASSERT_EQ(registra_incasso(ctx, lato_incasso(), f).esito, EsitoIncasso::Registrato);
    auto mc = tutti(core::MOV_CONTABILI);
    // An empty document number is written as six zeros.
    EXPECT_EQ(mc[0].second.numero_documento, "000000");
    EXPECT_EQ(mc[0].second.data_documento, "20240315");
}

TEST_F(Collections, FailureInTheDueDateClosingRollsTheWholePostingBack) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(amb.store.percorso_database(core::Ambito::Anno, "AB", "2024").c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    // SQLite accepts a trigger that names a table which does not exist and fails only when the
    // trigger fires. The posting therefore runs normally until it updates the first due date.
    const std::string sql = "CREATE TRIGGER guasto BEFORE UPDATE ON sd BEGIN INSERT INTO manca VALUES (1); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_close(db);

    // The snapshot is taken once the trigger is in place, so any difference afterwards comes from
    // the posting alone.
    const std::string prima = archivi();
    Incasso f = esempio();
    auto r = registra_incasso(ctx, lato_incasso(), f);
    EXPECT_EQ(r.esito, EsitoIncasso::Fallito);
    EXPECT_TRUE(r.numero.empty());
    EXPECT_EQ(archivi(), prima);
    EXPECT_FALSE(amb.messaggi.tutto().empty());  // the failure was shown
}

TEST_F(Collections, TakenLineNumbersArePassedOver) {
    // A line already under 00000102: the posting goes on from the next free number.
    Incasso altro = movimento(lato_incasso(), "ROSSI SPA", "1");
    altro.righe[0] = riga("9", "", "1", "", "");
    // With the counter at 101, the two lines of this posting take 00000102 and 00000103. Setting
    // it back to 100 below puts those taken numbers in the way of the next posting.
    imposta("mc", 101);
    ASSERT_EQ(registra_incasso(ctx, lato_incasso(), altro).esito, EsitoIncasso::Registrato);
    imposta("mc", 100);
    Incasso f = esempio();
    auto r = registra_incasso(ctx, lato_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "101");
    auto mc = per_chiave(core::MOV_CONTABILI);
    // The five lines take 101, skip 102 and 103, and go on with 104 to 107. They still share the
    // number 101, and the counter ends on the last key written.
    EXPECT_EQ(mc["00000101"].numero_registrazione, "101");
    EXPECT_EQ(mc["00000104"].numero_registrazione, "101");
    EXPECT_EQ(mc["00000107"].numero_registrazione, "101");
    EXPECT_EQ(contatore("mc"), 107);
}

}  // namespace
