// A part closed by a payment carries it, and the gate reads the part in whatever year is open: a paid part of the
// year before is neither removed nor added to in the next one, the copies the transfer of open items carries keep
// the document paid, and a payment of the next year that a print for good holds is named with its year and what
// its books allow.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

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
#include "postings/revisione_incassi.h"
#include "shell/scelta.h"
#include "support/sql.h"
#include "vat/formato_pagamenti.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

using namespace postings;
using test::euro;

struct PaymentsAcrossYears : ::testing::Test, test::IvaDifferitaProva {
    // Every file of both years and of the company that a refused step could touch.
    std::string archivi() {
        std::string s;
        for (const char* anno : {"2024", "2025", "2026"})
            for (const char* f : {"mc", "tt", "pr", "iv", "sd", "sf"})
                if (amb.store.esiste(core::NomeArchivio::di_anno(anno, "AB", f)))
                    s += test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", f));
        for (const char* f : {"is", "if"})
            if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", f)))
                s += test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", f));
        return s;
    }
    void scegli(const char* anno) {
        ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", anno), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    // Collection `numero` of year `anno` deleted there as its revision's "Elimina" does, then year `poi` chosen.
    void elimina_incasso_del(const char* anno, const std::string& numero, const char* poi) {
        scegli(anno);
        IncassoRegistrato o;
        ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), numero, o), core::STATO_OK);
        ASSERT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), o), journal::EsitoMovimento::Fatto)
            << amb.messaggi.tutto();
        scegli(poi);
    }
    // 2025 opened, chosen, and the open items carried into it; from 2025, 2026 the same way.
    void anno_dopo(bool trasferisci = true, const char* anno = "2025") {
        ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
        scegli(anno);
        if (!trasferisci) return;
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), duedates::EsitoTrasferimento::Fatto)
            << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    // A due date by hand of `parte`'s document `numero` of `data`.
    duedates::ScadenzaManuale scadenza_a_mano(const char* parte, const std::string& numero, const char* data,
                                              const char* importo, const char* scadenza) {
        duedates::ScadenzaManuale nuova;
        nuova.parte = parte;
        nuova.numero = numero;
        nuova.data_documento = data;
        nuova.importo = euro(importo);
        nuova.data_scadenza = scadenza;
        return nuova;
    }
    // A deferred item by hand of ROSSI SPA's sale `numero` of `data`, code 22.
    vat::VoceManuale voce_a_mano(const std::string& numero, const char* data, const char* imponibile,
                                 const char* imposta) {
        vat::VoceManuale voce;
        voce.numero = numero;
        voce.data_documento = data;
        voce.cliente = "ROSSI SPA";
        voce.imponibile = euro(imponibile);
        voce.codice_iva = "22";
        voce.imposta = euro(imposta);
        return voce;
    }
    // What a write of sale 2 of 05/11/2024 is refused with from 2024 while collection 123 of 15/01/2025 pays it.
    static constexpr const char* INCASSO_123_DEL_2025 =
        "Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 15/01/2025 (ROSSI SPA), nell'anno "
        "2025: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > \"Revisione\"); "
        "poi ";
    // From the chosen year, a due date and a deferred item added by hand to ROSSI SPA's sale 2 of 05/11/2024 are
    // refused, each with `atteso` followed by what it would do, and nothing is written.
    void vendita_2_rifiutata(const std::string& atteso) {
        const std::string prima = archivi();
        EXPECT_EQ(duedates::registra_scadenza_manuale(
                      ctx, scadenza_a_mano("ROSSI SPA", "2", "05/11/2024", "10", "31/12/2024"))
                      .esito,
                  duedates::EsitoManuale::Rifiutata);
        detto(atteso + "aggiungerne scadenze.");
        const auto errore = vat::controlla_voce_manuale(ctx, voce_a_mano("2", "05/11/2024", "100", "22"),
                                                        vat::sospese_vendite());
        ASSERT_TRUE(errore);
        EXPECT_EQ(errore->messaggio, atteso + "registrarne l'Iva sospesa.");
        EXPECT_EQ(archivi(), prima);
    }
    // Invoice 63 of Verdi Spa of 20/01/2024 in three instalments of 122,00, the first collected on 15/03/2024: the
    // collection's posting.
    std::string fattura_63_incassata_in_parte() {
        fattura("Verdi Spa", "63", "20/01/2024", "300", "66");
        const std::vector<std::string> rate = chiavi_scadenze(core::SCADENZE_CLIENTI_RD, "100063");
        EXPECT_EQ(rate.size(), 3u);
        if (rate.size() != 3) return {};
        const core::RecScadenzaClienteRd prima_rata = per_chiave(core::SCADENZE_CLIENTI_RD).at(rate[0]);
        return incassa("Verdi Spa", "15/03/2024", "122",
                       {riga("63", "20/01/2024", "122", "",
                             core::formatta_data(core::chiave_a_data(prima_rata.data_scadenza)))});
    }
    // The instalments of invoice 63 the chosen year holds open; the closed one must carry collection `numero` of
    // 2024 made on `giorno`.
    std::vector<std::string> rate_63_aperte(const std::string& numero, const char* giorno) {
        std::vector<std::string> aperte;
        const std::vector<std::string> copie = chiavi_scadenze(core::SCADENZE_CLIENTI_RD, "100063");
        EXPECT_EQ(copie.size(), 3u);
        for (const std::string& k : copie) {
            const core::RecScadenzaClienteRd r = per_chiave(core::SCADENZE_CLIENTI_RD).at(k);
            if (r.riferimento_incasso.empty()) {
                aperte.push_back(k);
                continue;
            }
            EXPECT_EQ(r.riferimento_incasso, giorno);
            EXPECT_EQ(r.data_pagamento, giorno);
            EXPECT_EQ(r.registrazione_pagamento, numero);
            EXPECT_EQ(r.anno_pagamento, "2024");
        }
        return aperte;
    }
    // A collection of `parte` on "Banca Popolare" of day `data`, one row per instalment named.
    std::string incassa(const char* parte, const std::string& data, const char* importo,
                        const std::vector<RigaIncasso>& righe) {
        Incasso i = movimento(lato_incasso(), parte, importo);
        i.data_registrazione = i.data_documento = data;
        for (std::size_t n = 0; n < righe.size(); ++n) i.righe[n] = righe[n];
        RisultatoIncasso r = registra_incasso(ctx, lato_incasso(), i);
        EXPECT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return r.numero;
    }
    FatturaVendita fattura(const char* cliente, const char* numero, const char* data, const char* imponibile,
                           const char* iva) {
        FatturaVendita f;
        f.data_registrazione = f.data_documento = data;
        f.numero = numero;
        f.descrizione = "Fattura vendita";
        f.cliente = cliente;
        f.sezione = "1";
        f.righe[0] = test::VenditeProva::riga("Ricavi vendite", imponibile, "22", iva);
        f.totale = ricalcola_totale(f.righe);
        const RisultatoVendita v = registra_fattura(ctx, f, Variante::Fattura);
        EXPECT_EQ(v.esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return f;
    }
    template <class R>
    std::vector<std::string> chiavi_scadenze(const core::Archivio<R>& a, const std::string& numero) {
        std::vector<std::string> out;
        for (const auto& [k, r] : tutti(a))
            if (r.numero_documento == numero) out.push_back(k);
        return out;
    }
    void detto(const std::string& atteso) {
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, atteso);
        amb.messaggi.azzera();
    }
    // Purchase F-7 of NERI FORNITURE SRL of 27/01/2024 (22,00 deferred VAT), paid with the giro on 11/02/2024 by
    // payment 104: its item's key.
    std::string acquisto_pagato() {
        const std::string voce = acquisto_differito("F-7", "27/01/2024", "100", "7");
        IncassoDifferito p{"11/02/2024", "104", "11/02/2024", true, "Pagamento fattura", "NERI FORNITURE SRL",
                           "Banca Popolare", {voce}, {}};
        EXPECT_EQ(registra_incasso_differito(ctx, p, differita_pagamento()).esito, EsitoDifferito::Registrato)
            << amb.messaggi.tutto();
        return voce;
    }
};

