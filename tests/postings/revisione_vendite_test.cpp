// Revision and deletion of a posted sales invoice, and the deferred-VAT saves: what a re-post and a deletion leave
// in every file, the refusals that leave everything as it was, and the due dates and deferred-VAT items matched to
// their own document only.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "accounts/iva_sospesa.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "duedates/scadenze.h"
#include "journal/movimenti.h"
#include "postings/revisione_vendite.h"
#include "postings/vendite_prova.h"
#include "vat/stampe_per_sempre.h"
#include "support/archivi_prova.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;

// Each test posts an invoice into a fresh store, reads it back as a FatturaRegistrata, then
// re-saves or deletes it through that copy and looks at the files left behind. The loaded copy is
// what links the steps: it tells the engine which posting to replace, so it must be read after the
// posting exists and read again after each successful re-save, because a re-save moves the posting
// to a new number. Refusals are proved by comparing snapshots of the stored files taken before and
// after the attempt. The helpers hide the loading and saving, so a test states just the change it
// makes and what should remain.
struct SalesRevision : ::testing::Test, test::VenditeProva {
    std::string dati_di(const char* f) {
        return test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
    }
    // A file that doesn't exist yet reads as an empty string, so a before-and-after comparison
    // also holds when neither moment has the file, and fails if the step between them creates it
    // with some content.
    std::string dati_azienda(const char* f) {
        return amb.store.esiste(core::NomeArchivio::di_azienda("AB", f))
                   ? test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", f))
                   : std::string{};
    }
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be
    // used in a function that returns one. A failed save therefore still hands back whatever
    // number it has, and the test goes on with it. The invoice is taken by value, so callers can
    // keep altering their own copy.
    std::string posta(FatturaVendita f, Variante v = Variante::Fattura) {
        auto r = registra_fattura(ctx, f, v);
        EXPECT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        return r.numero;
    }
    // The variant matters at load as well as at save: the same posting read for the deferred-VAT
    // revision comes back with `sospese` set even when the invoice itself isn't deferred.
    FatturaRegistrata carica(const std::string& numero, Variante v = Variante::Revisione) {
        FatturaRegistrata f;
        EXPECT_EQ(carica_fattura(ctx, numero, v, f), core::STATO_OK);
        return f;
    }
    // The pointer to the loaded posting is what separates a revision from a new invoice: `posta`
    // calls the same function without it. The edited invoice travels separately by value, so `o`
    // keeps describing the posting as it was read and can serve for several attempts.
    RisultatoVendita rivedi(const FatturaRegistrata& o, FatturaVendita f, Variante v = Variante::Revisione) {
        return registra_fattura(ctx, f, v, &o);
    }
    // Journal lines have keys of their own and share just the posting number, so the lines of one
    // posting are found by scanning the whole journal. An empty result means that the posting is
    // gone.
    std::vector<core::RecMovContabile> righe_di(const std::string& numero) {
        std::vector<core::RecMovContabile> v;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_registrazione == numero) v.push_back(r);
        return v;
    }
};

