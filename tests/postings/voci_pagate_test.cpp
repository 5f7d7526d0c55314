// A deferred document or item whose VAT a collection or payment with the giro moved: every way of removing or
// rewriting its items is refused, naming that posting, with nothing written; once the posting is annulled it
// goes, and the journal keeps no VAT of it. A revision that leaves the items as they are keeps them, and the
// posting keeps holding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "journal/annullamenti.h"
#include "postings/iva_differita_prova.h"
#include "postings/note_credito.h"
#include "postings/revisione_acquisti.h"
#include "postings/revisione_vendite.h"
#include "vat/codici_iva.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/registri_manuali.h"
#include "vat/stampe_per_sempre.h"
#include "support/sql.h"

namespace {

using namespace postings;
using test::euro;

constexpr const char* PAGAMENTO_NERI =
    "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE "
    "SRL): "
    "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa; poi "
    "rivederlo o eliminarlo.";
constexpr const char* PAGAMENTO_NERI_REVISIONE =
    "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE "
    "SRL): la revisione la conserva se ne lascia come sono sezione, protocollo, numero e data del documento, "
    "fornitore, totale e importi; per cambiarli annullare prima questa registrazione (\"Prima nota\" > "
    "\"Revisione\"), che riapre l'Iva sospesa.";

struct PaidDeferredItems : ::testing::Test, test::IvaDifferitaProva {
    // Everything a removal could touch, for "nothing written".
    std::string archivi() {
        std::string s = stato_archivi();
        for (const char* f : {"ia", "sf"})
            s += test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", "if")))
            s += test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "if"));
        return s;
    }
    // Purchase `numero` of 27/01 (22,00 of VAT) paid on 11/02 with the giro, payment number 104: the
    // purchase's posting number; the payment's in `pagamento`.
    std::string acquisto_pagato(const std::string& numero, const std::string& protocollo) {
        const std::string voce = acquisto_differito(numero, "27/01/2024", "100", protocollo);
        std::string posting;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_documento == numero && r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO)
                posting = r.numero_registrazione;
        IncassoDifferito f{"11/02/2024",
                           "104",
                           "11/02/2024",
                           true,
                           "Pagamento fattura",
                           "NERI FORNITURE SRL",
                           "Banca Popolare",
                           {voce},
                           {}};
        auto r = registra_incasso_differito(ctx, f, differita_pagamento());
        EXPECT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        pagamento = r.numeri.empty() ? std::string{} : r.numeri[0];
        return posting;
    }
    AcquistoRegistrato carica(const std::string& numero) {
        AcquistoRegistrato o;
        EXPECT_EQ(carica_acquisto(ctx, numero, TipoAcquisto::Fattura, o), core::STATO_OK);
        return o;
    }
    // `fatto` on the paid purchase of posting `numero`: refused, nothing written, the payment named as `atteso`
    // says; once the payment is annulled, done; the journal's VAT that of the items throughout.
    void solo_dopo_il_pagamento(const std::string& numero,
                                const std::function<bool(const AcquistoRegistrato&)>& fatto,
                                const std::string& atteso = PAGAMENTO_NERI);
    // The items of `archivio`, by key, as stored.
    std::string voci(const core::Archivio<core::RecIvaSospesa>& archivio) {
        std::string s;
        for (const auto& [k, v] : tutti(archivio))
            s += k + " " + v.chiave_documento + " " + v.data_registrazione + " " + v.numero_protocollo + " " +
                 v.data_incasso + " " + core::Valuta::da_double(v.imposta).formatta() + "\n";
        return s;
    }
    // The journal's balance of `conto`.
    core::Valuta saldo(const std::string& conto) {
        core::Valuta s;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.codice_conto == conto) s += core::Valuta::da_double(r.importo_dare - r.importo_avere);
        return s;
    }
    // Invoice 60 of ROSSI SPA of 20/01 with deferred VAT (22,00), collected on 11/02 with the giro,
    // collection number 7: the invoice's posting number; the collection's in `pagamento`, the item's key in
    // `voce`.
    std::string vendita_incassata() {
        FatturaVendita f;
        f.data_registrazione = f.data_documento = "20/01/2024";
        f.numero = "60";
        f.descrizione = "Fattura vendita";
        f.cliente = "ROSSI SPA";
        f.sezione = "1";
        f.righe[0] = test::VenditeProva::riga("Ricavi vendite", "100", "22", "22");
        f.totale = ricalcola_totale(f.righe);
        auto r = registra_fattura(ctx, f, Variante::Differita);
        EXPECT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        for (const auto& [k, v] : tutti(core::IVA_SOSPESA))
            if (v.data_documento == "20240120") voce = k;
        IncassoDifferito i{
            "11/02/2024", "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA", "Banca Popolare",
            {voce},       {}};
        auto c = registra_incasso_differito(ctx, i, differita_incasso());
        EXPECT_EQ(c.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        pagamento = c.numeri.empty() ? std::string{} : c.numeri[0];
        return r.numero;
    }
    std::string pagamento, voce;
};