// The sale's item of invoice 45 (220,00) collected and purchase F-7's (22,00) paid with the giro on 11/02/2024; in
// 2025 neither item is annulled and invoice 45 takes no open manual item, before the question and by the save,
// naming the payment and its year; nothing written in either year.
TEST_F(PaymentsAcrossYears, APaidItemOfTheYearBeforeIsNeitherAnnulledNorAddedTo) {
    IncassoDifferito c{"11/02/2024", "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA", "Banca Popolare",
                       {"00005001"}, {}};
    const RisultatoDifferito incassato = registra_incasso_differito(ctx, c, differita_incasso());
    ASSERT_EQ(incassato.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    const std::string incasso = incassato.numeri.at(0);
    const std::string voce_acquisto = acquisto_pagato();
    anno_dopo(false);

    const std::string prima = archivi();
    const std::string annullare = "annullare prima questa registrazione nell'anno in cui è registrata (\"Prima "
                                  "nota\" > \"Revisione\"), che riapre l'Iva sospesa; poi ";
    const std::string vendita =
        "L'Iva sospesa di questo documento è stata girata dall'incasso n. 7 del 11/02/2024 (ROSSI SPA), nell'anno "
        "2024: " + annullare;
    const std::string acquisto = "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del "
                                 "11/02/2024 (NERI FORNITURE SRL), nell'anno 2024: " + annullare;
    for (const auto& [chiave, lato, atteso] :
         {std::tuple{std::string("00005001"), &vat::sospese_vendite(), vendita},
          std::tuple{voce_acquisto, &vat::sospese_acquisti(), acquisto}}) {
        int stato = -1;
        EXPECT_EQ(vat::rifiuto_annullamento_voce(ctx, chiave, *lato, stato), atteso + "annullarne la voce.");
        EXPECT_EQ(stato, core::STATO_OK);
        EXPECT_NE(vat::annulla_voce(ctx, chiave, *lato), core::STATO_OK);
        detto(atteso + "annullarne la voce.");
    }
    const vat::VoceManuale aperta = voce_a_mano("45", "01/02/2024", "1000", "220");
    const auto errore = vat::controlla_voce_manuale(ctx, aperta, vat::sospese_vendite());
    ASSERT_TRUE(errore);
    EXPECT_EQ(errore->messaggio, vendita + "registrarne l'Iva sospesa.");
    EXPECT_EQ(vat::registra_voce_manuale(ctx, aperta, vat::sospese_vendite()).esito, vat::EsitoVoce::Rifiutata);
    EXPECT_EQ(archivi(), prima);

    // The words followed: the collection annulled in 2024 leaves its item carrying nothing, and 2025 annuls it.
    scegli("2024");
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::IncassoIvaDifferita, incasso),
              journal::EsitoAnnullamento::Annullata)
        << amb.messaggi.tutto();
    EXPECT_FALSE(journal::con_pagamento(leggi_voce("00005001")));
    scegli("2025");
    EXPECT_EQ(vat::annulla_voce(ctx, "00005001", vat::sospese_vendite()), core::STATO_OK) << amb.messaggi.tutto();
}

