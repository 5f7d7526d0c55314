// A deferred document or item whose VAT a collection or payment with the giro moved: every way of removing or
// rewriting its items is refused, naming that posting, with nothing written; once the posting is annulled it
// goes, and the journal keeps no VAT of it. A revision that leaves the items as they are keeps them, and the
// posting keeps holding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <regex>

#include "companies/nuovo_anno.h"
#include "journal/annullamenti.h"
#include "journal/annullamento_riga.h"
#include "journal/libro_giornale.h"
#include "shell/scelta.h"
#include "postings/iva_differita_prova.h"
#include "postings/note_credito.h"
#include "postings/revisione_acquisti.h"
#include "postings/revisione_vendite.h"
#include "postings/rimozione.h"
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
    // Purchase `numero` of 27/01 (22,00 of VAT) paid on 11/02 with the giro, payment number 104, `prima` done on
    // its posting before the payment: the purchase's posting number; the payment's in `pagamento`.
    std::string acquisto_pagato(const std::string& numero, const std::string& protocollo,
                                const std::function<void(const std::string&)>& prima = {}) {
        const std::string voce = acquisto_differito(numero, "27/01/2024", "100", protocollo);
        std::string posting;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_documento == numero && r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO)
                posting = r.numero_registrazione;
        if (prima) prima(posting);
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
    // collection number 7, `prima` done on its posting before the collection: the invoice's posting number; the
    // collection's in `pagamento`, the item's key in `voce`.
    std::string vendita_incassata(const std::function<void(const std::string&)>& prima = {},
                                  const char* contropartita = "Ricavi vendite") {
        FatturaVendita f;
        f.data_registrazione = f.data_documento = "20/01/2024";
        f.numero = "60";
        f.descrizione = "Fattura vendita";
        f.cliente = "ROSSI SPA";
        f.sezione = "1";
        f.righe[0] = test::VenditeProva::riga(contropartita, "100", "22", "22");
        f.totale = ricalcola_totale(f.righe);
        auto r = registra_fattura(ctx, f, Variante::Differita);
        EXPECT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        for (const auto& [k, v] : tutti(core::IVA_SOSPESA))
            if (v.data_documento == "20240120") voce = k;
        if (prima) prima(r.numero);
        IncassoDifferito i{
            "11/02/2024", "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA", "Banca Popolare",
            {voce},       {}};
        auto c = registra_incasso_differito(ctx, i, differita_incasso());
        EXPECT_EQ(c.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        pagamento = c.numeri.empty() ? std::string{} : c.numeri[0];
        return r.numero;
    }
    // The note of `IvaDifferitaProva::nota_incassata`, its item in `voce`, its collection in `pagamento`.
    std::string nota_incassata(const std::function<void(const std::string&)>& prima = {}) {
        const std::string numero = IvaDifferitaProva::nota_incassata(prima);
        voce = voce_nota;
        pagamento = incasso_nota;
        return numero;
    }
    // The keys of posting `numero`'s lines, in line order.
    std::vector<std::string> righe_di(const std::string& numero) {
        std::vector<std::string> righe;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_registrazione == numero) righe.push_back(k);
        return righe;
    }
    // Annuls line `riga` alone, as "Annullamento singola registrazione" does.
    void annulla_sola(const std::string& riga) {
        int stato = -1;
        ASSERT_EQ(journal::rifiuto_annullamento_riga(ctx, riga, stato), "") << riga;
        core::Segnalazioni s;
        ASSERT_EQ(journal::annulla_riga(ctx, riga, s), core::STATO_OK) << riga;
    }
    // Every line left of the paid document's posting `numero`: its annulment alone refused before its questions
    // and by the annulment, nothing written, naming the payments (`nomi`: "dal pagamento n. 104 ...", with the giro
    // when `giro`; of another year, to be annulled there, when `altro_anno`); the posting's deletion refused before
    // its question, in the words of its kind (`cosa`, `dopo`).
    void righe_rifiutate(const std::string& numero, const std::string& nomi, const std::string& cosa,
                         const std::string& dopo, bool giro = true, bool altro_anno = false);
    std::string pagamento, voce;
};