// The journal's purchase VAT is the VAT of the paid purchase items, the deferred account's that of the open
// ones.
void iva_acquisti_come_le_voci(PaidDeferredItems& t) {
    core::Valuta pagate, aperte;
    for (const auto& [k, v] : t.tutti(core::IVA_SOSPESA_FORNITORI))
        (v.data_incasso.empty() ? aperte : pagate) += core::Valuta::da_double(v.imposta);
    EXPECT_EQ(t.saldo("00011"), pagate);
    EXPECT_EQ(t.saldo("00026"), aperte);
}

void PaidDeferredItems::solo_dopo_il_pagamento(const std::string& numero,
                                               const std::function<bool(const AcquistoRegistrato&)>& fatto,
                                               const std::string& atteso) {
    const AcquistoRegistrato o = carica(numero);
    EXPECT_EQ(o.pagamenti.rifiuto, PAGAMENTO_NERI);
    amb.messaggi.azzera();
    const std::string prima = archivi();
    EXPECT_FALSE(fatto(o));
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find(atteso), std::string::npos) << amb.messaggi.tutto();
    iva_acquisti_come_le_voci(*this);

    ASSERT_EQ(
        journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
        journal::EsitoAnnullamento::Annullata);
    const AcquistoRegistrato libero = carica(numero);
    EXPECT_EQ(libero.pagamenti.rifiuto, "");
    EXPECT_TRUE(fatto(libero)) << amb.messaggi.tutto();
    iva_acquisti_come_le_voci(*this);
}

// Each way of removing the paid purchase or rewriting its items: refused before anything is written, the payment
// named; the same once the payment is annulled goes through, and the journal's VAT stays that of the items.
TEST_F(PaidDeferredItems, PaidPurchaseIsRemovedOrRevisedOnlyOnceItsPaymentIsAnnulled) {
    auto rivista = [this](const char* data, const char* data_documento, bool doppio) {
        return [=, this](const AcquistoRegistrato& o) {
            DocumentoAcquisto d = o.documento;
            d.data_registrazione = data;
            if (data_documento) d.data_documento = data_documento;
            if (doppio) {
                d.righe[0].imponibile = d.righe[0].imponibile * 2;
                d.righe[0].importoiva = d.righe[0].importoiva * 2;
                d.totale = ricalcola_totale(d.righe);
            }
            return registra_acquisto(ctx, d, &o).esito == EsitoAcquisto::Registrato;
        };
    };
    struct Caso {
        const char* numero;
        const char* protocollo;
        std::function<bool(const AcquistoRegistrato&)> fatto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"F-5", "7",
         [this](const AcquistoRegistrato& o) {
             return elimina_acquisto(ctx, o) == journal::EsitoMovimento::Fatto;
         },
         PAGAMENTO_NERI},
        {"F-6", "8", rivista("18/03/2024", "26/01/2024", false), PAGAMENTO_NERI_REVISIONE},
        {"F-7", "9", rivista("27/01/2024", nullptr, true), PAGAMENTO_NERI_REVISIONE},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        solo_dopo_il_pagamento(acquisto_pagato(c.numero, c.protocollo), c.fatto, c.atteso);
    }
}

// A revision that leaves the paid purchase's items as they are (its registration date, its description) goes
// through while the payment stands: the items stay as stored, the payment still holds them, and the journal's VAT
// is still theirs.
TEST_F(PaidDeferredItems, PaidPurchaseRevisedLeavingItsItemsKeepsThemAndThePayment) {
    const std::string numero = acquisto_pagato("F-5", "7");
    const std::string prima = voci(core::IVA_SOSPESA_FORNITORI);
    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.data_registrazione = "18/03/2024";
    d.descrizione = "Merci";
    const RisultatoAcquisto r = registra_acquisto(ctx, d, &o);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), prima);
    const AcquistoRegistrato rivisto = carica(r.numero);
    EXPECT_EQ(rivisto.documento.data_registrazione, "18/03/2024");
    EXPECT_EQ(rivisto.pagamenti.girate.registrazioni, std::vector<std::string>{pagamento});
    iva_acquisti_come_le_voci(*this);
}

