// Advances on an invoice without a screen: the two lines, the entry row and the item left open with its residue;
// the refusals that write nothing, in each side's order; an item changed since it was listed.
#include <gtest/gtest.h>

#include "postings/acconti.h"
#include "postings/incassi_prova.h"
#include "postings/revisione_incassi.h"

namespace {

using namespace postings;
using test::euro;

// GoogleTest builds a new fixture object for each test, so both items are entered again before
// every body. IncassiProva is a base class and is therefore constructed first, which is why the
// constructor below can already use its helpers.
struct Advances : ::testing::Test, test::IncassiProva {
    // ROSSI SPA: "100045" of 01/02 (1.000,00, sd key 11) and "100046" of 05/02 (500,00, key 12), both due 29/02.
    Advances() {
        // The order of these two calls matters: the tests pick the 1.000,00 item by key 00000011
        // and the 500,00 item by 00000012, so swapping them would hand each test the other
        // invoice.
        scadenza("ROSSI SPA", "1000", "100045", "20240201");
        scadenza("ROSSI SPA", "500", "100046", "20240205");
    }
    // An advance of 300 on the item keyed `chiave`, chosen from the list after the amount was typed.
    Acconto acconto(const Lato& lato, const std::string& parte, const std::string& chiave, const char* importo = "300") {
        Acconto f;
        // Assigns just the Incasso part of the form. The item, the residue and the new due date
        // belong to Acconto, keep their defaults here and are set below.
        static_cast<Incasso&>(f) = movimento(lato, parte, importo);
        f.numero = "7";
        // The document date is left blank on purpose; the first test still expects 20240315 on the
        // posted line.
        f.data_documento = "";
        // An advance names its invoice through the chosen item, not through typed rows.
        f.righe.clear();
        // The list is read from the archives at each call, and the form keeps a copy of the item
        // as it stood then. The last test relies on this to hold copies that have gone stale.
        for (const Partita& p : voci_partite_aperte(ctx, lato, accounts::cerca_voce(ctx, parte)->codice))
            if (p.chiave == chiave) f.partita = p;
        // An EXPECT records the failure and carries on, so the next line has to test the item
        // again before dereferencing it.
        EXPECT_TRUE(f.partita) << chiave;
        // The residue is the item less the amount: 1.000 less 300 proposes 700.
        if (f.partita) f.residuo = residuo_proposto(*f.partita, f.importo);
        f.scadenza = "30/04/2024";
        return f;
    }
};

TEST_F(Advances, AdvanceWritesTwoLinesAndLeavesTheResidueOpen) {
    Acconto f = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000011");
    EXPECT_EQ(f.residuo, euro("700"));
    auto r = registra_acconto(ctx, lato_acconto_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // The registration takes the number of its first line: 101 is line key 00000101 without the
    // padding, and the second line, 00000102, carries 101 as well.
    EXPECT_EQ(r.numero, "101");
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 2u);
    const auto& [k1, l1] = mc[0];
    const auto& [k2, l2] = mc[1];
    EXPECT_EQ(k1, "00000101");
    EXPECT_EQ(l1.codice_conto, banca);
    EXPECT_DOUBLE_EQ(l1.importo_dare, 300);
    // A collection's number is padded to six digits, so "7" becomes 000007. The journal key below
    // is the registration date followed by that number.
    EXPECT_EQ(l1.numero_documento, "000007");
    EXPECT_EQ(l1.data_documento, "20240315");
    EXPECT_EQ(l1.riferimento_partita, banca + "20240315000007");
    EXPECT_EQ(l1.chiave_giornale, "20240315000007");
    EXPECT_EQ(k2, "00000102");
    EXPECT_EQ(l2.codice_conto, rossi);
    EXPECT_DOUBLE_EQ(l2.importo_avere, 300);
    // The customer's line refers to the invoice (account, invoice date, number) while the bank's
    // line refers to the advance's own document. This ties the 300 to the item it reduces.
    EXPECT_EQ(l2.riferimento_partita, rossi + "20240201000045");
    for (const auto& [k, l] : mc) {
        EXPECT_EQ(l.numero_registrazione, "101");
        EXPECT_EQ(l.tipo_documento, "if");
        EXPECT_EQ(l.descrizione, "Incasso fattura");
    }
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 1u);
    EXPECT_EQ(tt[0].first, " 341");
    EXPECT_EQ(tt[0].second.colonna_1, "45");
    EXPECT_EQ(tt[0].second.colonna_2, "01/02/2024");
    EXPECT_EQ(tt[0].second.colonna_3, "300,00");
    EXPECT_EQ(tt[0].second.colonna_4, "");