void PaidDeferredItems::righe_rifiutate(const std::string& numero, const std::string& nomi, const std::string& cosa,
                                        const std::string& dopo, bool giro, bool altro_anno) {
    const auto rifiuto = [&](const std::string& di, const std::string& poi) {
        return (giro ? "L'Iva sospesa di " + di + " è stata girata " : "Le scadenze di " + di + " sono state chiuse ") +
               nomi + ": annullare prima questa registrazione" + (altro_anno ? " nell'anno in cui è registrata" : "") +
               " (\"Prima nota\" > \"Revisione\")" +
               (giro ? ", che riapre l'Iva sospesa" : "") + "; poi " + poi + ".";
    };
    const std::string atteso = rifiuto("questo documento", "annullarne la riga");
    const std::vector<std::string> righe = righe_di(numero);
    ASSERT_FALSE(righe.empty());
    const std::string prima = archivi();
    for (const std::string& riga : righe) {
        SCOPED_TRACE(riga);
        int stato = -1;
        EXPECT_EQ(journal::rifiuto_annullamento_riga(ctx, riga, stato), atteso);
        EXPECT_EQ(stato, core::STATO_OK);
        amb.messaggi.azzera();
        core::Segnalazioni s;
        EXPECT_NE(journal::annulla_riga(ctx, riga, s), core::STATO_OK);
        s.mostra(ctx);
        EXPECT_NE(amb.messaggi.tutto().find(atteso), std::string::npos) << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
    }
    core::RecMovContabile letta;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (k == righe.front()) letta = r;
    amb.messaggi.azzera();
    EXPECT_TRUE(journal::eliminazione_rifiutata(ctx, letta));
    EXPECT_NE(amb.messaggi.tutto().find(rifiuto(cosa, dopo)), std::string::npos) << amb.messaggi.tutto();
}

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

// Each way of removing the paid purchase or rewriting its items (its amounts, or the code its sums stand on):
// refused before anything is written, the payment named; the same once the payment is annulled goes through, and the journal's VAT stays that of the items.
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
        // The same sums on the non-deductible code: what the payment moved would count otherwise.
        {"F-8", "10",
         [this](const AcquistoRegistrato& o) {
             DocumentoAcquisto d = o.documento;
             d.righe[0].codiva = "i2 ";
             return registra_acquisto(ctx, d, &o).esito == EsitoAcquisto::Registrato;
         },
         PAGAMENTO_NERI_REVISIONE},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        solo_dopo_il_pagamento(acquisto_pagato(c.numero, c.protocollo), c.fatto, c.atteso);
    }
}

// What a paid document's revision must leave as it is counts its rows' sums by code, codes compared as the index
// folds them, whatever the rows' order.
TEST(PaidDocumentData, RowsSumsAreComparedByFoldedCode) {
    using Righe = std::vector<std::array<const char*, 3>>;  // code, taxable, VAT
    auto dati = [](const Righe& righe) {
        std::vector<RigaFattura> r;
        for (const auto& [codice, imponibile, iva] : righe)
            r.push_back({"Merci", euro(imponibile), codice, euro(iva), {}, {}});
        return dati_pagati(core::RecMovContabile{}, r);
    };
    const DatiPagati prima = dati({{"22", "100", "22"}, {"i2", "50", "11"}});
    struct Caso {
        const char* nome;
        Righe righe;
        bool stessi;
    };
    const Caso casi[] = {
        {"the rows in another order", {{"i2", "50", "11"}, {"22", "100", "22"}}, true},
        {"a code typed otherwise", {{"22 ", "100", "22"}, {"I2", "50", "11"}}, true},
        {"a row without amounts", {{"22", "100", "22"}, {"i2", "50", "11"}, {"4", "0", "0"}}, true},
        {"both rows on one code, the same sums", {{"22", "150", "33"}}, false},
        {"the deductible row onto the non-deductible code", {{"I2", "100", "22"}, {"i2", "50", "11"}}, false},
        {"amounts moved between codes", {{"22", "90", "22"}, {"i2", "60", "11"}}, false},
    };
    for (const Caso& c : casi) EXPECT_EQ(dati(c.righe) == prima, c.stessi) << c.nome;
}