// The same after its VAT code became non-deductible (the table refuses that now; an earlier version wrote it): the
// revision keeps the deductibility its rows were registered with, which the payment moved, so the items stay and
// the journal's VAT is still theirs.
TEST_F(PaidDeferredItems, PaidPurchaseRevisedAfterItsCodeBecameNonDeductibleKeepsItsDeductibility) {
    const std::string numero = acquisto_pagato("F-5", "7");
    const std::string prima = voci(core::IVA_SOSPESA_FORNITORI);
    vat::TabellaIva t = vat::carica_tabella(ctx);
    const auto riga = std::find_if(t.begin(), t.end(), [](const vat::RigaTabella& x) {
        return vat::codice_piegato(x.codice) == vat::codice_piegato("22");
    });
    ASSERT_NE(riga, t.end());
    riga->indetraibile = true;
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::InUso);
    test::esegui_sql(amb.dir.dir() + "comuni.sqlite",
                     "UPDATE civa SET percentuale_indetraibile = 100 WHERE chiave = '" +
                         vat::chiave_slot(static_cast<int>(riga - t.begin())) + "';");
    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.data_registrazione = "18/03/2024";
    ASSERT_EQ(registra_acquisto(ctx, d, &o).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), prima);
    iva_acquisti_come_le_voci(*this);
}

TEST_F(PaidDeferredItems, CollectedSaleIsRemovedOrRevisedOnlyOnceItsCollectionIsAnnulled) {
    const std::string incasso = "L'Iva sospesa di questa fattura è stata girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA): ";
    const std::string annullare =
        "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa";
    auto carica = [this](const std::string& numero) {
        FatturaRegistrata o;
        EXPECT_EQ(carica_fattura(ctx, numero, Variante::RevisioneDifferita, o), core::STATO_OK);
        return o;
    };
    auto rivista = [this](const char* data, const char* data_documento) {
        return [=, this](const FatturaRegistrata& o) {
            FatturaVendita f = o.fattura;
            f.data_registrazione = data;
            f.data_documento = data_documento;
            return registra_fattura(ctx, f, Variante::RevisioneDifferita, &o).esito == EsitoVendita::Registrata;
        };
    };
    using Fai = std::function<bool(const FatturaRegistrata&)>;
    struct Caso {
        const char* nome;
        Fai fai;
        std::string atteso;
    };
    const Caso casi[] = {
        {"deleted",
         [this](const FatturaRegistrata& o) { return elimina_fattura(ctx, o) == journal::EsitoMovimento::Fatto; },
         incasso + annullare + "; poi rivederla o eliminarla."},
        {"revised to another document date", rivista("18/03/2024", "19/01/2024"),
         incasso + "la revisione la conserva se ne lascia come sono sezione, numero e data del documento, cliente, "
                   "totale e importi; per cambiarli " + annullare + "."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string numero = vendita_incassata();
        const FatturaRegistrata o = carica(numero);
        EXPECT_EQ(o.incassi.rifiuto, incasso + annullare + "; poi rivederla o eliminarla.");
        amb.messaggi.azzera();
        const std::string prima = archivi();
        EXPECT_FALSE(c.fai(o));
        EXPECT_EQ(archivi(), prima);
        EXPECT_NE(amb.messaggi.tutto().find(c.atteso), std::string::npos) << amb.messaggi.tutto();

        ASSERT_EQ(
            journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, pagamento),
            journal::EsitoAnnullamento::Annullata);
        EXPECT_EQ(carica(numero).incassi.rifiuto, "");
        EXPECT_TRUE(c.fai(carica(numero))) << amb.messaggi.tutto();
        EXPECT_EQ(saldo("00012"), core::Valuta{});  // no sales VAT of it left in the journal
    }
}

// A revision of the collected sale that leaves its items as they are goes through while the collection stands: the
// items stay as stored and the collection still holds them.
TEST_F(PaidDeferredItems, CollectedSaleRevisedLeavingItsItemsKeepsThemAndTheCollection) {
    const std::string numero = vendita_incassata();
    const std::string prima = voci(core::IVA_SOSPESA);
    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, numero, Variante::RevisioneDifferita, o), core::STATO_OK);
    FatturaVendita f = o.fattura;
    f.data_registrazione = "18/03/2024";
    const RisultatoVendita r = registra_fattura(ctx, f, Variante::RevisioneDifferita, &o);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(voci(core::IVA_SOSPESA), prima);
    FatturaRegistrata rivista;
    ASSERT_EQ(carica_fattura(ctx, r.numero, Variante::RevisioneDifferita, rivista), core::STATO_OK);
    EXPECT_EQ(rivista.fattura.data_registrazione, "18/03/2024");
    EXPECT_EQ(rivista.incassi.girate.registrazioni, std::vector<std::string>{pagamento});
    EXPECT_EQ(saldo("00012"), -*core::Valuta::da_testo("22"));  // the collection's giro
}