    auto sd = per_chiave(core::SCADENZE_CLIENTI_RD);
    // The item stays open under its old key, with 1.000 less 300 left on it. The combined customer
    // and due date key must change together with the date, or the list would still sort the item
    // under 29/02.
    EXPECT_DOUBLE_EQ(sd["00000011"].importo, 700);
    EXPECT_EQ(sd["00000011"].data_scadenza, "20240430");
    EXPECT_EQ(sd["00000011"].chiave_cliente_scadenza, rossi + "20240430");
    // An empty reference marks the item as still to be collected; the last test shows a closed one
    // carrying its collection date.
    EXPECT_EQ(sd["00000011"].riferimento_incasso, "");
    EXPECT_EQ(ultima_contropartita(ctx, lato_acconto_incasso(), rossi), "Banca Popolare");
    core::RecPianoConti conto;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(rossi, conto), core::STATO_OK);
    EXPECT_DOUBLE_EQ(conto.progressivo_avere, 300);
    // The item now comes after the other one, by its new due date.
    auto righe = partite_aperte(ctx, lato_acconto_incasso(), rossi);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[1], "45      01/02/2024         700,00   30/04/2024          00000011");

    // A second advance finds the residue.
    Acconto g = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000011", "200");
    // The residue starts from the stored 700, giving 500; starting from the original 1.000 would
    // give 800.
    EXPECT_EQ(g.residuo, euro("500"));
}

// An advance is reopened as an ordinary collection with one row and saved again unchanged. The due
// date file must come out identical, since the item already lost its 300 when the advance was
// posted.
TEST_F(Advances, RevisionLoadsTheAdvanceAsOneRowAndLeavesTheItemAsItIs) {
    Acconto f = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000011");
    auto r = registra_acconto(ctx, lato_acconto_incasso(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    // Taken after the advance, so it holds the item at 700 due 30/04. Taking the 300 off again, or
    // closing the item, would make the final comparison fail.
    const std::string scadenze = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "sd"));
    IncassoRegistrato o;
    ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), r.numero, o), core::STATO_OK);
    EXPECT_EQ(o.incasso.parte, "ROSSI SPA");
    EXPECT_EQ(o.incasso.numero, "7");
    EXPECT_EQ(o.incasso.righe[0].nfatt, "45");
    EXPECT_EQ(o.incasso.righe[0].dfatt, "01/02/2024");
    EXPECT_EQ(o.incasso.righe[0].impfatt, euro("300"));
    EXPECT_TRUE(o.incasso.righe[0].testo_abbuono.empty());
    EXPECT_TRUE(o.incasso.righe[1].testo_impfatt.empty());
    // Handing over the loaded movement along with the form makes this save a revision of that
    // posting.
    ASSERT_EQ(registra_incasso(ctx, lato_revisione_incasso(), o.incasso, &o.movimento).esito, EsitoIncasso::Registrato)
        << amb.messaggi.tutto();
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "sd")), scadenze);
}

