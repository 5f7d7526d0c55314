// A paid or collected document's parts are written by no path while its payment stands: its due dates changed or
// deleted, its credit note's due dates deleted, lines, items or due dates added to it, its register lines annulled,
// its item references changed; each refused before any question and again where it writes, naming the payment once
// and what to do, with nothing written. An open item carried into the next year is no payment of its own.
#include <gtest/gtest.h>

#include <functional>

#include "companies/nuovo_anno.h"
#include "duedates/manuale.h"
#include "duedates/registro.h"
#include "duedates/trasferimento.h"
#include "journal/altra_postazione.h"
#include "journal/annullamenti.h"
#include "journal/annullamento_riga.h"
#include "journal/pagamenti.h"
#include "journal/riferimenti.h"
#include "postings/iva_differita_prova.h"
#include "postings/note_credito.h"
#include "postings/revisione_incassi.h"
#include "postings/revisione_vendite.h"
#include "shell/scelta.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/registri_manuali.h"
#include "vat/stampe_per_sempre.h"

namespace {

using namespace postings;
using test::euro;

constexpr const char* ANNULLARE = "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\")";
constexpr const char* INCASSO_123 = "Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del "
                                    "15/03/2024 (ROSSI SPA): ";
constexpr const char* PAGAMENTO_104 = "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del "
                                      "11/02/2024 (NERI FORNITURE SRL): ";
constexpr const char* RIAPRE = ", che riapre l'Iva sospesa";

struct PaidDocumentGate : ::testing::Test, test::IvaDifferitaProva {
    std::string incasso, pagamento;  // the postings that paid the fixtures' documents

    // Everything a refused step could touch.
    std::string archivi() {
        std::string s = stato_archivi();
        for (const char* f : {"ia", "sf"})
            s += test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", "if")))
            s += test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "if"));
        return s;
    }
    // The invoice of `vendita_scadenza_incassata`, its collection in `incasso`.
    std::string vendita_incassata(const char* incassato = "610") {
        const std::string numero = vendita_scadenza_incassata({}, incassato);
        incasso = incasso_scadenza;
        return numero;
    }
    // Purchase F-7 of NERI FORNITURE SRL of 27/01, protocol 7, with deferred VAT (22,00) and its due date, paid on
    // 11/02 with the giro by payment 104 (`pagamento`).
    void acquisto_pagato() {
        const std::string voce = acquisto_differito("F-7", "27/01/2024", "100", "7");
        IncassoDifferito p{"11/02/2024",     "104", "11/02/2024", true, "Pagamento fattura", "NERI FORNITURE SRL",
                           "Banca Popolare", {voce}, {}};
        auto r = registra_incasso_differito(ctx, p, differita_pagamento());
        EXPECT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        pagamento = r.numeri.empty() ? std::string{} : r.numeri[0];
        amb.messaggi.azzera();
    }
    void annulla_incasso() {
        IncassoRegistrato o;
        ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), incasso, o), core::STATO_OK);
        ASSERT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), o), journal::EsitoMovimento::Fatto)
            << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    void annulla_pagamento() {
        ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
                  journal::EsitoAnnullamento::Annullata)
            << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    template <class R>
    std::string chiave_scadenza(const core::Archivio<R>& a, const std::string& numero) {
        for (const auto& [k, r] : tutti(a))
            if (r.numero_documento == numero) return k;
        ADD_FAILURE() << "no due date of " << numero;
        return {};
    }
    // The key of the journal line of posting `numero` on `conto`.
    std::string riga_di(const std::string& numero, const std::string& conto) {
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_registrazione == numero && r.codice_conto == conto) return k;
        ADD_FAILURE() << "no line of " << numero << " on " << conto;
        return {};
    }
    // Whether the one message shown so far is `atteso`, then forgets it.
    void detto(const std::string& atteso) {
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, atteso);
        amb.messaggi.azzera();
    }
};