// A revision that leaves the paid purchase's items as they are (its registration date, its description) goes
// through while the payment stands: the items stay as stored but for their registration, the payment still holds
// them, and the journal's VAT is still theirs.
TEST_F(PaidDeferredItems, PaidPurchaseRevisedLeavingItsItemsKeepsThemAndThePayment) {
    const std::string numero = acquisto_pagato("F-5", "7");
    const std::string prima = voci(core::IVA_SOSPESA_FORNITORI);
    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.data_registrazione = "18/03/2024";
    d.descrizione = "Merci";
    const RisultatoAcquisto r = registra_acquisto(ctx, d, &o);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // Registered as its register line is: it settles at the later of its payment and the new registration.
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), std::regex_replace(prima, std::regex(" 20240127 "), " 20240318 "));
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
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), std::regex_replace(prima, std::regex(" 20240127 "), " 20240318 "));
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

// A deferred sale whose VAT lines were annulled (its items with them), then collected: by its due date, or by an item
// added to it by hand afterwards and collected with the giro. Revised to a new registration date while the
// collection stands, it writes its lines again and, the collection holding none of their VAT, its own item with
// them, open; what the collection closed stays closed.
TEST_F(PaidDeferredItems, CollectedSaleWithoutItsVatLinesIsRevisedWithItsItemAnew) {
    // The collection of invoice `numero`.
    using Incassa = std::function<void(const std::string& numero)>;
    const Incassa scadenza = [this](const std::string& numero) {
        Incasso i = movimento(lato_incasso(), "ROSSI SPA", "122");
        i.righe[0] = IncassiProva::riga(numero, "20/01/2024", "122", "", "31/01/2024");
        RisultatoIncasso c = registra_incasso(ctx, lato_incasso(), i);
        if (c.esito == EsitoIncasso::DaConfermare) {
            i.confermati = c.avvisi;
            c = registra_incasso(ctx, lato_incasso(), i);
        }
        ASSERT_EQ(c.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    };
    const Incassa a_mano = [this](const std::string& numero) {
        const vat::VoceManuale m{"1", "", numero, "20/01/2024", "ROSSI SPA", euro("50"), "22", euro("11")};
        const vat::RisultatoVoce v = vat::registra_voce_manuale(ctx, m, vat::sospese_vendite());
        ASSERT_EQ(v.esito, vat::EsitoVoce::Registrata) << amb.messaggi.tutto();
        const IncassoDifferito i{"11/02/2024", "8", "11/02/2024", true, "Incasso fattura", "ROSSI SPA",
                                 "Banca Popolare", {v.chiave}, {}};
        ASSERT_EQ(registra_incasso_differito(ctx, i, differita_incasso()).esito, EsitoDifferito::Registrato)
            << amb.messaggi.tutto();
    };
    struct Caso {
        const char* nome;
        const char* numero;
        Incassa incassa;
        const char* a_mano;  // the item added by hand, as the revision leaves it
    };
    const Caso casi[] = {
        {"its due date collected", "63", scadenza, ""},
        {"an item added by hand collected", "64", a_mano, "20240211 11,00\n"},
    };
    for (const Caso& x : casi) {
        SCOPED_TRACE(x.nome);
        FatturaVendita f;
        f.data_registrazione = f.data_documento = "20/01/2024";
        f.numero = x.numero;
        f.descrizione = "Fattura vendita";
        f.cliente = "ROSSI SPA";
        f.sezione = "1";
        f.righe[0] = test::VenditeProva::riga("Ricavi vendite", "100", "22", "22");
        f.totale = ricalcola_totale(f.righe);
        const RisultatoVendita v = registra_fattura(ctx, f, Variante::Differita);
        ASSERT_EQ(v.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        ASSERT_EQ(vat::annulla_righe_documento(ctx, {vat::Registro::Vendite, "1", x.numero, "20/01/2024"}),
                  core::STATO_OK);
        x.incassa(x.numero);
        // Its items as stored: its own, then those added by hand (their number as typed).
        auto voci = [&](const std::string& numero) {
            std::string s;
            for (const auto& [k, r] : tutti(core::IVA_SOSPESA))
                if (r.numero_documento == numero)
                    s += r.data_incasso + " " + core::Valuta::da_double(r.imposta).formatta() + "\n";
            return s;
        };
        const std::string propria = "000" + std::string(x.numero);
        ASSERT_EQ(voci(propria), "");

        FatturaRegistrata o;
        ASSERT_EQ(carica_fattura(ctx, v.numero, Variante::RevisioneDifferita, o), core::STATO_OK);
        ASSERT_TRUE(o.incassi.girate.pagato());
        FatturaVendita rivista = o.fattura;
        rivista.data_registrazione = "18/03/2024";
        const RisultatoVendita r = registra_fattura(ctx, rivista, Variante::RevisioneDifferita, &o);
        ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        core::Valuta righe;
        for (const auto& [k, riga] : tutti(core::IVA_VENDITE))
            if (riga.numero_fattura == propria) righe += core::Valuta::da_double(riga.imposta);
        EXPECT_EQ(righe, euro("22"));
        EXPECT_EQ(voci(propria), " 22,00\n");
        EXPECT_EQ(voci(x.numero), x.a_mano);
        FatturaRegistrata dopo;
        ASSERT_EQ(carica_fattura(ctx, r.numero, Variante::RevisioneDifferita, dopo), core::STATO_OK);
        EXPECT_TRUE(dopo.incassi.girate.pagato());
    }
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
    const std::string numero = nota_incassata();
    ASSERT_FALSE(pagamento.empty());
    const std::string incasso =
        "L'Iva sospesa di questa nota di credito è stata girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA): ";
    const std::string annullare =
        "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa";

    NotaRegistrata o;
    ASSERT_EQ(carica_nota_credito(ctx, numero, o), core::STATO_OK);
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
        journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, pagamento),
        journal::EsitoAnnullamento::Annullata);
    ASSERT_EQ(carica_nota_credito(ctx, fatta.numero, o), core::STATO_OK);
    EXPECT_EQ(o.incassi.rifiuto, "");
    EXPECT_EQ(elimina_nota_credito(ctx, o).esito, EsitoNota::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(saldo("00012"), core::Valuta{});
}

// "Iva" > annulment of an item: a paid purchase item, a collected sales item or the open instalment of a sale
// collected in part is refused before the question and again by the annulment, naming the posting; once the posting
// is annulled, the item goes.
TEST_F(PaidDeferredItems, PaidOrCollectedItemIsAnnulledOnlyOnceItsPostingIsAnnulled) {
    acquisto_pagato("F-5", "7");
    std::string voce_acquisto;
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI)) voce_acquisto = k;
    const std::string pagamento_acquisto = pagamento;
    vendita_incassata();
    // Invoice 48 in two instalments, the first collected on 12/02.
    const std::string incassata = IvaDifferitaProva::voce(rossi, "48", "20/01/2024", "500", "110");
    const std::string aperta = IvaDifferitaProva::voce(rossi, "48", "20/01/2024", "500", "110");
    const IncassoDifferito parziale{"12/02/2024", "8", "12/02/2024", true, "Incasso fattura", "ROSSI SPA",
                                    "Banca Popolare", {incassata}, {}};
    const RisultatoDifferito r = registra_incasso_differito(ctx, parziale, differita_incasso());
    ASSERT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    const std::string incasso_parziale = r.numeri.at(0);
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
        // The open instalment of a sale collected in part: its VAT would be settled by no period.
        {vat::sospese_vendite(), aperta, incasso_parziale, journal::TipoAnnullamento::IncassoIvaDifferita,
         "dall'incasso n. 8 del 12/02/2024 (ROSSI SPA)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string atteso =
            std::string("L'Iva sospesa di questo documento è stata girata ") + c.nome +
            ": annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che "
            "riapre l'Iva sospesa; poi annullarne la voce.";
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
    const std::string nuova = " " + core::data_a_chiave(m[1]) + " ";
    EXPECT_EQ(voci(core::IVA_SOSPESA_FORNITORI), std::regex_replace(prima, std::regex(" 20240127 "), nuova));
    iva_acquisti_come_le_voci(*this);
    EXPECT_EQ(test::registro_per_sempre(ctx, vat::TipoRegistro::Acquisti, "02", "1", "01"),
              core::EsitoDefinitiva::Valida)
        << amb.messaggi.tutto();
}