// Purchases F-6 and F-7 of the same day, F-7's item paid with the giro on 11/02/2024. In 2025, whose register
// holds neither, a manual item on F-7 is refused naming the payment its item carries, among the day's items; one
// on F-6, open, passes.
TEST_F(PaymentsAcrossYears, APurchaseOfTheYearBeforeIsFoundAmongTheItemsOfItsDay) {
    acquisto_differito("F-6", "27/01/2024", "50", "6");
    const std::string voce_acquisto = acquisto_pagato();
    anno_dopo(false);

    vat::VoceManuale voce = voce_a_mano("F-7", "27/01/2024", "100", "22");
    voce.cliente = "NERI FORNITURE SRL";
    voce.data_registrazione = "10/02/2025";
    const auto errore = vat::controlla_voce_manuale(ctx, voce, vat::sospese_acquisti());
    ASSERT_TRUE(errore);
    EXPECT_EQ(errore->messaggio,
              "L'Iva sospesa di questo documento è stata girata dal pagamento n. 104 del 11/02/2024 (NERI FORNITURE "
              "SRL), nell'anno 2024: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima "
              "nota\" > \"Revisione\"), che riapre l'Iva sospesa; poi registrarne l'Iva sospesa.");
    voce.numero = "F-6";
    EXPECT_EQ(vat::controlla_voce_manuale(ctx, voce, vat::sospese_acquisti()), std::nullopt) << amb.messaggi.tutto();
}

// Invoice 63 of Verdi Spa in three instalments of 122,00, the first collected on 15/03/2024. In 2025, after the
// transfer of open items: the collection copy's reference emptied, a carried instalment changed to 1,00, another
// deleted, one added by hand: each refused naming the 2024 collection, nothing written.
TEST_F(PaymentsAcrossYears, WhatTheTransferCarriesOfACollectedSaleStaysGuarded) {
    const std::string incasso = fattura_63_incassata_in_parte();
    ASSERT_FALSE(incasso.empty());
    anno_dopo();

    // The collected instalment went along with the open ones, carrying its collection.
    const std::vector<std::string> aperte = rate_63_aperte(incasso, "20240315");
    ASSERT_EQ(aperte.size(), 2u);
    std::string riga_incasso;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.tipo_documento == journal::CAUSALE_INCASSO_FATTURA && r.riferimento_partita.ends_with("000063"))
            riga_incasso = k;
    ASSERT_FALSE(riga_incasso.empty());

    const std::string atteso =
        "Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 15/03/2024 (Verdi Spa), "
        "nell'anno 2024: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
        "\"Revisione\"); poi ";
    const std::string prima = archivi();
    EXPECT_EQ(journal::elimina_riferimenti(ctx, {riga_incasso}), journal::EsitoRiferimento::Rifiutato);
    detto(atteso + "cambiarne il riferimento partita.");
    EXPECT_EQ(duedates::varia_scadenza(ctx, duedates::RegistroScadenze::ClientiRd, aperte[0], euro("1"), "30/04/2025"),
              duedates::EsitoModifica::Rifiutata);
    detto(atteso + "variarne o eliminarne le scadenze.");
    EXPECT_EQ(duedates::elimina_scadenza(ctx, duedates::RegistroScadenze::ClientiRd, aperte[1]),
              duedates::EsitoModifica::Rifiutata);
    detto(atteso + "variarne o eliminarne le scadenze.");
    const duedates::ScadenzaManuale nuova = scadenza_a_mano("Verdi Spa", "63", "20/01/2024", "122", "30/06/2025");
    EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, nuova).esito, duedates::EsitoManuale::Rifiutata);
    detto(atteso + "aggiungerne scadenze.");
    EXPECT_EQ(archivi(), prima);

    // The words followed: once 2024 annuls the collection, its copy names a payment that is gone, and 2025 changes
    // the instalment.
    elimina_incasso_del("2024", incasso, "2025");
    EXPECT_EQ(duedates::varia_scadenza(ctx, duedates::RegistroScadenze::ClientiRd, aperte[0], euro("1"), "30/04/2025"),
              duedates::EsitoModifica::Fatta)
        << amb.messaggi.tutto();
}