// "Scadenzario" > "Variazione" of a collected sale's closed due date (a list read before its collection still
// shows it) and of a paid purchase's open one: changed to 30/04 and 1,00, or deleted, each refused naming the
// payment, nothing written; once the payment is annulled, changed.
TEST_F(PaidDocumentGate, DueDatesOfAPaidDocumentAreNeitherChangedNorDeleted) {
    vendita_incassata();
    acquisto_pagato();
    struct Caso {
        const char* nome;
        duedates::RegistroScadenze registro;
        std::string chiave;
        std::string rifiuto;
        std::function<void()> annulla;
    };
    const Caso casi[] = {
        {"collected sale", duedates::RegistroScadenze::ClientiRd, chiave_scadenza(core::SCADENZE_CLIENTI_RD, "100061"),
         std::string(INCASSO_123) + ANNULLARE + "; poi variarne o eliminarne le scadenze.",
         [this] { annulla_incasso(); }},
        {"paid purchase", duedates::RegistroScadenze::Fornitori, chiave_scadenza(core::SCADENZE_FORNITORI, "F-7"),
         std::string(PAGAMENTO_104) + ANNULLARE + RIAPRE + "; poi variarne o eliminarne le scadenze.",
         [this] { annulla_pagamento(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string prima = archivi();
        EXPECT_EQ(duedates::varia_scadenza(ctx, c.registro, c.chiave, euro("1"), "30/04/2024"),
                  duedates::EsitoModifica::Rifiutata);
        detto(c.rifiuto);
        EXPECT_EQ(duedates::elimina_scadenza(ctx, c.registro, c.chiave), duedates::EsitoModifica::Rifiutata);
        detto(c.rifiuto);
        EXPECT_EQ(archivi(), prima);

        c.annulla();
        EXPECT_EQ(duedates::varia_scadenza(ctx, c.registro, c.chiave, euro("1"), "30/04/2024"),
                  duedates::EsitoModifica::Fatta)
            << amb.messaggi.tutto();
    }
}

// The credit notes "Incasso fattura" offers for deletion: one whose VAT its collection moved stays while that
// collection stands, named; nothing deleted.
TEST_F(PaidDocumentGate, CreditNoteDueDateStaysWhileItsCollectionStands) {
    nota_incassata({}, "45", "01/02/2024");
    const std::string chiave = chiave_scadenza(core::SCADENZE_CLIENTI_RD, "100027");
    ASSERT_EQ(duedates::elenca_note_credito(ctx, false, rossi).size(), 1u);
    amb.messaggi.azzera();

    const std::string prima = archivi();
    EXPECT_FALSE(duedates::elimina_note_credito(ctx, false, {chiave}));
    EXPECT_EQ(archivi(), prima);
    detto("L'Iva sospesa di questa nota di credito è stata girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA): " +
          std::string(ANNULLARE) + RIAPRE + "; poi eliminarne le scadenze.");
}

// A collected sale and a paid purchase take no further register line, deferred item or due date, nor does a
// manual purchase line take the paid purchase's protocol: each refused by its checks, before any question, and by
// its save, nothing written; once the collection is annulled the sale's line goes through.
TEST_F(PaidDocumentGate, NothingIsAddedToAPaidDocument) {
    vendita_incassata();
    acquisto_pagato();
    const std::string vendita = std::string(INCASSO_123) + ANNULLARE + "; poi ";
    const std::string acquisto = std::string(PAGAMENTO_104) + ANNULLARE + RIAPRE + "; poi ";

    vat::RigaManuale riga_vendita;
    riga_vendita.registro = vat::Registro::Vendite;
    riga_vendita.data_registrazione = "20/03/2024";
    riga_vendita.numero = "61";
    riga_vendita.data_documento = "20/01/2024";
    riga_vendita.intestatario = "ROSSI SPA";
    riga_vendita.imponibile = euro("100");
    riga_vendita.codice_iva = "22";
    riga_vendita.imposta = euro("22");
    vat::RigaManuale riga_acquisto = riga_vendita;
    riga_acquisto.registro = vat::Registro::Acquisti;
    riga_acquisto.documento_fornitore = "ALTRO";  // another document under the paid one's protocol
    riga_acquisto.data_documento = "01/02/2024";
    riga_acquisto.protocollo = "7";
    riga_acquisto.intestatario = "NERI FORNITURE SRL";

    vat::VoceManuale voce_vendita;
    voce_vendita.numero = "61";
    voce_vendita.data_documento = "20/01/2024";
    voce_vendita.cliente = "ROSSI SPA";
    voce_vendita.imponibile = euro("100");
    voce_vendita.codice_iva = "22";
    voce_vendita.imposta = euro("22");
    vat::VoceManuale voce_acquisto = voce_vendita;
    voce_acquisto.data_registrazione = "20/03/2024";
    voce_acquisto.numero = "F-7";
    voce_acquisto.data_documento = "27/01/2024";
    voce_acquisto.cliente = "NERI FORNITURE SRL";

    duedates::ScadenzaManuale scadenza_vendita;
    scadenza_vendita.parte = "ROSSI SPA";
    scadenza_vendita.numero = "61";
    scadenza_vendita.data_documento = "20/01/2024";
    scadenza_vendita.importo = euro("10");
    scadenza_vendita.data_scadenza = "30/04/2024";
    duedates::ScadenzaManuale scadenza_acquisto = scadenza_vendita;
    scadenza_acquisto.fornitori = true;
    scadenza_acquisto.parte = "NERI FORNITURE SRL";
    scadenza_acquisto.numero_fornitore = "F-7";
    scadenza_acquisto.data_documento = "27/01/2024";

    const std::string prima = archivi();
    for (const auto& [riga, atteso] : {std::pair{riga_vendita, vendita}, std::pair{riga_acquisto, acquisto}}) {
        const auto errore = vat::controlla_riga_manuale(ctx, riga);
        ASSERT_TRUE(errore);
        EXPECT_EQ(errore->messaggio, atteso + "registrarne altre righe.");
        const vat::RisultatoManuale r = vat::registra_riga_manuale(ctx, riga);
        EXPECT_EQ(r.esito, vat::EsitoManuale::Rifiutata);
        ASSERT_TRUE(r.errore);
        EXPECT_EQ(r.errore->messaggio, atteso + "registrarne altre righe.");
    }
    for (const auto& [voce, lato, atteso] :
         {std::tuple{voce_vendita, &vat::sospese_vendite(), vendita},
          std::tuple{voce_acquisto, &vat::sospese_acquisti(), acquisto}}) {
        const auto errore = vat::controlla_voce_manuale(ctx, voce, *lato);
        ASSERT_TRUE(errore);
        EXPECT_EQ(errore->messaggio, atteso + "registrarne l'Iva sospesa.");
        EXPECT_EQ(vat::registra_voce_manuale(ctx, voce, *lato).esito, vat::EsitoVoce::Rifiutata);
    }
    for (const auto& [scadenza, atteso] :
         {std::pair{scadenza_vendita, vendita}, std::pair{scadenza_acquisto, acquisto}}) {
        EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, scadenza).esito, duedates::EsitoManuale::Rifiutata);
        detto(atteso + "aggiungerne scadenze.");
    }
    EXPECT_EQ(archivi(), prima);

    annulla_incasso();
    EXPECT_EQ(vat::registra_riga_manuale(ctx, riga_vendita).esito, vat::EsitoManuale::Registrata)
        << amb.messaggi.tutto();
}

// "Iva" > "Annullamento registrazione" of a paid purchase and of a sale collected on its due date: refused before
// the question and by the annulment, naming the payment, nothing written.
TEST_F(PaidDocumentGate, RegisterLinesOfAPaidDocumentAreNotAnnulled) {
    vendita_incassata();
    acquisto_pagato();
    const vat::DocumentoRegistro acquisto{vat::Registro::Acquisti, "1", "7", {}};
    const vat::DocumentoRegistro vendita{vat::Registro::Vendite, "1", "61", "20/01/2024"};
    const std::string prima = archivi();
    for (const auto& [d, atteso] :
         {std::pair{acquisto, std::string(PAGAMENTO_104) + ANNULLARE + RIAPRE},
          std::pair{vendita, "Le scadenze di questa fattura sono state chiuse dall'incasso n. 123 del 15/03/2024 "
                             "(ROSSI SPA): " + std::string(ANNULLARE)}}) {
        EXPECT_FALSE(vat::annullabile(ctx, d));
        detto(atteso + "; poi annullarne le righe di registro.");
        EXPECT_NE(vat::annulla_righe_documento(ctx, d), core::STATO_OK);
        detto(atteso + "; poi annullarne le righe di registro.");
    }
    EXPECT_EQ(archivi(), prima);
}

// "Variazione riferimento partita": the collection's line emptied, or grouped under another invoice, would leave
// the collected invoice free to go: refused, naming the collection, nothing written; the invoice stays collected.
TEST_F(PaidDocumentGate, ItemReferenceOfACollectionStaysWhileItStands) {
    const std::string fattura = vendita_incassata();
    const RisultatoVendita v = fattura_rossi("62", "25/01/2024", "100", "22");
    ASSERT_EQ(v.esito, EsitoVendita::Registrata);
    const std::string riga_incasso = riga_di(incasso, rossi);
    const std::string atteso = std::string(INCASSO_123) + ANNULLARE + "; poi cambiarne il riferimento partita.";

    const std::string prima = archivi();
    int stato = -1;
    EXPECT_EQ(journal::rifiuto_riferimenti(ctx, {riga_incasso}, false, stato), atteso);
    EXPECT_EQ(stato, core::STATO_OK);
    EXPECT_EQ(journal::elimina_riferimenti(ctx, {riga_incasso}), journal::EsitoRiferimento::Rifiutato);
    detto(atteso);
    EXPECT_EQ(journal::raggruppa(ctx, {riga_di(v.numero, rossi), riga_incasso}), journal::EsitoRiferimento::Rifiutato);
    detto(atteso);
    EXPECT_EQ(archivi(), prima);

    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, fattura, Variante::Revisione, o), core::STATO_OK);
    EXPECT_TRUE(o.incassi.girate.pagato());
    // The invoice's own line and a line of another item move freely.
    EXPECT_EQ(journal::raggruppa(ctx, {riga_di(fattura, rossi), riga_di(v.numero, rossi)}),
              journal::EsitoRiferimento::Fatto)
        << amb.messaggi.tutto();
}

