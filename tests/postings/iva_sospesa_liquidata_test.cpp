// Deferred items paid or collected on one day, each settled by one period: an instalment paid after its day's
// period was settled for good, and another supplier's invoice of the same number and date, go to the next
// settlement; the period settled keeps its figure and its entries, also as an earlier version stored them. Two
// instalments released on one day by two postings are each their own posting's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/definitiva.h"
#include "core/stampe_tenute.h"
#include "core/print/stampa.h"
#include "duedates/registro.h"
#include "journal/annullamenti.h"
#include "journal/revisione.h"
#include "journal/voci_rilasciate.h"
#include "postings/acquisti_prova.h"
#include "postings/iva_differita.h"
#include "postings/revisione_acquisti.h"
#include "vat/iva_sospesa_manuale.h"
#include "vat/liquidazione.h"
#include "vat/liquidazione_voci.h"

namespace {

using namespace postings;
using test::importo;

struct Prova : test::AcquistiProva {
    struct Caso {
        bool di_rossi;             // the item paid later: Rossi's F-78, else Bianchi's second instalment
        bool versione_precedente;  // March's entries as an earlier version stored them
    };
    void verifica(const Caso& c);

    // The items of supplier `codice` in "if", by key.
    std::vector<std::pair<std::string, core::RecIvaSospesa>> voci_di(const std::string& codice) {
        std::vector<std::pair<std::string, core::RecIvaSospesa>> v;
        for (auto& [k, r] : tutti(core::IVA_SOSPESA_FORNITORI))
            if (r.codice_conto == codice) v.emplace_back(k, r);
        return v;
    }
    void paga(const std::string& chiave) {
        ASSERT_EQ(registra_data_incasso(ctx, {"20/03/2024", "Pagamento fattura", false, {chiave}},
                                        differita_pagamento())
                      .esito,
                  EsitoDifferito::Registrato)
            << amb.messaggi.tutto();
    }
    // Paid on `giorno` by a payment posting of `fornitore`: its number.
    std::string paga_con_registrazione(const std::string& chiave, const std::string& fornitore,
                                       const std::string& giorno) {
        IncassoDifferito f;
        f.data_registrazione = f.data_documento = giorno;
        f.numero = "P1";
        f.descrizione = "Pagamento fattura";
        f.cliente = fornitore;
        f.contropartita = "Spese di trasporto";
        f.voci = {chiave};
        const RisultatoDifferito r = registra_incasso_differito(ctx, f, differita_pagamento());
        EXPECT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        return r.numeri.empty() ? std::string{} : r.numeri.front();
    }
    // A settlement of `mese` for good, as the window runs it (a reprint for one settled already): what its run
    // counted.
    vat::RisultatoLiquidazione per_sempre(int mese, core::EsitoDefinitiva atteso = core::EsitoDefinitiva::Valida) {
        vat::OpzioniLiquidazione o;
        o.numero = mese;
        o.definitiva = true;
        vat::SaldoLiquidazione d(ctx, o);
        core::ControlloStampa vsp{ctx};
        vat::RisultatoLiquidazione r;
        const core::EsitoDefinitiva e = core::stampa_definitiva(
            ctx, d,
            [&] {
                r = vat::liquida_periodo(ctx, vsp, o);
                d.da_liquidazione(r);
                return r.esito == vat::EsitoLiquidazione::Stampata;
            },
            [] { return true; });
        EXPECT_EQ(e, atteso) << amb.messaggi.tutto();
        return r;
    }
    // The entries the settlement's first print of `periodo` stored ("M03").
    std::string voci_stampate(const std::string& periodo) {
        for (const auto& [k, r] : tutti(core::STAMPE_DEFINITIVE))
            if (r.libro == core::LIBRO_LIQUIDAZIONE && r.stato == core::STAMPA_DETTAGLI && k.find(periodo) != k.npos)
                return r.stato_dopo;
        return {};
    }
    // As an earlier version stored them: each deferred item under its document and day alone.
    void voci_come_prima(const std::vector<core::RecIvaSospesa>& voci) {
        core::File<core::RecStampaDefinitiva> h;
        ASSERT_EQ(core::apri_stampe_definitive(ctx, h), core::STATO_OK);
        for (auto [k, r] : tutti(core::STAMPE_DEFINITIVE)) {
            if (r.libro != core::LIBRO_LIQUIDAZIONE || r.stato != core::STAMPA_DETTAGLI) continue;
            for (const core::RecIvaSospesa& v : voci) {
                const std::string nuova = core::chiave_liquidazione(true, v);
                if (const auto i = r.stato_dopo.find(nuova); i != std::string::npos)
                    r.stato_dopo.replace(i, nuova.size(), core::chiave_liquidazione_precedente(true, v));
            }
            ASSERT_EQ(test::scrivi_da_solo(h, k, r, core::AGGIORNA), core::STATO_OK);
        }
    }
};

// Bianchi's F-78 of 12/03 in three instalments, the first paid 20/03 and March settled for good; then paid on
// that day besides: Bianchi's second instalment, or Rossi's own F-78 of 12/03. March, as it went out and as an
// earlier version stored it, keeps the first alone; April takes the other, once.
void Prova::verifica(const Caso& c) {
    DocumentoAcquisto d = differita();
    ASSERT_EQ(registra_acquisto(ctx, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    d.fornitore = "Rossi Forniture Srl";
    d.protocollo = "43";
    ASSERT_EQ(registra_acquisto(ctx, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    const auto di_bianchi = voci_di(bianchi);
    ASSERT_EQ(di_bianchi.size(), 3u);
    const std::string prima = di_bianchi[0].first;
    const std::string dopo = c.di_rossi ? voci_di(rossi).at(0).first : di_bianchi[1].first;
    auto voce = [&](const std::string& chiave) {
        for (auto& [k, r] : tutti(core::IVA_SOSPESA_FORNITORI))
            if (k == chiave) return r;
        return core::RecIvaSospesa{};
    };
    paga(prima);

    const vat::RisultatoLiquidazione marzo = per_sempre(3);
    const std::string iva_prima = importo(voce(prima).imposta), iva_dopo = importo(voce(dopo).imposta);
    ASSERT_EQ(marzo.saldo.acquisti.formatta(), iva_prima);
    if (c.versione_precedente) voci_come_prima({voce(prima)});
    const std::string stampate = voci_stampate("M03");
    const std::string fornitore = c.di_rossi ? "Rossi Forniture Srl" : "Bianchi Spa";
    const std::string pagamento = paga_con_registrazione(dopo, fornitore, "20/03/2024");
    auto marzo_com_era = [&] {
        const vat::RisultatoLiquidazione ristampa = per_sempre(3);
        EXPECT_EQ(ristampa.saldo.acquisti.formatta(), iva_prima);
        EXPECT_EQ(ristampa.impronta, stampate);
    };
    marzo_com_era();

    // No settlement holds it: April waits for it, naming the day its payment takes.
    amb.messaggi.azzera();
    per_sempre(4, core::EsitoDefinitiva::Annullata);
    // Named with its party and, of Bianchi's three, its instalment: no other item reads the same.
    EXPECT_NE(amb.messaggi.tutto().find("l'iva sospesa del documento n. F-78 del 12/03/2024 di " + fornitore +
                                        (c.di_rossi ? "" : " (rata 2 di 3)") +
                                        ", pagata il 20/03/2024 cade in un periodo già chiuso dalla liquidazione "
                                        "iva di Marzo e non è in nessuna liquidazione"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find("non anteriore al 01/04/2024"), std::string::npos) << amb.messaggi.tutto();

    // Paid again on the day named, April takes it, once; March stays as it went out, and nothing waits.
    ASSERT_EQ(journal::annulla_registrazione(ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
              journal::EsitoAnnullamento::Annullata)
        << amb.messaggi.tutto();
    EXPECT_EQ(voce(dopo).data_incasso, "");
    EXPECT_EQ(voce(prima).data_incasso, "20240320");
    paga_con_registrazione(dopo, fornitore, "01/04/2024");
    EXPECT_EQ(per_sempre(4).saldo.acquisti.formatta(), iva_dopo);
    marzo_com_era();
    std::vector<vat::DocumentoAtteso> attesi, presi;
    ASSERT_EQ(vat::documenti_fuori_liquidazione(ctx, vat::TipoPeriodo::Mensile, 4, attesi, presi), core::STATO_OK);
    EXPECT_TRUE(attesi.empty() && presi.empty()) << attesi.size() << " " << presi.size();
}

// Bianchi's F-78 of 12/03 in three instalments, the first paid 20/03 and March settled for good; then paid on
// that day besides: Bianchi's second instalment, or Rossi's own F-78 of 12/03. March, as it went out and as an
// earlier version stored it, keeps the first alone; the other waits for the next settlement, which takes it once
// paid on the day named.
TEST(DeferredItemsSettledOnce, AnItemPaidOnASettledDayIsSettledOnceByALaterPeriod) {
    for (const bool di_rossi : {false, true})
        for (const bool precedente : {false, true}) {
            SCOPED_TRACE(std::string(di_rossi ? "other supplier" : "second instalment") +
                         (precedente ? ", entries of an earlier version" : ""));
            Prova p;
            p.verifica({di_rossi, precedente});
        }
}

// March settled by an earlier version with Bianchi's first instalment, paid 20/03, under the document and day, its
// digest matched by no choice of that day's items; the second instalment paid on that day since. The entry holds
// neither: the next settlement waits for both, naming each. March printed again still gives back what it first
// showed, that first instalment's VAT deducted.
TEST(DeferredItemsSettledOnce, AnEarlierEntryNoItemMatchesHoldsNoneAndIsNamed) {
    Prova p;
    DocumentoAcquisto d = Prova::differita();
    ASSERT_EQ(registra_acquisto(p.ctx, d).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
    const auto rate = p.voci_di(p.bianchi);
    ASSERT_EQ(rate.size(), 3u);
    p.paga(rate[0].first);
    const vat::RisultatoLiquidazione marzo = p.per_sempre(3);
    ASSERT_EQ(marzo.saldo.acquisti.formatta(), "16,66");
    const core::RecIvaSospesa prima = p.voci_di(p.bianchi)[0].second;
    p.voci_come_prima({prima});
    {
        const std::string precedente = core::chiave_liquidazione_precedente(true, prima) + "\t";
        core::File<core::RecStampaDefinitiva> h;
        ASSERT_EQ(core::apri_stampe_definitive(p.ctx, h), core::STATO_OK);
        int alterate = 0;
        for (auto [k, r] : p.tutti(core::STAMPE_DEFINITIVE)) {
            const auto i = r.stato_dopo.find(precedente);
            if (r.libro != core::LIBRO_LIQUIDAZIONE || r.stato != core::STAMPA_DETTAGLI || i == std::string::npos)
                continue;
            const auto cifre = r.stato_dopo.rfind('\t', r.stato_dopo.find('\n', i)) + 1;
            r.stato_dopo.replace(cifre, r.stato_dopo.find('\n', i) - cifre, "1");
            ASSERT_EQ(test::scrivi_da_solo(h, k, r, core::AGGIORNA), core::STATO_OK);
            ++alterate;
        }
        ASSERT_EQ(alterate, 1);
    }
    p.paga_con_registrazione(rate[1].first, "Bianchi Spa", "20/03/2024");
    const vat::RisultatoLiquidazione ristampa = p.per_sempre(3);
    EXPECT_EQ(ristampa.saldo.acquisti.formatta(), "16,66");
    EXPECT_EQ(ristampa.cifre, marzo.cifre);

    for (const auto& [chiave, voce] : p.voci_di(p.bianchi)) {
        std::vector<core::Tenuta> tenute;
        ASSERT_EQ(core::StampeTenute(p.ctx).voce_sospesa(true, voce, tenute), core::STATO_OK);
        EXPECT_TRUE(tenute.empty()) << chiave;
    }
    p.amb.messaggi.azzera();
    p.per_sempre(4, core::EsitoDefinitiva::Annullata);
    for (const char* rata : {"(rata 1 di 3)", "(rata 2 di 3)"})
        EXPECT_NE(p.amb.messaggi.tutto().find(std::string("l'iva sospesa del documento n. F-78 del 12/03/2024 di "
                                                          "Bianchi Spa ") +
                                              rata + ", pagata il 20/03/2024"),
                  std::string::npos)
            << p.amb.messaggi.tutto();
    EXPECT_NE(p.amb.messaggi.tutto().find("cadono in un periodo già chiuso dalla liquidazione iva di Marzo"),
              std::string::npos)
        << p.amb.messaggi.tutto();
}

// Two suppliers' F-78 of 12/03 paid on one day, each by its posting, with the same VAT: annulling Rossi's payment
// reopens Rossi's item, never Bianchi's.
TEST(DeferredItemsSettledOnce, AnnullingAPaymentReopensItsOwnSuppliersItem) {
    Prova p;
    DocumentoAcquisto d = Prova::differita();
    ASSERT_EQ(registra_acquisto(p.ctx, d).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
    d.fornitore = "Rossi Forniture Srl";
    d.protocollo = "43";
    d.righe[0] = Prova::riga("Merci c/acquisti", "83,30", "20", "16,66");
    d.totale = ricalcola_totale(d.righe);
    ASSERT_EQ(registra_acquisto(p.ctx, d).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
    const std::string di_bianchi = p.voci_di(p.bianchi).at(0).first, di_rossi = p.voci_di(p.rossi).at(0).first;
    ASSERT_EQ(importo(p.voci_di(p.bianchi).at(0).second.imposta), "16,66");
    p.paga_con_registrazione(di_bianchi, "Bianchi Spa", "20/03/2024");
    const std::string pagamento = p.paga_con_registrazione(di_rossi, "Rossi Forniture Srl", "20/03/2024");
    ASSERT_EQ(journal::annulla_registrazione(p.ctx, journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento),
              journal::EsitoAnnullamento::Annullata)
        << p.amb.messaggi.tutto();
    EXPECT_EQ(p.voci_di(p.rossi).at(0).second.data_incasso, "");
    EXPECT_EQ(p.voci_di(p.bianchi).at(0).second.data_incasso, "20240320");
}

// A document in three instalments, its second and third (of the same VAT) collected or paid on 20/03 each by its
// own posting: each posting released its own item, and the item's annulment names both postings, each once. The
// second posting revised to 25/03 (annulled, and made again on that day) reopens and takes its own item, never
// the other's; March counts each once.
TEST(DeferredItemsSettledOnce, TwoInstalmentsReleasedOnOneDayAreEachTheirPostingsOwn) {
    for (const bool fornitori : {false, true}) {
        SCOPED_TRACE(fornitori ? "Bianchi's purchase paid" : "Verdi's sale collected");
        Prova p;
        const std::string parte = fornitori ? "Bianchi Spa" : "Verdi Spa";
        if (fornitori) {
            DocumentoAcquisto d = Prova::differita();
            ASSERT_EQ(registra_acquisto(p.ctx, d).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
        } else {
            FatturaVendita f = Prova::esempio();
            f.cliente = parte;
            f.differita = true;
            ASSERT_EQ(registra_fattura(p.ctx, f).esito, EsitoVendita::Registrata) << p.amb.messaggi.tutto();
        }
        auto rate = [&] { return p.tutti(fornitori ? core::IVA_SOSPESA_FORNITORI : core::IVA_SOSPESA); };
        const auto prima_di_tutto = rate();
        ASSERT_EQ(prima_di_tutto.size(), 3u);
        const std::string prima = prima_di_tutto[1].first, seconda = prima_di_tutto[2].first;
        ASSERT_EQ(importo(prima_di_tutto[1].second.imposta), importo(prima_di_tutto[2].second.imposta));
        auto datata = [&](const std::string& chiave) {
            for (const auto& [k, r] : rate())
                if (k == chiave) return r.data_incasso;
            return std::string("?");
        };
        int numero = 0;
        auto rilascia = [&](const std::string& chiave, const std::string& giorno) {
            IncassoDifferito f;
            f.data_registrazione = f.data_documento = giorno;
            f.numero = std::to_string(++numero);
            f.descrizione = fornitori ? "Pagamento fattura" : "Incasso fattura";
            f.cliente = parte;
            f.contropartita = "Spese di trasporto";
            f.voci = {chiave};
            const RisultatoDifferito r =
                registra_incasso_differito(p.ctx, f, fornitori ? differita_pagamento() : differita_incasso());
            EXPECT_EQ(r.esito, EsitoDifferito::Registrato) << p.amb.messaggi.tutto();
            return r.numeri.empty() ? std::string{} : r.numeri.front();
        };
        auto rilasciate = [&](const std::string& registrazione) {
            core::RecMovContabile r;
            EXPECT_EQ(journal::prima_riga(p.ctx, registrazione, r), core::STATO_OK);
            std::vector<core::RecIvaSospesa> voci;
            bool di_fornitori = !fornitori;
            EXPECT_EQ(journal::VociRilasciate(p.ctx).della_registrazione(r, voci, di_fornitori), core::STATO_OK);
            EXPECT_EQ(di_fornitori, fornitori);
            std::vector<std::string> chiavi;
            for (const core::RecIvaSospesa& v : voci) chiavi.push_back(v.chiave_archivio);
            return chiavi;
        };
        const std::string uno = rilascia(prima, "20/03/2024");
        const std::string due = rilascia(seconda, "20/03/2024");
        EXPECT_EQ(rilasciate(uno), std::vector<std::string>{prima});
        EXPECT_EQ(rilasciate(due), std::vector<std::string>{seconda});
        // The item's annulment names every posting that paid its document, each once.
        int stato = -1;
        const std::string rifiuto = vat::rifiuto_annullamento_voce(
            p.ctx, seconda, fornitori ? vat::sospese_acquisti() : vat::sospese_vendite(), stato);
        EXPECT_EQ(stato, core::STATO_OK);
        for (const char* nome : {" n. 1 del 20/03/2024", " n. 2 del 20/03/2024"}) {
            EXPECT_NE(rifiuto.find(nome), std::string::npos) << rifiuto;
            EXPECT_EQ(rifiuto.find(nome), rifiuto.rfind(nome)) << rifiuto;
        }

        ASSERT_EQ(journal::annulla_registrazione(p.ctx,
                                                 fornitori ? journal::TipoAnnullamento::PagamentoIvaDifferita
                                                           : journal::TipoAnnullamento::IncassoIvaDifferita,
                                                 due),
                  journal::EsitoAnnullamento::Annullata)
            << p.amb.messaggi.tutto();
        EXPECT_EQ(datata(prima), "20240320");
        EXPECT_EQ(datata(seconda), "");
        const std::string di_nuovo = rilascia(seconda, "25/03/2024");
        EXPECT_EQ(datata(seconda), "20240325");
        EXPECT_EQ(rilasciate(uno), std::vector<std::string>{prima});
        EXPECT_EQ(rilasciate(di_nuovo), std::vector<std::string>{seconda});

        const vat::RisultatoLiquidazione marzo = p.per_sempre(3);
        const core::Valuta due_rate = core::Valuta::da_double(prima_di_tutto[1].second.imposta) +
                                      core::Valuta::da_double(prima_di_tutto[2].second.imposta);
        EXPECT_EQ(fornitori ? marzo.saldo.acquisti : marzo.saldo.vendite, due_rate);
    }
}

// Bianchi's F-78 of 12/03 registered twice, the second confirmed after the duplicate question, in the same section
// or another, each with its protocol, its three instalments' items and due dates, one of the second's due dates moved
// by hand: deleting or revising the first leaves the second's whole.
TEST(DeferredItemsSettledOnce, TwoRegistrationsOfOneInvoiceKeepTheirOwnItemsAndDueDates) {
    for (const bool elimina : {true, false})
        for (const char* sezione : {"1", "2"}) {
            SCOPED_TRACE(std::string(elimina ? "deleted" : "revised") + ", the second in section " + sezione);
            Prova p;
            p.imposta("prot2", 0);
            // The records of "if" and "sf" by key, each in its fields.
            auto voci = [&] {
                std::map<std::string, std::string> v;
                for (const auto& [k, r] : p.tutti(core::IVA_SOSPESA_FORNITORI))
                    v["if" + k] =
                        r.registro + "/" + r.numero_protocollo + " " + importo(r.imposta) + " " + r.data_incasso;
                for (const auto& [k, r] : p.tutti(core::SCADENZE_FORNITORI))
                    v["sf" + k] = r.numero_documento + " " + importo(r.importo) + " " + r.data_scadenza;
                return v;
            };
            DocumentoAcquisto d = Prova::differita();
            const RisultatoAcquisto prima = registra_acquisto(p.ctx, d);
            ASSERT_EQ(prima.esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
            const auto della_prima = voci();
            ASSERT_EQ(della_prima.size(), 6u);
            p.amb.messaggi.risposte = {core::RISPOSTA_SI};
            d = Prova::differita();
            d.sezione = sezione;
            d.protocollo = "44";
            ASSERT_EQ(registra_acquisto(p.ctx, d).esito, EsitoAcquisto::Registrato) << p.amb.messaggi.tutto();
            std::string variata;  // the second's first due date, moved by hand: still its registration's
            for (const auto& [k, v] : voci())
                if (variata.empty() && k.starts_with("sf") && !della_prima.count(k)) variata = k.substr(2);
            ASSERT_EQ(duedates::varia_scadenza(p.ctx, duedates::RegistroScadenze::Fornitori, variata,
                                               core::Valuta::da_double(50), "30/06/2024"),
                      duedates::EsitoModifica::Fatta);
            std::map<std::string, std::string> della_seconda;
            for (const auto& [k, v] : voci())
                if (!della_prima.count(k)) della_seconda.emplace(k, v);
            ASSERT_EQ(della_seconda.size(), 6u);
            ASSERT_EQ(della_seconda["sf" + variata], "F-78 50,00 20240630");

            AcquistoRegistrato o;
            ASSERT_EQ(carica_acquisto(p.ctx, prima.numero, TipoAcquisto::Fattura, o), core::STATO_OK);
            if (elimina) {
                ASSERT_EQ(elimina_acquisto(p.ctx, o), journal::EsitoMovimento::Fatto) << p.amb.messaggi.tutto();
            } else {
                DocumentoAcquisto rivisto = o.documento;
                rivisto.righe[0] = Prova::riga("Merci c/acquisti", "300", "20", "60");
                rivisto.totale = ricalcola_totale(rivisto.righe);
                ASSERT_EQ(registra_acquisto(p.ctx, rivisto, &o).esito, EsitoAcquisto::Registrato)
                    << p.amb.messaggi.tutto();
            }
            const auto dopo = voci();
            for (const auto& [k, v] : della_seconda) {
                const auto i = dopo.find(k);
                EXPECT_TRUE(i != dopo.end() && i->second == v) << k << " " << v;
            }
            // The first's own are gone, and a revision wrote them anew.
            for (const auto& [k, v] : della_prima) EXPECT_FALSE(dopo.count(k)) << k << " " << v;
            EXPECT_EQ(dopo.size(), elimina ? 6u : 12u);
        }
}

}  // namespace