// A document collected or paid in part whose due dates are all closed: invoice 61 (610,00) with its one due date
// collected for 500,00, purchase F-7 (122,00) with its one due date paid for 100,00. The transfer carries the open
// item and with it the closed due date and its payment, so that in 2025 the collection line's reference, a due date
// added by hand and (of the sale) a deferred item added by hand are refused naming the 2024 payment, as in 2024.
TEST_F(PaymentsAcrossYears, ADocumentPaidInPartWithEveryDueDateClosedStaysGuardedInTheNextYear) {
    vendita_scadenza_incassata({}, "500");
    const std::string incasso = incasso_scadenza;
    postings::DocumentoAcquisto d =
        test::acquisto_con_differita("NERI FORNITURE SRL", "F-7", "27/01/2024", "Ricavi vendite", "100", "7", true);
    d.differita = false;
    ASSERT_EQ(registra_acquisto(ctx, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    Incasso p = movimento(lato_pagamento(), "NERI FORNITURE SRL", "100");
    p.numero = "FT-9";
    p.righe[0] = riga("F-7", "27/01/2024", "100", "", "31/01/2024");
    RisultatoIncasso r = registra_incasso(ctx, lato_pagamento(), p);
    if (r.esito == EsitoIncasso::DaConfermare) {
        p.confermati = r.avvisi;
        r = registra_incasso(ctx, lato_pagamento(), p);
    }
    ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    const std::string pagamento = r.numero;
    amb.messaggi.azzera();
    anno_dopo();

    struct Caso {
        bool fornitori;
        std::string numero, pagamento, nome;
    };
    for (const Caso& c : {Caso{false, "61", incasso, "dall'incasso n. 123 del 15/03/2024 (ROSSI SPA)"},
                          Caso{true, "F-7", pagamento, "dal pagamento n. FT-9 del 15/03/2024 (NERI FORNITURE SRL)"}}) {
        SCOPED_TRACE(c.numero);
        // The closed due date went along, carrying what closed it.
        std::vector<std::pair<std::string, std::string>> copie;  // payment and its year
        if (c.fornitori) {
            for (const auto& [k, x] : tutti(core::SCADENZE_FORNITORI))
                if (x.numero_documento == c.numero) copie.emplace_back(x.registrazione_pagamento, x.anno_pagamento);
        } else {
            for (const auto& [k, x] : tutti(core::SCADENZE_CLIENTI_RD))
                if (x.numero_documento == "100061") copie.emplace_back(x.registrazione_pagamento, x.anno_pagamento);
        }
        EXPECT_EQ(copie, (std::vector<std::pair<std::string, std::string>>{{c.pagamento, "2024"}}));

        std::string riga_pagamento;
        const char* causale = c.fornitori ? journal::CAUSALE_PAGAMENTO_FATTURA : journal::CAUSALE_INCASSO_FATTURA;
        for (const auto& [k, x] : tutti(core::MOV_CONTABILI))
            if (x.tipo_documento == causale &&
                x.riferimento_partita.ends_with(c.fornitori ? "20240127F-7" : "20240120000061"))
                riga_pagamento = k;
        ASSERT_FALSE(riga_pagamento.empty());

        const std::string atteso = "Le scadenze di questo documento sono state chiuse " + c.nome +
                                   ", nell'anno 2024: annullare prima questa registrazione nell'anno in cui è "
                                   "registrata (\"Prima nota\" > \"Revisione\"); poi ";
        const std::string prima = archivi();
        EXPECT_EQ(journal::elimina_riferimenti(ctx, {riga_pagamento}), journal::EsitoRiferimento::Rifiutato);
        detto(atteso + "cambiarne il riferimento partita.");
        duedates::ScadenzaManuale nuova;
        nuova.fornitori = c.fornitori;
        nuova.parte = c.fornitori ? "NERI FORNITURE SRL" : "ROSSI SPA";
        (c.fornitori ? nuova.numero_fornitore : nuova.numero) = c.numero;
        nuova.data_documento = c.fornitori ? "27/01/2024" : "20/01/2024";
        nuova.importo = euro("10");
        nuova.data_scadenza = "28/02/2025";
        EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, nuova).esito, duedates::EsitoManuale::Rifiutata);
        detto(atteso + "aggiungerne scadenze.");
        if (!c.fornitori) {
            const vat::VoceManuale voce = voce_a_mano(c.numero, "20/01/2024", "500", "110");
            const auto errore = vat::controlla_voce_manuale(ctx, voce, vat::sospese_vendite());
            ASSERT_TRUE(errore);
            EXPECT_EQ(errore->messaggio, atteso + "registrarne l'Iva sospesa.");
        }
        EXPECT_EQ(archivi(), prima);
    }
}

// Sale 2 of 05/11/2024 collected on 15/01/2025, the carried instalment's collection, in a January 2025 the journal
// printed for good. Back in 2024 a due date or a deferred item added to it is refused naming the collection and its
// year, read from the record alone, nothing written; 2025, asked to annul it there, names the print and the
// correction it takes instead.
TEST_F(PaymentsAcrossYears, APaymentOfTheNextYearAPrintHoldsIsNamedAndItsYearSaysWhatItAllows) {
    fattura("ROSSI SPA", "2", "05/11/2024", "100", "22");
    anno_dopo();
    const std::string incasso = incassa("ROSSI SPA", "15/01/2025", "122", {riga("2", "05/11/2024", "122", "",
                                                                                "30/11/2024")});
    test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2025", "20250101", "20250131");
    scegli("2024");

    vendita_2_rifiutata(INCASSO_123_DEL_2025);

    scegli("2025");
    const std::string prima = archivi();
    IncassoRegistrato o;
    ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), incasso, o), core::STATO_OK);
    EXPECT_EQ(elimina_incasso(ctx, lato_revisione_incasso(), o), journal::EsitoMovimento::Fallito);
    EXPECT_NE(amb.messaggi.tutto().find("stampa in definitivo del giornale dal 01/01/2025 al 31/01/2025"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(archivi(), prima);
}

// Sale 3 of ROSSI SPA of 05/11/2024 and purchase F-7 of NERI FORNITURE SRL of 27/01/2024, one instalment of 122,00
// each, collected and paid on 15/01/2025 naming their due dates before 2025 took the open items. The transfer
// carries each instalment closed by its payment: neither is listed open any more, and paying it again asks first.
TEST_F(PaymentsAcrossYears, AnInstalmentPaidBeforeTheTransferIsCarriedClosed) {
    fattura("ROSSI SPA", "3", "05/11/2024", "100", "22");
    DocumentoAcquisto d =
        test::acquisto_con_differita("NERI FORNITURE SRL", "F-7", "27/01/2024", "Ricavi vendite", "100", "7", true);
    d.differita = false;
    ASSERT_EQ(registra_acquisto(ctx, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    anno_dopo(false);

    struct Caso {
        const Lato* lato;
        const char* parte;
        RigaIncasso riga;
        std::string pagamento, codice;
    };
    std::vector<Caso> casi{{&lato_incasso(), "ROSSI SPA", riga("3", "05/11/2024", "122", "", "30/11/2024"), {}, {}},
                           {&lato_pagamento(), "NERI FORNITURE SRL",
                            riga("F-7", "27/01/2024", "122", "", "31/01/2024"), {}, {}}};
    auto paga = [&](const Caso& c, const char* data) {
        Incasso i = movimento(*c.lato, c.parte, "122");
        i.data_registrazione = i.data_documento = data;
        i.righe[0] = c.riga;
        return registra_incasso(ctx, *c.lato, i);
    };
    for (Caso& c : casi) {
        const RisultatoIncasso r = paga(c, "15/01/2025");
        ASSERT_EQ(r.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
        c.pagamento = r.numero;
        c.codice = r.codice_parte;
    }
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), duedates::EsitoTrasferimento::Fatto) << amb.messaggi.tutto();
    amb.messaggi.azzera();

    // What each copy carries: closed on, by which posting, of which year.
    using Copie = std::vector<std::tuple<std::string, std::string, std::string, std::string>>;
    Copie vendita, acquisto;
    for (const auto& [k, r] : tutti(core::SCADENZE_CLIENTI_RD))
        if (r.numero_documento == "100003")
            vendita.emplace_back(r.riferimento_incasso, r.data_pagamento, r.registrazione_pagamento, r.anno_pagamento);
    for (const auto& [k, r] : tutti(core::SCADENZE_FORNITORI))
        if (r.numero_documento == "F-7")
            acquisto.emplace_back(r.riferimento_pagamento, r.data_pagamento, r.registrazione_pagamento,
                                  r.anno_pagamento);
    EXPECT_EQ(vendita, (Copie{{"20250115", "20250115", casi[0].pagamento, "2025"}}));
    EXPECT_EQ(acquisto, (Copie{{"20250115", "20250115", casi[1].pagamento, "2025"}}));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.parte);
        for (const Partita& p : voci_partite_aperte(ctx, *c.lato, c.codice))
            EXPECT_NE(p.data_documento, core::data_a_chiave(c.riga.dfatt)) << p.numero_documento;
        EXPECT_EQ(paga(c, "20/01/2025").esito, EsitoIncasso::DaConfermare) << amb.messaggi.tutto();
    }
}