// "Annullamento singola registrazione" of a line of collection 123 or payment 104, the customer's line above all:
// gone alone, it would leave invoice 61 collected by nothing and free to go, or the purchase's item reopened under a
// payment that stands. Every line of each is refused before the question and by the annulment, naming the posting,
// the document and what to do, nothing written; once the collection is annulled whole, the invoice goes.
TEST_F(PaidDocumentGate, ALineOfAPaymentIsNotAnnulledAlone) {
    const std::string fattura = vendita_incassata();
    acquisto_pagato();
    const std::string intera = "da sola non si annulla. Annullare l'intera registrazione (\"Prima nota\" > "
                               "\"Revisione\")";
    const std::pair<std::string, std::string> casi[] = {
        {incasso, "Questa riga è dell'incasso n. 123 del 15/03/2024 (ROSSI SPA), che ha chiuso le scadenze del "
                  "documento n. 61 del 20/01/2024: " + intera + "."},
        {pagamento, "Questa riga è del pagamento n. 104 del 11/02/2024 (NERI FORNITURE SRL), che ha girato l'Iva "
                    "sospesa del documento n. F-7 del 27/01/2024: " + intera + RIAPRE + "."},
    };
    const std::string prima = archivi();
    for (const auto& [numero, atteso] : casi) {
        SCOPED_TRACE(numero);
        std::vector<std::string> righe;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_registrazione == numero) righe.push_back(k);
        ASSERT_GE(righe.size(), 2u);
        for (const std::string& riga : righe) {
            int stato = -1;
            EXPECT_EQ(journal::rifiuto_annullamento_riga(ctx, riga, stato), atteso);
            EXPECT_EQ(stato, core::STATO_OK);
            core::Segnalazioni s;
            EXPECT_NE(journal::annulla_riga(ctx, riga, s), core::STATO_OK);
            s.mostra(ctx);
            detto(atteso);
        }
    }
    EXPECT_EQ(archivi(), prima);

    annulla_incasso();
    int stato = -1;
    EXPECT_EQ(journal::rifiuto_eliminazione_pagata(ctx, per_chiave(core::MOV_CONTABILI).at(riga_di(fattura, rossi)),
                                                   stato),
              "");
}