TEST_F(SalesRevision, LoadShowsThePostingAndChangesNothing) {
    FatturaVendita posta_f = esempio();
    // Clears the sample's own rows first; otherwise its row 0 would remain beside the three set
    // below and both the packing and the total would differ.
    posta_f.righe = {};
    // Rows typed in rows 1, 3 and 5 come back packed from row 0.
    posta_f.righe[1] = riga("Ricavi vendite", "100", "22", "22");
    posta_f.righe[3] = riga("Ricavi vendite", "50", "10", "5");
    posta_f.righe[5] = riga("Ricavi vendite", "1000", "22", "220");
    // 100 + 22, 50 + 5 and 1000 + 220 make 1397, the figure expected back from the customer line.
    posta_f.totale = ricalcola_totale(posta_f.righe);
    const std::string numero = posta(posta_f);
    const std::string prima = stato_archivi();

    FatturaRegistrata o = carica(numero);
    const FatturaVendita& f = o.fattura;
    EXPECT_EQ(std::tie(f.data_registrazione, f.numero, f.data_documento, f.descrizione, f.cliente, f.sezione),
              std::make_tuple("20/03/2024", "42", "15/03/2024", "Fattura vendita", "Bianchi Srl", "1"));
    EXPECT_EQ(f.totale, euro("1397"));  // the customer line's debit
    EXPECT_FALSE(f.differita);
    EXPECT_EQ(std::tie(f.righe[0].controp, f.righe[0].codiva), std::make_tuple("Ricavi vendite", "22"));
    EXPECT_EQ(f.righe[1].imponibile, euro("50"));
    EXPECT_EQ(f.righe[1].importoiva, euro("5"));
    EXPECT_EQ(f.righe[2].importoiva, euro("220"));
    // Three rows were typed, so row 3 is the first empty one. A load that kept the typed positions
    // would leave row 0 empty and fill row 3.
    EXPECT_TRUE(f.righe[3].controp.empty());
    EXPECT_EQ(std::tie(o.sezione, o.numero5, o.data_documento, o.codice_cliente),
              std::make_tuple("1", "00042", "20240315", bianchi));
    EXPECT_FALSE(o.incassata);
    // The invoice was posted with ordinary VAT, so the flag here comes from the variant it is
    // loaded with, not from anything stored.
    EXPECT_TRUE(carica(numero, Variante::RevisioneDifferita).sospese);
    EXPECT_EQ(stato_archivi(), prima);
}

TEST_F(SalesRevision, MoreEntryRowsThanTheFormHoldsLoadTheFirstNine) {
    // A posting whose entry rows came from elsewhere: ten of them under one number.
    journal::Movimento m;
    m.data_registrazione = "20240320";
    m.tipo_documento = journal::CAUSALE_FATTURA_VENDITA;
    journal::RigaMovimento cliente, conto;
    cliente.codice_conto = bianchi;
    cliente.dare = euro("10");
    conto.codice_conto = ricavi;
    conto.avere = euro("10");
    for (auto* r : {&cliente, &conto}) {
        r->numero_documento = "000042";
        r->data_documento = "20240315";
        r->registro_iva = "1";
    }
    // One debit and one credit of 10 keep the posting balanced. The ten entry rows add up to 55
    // and play no part in that balance.
    m.righe = {cliente, conto};
    // The taxable amounts run from 1 to 10, so each row's amount tells its place: the ninth form
    // row must show 9, and the row worth 10 is the one reported by `righe_eccedenti` instead of
    // being loaded.
    for (int i = 1; i <= 10; ++i) m.righe_documento.push_back({"Ricavi vendite", " " + std::to_string(i), "22", " 0"});
    std::string numero;
    journal::PrimaNota pn(ctx);
    ASSERT_EQ(pn.registra(m, numero), core::STATO_OK);

    FatturaRegistrata o = carica(numero);
    EXPECT_TRUE(o.righe_eccedenti);
    EXPECT_EQ(o.fattura.righe[8].imponibile, euro("9"));
    EXPECT_FALSE(carica(numero).fattura.righe[0].controp.empty());
}