// Once February's settlement, which counted the paid item, is printed for good, the revision to 18/03 that would
// move it to March is refused, naming the print, with nothing written.
TEST_F(PaidDeferredItems, PaidPurchaseIsNotMovedOutOfThePrintedSettlementThatCountedIt) {
    const std::string numero = acquisto_pagato("F-5", "7");
    for (int mese : {1, 2})
        ASSERT_EQ(test::liquidazione_per_sempre(ctx, mese), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.data_registrazione = "18/03/2024";
    amb.messaggi.azzera();
    const std::string prima = archivi();
    EXPECT_NE(registra_acquisto(ctx, d, &o).esito, EsitoAcquisto::Registrato);
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find("nella liquidazione iva in definitivo di Febbraio"), std::string::npos)
        << amb.messaggi.tutto();
}

// "Annullamento singola registrazione" of the paid purchase's deferred VAT line would leave the payment's giro
// against nothing: refused before its questions and by the annulment, naming the payment, until it is annulled.
TEST_F(PaidDeferredItems, PaidPurchasesVatLineIsAnnulledAloneOnlyOnceItsPaymentIsAnnulled) {
    const std::string numero = acquisto_pagato("F-5", "7");
    std::string riga;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.numero_registrazione == numero && r.codice_conto == journal::CONTO_IVA_DETRAIBILITA_DIFFERITA) riga = k;
    ASSERT_FALSE(riga.empty());
    const std::string atteso =
        "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE SRL): "
        "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa; poi "
        "annullarne la riga.";
    int stato = -1;
    EXPECT_EQ(journal::rifiuto_annullamento_riga(ctx, riga, stato), atteso);
    EXPECT_EQ(stato, core::STATO_OK);
    const std::string prima = archivi();
    core::Segnalazioni s;
    EXPECT_NE(journal::annulla_riga(ctx, riga, s), core::STATO_OK);
    s.mostra(ctx);
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find(atteso), std::string::npos) << amb.messaggi.tutto();

    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
              journal::EsitoAnnullamento::Annullata);
    EXPECT_EQ(journal::rifiuto_annullamento_riga(ctx, riga, stato), "");
}