// Sale 2 of 05/11/2024, its instalment carried into 2025 and again into 2026, collected there on 15/01/2026. From
// 2024 and from 2025 a due date or a deferred item added to it is refused naming the collection and its year,
// nothing written, before and after January 2026 is printed for good.
TEST_F(PaymentsAcrossYears, APaymentTwoYearsAwayIsNamedFromEveryYearBefore) {
    fattura("ROSSI SPA", "2", "05/11/2024", "100", "22");
    anno_dopo();
    anno_dopo(true, "2026");
    incassa("ROSSI SPA", "15/01/2026", "122", {riga("2", "05/11/2024", "122", "", "30/11/2024")});
    duedates::ScadenzaManuale nuova = scadenza_a_mano("ROSSI SPA", "2", "05/11/2024", "10", "");
    const vat::VoceManuale voce = voce_a_mano("2", "05/11/2024", "100", "22");
    // Both refused with `atteso`, followed by what each would do; nothing written.
    auto rifiutate = [&](const char* anno, const std::string& atteso, const char* scadenza, const char* voce_dopo) {
        SCOPED_TRACE(anno);
        scegli(anno);
        const std::string prima = archivi();
        nuova.data_scadenza = std::string("31/12/") + anno;
        EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, nuova).esito, duedates::EsitoManuale::Rifiutata);
        detto(atteso + scadenza);
        const auto errore = vat::controlla_voce_manuale(ctx, voce, vat::sospese_vendite());
        ASSERT_TRUE(errore);
        EXPECT_EQ(errore->messaggio, atteso + voce_dopo);
        EXPECT_EQ(archivi(), prima);
    };
    const std::string nomi =
        "Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 15/01/2026 (ROSSI SPA), nell'anno "
        "2026";
    for (const char* anno : {"2024", "2025"})
        rifiutate(anno,
                  nomi + ": annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
                         "\"Revisione\"); poi ",
                  "aggiungerne scadenze.", "registrarne l'Iva sospesa.");

    // A print of 2026 is that year's to tell: 2024 reads the record alone, and words it the same.
    test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2026", "20260101", "20260131");
    rifiutate("2024",
              nomi + ": annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
                     "\"Revisione\"); poi ",
              "aggiungerne scadenze.", "registrarne l'Iva sospesa.");
}

// Sale 5 of 10/03/2024 collected whole in 2024 by collection 123, nothing of it carried on; sale 6 collected there
// by a collection that names it by its reference alone, closing no due date, its open instalment carried on. From
// 2026, two years on, a due date or a deferred item added to either is refused naming the 2024 collection, nothing
// written; the words followed (the collection annulled in 2024), 2026 takes the due date.
TEST_F(PaymentsAcrossYears, ADocumentPaidTwoYearsBeforeStaysPaidInTheYearsAfter) {
    fattura("ROSSI SPA", "5", "10/03/2024", "100", "22");
    const std::string intero = incassa("ROSSI SPA", "20/03/2024", "122", {riga("5", "10/03/2024", "122", "",
                                                                                "31/03/2024")});
    fattura("ROSSI SPA", "6", "12/03/2024", "100", "22");
    incassa("ROSSI SPA", "22/03/2024", "50", {riga("6", "12/03/2024", "50", "", "")});
    for (const auto& [k, r] : tutti(core::SCADENZE_CLIENTI_RD))
        if (r.numero_documento == "100006") {
            ASSERT_FALSE(journal::con_pagamento(r));
        }
    anno_dopo();
    anno_dopo(true, "2026");

    const std::string prima = archivi();
    for (const auto& [numero, data, giorno] :
         {std::tuple{"5", "10/03/2024", "20/03/2024"}, std::tuple{"6", "12/03/2024", "22/03/2024"}}) {
        SCOPED_TRACE(numero);
        const std::string atteso = std::string("Le scadenze di questo documento sono state chiuse dall'incasso n. "
                                               "123 del ") + giorno + " (ROSSI SPA), nell'anno 2024: annullare "
                                   "prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
                                   "\"Revisione\"); poi ";
        EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, scadenza_a_mano("ROSSI SPA", numero, data, "10",
                                                                           "31/12/2026"))
                      .esito,
                  duedates::EsitoManuale::Rifiutata);
        detto(atteso + "aggiungerne scadenze.");
        const auto errore = vat::controlla_voce_manuale(ctx, voce_a_mano(numero, data, "100", "22"),
                                                        vat::sospese_vendite());
        ASSERT_TRUE(errore);
        EXPECT_EQ(errore->messaggio, atteso + "registrarne l'Iva sospesa.");
    }
    EXPECT_EQ(archivi(), prima);

    elimina_incasso_del("2024", intero, "2026");
    EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, scadenza_a_mano("ROSSI SPA", "5", "10/03/2024", "10",
                                                                       "31/12/2026"))
                  .esito,
              duedates::EsitoManuale::Registrata)
        << amb.messaggi.tutto();
}

