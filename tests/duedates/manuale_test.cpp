// Instalments entered by hand: where each register's entry goes and what it holds, the refusals in the order the
// user meets them, counter and entry written together; and payment terms registered by two processes at once.
#include "duedates/manuale.h"

#include <gtest/gtest.h>

#include <set>

#include "core/contatori.h"
#include "core/controlli.h"
#include "duedates/condizioni.h"
#include "scadenzario_prova.h"
#include "support/processi.h"

namespace {

using namespace duedates;

// Calls the hand entry of instalments directly, without a form, and compares the stored rows,
// counters, messages and beeps. The fixture builds one valid customer entry and one valid supplier
// entry, which the tests then alter in the point they look at. Where nothing may be written,
// stato_registri is taken before and after and must be equal. The last two tests run two worker
// processes on the same directory, to show that numbers and descriptions stay unique when both
// write at once.
class ManualDueDates : public ::testing::Test, public test::ScadenzarioProva {
protected:
    ScadenzaManuale cliente(const std::string& nome = "ROSSI MARIO SRL") {
        ScadenzaManuale s;
        s.parte = nome;
        s.sezione = "1";
        s.numero = "23";
        s.data_documento = "20/01/2024";
        // The amount is given in cents: 122000 is 1.220,00 and is read back as 1220.
        s.importo = core::Valuta::da_centesimi(122000);
        s.data_scadenza = "29/02/2024";
        return s;
    }
    ScadenzaManuale fornitore() {
        // Section and number of the customer entry stay filled in; for a supplier the number
        // stored is numero_fornitore, a free text.
        ScadenzaManuale s = cliente("BIANCHI FORNITURE SPA");
        s.fornitori = true;
        s.numero_fornitore = "FT 12/A";
        return s;
    }
};

TEST_F(ManualDueDates, EachRegisterGetsItsEntryUnderItsCounter) {
    // Read before the entries are made, so the checks ask for one step more and do not depend on
    // where the counters stand.
    const int32_t rd = contatore("scaclird"), rb = contatore("scaclitr"), sf = contatore("scafornrd");

    ASSERT_EQ(registra_scadenza_manuale(ctx, cliente()).esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
    auto s = cliente("D'ANGELO SRL");
    s.sezione = "4";
    s.numero = "7";
    // Receipts of customers have a register and a counter of their own, st and scaclitr, where
    // direct remittances use sd and scaclird.
    s.ricevute = true;
    ASSERT_EQ(registra_scadenza_manuale(ctx, s).esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
    s = fornitore();
    s.ricevute = true;
    // Six digits exceed the 99999 allowed to a customer, so the entry would be refused if this
    // field were read for a supplier.
    s.numero = "123456";  // left over from "Clienti": not looked at
    s.importo = core::Valuta::da_centesimi(-15000);
    ASSERT_EQ(registra_scadenza_manuale(ctx, s).esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.beeps, 0);

    EXPECT_EQ(contatore("scaclird"), rd + 1);
    EXPECT_EQ(contatore("scaclitr"), rb + 1);
    EXPECT_EQ(contatore("scafornrd"), sf + 1);

    auto sd = tutti(core::SCADENZE_CLIENTI_RD);
    ASSERT_EQ(sd.size(), 1u);
    // The key is the counter after its step, padded with zeros.
    EXPECT_EQ(sd[0].first, core::chiave_con_zeri(rd + 1));
    EXPECT_EQ(sd[0].second.numero_documento, "100023");
    EXPECT_EQ(sd[0].second.data_documento, "20240120");
    EXPECT_EQ(sd[0].second.codice_cliente, rossi);
    EXPECT_DOUBLE_EQ(sd[0].second.importo, 1220);
    EXPECT_EQ(sd[0].second.data_scadenza, "20240229");
    EXPECT_EQ(sd[0].second.riferimento_incasso, "");
    // Party code and due date joined, so this field has to change whenever either of them does.
    EXPECT_EQ(sd[0].second.chiave_cliente_scadenza, rossi + "20240229");

    auto st = tutti(core::SCADENZE_CLIENTI_RB);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].second.numero_documento, "400007");
    EXPECT_EQ(st[0].second.codice_cliente, dangelo);
    // Joined, the three reserved texts are empty only if each one is.
    EXPECT_EQ(st[0].second.riservato_6 + st[0].second.riservato_7 + st[0].second.riservato_8, "");

    auto forn = tutti(core::SCADENZE_FORNITORI);
    ASSERT_EQ(forn.size(), 1u);
    EXPECT_EQ(forn[0].second.numero_documento, "FT 12/A");
    EXPECT_EQ(forn[0].second.codice_fornitore, bianchi);
    EXPECT_DOUBLE_EQ(forn[0].second.importo, -150);
    EXPECT_EQ(forn[0].second.tipo_pagamento, "rb");
    EXPECT_EQ(forn[0].second.chiave_fornitore_scadenza, bianchi + "20240229");
    EXPECT_EQ(forn[0].second.riferimento_pagamento, "");
}

TEST_F(ManualDueDates, RefusalsNameTheirFieldAndWriteNothing) {
    struct Caso {
        const char* nome;
        void (*cambia)(ScadenzaManuale&);
        CampoManuale campo;
        const char* messaggio;  // nullptr: a beep only
    };
    // Underscores are places of the mask not yet typed. With day and month blank the invoice date
    // counts as missing even if the year is there, while 12/__/2024 is taken as a wrong date and
    // the message names the month. Number 100000 is refused because only five digits fit after the
    // section.
    const Caso casi[] = {
        {"number above 99999", [](ScadenzaManuale& s) { s.numero = "100000"; }, CampoManuale::text2, nullptr},
        {"no party", [](ScadenzaManuale& s) { s.parte.clear(); }, CampoManuale::Text1, MSG_CLIENTE_MANCANTE},
        {"number 0", [](ScadenzaManuale& s) { s.numero = "0"; }, CampoManuale::text2, MSG_NUMERO_FATTURA_MANCANTE},
        {"section 0", [](ScadenzaManuale& s) { s.sezione = "0"; }, CampoManuale::text10, nullptr},
        {"section letter", [](ScadenzaManuale& s) { s.sezione = "A"; }, CampoManuale::text10, nullptr},
        {"invoice date mask", [](ScadenzaManuale& s) { s.data_documento = "__/__/____"; }, CampoManuale::text3,
         MSG_DATA_FATTURA_MANCANTE},
        {"invoice date year mask", [](ScadenzaManuale& s) { s.data_documento = "__/__/2024"; },
         CampoManuale::text3, MSG_DATA_FATTURA_MANCANTE},
        {"impossible invoice date", [](ScadenzaManuale& s) { s.data_documento = "31/04/2024"; },
         CampoManuale::text3, "La data inserita non è valida: aprile ha 30 giorni"},
        {"amount 0", [](ScadenzaManuale& s) { s.importo = {}; }, CampoManuale::text4, MSG_IMPORTO_MANCANTE},
        {"no due date", [](ScadenzaManuale& s) { s.data_scadenza.clear(); }, CampoManuale::text5,
         MSG_DATA_SCADENZA_MANCANTE},
        {"partial due date", [](ScadenzaManuale& s) { s.data_scadenza = "12/__/2024"; }, CampoManuale::text5,
         "La data inserita non è valida: manca il mese"},
        {"name not in the chart", [](ScadenzaManuale& s) { s.parte = "ROSSI"; }, CampoManuale::Text1, nullptr},
        {"sub-account", [](ScadenzaManuale& s) { s.parte = "CASSA CONTANTI"; }, CampoManuale::Text1, nullptr},
        {"supplier as customer", [](ScadenzaManuale& s) { s.parte = "BIANCHI FORNITURE SPA"; },
         CampoManuale::Text1, nullptr},
        {"customer as supplier", [](ScadenzaManuale& s) { s.fornitori = true; }, CampoManuale::Text1, nullptr},
    };
    const std::string prima = stato_registri();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        amb.messaggi.azzera();
        // A fresh valid entry for each case, so the one change made to it is the cause of the
        // refusal.
        ScadenzaManuale s = cliente();
        c.cambia(s);
        RisultatoManuale r = registra_scadenza_manuale(ctx, s);
        EXPECT_EQ(r.esito, EsitoManuale::Rifiutata);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_GE(amb.messaggi.beeps, 1);
        if (c.messaggio) {
            // Fatal, because the lines below index the first message.
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.messaggio);
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
        } else {
            EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        }
    }
    // One comparison covers all the cases: a write by any of them would show here.
    EXPECT_EQ(stato_registri(), prima);
}