TEST_F(SalesRevision, UnchangedResaveTakesNewNumbersAndKeepsTheOldEntryRows) {
    ASSERT_EQ(posta(esempio()), "501");
    // Taken with one posting in place. The re-save takes the old amounts off the accounts and adds
    // the same ones back, so the file must come out byte for byte the same; a missing reversal
    // would double the totals.
    const std::string piano_dopo_una = dati_di("pc");
    const std::string nx = dati_azienda("nx"), dx = dati_azienda("dx");

    FatturaRegistrata o = carica("501");
    auto r = rivedi(o, o.fattura);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    // The first posting's three journal lines took 501 to 503, and a posting is numbered after its
    // first line, so the replacement starts at 504. The old numbers aren't used again.
    EXPECT_EQ(r.numero, "504");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    const char* chiavi[] = {"00000504", "00000505", "00000506"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mc[i].first, chiavi[i]);
        EXPECT_EQ(mc[i].second.numero_registrazione, "504");
    }
    EXPECT_DOUBLE_EQ(mc[0].second.importo_dare, 177);
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    EXPECT_EQ(iv[0].first, " 44");
    EXPECT_EQ(iv[1].first, " 45");
    // The register lines get new keys, 44 and 45, but the invoice's own key stays: section 1
    // followed by 00042.
    for (const auto& [k, l] : iv) EXPECT_EQ(l.chiave_registro_numero, "100042");
    EXPECT_DOUBLE_EQ(iv[0].second.imposta, 22);
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    // Two rows for each save: those of 501 outlive their posting, so a reader has to pick rows by
    // posting number and can't assume that the file holds just the current ones.
    ASSERT_EQ(tt.size(), 4u);
    EXPECT_EQ(std::tie(tt[0].first, tt[0].second.numero_registrazione), std::make_tuple(" 901", "501"));
    EXPECT_EQ(std::tie(tt[1].first, tt[1].second.numero_registrazione), std::make_tuple(" 902", "501"));
    EXPECT_EQ(std::tie(tt[2].first, tt[2].second.numero_registrazione), std::make_tuple(" 903", "504"));
    EXPECT_EQ(std::tie(tt[3].first, tt[3].second.numero_registrazione), std::make_tuple(" 904", "504"));
    // The counters stand at the last number used: 506 for the third new journal line, 45 for the
    // second register line, 904 for the fourth entry row.
    EXPECT_EQ(std::make_tuple(contatore("mc"), contatore("iv"), contatore("dati")), std::make_tuple(506, 45, 904));
    EXPECT_EQ(dati_di("pc"), piano_dopo_una);
    EXPECT_EQ(dati_azienda("nx"), nx);
    EXPECT_EQ(dati_azienda("dx"), dx);

    // The revised posting revises again: the entry rows read are its own.
    FatturaRegistrata di_nuovo = carica("504");
    EXPECT_EQ(di_nuovo.fattura.righe[1].imponibile, euro("50"));
    // An empty third row shows that the load took the two rows of 504 and not the four now in the
    // file.
    EXPECT_TRUE(di_nuovo.fattura.righe[2].controp.empty());
}

TEST_F(SalesRevision, DeletionRestoresTheTotalsAndKeepsEntryRowsAndCounters) {
    // Read before the posting, unlike the two snapshots below: deletion must bring the totals back
    // to this state, while counters and entry rows must stay as the posting left them.
    const std::string piano_prima = dati_di("pc");
    ASSERT_EQ(posta(esempio()), "501");
    const std::string contatori = dati_di("pr");
    const std::string righe = dati_di("tt");

    EXPECT_EQ(elimina_fattura(ctx, carica("501")), journal::EsitoMovimento::Fatto);
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    EXPECT_EQ(dati_di("pc"), piano_prima);
    // Numbers given out aren't handed back, so the next posting can't take the number that the
    // surviving entry rows still carry.
    EXPECT_EQ(dati_di("pr"), contatori);
    EXPECT_EQ(dati_di("tt"), righe);
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();
}

TEST_F(SalesRevision, PostingChangedSinceItWasReadIsLeftAlone) {
    posta(esempio());
    // Both copies are read from 501 before either is saved. The save through `altra` replaces 501
    // with a new posting, which leaves `vecchia` describing one that no longer stands.
    FatturaRegistrata vecchia = carica("501");
    // Another user revises it first.
    FatturaRegistrata altra = carica("501");
    ASSERT_EQ(rivedi(altra, altra.fattura).esito, EsitoVendita::Registrata);
    // The state to preserve is the one after the other user's revision, so this is read after that
    // save and before the two stale attempts.
    const std::string dopo = stato_archivi();

    auto r = rivedi(vecchia, vecchia.fattura);
    EXPECT_EQ(r.esito, EsitoVendita::Rifiutata);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, journal::MSG_REGISTRAZIONE_MODIFICATA);
    // The same stale copy is reported in two ways: a save returns the message in its result, while
    // a deletion returns `Cambiato` and shows the message to the user.
    EXPECT_EQ(elimina_fattura(ctx, vecchia), journal::EsitoMovimento::Cambiato);
    EXPECT_NE(amb.messaggi.tutto().find(journal::MSG_REGISTRAZIONE_MODIFICATA), std::string::npos);
    EXPECT_EQ(stato_archivi(), dopo);
}