// The same path on the supplier's side, with the columns swapped: the bank is credited 200 and the
// supplier debited 200. The number may hold letters here and is not padded, whereas a collection
// refuses "7a".
TEST_F(Advances, PaymentAdvanceMirrorsTheCollection) {
    scadenza("NERI FORNITURE SRL", "500", "FT 3/B", "20240201");
    // The key is looked up because this item is added after the fixture's own. If the list were
    // empty, at() would throw and fail the test.
    const std::string chiave = voci_partite_aperte(ctx, lato_acconto_pagamento(), neri).at(0).chiave;
    Acconto f = acconto(lato_acconto_pagamento(), "NERI FORNITURE SRL", chiave, "200");
    f.numero = "P-1";
    auto r = registra_acconto(ctx, lato_acconto_pagamento(), f);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 2u);
    EXPECT_DOUBLE_EQ(mc[0].second.importo_avere, 200);
    EXPECT_EQ(mc[0].second.numero_documento, "P-1");
    EXPECT_EQ(mc[0].second.chiave_giornale, "2024031599990");
    EXPECT_EQ(mc[1].second.codice_conto, neri);
    EXPECT_DOUBLE_EQ(mc[1].second.importo_dare, 200);
    EXPECT_EQ(mc[1].second.riferimento_partita, neri + "20240201FT 3/B");
    EXPECT_EQ(mc[1].second.tipo_documento, "pf");
    for (const auto& [k, s] : tutti(core::SCADENZE_FORNITORI)) {
        // 500 less the advance of 200, due on the new date and still without a payment reference.
        EXPECT_DOUBLE_EQ(s.importo, 300);
        EXPECT_EQ(s.chiave_fornitore_scadenza, neri + "20240430");
        EXPECT_EQ(s.riferimento_pagamento, "");
    }
    EXPECT_EQ(ultima_contropartita(ctx, lato_acconto_pagamento(), neri), "Banca Popolare");
}

// Each case starts from an advance that would be accepted, spoils it, and expects one exact error
// with the archives unchanged.
TEST_F(Advances, RefusedAdvancesWriteNothing) {
    // The last value says that the save has already shown the refusal itself, so one message call
    // is expected. The other cases return their error unshown, and the count must be zero.
    const ErroreIncasso data_mostrata{{}, {}, CampoIncasso::text11, -1, true};
    struct Caso {
        const char* nome;
        const Lato& lato;
        std::function<void(Acconto&)> cambia;
        ErroreIncasso atteso;
    };
    const Lato& i = lato_acconto_incasso();
    const Lato& p = lato_acconto_pagamento();
    // With both the item and the counter-account missing, the error returned reveals which check
    // runs first: the invoice on a collection, the counter-account on a payment.
    auto niente = [](Acconto& f) {
        f.partita.reset();
        f.contropartita.clear();
    };
    const std::vector<Caso> casi = {
        {"registration before the document", i, [](Acconto& f) { f.data_documento = "16/03/2024"; },
         {MSG_DATA_PRECEDENTE, "", CampoIncasso::Nessuno}},
        {"no customer", i, [](Acconto& f) { f.parte.clear(); }, {MSG_NO_CLIENTE, "Errore", CampoIncasso::text5}},
        {"no item nor counter-account, collection", i, niente, {MSG_NO_FATTURA, "Errore", CampoIncasso::Nessuno}},
        {"no item nor counter-account, payment", p, niente, {MSG_NO_CONTROPARTITA, "Errore", CampoIncasso::text7}},
        {"no amount", i, [](Acconto& f) { f.importo = {}; },
         {MSG_NO_IMPORTO_INCASSATO, "Errore", CampoIncasso::text6}},
        {"amount taking the whole item", i, [](Acconto& f) { f.residuo = {}; },
         {messaggio_no_residuo(i), "Errore", CampoIncasso::Nessuno}},
        {"negative residue", i, [](Acconto& f) { f.residuo = euro("-1"); },
         {messaggio_no_residuo(i), "Errore", CampoIncasso::Nessuno}},
        {"a credit note", i, [](Acconto& f) { f.partita->importo = euro("-200"); },
         {messaggio_nota_credito(i), "Errore", CampoIncasso::Nessuno}},
        {"untouched due date", i, [](Acconto& f) { f.scadenza = "__/__/____"; }, data_mostrata},
        {"impossible due date", i, [](Acconto& f) { f.scadenza = "31/04/2024"; }, data_mostrata},
        {"supplier as the customer", i, [](Acconto& f) { f.parte = "NERI FORNITURE SRL"; },
         {{}, {}, CampoIncasso::text5}},
        {"negative amount", i, [](Acconto& f) { f.importo = euro("-300"); }, {{}, {}, CampoIncasso::text6}},
        {"letters in the number", i, [](Acconto& f) { f.numero = "7a"; }, {{}, {}, CampoIncasso::text2}},
    };
    // Taken once before the loop, so whatever a refused case wrote would show up in that case and
    // in those after it.
    const std::string prima = archivi();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Acconto f = acconto(i, "ROSSI SPA", "00000011");
        // The form is built on the collection side and just the party is replaced. The item would
        // still be a customer's, but the one payment case drops it.
        if (!c.lato.incasso) static_cast<Incasso&>(f).parte = "NERI FORNITURE SRL";
        c.cambia(f);
        amb.messaggi.azzera();
        auto r = registra_acconto(ctx, c.lato, f);
        EXPECT_EQ(r.esito, EsitoIncasso::Rifiutato);
        ASSERT_TRUE(r.errore);
        EXPECT_EQ(*r.errore, c.atteso);
        EXPECT_EQ(amb.messaggi.chiamate.size(), c.atteso.mostrato ? 1u : 0u) << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
    }
}