TEST_F(ManualDueDates, KindsAcceptedByTheParty) {
    EXPECT_TRUE(tipo_ammesso(false, "c"));
    // "cc" is among the refused kinds, so a kind that merely starts with the right letter does not
    // pass.
    for (const char* t : {"f", "ag", "s", "m", "cc"}) EXPECT_FALSE(tipo_ammesso(false, t)) << t;
    EXPECT_TRUE(tipo_ammesso(true, "f"));
    EXPECT_TRUE(tipo_ammesso(true, "ag"));
    for (const char* t : {"c", "s"}) EXPECT_FALSE(tipo_ammesso(true, t)) << t;
}

TEST_F(ManualDueDates, AFailedInsertUsesNoNumber) {
    const std::string prima = stato_registri();
    // A write that fails on its own, not as a key already taken.
    sql_anno("CREATE TRIGGER blocca BEFORE INSERT ON sd BEGIN INSERT INTO assente VALUES (1); END;");
    RisultatoManuale r = registra_scadenza_manuale(ctx, cliente());
    EXPECT_EQ(r.esito, EsitoManuale::Fallita);
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  1139"), std::string::npos) << amb.messaggi.tutto();
    // The counter moves together with the entry, so a failed insert must leave neither a row nor a
    // gap in the numbers.
    EXPECT_EQ(stato_registri(), prima);
}

}  // namespace