TEST_F(SalesRevision, RefusedResavesRemoveAndWriteNothing) {
    posta(esempio());
    FatturaVendita f43 = esempio();
    f43.numero = "43";
    // Invoice 43 in section 1 gives the first refusal its duplicate. Invoice 42 in section 2 must
    // cause none, since numbers are unique within a section.
    posta(f43);
    FatturaVendita altra_sezione = esempio();
    altra_sezione.sezione = "2";
    posta(altra_sezione);
    FatturaRegistrata o = carica("501");

    struct Caso {
        const char* nome;
        std::function<void(FatturaVendita&)> cambia;
        ErroreFattura atteso;
    };
    // Built with the old account name, because that is the name the loaded rows still carry when
    // the rename case saves them.
    const std::string mancante = messaggio_sottoconto_mancante("Ricavi vendite");
    auto rinomina = [&](FatturaVendita&) {
        // The account renamed since the invoice was posted.
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        ASSERT_EQ(accounts::varia_voce(ctx, ricavi, "Ricavi vendite", "Ricavi vendite", "Ricavi delle vendite", {}),
                  accounts::EsitoVariazione::Variata);
    };
    // The rename must stay last: it changes the stored account, so a case after it would meet the
    // missing account as well, and the save after the loop relies on the new name. The expected
    // error also places the cursor: the unknown code is put in `righe[1]`, so field `codiva` of
    // row 1 is expected.
    const Caso casi[] = {
        {"number taken in the section", [](FatturaVendita& f) { f.numero = "43"; },
         {MSG_FATTURA_REGISTRATA, 48, "Errore", Campo::text2}},
        {"customer emptied", [](FatturaVendita& f) { f.cliente.clear(); },
         {MSG_NO_CLIENTE, 48, "Errore", Campo::text5}},
        {"date outside the year", [](FatturaVendita& f) { f.data_registrazione = "20/03/2025"; },
         {std::string(core::MSG_DATA_NON_VALIDA) + ": la data non è nell'anno di lavoro 2024", 48, "Errore", Campo::Text1}},
        {"code not in the table", [](FatturaVendita& f) { f.righe[1].codiva = "Q9"; }, {"", 48, "", Campo::codiva, 1}},
        {"account renamed", rinomina, {mancante, 48, "", Campo::Nessuno, -1, false}},
    };
    for (const Caso& c : casi) {
        FatturaVendita f = o.fattura;
        c.cambia(f);
        // Read after the change is applied, not before, because the rename case writes to the
        // files itself. What must leave no trace is the save.
        const std::string prima = stato_archivi();
        auto r = rivedi(o, f);
        EXPECT_EQ(r.esito, EsitoVendita::Rifiutata) << c.nome;
        ASSERT_TRUE(r.errore) << c.nome;
        EXPECT_EQ(*r.errore, c.atteso) << c.nome << ": " << r.errore->messaggio;
        EXPECT_EQ(stato_archivi(), prima) << c.nome;
    }

    // With the account's new name the invoice re-saves although invoice 42 of section 2 exists, and a
    // registration date before the document's passes.
    FatturaVendita f = o.fattura;
    // Both sample rows use the renamed account, so both need the new name for the save to pass.
    f.righe[0].controp = f.righe[1].controp = "Ricavi delle vendite";
    f.data_registrazione = "14/03/2024";
    auto r = rivedi(o, f);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(righe_di(r.numero).size(), 3u);
    EXPECT_TRUE(righe_di("501").empty());
    // The own number passes the check of the number field; another invoice's does not.
    EXPECT_FALSE(fattura_registrata(ctx, "1", "42", "100042"));
    // The last argument is the key of the invoice being revised, which the search passes over.
    // Invoice 42 is stored again by now, so without that exclusion the check above would find it;
    // 43 has another key and is still found.
    EXPECT_TRUE(fattura_registrata(ctx, "1", "43", "100042"));
}