// "Iva" > "Annullamento registrazione" of a collected sale would take its items and leave the collection's VAT:
// refused before its question, naming the collection, until the collection is annulled.
TEST_F(PaidDeferredItems, CollectedSalesRegisterLinesAreAnnulledOnlyOnceItsCollectionIsAnnulled) {
    vendita_incassata();
    const vat::DocumentoRegistro d{vat::Registro::Vendite, "1", "60", "20/01/2024"};
    amb.messaggi.azzera();
    const std::string prima = archivi();
    EXPECT_FALSE(vat::annullabile(ctx, d));
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find("L'Iva sospesa di questa fattura è stata girata dall'incasso n. 7 del "
                                        "11/02/2024 (ROSSI SPA)"),
              std::string::npos)
        << amb.messaggi.tutto();

    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, pagamento),
              journal::EsitoAnnullamento::Annullata);
    EXPECT_TRUE(vat::annullabile(ctx, d)) << amb.messaggi.tutto();
    EXPECT_EQ(vat::annulla_righe_documento(ctx, d), core::STATO_OK);
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA)) EXPECT_NE(k, voce);  // its item went with its lines
    EXPECT_EQ(saldo("00012"), core::Valuta{});
}

// A deferred credit note collected with the giro (its negative VAT): deletion, and a revision of its amounts,
// refused, naming the collection, until the collection is annulled; a revision of its registration date alone keeps
// its item as stored.
TEST_F(PaidDeferredItems, CollectedCreditNoteIsRemovedOnlyOnceItsCollectionIsAnnulled) {
    NotaCredito n;
    n.data_registrazione = n.data_documento = "20/01/2024";
    n.numero = "27";
    n.descrizione = "Nota credito";
    n.numero_fattura = "12";
    n.data_fattura = "10/01/2024";
    n.cliente = "ROSSI SPA";
    n.differita = true;
    n.righe[0] = test::VenditeProva::riga("Ricavi vendite", "100", "22", "22");
    n.totale = ricalcola_totale(n.righe);
    const auto r = registra_nota_credito(ctx, n);
    ASSERT_EQ(r.esito, EsitoNota::Registrata)
        << amb.messaggi.tutto() << (r.errore ? r.errore->messaggio : "");
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA))
        if (v.data_documento == "20240120") voce = k;
    IncassoDifferito i{
        "11/02/2024",       "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA", "Banca Popolare",
        {voce, "00005001"}, {}};
    const auto c = registra_incasso_differito(ctx, i, differita_incasso());
    ASSERT_EQ(c.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    const std::string incasso =
        "L'Iva sospesa di questa nota di credito è stata girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA): ";
    const std::string annullare =
        "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa";

    NotaRegistrata o;
    ASSERT_EQ(carica_nota_credito(ctx, r.numero, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.rifiuto, incasso + annullare + "; poi rivederla o eliminarla.");
    EXPECT_EQ(domanda_nota_incassata(o),
              "La fattura risulta incassata: l'Iva sospesa girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA) resta "
              "com'è: la revisione deve lasciarne come sono sezione, numero e data del documento, cliente, totale e "
              "importi. Continuare?");
    amb.messaggi.azzera();
    const std::string prima = archivi();
    NotaCredito doppia = o.nota;
    doppia.righe[0] = test::VenditeProva::riga("Ricavi vendite", "200", "22", "44");
    doppia.totale = ricalcola_totale(doppia.righe);
    EXPECT_NE(registra_revisione_nota(ctx, o, doppia, false).esito, EsitoNota::Registrata);
    EXPECT_NE(elimina_nota_credito(ctx, o).esito, EsitoNota::Registrata);
    EXPECT_EQ(archivi(), prima);
    const std::string detto = amb.messaggi.tutto();
    EXPECT_NE(detto.find(incasso + "la revisione la conserva se ne lascia come sono sezione, numero e data del "
                                   "documento, cliente, totale e importi; per cambiarli " + annullare + "."),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find(o.incassi.rifiuto), std::string::npos) << detto;

    const std::string voci_prima = voci(core::IVA_SOSPESA);
    NotaCredito rivista = o.nota;
    rivista.data_registrazione = "18/03/2024";
    const RisultatoNota fatta = registra_revisione_nota(ctx, o, rivista, false);
    ASSERT_EQ(fatta.esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(voci(core::IVA_SOSPESA), voci_prima);

    ASSERT_EQ(carica_nota_credito(ctx, fatta.numero, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.rifiuto, incasso + annullare + "; poi rivederla o eliminarla.");
    ASSERT_EQ(
        journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, c.numeri[0]),
        journal::EsitoAnnullamento::Annullata);
    ASSERT_EQ(carica_nota_credito(ctx, fatta.numero, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.rifiuto, "");
    EXPECT_EQ(elimina_nota_credito(ctx, o).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(saldo("00012"), core::Valuta{});
}

// "Iva" > annulment of an item: a paid purchase item or a collected sales item is refused before the question
// and again by the annulment, naming the posting; reopened by its annulment, the item goes.
TEST_F(PaidDeferredItems, PaidOrCollectedItemIsAnnulledOnlyOnceItsPostingIsAnnulled) {
    acquisto_pagato("F-5", "7");
    std::string voce_acquisto;
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI)) voce_acquisto = k;
    const std::string pagamento_acquisto = pagamento;
    vendita_incassata();
    struct Caso {
        const vat::LatoSospesa& lato;
        std::string chiave, registrazione;
        journal::TipoAnnullamento tipo;
        const char* nome;
    };
    const Caso casi[] = {
        {vat::sospese_acquisti(), voce_acquisto, pagamento_acquisto,
         journal::TipoAnnullamento::PagamentoIvaDifferita,
         "dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE SRL)"},
        {vat::sospese_vendite(), voce, pagamento, journal::TipoAnnullamento::IncassoIvaDifferita,
         "dall'incasso n. 7 del 11/02/2024 (ROSSI SPA)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string atteso =
            std::string("L'Iva sospesa di questa voce è stata girata ") + c.nome +
            ": annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che "
            "riapre l'Iva sospesa; poi annullarla.";
        int stato = -1;
        EXPECT_EQ(vat::rifiuto_annullamento_voce(ctx, c.chiave, c.lato, stato), atteso);
        EXPECT_EQ(stato, core::STATO_OK);
        amb.messaggi.azzera();
        const std::string prima = archivi();
        EXPECT_NE(vat::annulla_voce(ctx, c.chiave, c.lato), core::STATO_OK);
        EXPECT_EQ(archivi(), prima);
        EXPECT_EQ(amb.messaggi.tutto().find(atteso) != std::string::npos, true) << amb.messaggi.tutto();

        ASSERT_EQ(journal::annulla_registrazione(ctx, c.tipo, c.registrazione),
                  journal::EsitoAnnullamento::Annullata);
        EXPECT_EQ(vat::rifiuto_annullamento_voce(ctx, c.chiave, c.lato, stato), "");
        EXPECT_EQ(vat::annulla_voce(ctx, c.chiave, c.lato), core::STATO_OK) << amb.messaggi.tutto();
    }
    EXPECT_EQ(saldo("00011"), core::Valuta{});
    EXPECT_EQ(saldo("00012"), core::Valuta{});
}

// The purchases register printed for good for an empty January, a purchase of 27/01 saved late and paid on
// 11/02: February's register waits for it and names the date to give it; the revision to that date is
// refused, naming the payment, and goes through once the payment is annulled.
TEST_F(PaidDeferredItems, RevisionToTheDateAPrintNamedKeepsThePaymentsItems) {
    ASSERT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "01"),
              core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
    const std::string numero = acquisto_pagato("F-5", "7");
    amb.messaggi.azzera();
    EXPECT_NE(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "02", "1", "01"),
              core::EsitoDefinitiva::Valida);
    std::smatch m;
    const std::string rifiuto = amb.messaggi.tutto();
    ASSERT_TRUE(std::regex_search(rifiuto, m, std::regex("non anteriore al (\\d\\d/\\d\\d/2024)")))
        << rifiuto;

    const std::string prima = voci(core::IVA_SOSPESA_FORNITORI);
    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.data_registrazione = m[1];
    ASSERT_EQ(registra_acquisto(ctx, d, &o).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), prima);
    iva_acquisti_come_le_voci(*this);
    EXPECT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "02", "1", "01"),
              core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
}

}  // namespace