// What paid a document is read from the company's record, inside the unit of work too: no other year's files are
// opened, and a company of thirteen years answers from its last one as from its first. Sale 5 of 2024 collected in
// 2024, then a year opened after each other up to 2036: from 2036 a due date added to it by hand is refused naming
// the 2024 collection, in a unit of work that attached no other year, and nothing is written.
TEST_F(PaymentsAcrossYears, EveryYearOfAThirteenYearCompanyAnswersFromTheRecord) {
    fattura("ROSSI SPA", "5", "10/03/2024", "100", "22");
    incassa("ROSSI SPA", "20/03/2024", "122", {riga("5", "10/03/2024", "122", "", "31/03/2024")});
    for (int anno = 2025; anno <= 2036; ++anno) anno_dopo(false, std::to_string(anno).c_str());
    const std::string atteso =
        "Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 20/03/2024 (ROSSI SPA), nell'anno "
        "2024: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > \"Revisione\"); "
        "poi aggiungerne scadenze.";
    const journal::DocumentoPagabile d{false, "1", "00005", "20240310", rossi, {}};
    int stato = -1;
    {
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        ASSERT_EQ(unita.stato(), core::STATO_OK);
        EXPECT_EQ(journal::cancello_documento(ctx, d, "questo documento", "aggiungerne scadenze", stato), atteso);
        EXPECT_EQ(stato, core::STATO_OK);
    }
    const duedates::ScadenzaManuale nuova = scadenza_a_mano("ROSSI SPA", "5", "10/03/2024", "10", "31/12/2036");
    const std::string prima = archivi();
    EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, nuova).esito, duedates::EsitoManuale::Rifiutata);
    detto(atteso);
    EXPECT_EQ(archivi(), prima);
}