// A sale without deferred VAT, its due date collected: a revision of its description keeps the due date collected
// (reopened, it could be collected twice); one of its amounts, and its deletion, are refused naming the collection.
TEST_F(PaidDeferredItems, CollectedSalesDueDateStaysCollectedThroughARevisionAndHoldsItsRemoval) {
    const std::string numero = vendita_scadenza_incassata();
    auto scadenze = [this] {
        std::string t;
        for (const auto& [k, r] : tutti(core::SCADENZE_CLIENTI_RD))
            if (r.numero_documento == "100061") t += k + " " + r.riferimento_incasso + "\n";
        return t;
    };
    ASSERT_EQ(scadenze(), "00000013 20240315\n");
    auto carica_vendita = [this](const std::string& numero) {
        FatturaRegistrata o;
        EXPECT_EQ(carica_fattura(ctx, numero, Variante::Revisione, o), core::STATO_OK);
        return o;
    };
    const std::string incasso = "Le scadenze di questa fattura sono state chiuse dall'incasso n. 123 del 15/03/2024 "
                                "(ROSSI SPA): ";
    FatturaRegistrata o = carica_vendita(numero);
    EXPECT_EQ(o.incassi.rifiuto, incasso + "annullare prima questa registrazione (\"Prima nota\" > \"Revisione\"); "
                                           "poi rivederla o eliminarla.");
    EXPECT_EQ(domanda_fattura_incassata(o),
              "La fattura risulta incassata: le scadenze chiuse dall'incasso n. 123 del 15/03/2024 (ROSSI SPA) "
              "restano come sono: la revisione deve lasciarne come sono sezione, numero e data del documento, "
              "cliente, totale e importi. Continuare?");

    amb.messaggi.azzera();
    const std::string prima = archivi();
    FatturaVendita doppia = o.fattura;
    doppia.righe[0] = test::VenditeProva::riga("Ricavi vendite", "1000", "22", "220");
    doppia.totale = ricalcola_totale(doppia.righe);
    EXPECT_NE(registra_fattura(ctx, doppia, Variante::Revisione, &o).esito, EsitoVendita::Registrata);
    EXPECT_NE(elimina_fattura(ctx, o), journal::EsitoMovimento::Fatto);
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find(incasso + "la revisione le conserva se ne lascia come sono"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find(o.incassi.rifiuto), std::string::npos) << amb.messaggi.tutto();

    FatturaVendita descritta = o.fattura;
    descritta.descrizione = "Merci";
    const RisultatoVendita r = registra_fattura(ctx, descritta, Variante::Revisione, &o);
    ASSERT_EQ(r.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    EXPECT_EQ(scadenze(), "00000013 20240315\n");
    EXPECT_EQ(carica_vendita(r.numero).fattura.descrizione, "Merci");
}

// A deferred purchase of 20/12 paid on 10/01 of the next year: back in its own year the document is paid, its
// deletion refused naming the next year's payment; a revision of its description keeps its item paid.
TEST_F(PaidDeferredItems, PurchasePaidInTheNextYearIsPaidInItsOwn) {
    const std::string voce_dicembre = acquisto_differito("F-9", "20/12/2024", "100", "9");
    std::string numero;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.numero_documento == "F-9" && r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO)
            numero = r.numero_registrazione;
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    ctx.data_oggi = "20/01/2025";
    const IncassoDifferito p{"10/01/2025",         "3", "10/01/2025", true, "Pagamento fattura", "NERI FORNITURE SRL",
                             "Banca Popolare",     {voce_dicembre}, {}};
    ASSERT_EQ(registra_incasso_differito(ctx, p, differita_pagamento()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2024"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    ctx.data_oggi = "20/01/2025";

    const AcquistoRegistrato o = carica(numero);
    const std::string atteso = "L'Iva sospesa di questo documento è stata girata dal pagamento n. 3 del 10/01/2025 "
                               "(NERI FORNITURE SRL), nell'anno 2025: annullare prima questa registrazione nell'anno "
                               "in cui è registrata (\"Prima nota\" > \"Revisione\"), che riapre l'Iva sospesa; poi "
                               "rivederlo o eliminarlo.";
    EXPECT_EQ(o.pagamenti.rifiuto, atteso);
    EXPECT_TRUE(o.pagato);
    amb.messaggi.azzera();
    const std::string prima = archivi();
    EXPECT_NE(elimina_acquisto(ctx, o), journal::EsitoMovimento::Fatto);
    EXPECT_EQ(archivi(), prima);
    EXPECT_NE(amb.messaggi.tutto().find(atteso), std::string::npos) << amb.messaggi.tutto();

    DocumentoAcquisto d = o.documento;
    d.descrizione = "Merci";
    ASSERT_EQ(registra_acquisto(ctx, d, &o).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI)) EXPECT_EQ(v.data_incasso, "20250110") << k;
}

// A deferred sale in two instalments, the second annulled by hand while nothing was collected, the first then
// collected: a revision of its registration date alone goes through, its items kept as stored (the annulled one
// stays annulled), the first still collected.
TEST_F(PaidDeferredItems, SaleWithAnInstalmentAnnulledByHandIsRevisedToANewDate) {
    {
        core::File<core::RecCondizionePagamento> cpag;
        ASSERT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
        core::RecCondizionePagamento c;
        c.descrizione = "R.D. due rate";
        c.tipo_pagamento = "rd";
        c.numero_rate = 2;
        c.intervallo_rate = 1;
        c.giorno_scadenza = 30;
        ASSERT_EQ(test::scrivi_da_solo(cpag, "0997", c, core::SCRIVI), core::STATO_OK);
    }
    cliente("GIALLI SPA", "R.D. due rate");
    FatturaVendita f;
    f.data_registrazione = f.data_documento = "20/01/2024";
    f.numero = "62";
    f.descrizione = "Fattura vendita";
    f.cliente = "GIALLI SPA";
    f.sezione = "1";
    f.differita = true;
    f.righe[0] = test::VenditeProva::riga("Ricavi vendite", "1000", "22", "220");
    f.totale = ricalcola_totale(f.righe);
    const RisultatoVendita v = registra_fattura(ctx, f, Variante::Fattura);
    ASSERT_EQ(v.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    std::vector<std::string> rate;
    for (const auto& [k, r] : tutti(core::IVA_SOSPESA))
        if (r.numero_documento == "00062") rate.push_back(k);
    ASSERT_EQ(rate.size(), 2u);
    ASSERT_EQ(vat::annulla_voce(ctx, rate[1], vat::sospese_vendite()), core::STATO_OK) << amb.messaggi.tutto();
    const IncassoDifferito i{"11/02/2024", "9", "11/02/2024", true, "Incasso fattura", "GIALLI SPA",
                             "Banca Popolare", {rate[0]}, {}};
    ASSERT_EQ(registra_incasso_differito(ctx, i, differita_incasso()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();

    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, v.numero, Variante::Revisione, o), core::STATO_OK);
    FatturaVendita rivista = o.fattura;
    rivista.data_registrazione = "25/01/2024";
    ASSERT_EQ(registra_fattura(ctx, rivista, Variante::Revisione, &o).esito, EsitoVendita::Registrata)
        << amb.messaggi.tutto();
    std::string dopo;
    for (const auto& [k, r] : tutti(core::IVA_SOSPESA))
        if (r.numero_documento == "00062") dopo += k + " " + r.data_registrazione + " " + r.data_incasso + "\n";
    EXPECT_EQ(dopo, rate[0] + "  20240211\n");
}

// Two instalments dated by hand with their giro, one posting each: the refusal names each giro once, by its own
// posting's number.
TEST_F(PaidDeferredItems, EachGiroOfADateGivenByHandIsNamedOnce) {
    const std::string prima = IvaDifferitaProva::voce(rossi, "48", "20/01/2024", "500", "110");
    const std::string seconda = IvaDifferitaProva::voce(rossi, "48", "20/01/2024", "500", "110");
    ASSERT_EQ(registra_data_incasso(ctx, {"20/03/2024", "Incasso fattura", true, {prima, seconda}},
                                    differita_incasso())
                  .esito,
              EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    int stato = -1;
    EXPECT_EQ(vat::rifiuto_annullamento_voce(ctx, prima, vat::sospese_vendite(), stato),
              "L'Iva sospesa di questo documento è stata girata dal giroconto n. 101 del 20/03/2024 (ROSSI SPA) e dal "
              "giroconto n. 103 del 20/03/2024 (ROSSI SPA): annullare prima queste registrazioni (\"Prima nota\" > "
              "\"Revisione\"), che riaprono l'Iva sospesa; poi annullarne la voce.");
    EXPECT_EQ(stato, core::STATO_OK);
}

// A paid document whose party line was annulled alone while nothing was paid: each line left, whichever comes
// first, is refused alone naming the payment, and so is the posting's deletion; the party is the one its register
// and items name, also where a counter-account left is another customer's. Once the payment is annulled, a line
// goes.
TEST_F(PaidDeferredItems, PaidDocumentWithoutItsPartyLineKeepsEveryLineWhileItsPaymentStands) {
    const auto senza_parte = [this](const std::string& numero) { annulla_sola(righe_di(numero).front()); };
    const std::string acquisto = acquisto_pagato("F-5", "7", senza_parte);
    ASSERT_EQ(righe_di(acquisto).size(), 2u);
    righe_rifiutate(acquisto, "dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE SRL)", "questo documento",
                    "rivederlo o eliminarlo");
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
              journal::EsitoAnnullamento::Annullata);
    const std::vector<std::string> resto = righe_di(acquisto);
    ASSERT_EQ(resto.size(), 2u);
    annulla_sola(resto.back());

    const std::string vendita = vendita_incassata(senza_parte, "Bianchi Srl");
    ASSERT_EQ(righe_di(vendita).size(), 2u);
    righe_rifiutate(vendita, "dall'incasso n. 7 del 11/02/2024 (ROSSI SPA)", "questa fattura", "rivederla o eliminarla");
    // Its revision opens on its customer and total, and its deletion is refused by the engine too.
    FatturaRegistrata o;
    ASSERT_EQ(carica_fattura(ctx, vendita, Variante::Revisione, o), core::STATO_OK);
    EXPECT_EQ(o.fattura.cliente, "ROSSI SPA");
    EXPECT_EQ(o.fattura.totale, euro("122"));
    EXPECT_NE(o.incassi.rifiuto, "");
    const std::string prima = archivi();
    EXPECT_NE(elimina_fattura(ctx, o), journal::EsitoMovimento::Fatto);
    EXPECT_EQ(archivi(), prima);
}

// A deferred credit note, its customer's line annulled alone, then collected: every line left is refused naming
// the collection; its revision opens on its customer and total, the invoice it names asked again, and its
// deletion is refused.
TEST_F(PaidDeferredItems, CollectedCreditNoteWithoutItsPartyLineKeepsEveryLineWhileItsCollectionStands) {
    const std::string numero = nota_incassata([this](const std::string& n) { annulla_sola(righe_di(n).front()); });
    righe_rifiutate(numero, "dall'incasso n. 7 del 11/02/2024 (ROSSI SPA)", "questa nota di credito",
                    "rivederla o eliminarla");

    NotaRegistrata o;
    ASSERT_EQ(carica_nota_credito(ctx, numero, o), core::STATO_OK);
    EXPECT_EQ(o.nota.cliente, "ROSSI SPA");
    EXPECT_EQ(o.nota.totale, euro("122"));
    EXPECT_EQ(o.nota.numero_fattura, "");
    EXPECT_NE(o.incassi.rifiuto, "");
    const std::string prima = archivi();
    EXPECT_NE(elimina_nota_credito(ctx, o).esito, EsitoNota::Registrata);
    EXPECT_EQ(archivi(), prima);
}

// A sale without deferred VAT, its customer's line annulled alone, then its due date collected: no item names its
// customer, its register line does; every line left is refused naming the collection.
TEST_F(PaidDeferredItems, CollectedSaleWithoutItsPartyLineKeepsEveryLineWhileItsCollectionStands) {
    const auto senza_parte = [this](const std::string& numero) { annulla_sola(righe_di(numero).front()); };
    const std::string numero = vendita_scadenza_incassata(senza_parte);
    righe_rifiutate(numero, "dall'incasso n. 123 del 15/03/2024 (ROSSI SPA)", "questa fattura",
                    "rivederla o eliminarla", false);
}

// A deferred purchase of 20/12, its supplier's line annulled alone, paid on 10/01 of the next year: back in its own
// year every line left is refused naming the next year's payment.
TEST_F(PaidDeferredItems, PurchaseWithoutItsPartyLinePaidInTheNextYearKeepsEveryLine) {
    const std::string voce_dicembre = acquisto_differito("F-9", "20/12/2024", "100", "9");
    std::string numero;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.numero_documento == "F-9" && r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO)
            numero = r.numero_registrazione;
    annulla_sola(righe_di(numero).front());
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    ctx.data_oggi = "20/01/2025";
    const IncassoDifferito p{"10/01/2025",     "3",          "10/01/2025", true, "Pagamento fattura", "NERI FORNITURE SRL",
                             "Banca Popolare", {voce_dicembre}, {}};
    ASSERT_EQ(registra_incasso_differito(ctx, p, differita_pagamento()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2024"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    ctx.data_oggi = "20/01/2025";
    righe_rifiutate(numero, "dal pagamento n. 3 del 10/01/2025 (NERI FORNITURE SRL), nell'anno 2025",
                    "questo documento", "rivederlo o eliminarlo", true, true);
}

}  // namespace