// March of the sales register printed for good: the invoice it printed keeps what the register printed (its
// amount, its dates), and stays; a new description goes.
TEST_F(SalesRevision, AnInvoiceARegisterPrintedForGoodKeepsWhatWasPrinted) {
    const std::string numero = posta(esempio());
    ASSERT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Vendite, "03"), core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    // The refusals below are checked from the first character of the messages, so anything said
    // while printing has to be cleared first.
    amb.messaggi.azzera();
    const std::string prima = stato_archivi();
    const std::string rifiuto = "Fattura n. 42 del 15/03/2024, registrata il 20/03/2024 è nella stampa in definitivo "
                                "del registro iva vendite (sezione 1) di Marzo (l'ultimo mese stampato è Marzo)";
    for (const auto& [nome, cambia] : std::vector<std::pair<const char*, std::function<void(FatturaVendita&)>>>{
             {"amount", [](FatturaVendita& f) {
                  f.righe[0] = riga("Ricavi vendite", "200", "22", "44");
                  // The total follows the row, 200 + 44 + 50 + 5 = 299, so the invoice agrees with
                  // itself and the printed register is what stops it.
                  f.totale = ricalcola_totale(f.righe);
              }},
             {"date", [](FatturaVendita& f) { f.data_documento = "16/03/2024"; }}}) {
        SCOPED_TRACE(nome);
        const FatturaRegistrata o = carica(numero);
        FatturaVendita f = o.fattura;
        cambia(f);
        // `Fallita`, not `Rifiutata`: this refusal reaches the user through the messages, which is
        // why the text is looked for there and not in the result's error.
        EXPECT_EQ(rivedi(o, f).esito, EsitoVendita::Fallita);
        // Compares just the opening, which names the invoice and the print; whatever follows it in
        // the message is left free.
        EXPECT_EQ(amb.messaggi.tutto().substr(0, rifiuto.size()), rifiuto) << amb.messaggi.tutto();
        EXPECT_EQ(stato_archivi(), prima);
        amb.messaggi.azzera();
    }
    EXPECT_EQ(elimina_fattura(ctx, carica(numero)), journal::EsitoMovimento::Fallito);
    EXPECT_EQ(amb.messaggi.tutto().substr(0, rifiuto.size()), rifiuto) << amb.messaggi.tutto();
    EXPECT_EQ(stato_archivi(), prima);
    amb.messaggi.azzera();

    const FatturaRegistrata o = carica(numero);
    FatturaVendita f = o.fattura;
    f.descrizione = "Vendita di marzo";
    // Succeeds on the same printed invoice, since the amounts and dates that the register shows
    // are unchanged.
    EXPECT_EQ(rivedi(o, f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
}

TEST_F(SalesRevision, DueDatesOfTheDocumentOnlyAndOnlyWhenAsked) {
    FatturaVendita f = esempio();
    f.cliente = "Verdi Spa";
    const std::string numero = posta(f);
    ASSERT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 3u);
    // Another document of the same customer and number, on another date (a credit note's due date).
    ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, "Verdi Spa", -50, "100042", "20240101"),
              core::STATO_OK);
    ASSERT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 4u);

    FatturaRegistrata o = carica(numero);
    FatturaVendita senza = o.fattura;
    // Not asking for due dates still removes the old ones: the three of 15/03/2024 go and none
    // replace them, leaving the one of 01/01/2024.
    senza.scadenze = false;
    auto r = rivedi(o, senza);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    auto sd = tutti(core::SCADENZE_CLIENTI_RD);
    ASSERT_EQ(sd.size(), 1u);
    EXPECT_EQ(sd[0].second.data_documento, "20240101");

    FatturaRegistrata o2 = carica(r.numero);
    ASSERT_EQ(rivedi(o2, o2.fattura).esito, EsitoVendita::Registrata);
    // The loaded invoice asks for due dates again although its posting had none, so three are made
    // and 1 + 3 gives 4.
    EXPECT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 4u);
}

TEST_F(SalesRevision, CollectedInvoiceIsToldAtLoad) {
    FatturaVendita f = esempio();
    f.cliente = "Verdi Spa";
    const std::string numero = posta(f);
    // The unmarked case comes first, so the later true can come just from the reference written
    // into the instalment.
    EXPECT_FALSE(carica(numero).incassata);
    // The first instalment collected (as the collection posting marks it).
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    core::RecScadenzaClienteRd rata;
    ASSERT_EQ(sd.leggi_uguale("00000011", rata), core::STATO_OK);
    // One instalment of the three with a collection reference is enough for the whole invoice to
    // count as collected.
    rata.riferimento_incasso = "00000777";
    ASSERT_EQ(test::scrivi_da_solo(sd, "00000011", rata, core::AGGIORNA), core::STATO_OK);
    EXPECT_TRUE(carica(numero).incassata);
}