// A folder written before parts carried their payment: the upgrade gives each closed due date and each item moved by
// a giro the posting its year's journal shows, the very fields the saves write; an item dated without a giro, and a
// due date whose collection was annulled, carry none.
TEST_F(PaymentsAcrossYears, TheUpgradeGivesOldPartsThePaymentTheirPostingsShow) {
    vendita_scadenza_incassata();  // due date of invoice 61 closed by collection 123
    IncassoDifferito c{"11/02/2024", "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA", "Banca Popolare",
                       {"00005001"}, {"00000011"}};
    ASSERT_EQ(registra_incasso_differito(ctx, c, differita_incasso()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    DataIncassoDifferito senza_giro{"12/02/2024", "Incasso", false, {"00005002"}};
    ASSERT_EQ(registra_data_incasso(ctx, senza_giro).esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
    const std::string scritto = archivi();
    int con_pagamento = 0;
    for (const auto& [k, r] : tutti(core::SCADENZE_CLIENTI_RD)) con_pagamento += journal::con_pagamento(r);
    for (const auto& [k, r] : tutti(core::IVA_SOSPESA)) con_pagamento += journal::con_pagamento(r);
    EXPECT_EQ(con_pagamento, 3);  // invoice 61's and 45's due dates, item 00005001

    // The same data as the earlier release kept it.
    auto vecchio = [](const std::string& percorso, const char* tabella) {
        test::togli_campi(percorso, tabella, {"data_pagamento", "registrazione_pagamento", "anno_pagamento"});
    };
    core::RecordStore dopo(amb.store.cartella());
    for (const char* t : {"sd", "sf"}) vecchio(dopo.percorso_database(core::Ambito::Anno, "AB", "2024"), t);
    for (const char* t : {"is", "if"}) vecchio(dopo.percorso_database(core::Ambito::Azienda, "AB"), t);
    {
        core::File<core::RecScadenzaClienteRd> sd;
        EXPECT_EQ(sd.apri(dopo, core::NomeArchivio::di_anno("2024", "AB", "sd")), core::STATO_FILE_ESTRANEO);
    }

    // An added field the upgrade does not fill is stored as nothing at all, and read as empty.
    auto contenuto = [&] {
        std::string s;
        for (const char* f : {"mc", "tt", "pr", "iv", "sd", "sf"})
            s += test::contenuto(dopo, core::NomeArchivio::di_anno("2024", "AB", f));
        for (const char* f : {"is", "if"}) s += test::contenuto(dopo, core::NomeArchivio::di_azienda("AB", f));
        for (std::size_t i = s.find("|NULL"); i != std::string::npos; i = s.find("|NULL", i)) s.erase(i + 1, 4);
        return s;
    };
    ASSERT_EQ(vat::aggiorna_pagamenti_anno(dopo, "AB", "2024"), core::STATO_OK);
    EXPECT_EQ(contenuto(), scritto);
    // Once is enough: a second run writes nothing.
    ASSERT_EQ(vat::aggiorna_pagamenti_anno(dopo, "AB", "2024"), core::STATO_OK);
    EXPECT_EQ(contenuto(), scritto);

    // Without the company's record of what paid each document, the next step fills it from the year's journal and
    // the parts as the postings wrote it, the same once or twice.
    const core::NomeArchivio pd = core::NomeArchivio::di_azienda("AB", "pd");
    const std::string registro = test::contenuto(dopo, pd);
    EXPECT_NE(registro.find("scadenza"), std::string::npos) << registro;
    EXPECT_NE(registro.find("giro"), std::string::npos) << registro;
    ASSERT_EQ(dopo.elimina(pd), core::STATO_OK);
    for (int volte = 0; volte < 2; ++volte) {
        core::UnitaDiLavoro unita(dopo, core::NomeArchivio::di_anno("2024", "AB", "ct"));
        ASSERT_EQ(vat::aggiorna_registro_pagamenti_anno(dopo, "AB", "2024"), core::STATO_OK);
        ASSERT_EQ(unita.conferma(), core::STATO_OK);
        EXPECT_EQ(test::contenuto(dopo, pd), registro);
    }
}

// Invoice 63 in three instalments, the first collected on 15/03/2024 and carried into 2025 and 2026 with the open
// ones. Back in 2024 the collection is moved to 18/03: the copies in both years follow it, and 2025 still refuses to
// delete a carried instalment, naming the revised collection.
TEST_F(PaymentsAcrossYears, ACollectionRevisedInItsYearStaysNamedByTheCopiesOfTheLaterOnes) {
    const std::string incasso = fattura_63_incassata_in_parte();
    ASSERT_FALSE(incasso.empty());
    anno_dopo();
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    scegli("2026");
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    ASSERT_EQ(duedates::trasferisci_partite_aperte(ctx), duedates::EsitoTrasferimento::Fatto) << amb.messaggi.tutto();
    scegli("2024");
    IncassoRegistrato o;
    ASSERT_EQ(carica_incasso(ctx, lato_revisione_incasso(), incasso, o), core::STATO_OK);
    o.incasso.data_registrazione = "18/03/2024";
    const RisultatoIncasso rivisto = registra_incasso(ctx, lato_revisione_incasso(), o.incasso, &o.movimento);
    ASSERT_EQ(rivisto.esito, EsitoIncasso::Registrato) << amb.messaggi.tutto();
    amb.messaggi.azzera();

    std::vector<std::string> aperte;
    for (const char* anno : {"2026", "2025"}) {
        SCOPED_TRACE(anno);
        scegli(anno);
        aperte = rate_63_aperte(rivisto.numero, "20240318");
        ASSERT_EQ(aperte.size(), 2u);
    }
    const std::string prima = archivi();
    EXPECT_EQ(duedates::elimina_scadenza(ctx, duedates::RegistroScadenze::ClientiRd, aperte[0]),
              duedates::EsitoModifica::Rifiutata);
    detto("Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 18/03/2024 (Verdi Spa), "
          "nell'anno 2024: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
          "\"Revisione\"); poi variarne o eliminarne le scadenze.");
    EXPECT_EQ(archivi(), prima);
}

// A reference names every document of its party, date and number. One of them registered after the transfer of open
// items and paid: in 2025 the reference of the line carried for the other is refused, naming the payment, as 2024
// refuses it. Purchase F-1 registered twice, the second's item paid on 15/01/2025; sale 2 of 22/04/2024 in
// sections 1 and 2, the second's item collected on 24/04/2024.
TEST_F(PaymentsAcrossYears, AReferenceSharedWithAPaidDocumentStaysInTheNextYear) {
    const std::string voce_prima = acquisto_differito("F-1", "09/01/2024", "100", "1");
    fattura("ROSSI SPA", "2", "22/04/2024", "100", "22");
    anno_dopo();
    scegli("2024");
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    acquisto_differito("F-1", "09/01/2024", "100", "2");
    amb.messaggi.azzera();
    std::string voce_acquisto;
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI))
        if (k != voce_prima && v.numero_documento == "F-1") voce_acquisto = k;
    ASSERT_FALSE(voce_acquisto.empty());
    FatturaVendita f;
    f.data_registrazione = f.data_documento = "22/04/2024";
    f.numero = "2";
    f.descrizione = "Fattura vendita";
    f.cliente = "ROSSI SPA";
    f.sezione = "2";
    f.differita = true;
    f.righe[0] = test::VenditeProva::riga("Ricavi vendite", "100", "22", "22");
    f.totale = ricalcola_totale(f.righe);
    ASSERT_EQ(registra_fattura(ctx, f, Variante::Fattura).esito, EsitoVendita::Registrata) << amb.messaggi.tutto();
    std::string voce_vendita;
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA))
        if (v.data_documento == "20240422") voce_vendita = k;
    ASSERT_FALSE(voce_vendita.empty());
    const IncassoDifferito incasso{"24/04/2024", "8", "24/04/2024", true, "Incasso fattura", "ROSSI SPA",
                                   "Banca Popolare", {voce_vendita}, {}};
    ASSERT_EQ(registra_incasso_differito(ctx, incasso, differita_incasso()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    scegli("2025");
    const IncassoDifferito pagamento{"15/01/2025", "2", "15/01/2025", true, "Pagamento fattura",
                                     "NERI FORNITURE SRL", "Banca Popolare", {voce_acquisto}, {}};
    ASSERT_EQ(registra_incasso_differito(ctx, pagamento, differita_pagamento()).esito, EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();

    for (const auto& [causale, fine, nome] :
         {std::tuple{journal::CAUSALE_FATTURA_ACQUISTO, "20240109F-1",
                     "L'Iva sospesa di questo documento è stata girata dal pagamento n. 2 del 15/01/2025 (NERI "
                     "FORNITURE SRL):"},
          std::tuple{journal::CAUSALE_FATTURA_VENDITA, "20240422000002",
                     "L'Iva sospesa di questo documento è stata girata dall'incasso n. 8 del 24/04/2024 (ROSSI "
                     "SPA), nell'anno 2024:"}}) {
        SCOPED_TRACE(fine);
        // The line the transfer carried, of the registration that was there then.
        std::string riportata;
        for (const auto& [k, x] : tutti(core::MOV_CONTABILI))
            if (x.tipo_documento == causale && x.riferimento_partita.ends_with(fine)) riportata = k;
        ASSERT_FALSE(riportata.empty());
        const std::string prima = archivi();
        EXPECT_EQ(journal::elimina_riferimenti(ctx, {riportata}), journal::EsitoRiferimento::Rifiutato);
        EXPECT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.tutto().find(nome), std::string::npos) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        EXPECT_EQ(archivi(), prima);
    }
}

// Sale 2 of 2024 collected on 15/01/2025, before the transfer: the collection closes no due date, for 2025 holds
// none of the sale. The record holds it all the same: in 2025 the collection is not moved off it, and back in 2024 a due date or a deferred item added to the sale is
// refused naming the collection and its year, and its deletion is refused too, nothing written.
TEST_F(PaymentsAcrossYears, ACollectionOfALaterYearThatClosesNoDueDateHoldsItsDocument) {
    fattura("ROSSI SPA", "2", "05/11/2024", "100", "22");
    std::string prima_riga;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.tipo_documento == journal::CAUSALE_FATTURA_VENDITA && prima_riga.empty()) prima_riga = k;
    anno_dopo(false);
    incassa("ROSSI SPA", "15/01/2025", "122", {riga("2", "05/11/2024", "122", "", "")});
    for (const auto& [k, r] : tutti(core::SCADENZE_CLIENTI_RD)) ADD_FAILURE() << "2025 holds " << r.numero_documento;
    // Nor is the collection moved off the sale in 2025, whose books do not know it: its line's reference stays,
    // and the line does not go alone.
    std::string riga_cliente;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.tipo_documento == journal::CAUSALE_INCASSO_FATTURA && r.codice_conto == rossi) riga_cliente = k;
    ASSERT_FALSE(riga_cliente.empty());
    {
        const std::string prima = archivi();
        EXPECT_EQ(journal::elimina_riferimenti(ctx, {riga_cliente}), journal::EsitoRiferimento::Rifiutato);
        amb.messaggi.azzera();
        int stato = -1;
        EXPECT_NE(journal::rifiuto_annullamento_riga(ctx, riga_cliente, stato).find("del documento n. 2 del 05/11/2024"),
                  std::string::npos);
        EXPECT_EQ(archivi(), prima);
    }
    scegli("2024");

    vendita_2_rifiutata(INCASSO_123_DEL_2025);
    const std::string prima = archivi();
    ASSERT_EQ(per_chiave(core::MOV_CONTABILI).count(prima_riga), 1u);
    int stato = -1;
    EXPECT_EQ(journal::rifiuto_eliminazione_pagata(ctx, per_chiave(core::MOV_CONTABILI).at(prima_riga), stato),
              "Le scadenze di questa fattura" +
                  std::string(INCASSO_123_DEL_2025).substr(std::strlen("Le scadenze di questo documento")) +
                  "rivederla o eliminarla.");
    EXPECT_EQ(archivi(), prima);
}