// Another user takes an advance on the first item and collects the second one whole. The first is refused, to be
// chosen again; the second is asked about, naming when it was collected, and posted only once confirmed, the item
// left as the collection closed it.
TEST_F(Advances, ItemChangedSinceItWasListedIsRefusedAndOneClosedIsAskedAbout) {
    // All three forms are filled before anything is posted, so the first two keep the items as
    // first listed, at 1.000 and 500. Posting the third then brings the first item down to 700.
    Acconto cambiata = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000011");
    Acconto chiusa = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000012");
    Acconto altro = acconto(lato_acconto_incasso(), "ROSSI SPA", "00000011", "100");
    ASSERT_EQ(registra_acconto(ctx, lato_acconto_incasso(), altro).esito, EsitoIncasso::Registrato);
    Incasso incasso = movimento(lato_incasso(), "ROSSI SPA", "500");
    // A date other than the advance's, so that the question below can be seen to quote the day of
    // the collection.
    incasso.data_registrazione = "14/03/2024";
    incasso.righe[0] = riga("46", "05/02/2024", "500", "", "29/02/2024");
    ASSERT_EQ(registra_incasso(ctx, lato_incasso(), incasso).esito, EsitoIncasso::Registrato);
    const std::string dopo = archivi();
    amb.messaggi.azzera();

    auto r = registra_acconto(ctx, lato_acconto_incasso(), cambiata);
    EXPECT_EQ(r.esito, EsitoIncasso::Rifiutato);
    EXPECT_TRUE(r.partita_cambiata);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, MSG_PARTITA_CAMBIATA);

    r = registra_acconto(ctx, lato_acconto_incasso(), chiusa);
    // The save returns its warnings without showing a message; the caller turns them into the
    // question and decides.
    EXPECT_EQ(r.esito, EsitoIncasso::DaConfermare);
    EXPECT_FALSE(r.partita_cambiata);
    EXPECT_EQ(domanda_avvisi(lato_acconto_incasso(), r.avvisi),
              "La scadenza del 29/02/2024 della fattura 46 del 05/02/2024 risulta già incassata il 14/03/2024.\n"
              "La scadenza resta com'è. Registrare comunque l'acconto?");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(archivi(), dopo);

    // Giving back the very warnings that were returned is what confirms them, and the same form
    // then goes through.
    chiusa.confermati = r.avvisi;
    r = registra_acconto(ctx, lato_acconto_incasso(), chiusa);
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    int accrediti = 0;
    for (const auto& [k, l] : tutti(core::MOV_CONTABILI))
        accrediti += l.numero_registrazione == r.numero && l.codice_conto == rossi && l.importo_avere == 300;
    EXPECT_EQ(accrediti, 1);
    auto sd = per_chiave(core::SCADENZE_CLIENTI_RD);
    // The closed item keeps its amount, due date and collection date, although the advance
    // proposed a residue of 200 due 30/04.
    EXPECT_DOUBLE_EQ(sd["00000012"].importo, 500);
    EXPECT_EQ(sd["00000012"].data_scadenza, "20240229");
    EXPECT_EQ(sd["00000012"].riferimento_incasso, "20240314");
}

}  // namespace