// Invoice 61's customer line annulled alone before its collection: the collection's line still names it through its
// register and due date, and stays on it.
TEST_F(PaidDocumentGate, ACollectionStaysOnAnInvoiceWithoutItsCustomerLine) {
    vendita_scadenza_incassata([this](const std::string& numero) {
        core::Segnalazioni s;
        ASSERT_EQ(journal::annulla_riga(ctx, riga_di(numero, rossi), s), core::STATO_OK);
    });
    incasso = incasso_scadenza;
    const std::string prima = archivi();
    EXPECT_EQ(journal::elimina_riferimenti(ctx, {riga_di(incasso, rossi)}), journal::EsitoRiferimento::Rifiutato);
    detto("Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 15/03/2024 (ROSSI SPA): " +
          std::string(ANNULLARE) + "; poi cambiarne il riferimento partita.");
    EXPECT_EQ(archivi(), prima);
}

// A sale collected in part: the next year's transfer of open items copies its collection's line there, dated in
// the old year. Back in the old year the collection is named once, and it is the old year's, which can be annulled.
TEST_F(PaidDocumentGate, TransferredOpenItemIsNoCollection) {
    const std::string fattura = vendita_incassata("300");
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), duedates::EsitoTrasferimento::Fatto) << amb.messaggi.tutto();
    bool copiato = false;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        copiato = copiato || (r.tipo_documento == journal::CAUSALE_INCASSO_FATTURA && r.codice_conto == rossi);
    ASSERT_TRUE(copiato);
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2024"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    amb.messaggi.azzera();

    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, fattura, Variante::Revisione, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.girate.registrazioni, std::vector<std::string>{incasso});
    EXPECT_TRUE(o.incassi.girate.successive.empty());
    EXPECT_EQ(o.incassi.rifiuto, "Le scadenze di questa fattura sono state chiuse dall'incasso n. 123 del "
                                 "15/03/2024 (ROSSI SPA): " +
                                     std::string(ANNULLARE) + "; poi rivederla o eliminarla.");
}