TEST_F(SalesRevision, DeferredInvoiceTakesItsOwnItemsAlong) {
    FatturaVendita f = esempio();
    f.differita = true;
    const std::string numero = posta(f);
    ASSERT_EQ(tutti(core::IVA_SOSPESA).size(), 1u);
    // Last year's invoice 42 of section 1 left an item of its own.
    TestataVendita vecchia{"20/03/2023", "15/03/2023", "42", "1", bianchi, true};
    core::File<core::RecIvaSospesa> is;
    ASSERT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
    int32_t n = 0;
    ASSERT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, is, CHIAVE_CONTATORE_IS, core::FormatoChiave::Zeri8,
                                       voce_iva_sospesa(vecchia, euro("10"), euro("2,2"), euro("12,2")), 0, 0, n),
              core::STATO_OK);

    FatturaRegistrata o = carica(numero);
    EXPECT_TRUE(o.fattura.differita);
    EXPECT_TRUE(o.sospese);
    ASSERT_EQ(elimina_fattura(ctx, o), journal::EsitoMovimento::Fatto);
    auto voci = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(voci.size(), 1u);
    // The survivor is last year's item, so the deletion took one item and the right one.
    EXPECT_EQ(voci[0].second.data_documento, "20230315");

    // An ordinary invoice leaves the items alone, unless revised by the deferred-VAT revision.
    const std::string ordinaria = posta(esempio());
    EXPECT_FALSE(carica(ordinaria).sospese);
    EXPECT_TRUE(carica(ordinaria, Variante::RevisioneDifferita).sospese);
}

TEST_F(SalesRevision, DeferredVatFormPostsOneItemForTheWholeInvoice) {
    FatturaVendita f = esempio();
    f.righe[1] = riga("Ricavi vendite", "50", "E", "0");
    f.totale = ricalcola_totale(f.righe);
    auto r = registra_fattura(ctx, f, Variante::Differita);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    // The flag is on each of the three journal lines, customer and revenue included, not just on
    // the VAT line.
    for (const auto& [k, l] : mc) EXPECT_EQ(l.iva_differita, 2) << k;
    EXPECT_EQ(mc[2].second.codice_conto, CONTO_IVA_ESIGIBILITA_DIFFERITA);
    auto iv = tutti(core::IVA_VENDITE);
    ASSERT_EQ(iv.size(), 2u);
    // The register is chosen row by row: the row with 22 of VAT goes to "1x", while the exempt row
    // has no VAT to defer and stays in "1".
    EXPECT_EQ(iv[0].second.registro, "1x");
    EXPECT_EQ(iv[1].second.registro, "1");
    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    EXPECT_EQ(is[0].first, "00001001");
    // 100 + 50 taxable, 22 of VAT and 172 in total: one item sums the rows, although they fall in
    // two registers.
    EXPECT_DOUBLE_EQ(is[0].second.imponibile, 150);  // the exempt row too
    EXPECT_DOUBLE_EQ(is[0].second.imposta, 22);
    EXPECT_DOUBLE_EQ(is[0].second.totale_documento, 172);
    EXPECT_EQ(is[0].second.data_incasso, "");

    // A customer with three instalments: due dates, and still one item.
    f.numero = "43";
    f.cliente = "Verdi Spa";
    ASSERT_EQ(registra_fattura(ctx, f, Variante::Differita).esito, EsitoVendita::Registrata);
    EXPECT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 3u);
    EXPECT_EQ(tutti(core::IVA_SOSPESA).size(), 2u);
    // The first item took 1001 and this invoice 1002. Three instalments don't make three items.
    EXPECT_EQ(contatore("is"), 1002);

    // Rows without any VAT: refused before anything is written.
    const std::string prima = stato_archivi();
    // A number not yet used, so that the refusal comes from the missing VAT and not from a
    // duplicate.
    f.numero = "44";
    f.righe = {};
    f.righe[0] = riga("Ricavi vendite", "50", "E", "0");
    f.totale = ricalcola_totale(f.righe);
    auto rifiuto = registra_fattura(ctx, f, Variante::Differita);
    EXPECT_EQ(rifiuto.esito, EsitoVendita::Rifiutata);
    ASSERT_TRUE(rifiuto.errore);
    EXPECT_EQ(*rifiuto.errore, (ErroreFattura{MSG_NESSUNA_IVA, 48, "Errore", Campo::Nessuno}));
    EXPECT_EQ(stato_archivi(), prima);
}