// Collection 123 of 2025 posted under a reference of its own (invoice 9, which nothing knows), then joined by
// "Raggruppa" to sale 3 of 20/12/2024 that the transfer carried in: the sale's carried due date is closed by it, as a
// collection naming it closes it, so "Incasso fattura" no longer offers it; and back in 2024 the sale is paid by it.
TEST_F(PaymentsAcrossYears, ACollectionJoinedToASaleClosesItsDueDatesAndPaysItInEveryYear) {
    fattura("ROSSI SPA", "3", "20/12/2024", "100", "22");
    anno_dopo();
    const std::string incasso = incassa("ROSSI SPA", "10/01/2025", "122", {riga("9", "10/01/2025", "122", "", "")});
    std::string riportata, pagante;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI)) {
        if (r.codice_conto != rossi) continue;
        if (r.tipo_documento == journal::CAUSALE_INCASSO_FATTURA) pagante = k;
        else if (r.riferimento_partita.ends_with("20241220000003")) riportata = k;
    }
    ASSERT_FALSE(riportata.empty());
    ASSERT_FALSE(pagante.empty());
    auto offerta = [&] {
        for (const auto& p : voci_partite_aperte(ctx, lato_incasso(), rossi))
            if (p.numero_documento == "100003") return true;
        return false;
    };
    ASSERT_TRUE(offerta());

    EXPECT_EQ(journal::raggruppa(ctx, {riportata, pagante}), journal::EsitoRiferimento::Fatto)
        << amb.messaggi.tutto();
    EXPECT_FALSE(offerta());
    const std::vector<std::string> copie = chiavi_scadenze(core::SCADENZE_CLIENTI_RD, "100003");
    ASSERT_EQ(copie.size(), 1u);
    const core::RecScadenzaClienteRd chiusa = per_chiave(core::SCADENZE_CLIENTI_RD).at(copie[0]);
    EXPECT_EQ(chiusa.riferimento_incasso, "20250110");
    EXPECT_EQ(chiusa.registrazione_pagamento, incasso);
    EXPECT_EQ(chiusa.anno_pagamento, "2025");
    // Taken off the sale again: refused, as every write of a paid document's parts.
    EXPECT_EQ(journal::elimina_riferimenti(ctx, {pagante}), journal::EsitoRiferimento::Rifiutato);
    amb.messaggi.azzera();

    scegli("2024");
    const std::string prima = archivi();
    EXPECT_EQ(duedates::registra_scadenza_manuale(ctx, scadenza_a_mano("ROSSI SPA", "3", "20/12/2024", "10",
                                                                       "31/12/2024"))
                  .esito,
              duedates::EsitoManuale::Rifiutata);
    detto("Le scadenze di questo documento sono state chiuse dall'incasso n. 123 del 10/01/2025 (ROSSI SPA), "
          "nell'anno 2025: annullare prima questa registrazione nell'anno in cui è registrata (\"Prima nota\" > "
          "\"Revisione\"); poi aggiungerne scadenze.");
    EXPECT_EQ(archivi(), prima);
}

}  // namespace