// A collection the journal printed for good cannot be annulled: the refusals of the collected sale's deletion, of
// its due date's change and of its register lines' annulment name that print and ask no annulment; following the
// old words (annulling the collection) is refused in turn.
TEST_F(PaidDocumentGate, ACollectionAPrintHoldsIsNotToldToBeAnnulled) {
    const std::string fattura = vendita_incassata();
    test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2024", "20240101", "20240331");
    amb.messaggi.azzera();
    const std::string tenuto =
        "Le scadenze di questa fattura sono state chiuse dall'incasso n. 123 del 15/03/2024 (ROSSI SPA). L'incasso "
        "n. 123 del 15/03/2024 (ROSSI SPA) è nella stampa in definitivo del giornale dal 01/01/2024 al 31/03/2024: "
        "non si può annullare. Il documento resta com'è: per correggerlo registrare una rettifica con una data di "
        "registrazione non anteriore al 31/03/2024; la sua revisione resta possibile se ne lascia come sono numero e "
        "data del documento, parte, totale e importi.";
    const std::string prima = archivi();

    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, fattura, Variante::Revisione, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.rifiuto, tenuto);
    int stato = -1;
    EXPECT_EQ(journal::rifiuto_eliminazione_pagata(ctx, per_chiave(core::MOV_CONTABILI).at(riga_di(fattura, rossi)), stato),
              tenuto);
    EXPECT_EQ(stato, core::STATO_OK);
    const std::string scadenza = chiave_scadenza(core::SCADENZE_CLIENTI_RD, "100061");
    EXPECT_EQ(duedates::varia_scadenza(ctx, duedates::RegistroScadenze::ClientiRd, scadenza, euro("1"), "30/04/2024"),
              duedates::EsitoModifica::Rifiutata);
    detto(std::string(tenuto).replace(tenuto.find("questa fattura"), 14, "questo documento"));
    EXPECT_FALSE(vat::annullabile(ctx, {vat::Registro::Vendite, "1", "61", "20/01/2024"}));
    detto(tenuto);
    EXPECT_EQ(archivi(), prima);

    IncassoRegistrato i;
    ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), incasso, i), core::STATO_OK);
    EXPECT_NE(elimina_incasso(ctx, lato_revisione_incasso(), i), journal::EsitoMovimento::Fatto);
    EXPECT_NE(amb.messaggi.tutto().find("è nella stampa in definitivo del giornale dal 01/01/2024 al 31/03/2024"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(archivi(), prima);
}

// Collection 123 of 15/03 names invoice 61 of 20/01 before it is registered, and the journal is printed for good to
// 31/03; collection 124 of 15/05 pays the rest. Every month of 2024 is settled, then invoice 61 is registered on
// 30/12: no period of 2024 takes it, and the journal cannot go past it until it leaves the year. Collection 123 can
// no longer be annulled, so the invoice goes though both stand, before the question and in the unit of work; the
// collections stay as they are, and the journal then goes on to 31/12.
TEST_F(PaidDocumentGate, ALateInvoiceLeavesTheYearThoughAPrintHoldsItsCollection) {
    const std::string incasso_61 = incassa_61("300");
    test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2024", "20240101", "20240331");
    Incasso resto = movimento(lato_incasso(), "ROSSI SPA", "310");
    resto.data_registrazione = resto.data_documento = "15/05/2024";
    resto.numero = "124";
    resto.righe[0] = IncassiProva::riga("61", "20/01/2024", "310", "", "");
    RisultatoIncasso r = registra_incasso(ctx, lato_incasso(), resto);
    if (r.esito == EsitoIncasso::DaConfermare) {
        resto.confermati = r.avvisi;
        r = registra_incasso(ctx, lato_incasso(), resto);
    }
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    for (int mese = 1; mese <= 12; ++mese)
        ASSERT_EQ(test::liquidazione_per_sempre(ctx, mese), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    const RisultatoVendita v = fattura_rossi("61", "20/01/2024", "500", "110", "30/12/2024");
    ASSERT_EQ(v.esito, EsitoVendita::Registrata);
    // The collections' lines: account, reference, amounts.
    auto righe_incasso = [&] {
        std::vector<std::tuple<std::string, std::string, std::string, double, double>> out;
        for (const auto& [k, x] : tutti(core::MOV_CONTABILI))
            if (x.numero_registrazione == incasso_61 || x.numero_registrazione == r.numero)
                out.emplace_back(k, x.codice_conto, x.riferimento_partita, x.importo_dare, x.importo_avere);
        return out;
    };
    const auto incassi = righe_incasso();
    ASSERT_EQ(incassi.size(), 4u);

    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, v.numero, Variante::Revisione, o), core::STATO_OK);
    // Both collections pay it, one held.
    ASSERT_EQ(o.incassi.girate.registrazioni.size(), 2u);
    ASSERT_EQ(o.incassi.girate.tenute.size(), 1u);
    EXPECT_FALSE(journal::eliminazione_rifiutata(ctx, o.movimento.righe.front().rec)) << amb.messaggi.tutto();
    EXPECT_EQ(elimina_fattura(ctx, o), journal::EsitoMovimento::Fatto) << amb.messaggi.tutto();
    for (const auto& [k, x] : tutti(core::MOV_CONTABILI)) EXPECT_NE(x.numero_registrazione, v.numero);
    EXPECT_TRUE(tutti(core::IVA_VENDITE).empty());
    for (const auto& [k, x] : tutti(core::SCADENZE_CLIENTI_RD)) EXPECT_NE(x.numero_documento, "100061");
    EXPECT_EQ(righe_incasso(), incassi);
    amb.messaggi.azzera();
    const journal::ContatoriGiornale fino =
        test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2024", "20240401", "20241231");
    EXPECT_EQ(fino.ultima_data, "20241231");
}

}  // namespace