TEST_F(SalesRevision, DeferredRevisionRepostsAsTheDeferredForm) {
    FatturaVendita f = esempio();
    f.cliente = "Verdi Spa";
    const std::string numero = posta(f);
    FatturaRegistrata o = carica(numero, Variante::RevisioneDifferita);
    // Its save keeps the date-order check.
    FatturaVendita prima_del_documento = o.fattura;
    // One day before the document's 15/03/2024. The ordinary revision accepts this same date, so
    // the check depends on the variant.
    prima_del_documento.data_registrazione = "14/03/2024";
    auto r = rivedi(o, prima_del_documento, Variante::RevisioneDifferita);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, MSG_DATA_PRECEDENTE);

    // Starts again from the same loaded copy, which is still current because the refused save
    // replaced nothing.
    FatturaVendita senza = o.fattura;
    senza.scadenze = false;
    r = rivedi(o, senza, Variante::RevisioneDifferita);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    for (const auto& l : righe_di(r.numero)) EXPECT_EQ(l.iva_differita, 2);
    EXPECT_TRUE(tutti(core::SCADENZE_CLIENTI_RD).empty());
    auto is = tutti(core::IVA_SOSPESA);
    ASSERT_EQ(is.size(), 1u);
    // The ordinary posting had no item; the revision creates one for 22 + 5 = 27. Both rows carry
    // VAT, so both register lines move to "1x", unlike the invoice with an exempt row.
    EXPECT_DOUBLE_EQ(is[0].second.imposta, 27);
    for (const auto& [k, l] : tutti(core::IVA_VENDITE)) EXPECT_EQ(l.registro, "1x");

    // Revised again, its item is replaced, not added to.
    FatturaRegistrata o2 = carica(r.numero, Variante::RevisioneDifferita);
    ASSERT_EQ(rivedi(o2, o2.fattura, Variante::RevisioneDifferita).esito, EsitoVendita::Registrata);
    EXPECT_EQ(tutti(core::IVA_SOSPESA).size(), 1u);
    EXPECT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 3u);
}

// An invoice registered at 22 % and 10 %, revised for its description alone after code 22 was given 10 % straight
// in its slot (a table an earlier version or a restore could leave): its lines keep the rates they carry.
TEST_F(SalesRevision, ADescriptionOnlyRevisionKeepsTheRateEachLineCarries) {
    const std::string numero = posta(esempio());
    core::File<core::RecCodiceIva>& civa = ctx.hnd_civa;
    core::RecCodiceIva ventidue;
    ASSERT_EQ(civa.leggi_uguale("01", ventidue), core::STATO_OK);
    // Makes sure that slot "01" really holds code 22 before its rate is overwritten; with another
    // code there, the test would pass without proving anything.
    ASSERT_EQ(ventidue.codice_iva, "22");
    ventidue.aliquota = 10;
    ASSERT_EQ(test::scrivi_da_solo(civa, "01", ventidue, core::SCRIVI), core::STATO_OK);

    FatturaRegistrata o = carica(numero);
    FatturaVendita f = o.fattura;
    f.descrizione = "Fattura vendita rivista";
    ASSERT_EQ(rivedi(o, f).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    std::map<std::string, std::string> aliquote;
    for (const auto& [k, r] : tutti(core::IVA_VENDITE)) aliquote[r.codice_iva] = r.aliquota;
    // Code 22 must still show 22. A re-save that took rates from the table would write 10 for both
    // codes, against the 22 of VAT on a taxable 100 that the line carries.
    EXPECT_EQ(aliquote, (std::map<std::string, std::string>{{"10", " 10"}, {"22", " 22"}}));
}

}  // namespace