namespace {

TEST(ManualDueDatesConcurrency, TwoProcessesNeverShareAnEntryNumber) {
    test::ScadenzarioProva p;
    const int32_t prima = p.contatore("scaclird");
    pid_t a = test::avvia_processo({DUEDATES_WORKER, p.amb.dir.dir(), "100"});
    // Started before the first is waited for, so that the two overlap.
    pid_t b = test::avvia_processo({DUEDATES_WORKER, p.amb.dir.dir(), "100"});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    // Two times 100 entries. If both processes took the same number, the counter would end below
    // this or the set below would hold fewer than 200 keys.
    EXPECT_EQ(p.contatore("scaclird"), prima + 200);
    std::set<std::string> chiavi;
    for (const auto& [chiave, r] : p.tutti(core::SCADENZE_CLIENTI_RD)) chiavi.insert(chiave);
    EXPECT_EQ(chiavi.size(), 200u);
}

TEST(PaymentTermsConcurrency, TwoProcessesRegisterEachDescriptionOnce) {
    test::ScadenzarioProva p;
    // The terms already present are removed, so that the keys can be expected to run from 1 and
    // the count to be exactly 60.
    for (const std::string& d : accounts::condizioni_pagamento(p.ctx)) ASSERT_TRUE(duedates::elimina_condizione(p.ctx, d));
    pid_t a = test::avvia_processo({DUEDATES_WORKER, p.amb.dir.dir(), "60", "condizioni"});
    pid_t b = test::avvia_processo({DUEDATES_WORKER, p.amb.dir.dir(), "60", "condizioni"});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(test::attendi_processo(a), 0);
    EXPECT_EQ(test::attendi_processo(b), 0);
    auto termini = p.tutti(core::CONDIZIONI_PAGAMENTO);
    // Both workers try "T 1" to "T 60", 120 attempts in all; the one that comes second is refused,
    // which the worker counts as success.
    ASSERT_EQ(termini.size(), 60u);
    std::set<std::string> descrizioni;
    for (std::size_t i = 0; i < termini.size(); ++i) {
        // Keys run without gaps from 0001 to 0060, so a refused description uses up no number.
        EXPECT_EQ(termini[i].first, core::chiave_con_zeri(static_cast<int64_t>(i) + 1, 4));
        descrizioni.insert(termini[i].second.descrizione);
    }
    EXPECT_EQ(descrizioni.size(), 60u);
}

}  // namespace
