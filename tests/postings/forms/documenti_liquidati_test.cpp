// Purchases and the settlement printed for good, as a user meets them: the settlement window (menu "e6")
// printing a month for good, a purchase posted late into a settled month, and the purchase revision (menu
// "b2", "&Varia").
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/forms/campi.h"
#include "core/store/file_dati.h"
#include "core/store/records/saldi_iva.h"
#include "journal/forms/uscite_prova.h"
#include "core/store/records/mov_contabile.h"
#include "journal/annullamenti.h"
#include "journal/annullamento_riga.h"
#include "journal/forms/annsr.h"
#include "postings/acquisti.h"
#include "postings/iva_differita.h"
#include "vat/forms/annriva5.h"
#include "vat/iva_sospesa_manuale.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/varia.h"
#include "support/forms/programma.h"
#include "vat/forms/liqiva.h"
#include "vat/liquidazione.h"

namespace {

using namespace postings;
using postings::forms::MCFA2;

class SettledPurchaseForms : public test::ProgrammaAvviato {
  protected:
    std::string anno;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        ASSERT_EQ(accounts::registra_nuova_voce(
                      ctx, {accounts::Livello::Sottoconto, "Merci c/acquisti", "Ricavi diversi", "", {}})
                      .esito,
                  accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Rossi Forniture Srl";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        ctx.data_oggi = "20/04/" + anno;
        attiva();
        amb.messaggi.azzera();
    }

    // A purchase of one row at 22 %, registered and dated on `data`; a second, exempt row of `esente` when given.
    std::string posta(const std::string& data, const char* numero, const char* protocollo,
                      const char* imponibile, const char* iva, bool differita = false,
                      const char* esente = nullptr) {
        DocumentoAcquisto d;
        d.tipo = TipoAcquisto::Fattura;
        d.data_registrazione = data;
        d.numero = numero;
        d.data_documento = data;
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = protocollo;
        d.differita = differita;
        d.righe.resize(RIGHE_FATTURA_ACQUISTO);
        RigaFattura& r = d.righe[0];
        r = {"Merci c/acquisti",
             *core::Valuta::da_testo(imponibile),
             "22",
             *core::Valuta::da_testo(iva),
             {},
             {}};
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        if (esente) {
            d.righe[1] = {"Merci c/acquisti", *core::Valuta::da_testo(esente), "ES", {}, {}, {}};
            d.righe[1].testo_imponibile = d.righe[1].imponibile.formatta();
            d.righe[1].testo_iva = d.righe[1].importoiva.formatta();
        }
        d.totale = ricalcola_totale(d.righe);
        auto esito = registra_acquisto(ctx, d);
        EXPECT_EQ(esito.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return esito.numero;
    }
    // Two deferred-VAT items still open: a purchase of Rossi Forniture Srl of 05/01 ("F-2") and a document of
    // Bianchi Spa of 08/01 ("7") registered by hand; their keys.
    void sospese(std::string& pagata, std::string& incassata) {
        accounts::SchedaParte cliente;
        cliente.descrizione = "Bianchi Spa";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, cliente).esito,
                  accounts::EsitoRegistrazione::Registrata);
        posta("05/01/" + anno, "F-2", "2", "1000", "220", true);
        {
            core::File<core::RecIvaSospesa> h;
            ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
            for (const auto& r : h.scorri()) pagata = h.chiave_record(), (void)r;
        }
        vat::VoceManuale v;
        v.numero = "7";
        v.data_documento = "08/01/" + anno;
        v.cliente = "Bianchi Spa";
        v.imponibile = *core::Valuta::da_testo("100");
        v.codice_iva = "22";
        v.imposta = *core::Valuta::da_testo("22");
        incassata = vat::registra_voce_manuale(ctx, v, vat::sospese_vendite()).chiave;
        ASSERT_FALSE(pagata.empty());
        ASSERT_FALSE(incassata.empty()) << amb.messaggi.tutto();
    }
    // Month `mese` settled for good from the window, its document printed at once: the documents printed.
    int per_sempre(int mese) {
        auto* f = apri<vat::forms::LIQIVA>("e6");
        if (!f) return -1;
        f->Check1->setChecked(true);
        f->periodo.mese[static_cast<std::size_t>(mese - 1)]->click();
        test::StampanteUscite stampante;
        test::fai_uscire(f, f->command1, f->Check3, test::Uscita::StampataDiretta, stampante, {});
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stampante.stampe;
    }
    // The key of a journal line of posting `numero`.
    std::string riga_di(const std::string& numero) {
        std::string riga;
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        for (const auto& r : mc.scorri())
            if (r.numero_registrazione == numero) riga = mc.chiave_record();
        core::chiudi_mov_contabili(ctx, mc);
        return riga;
    }
    // Journal line `riga` chosen in "Annullamento singola riga" (ANNSR), listed from `dal`, and deleted.
    void annulla_riga(const std::string& riga, const std::string& dal) {
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<journal::forms::annsr*>(m);
            ASSERT_NE(f, nullptr);
            f->Text1->setFocus(Qt::TabFocusReason);
            f->Text1->setText(QString::fromStdString(dal));
            f->List1->setFocus(Qt::TabFocusReason);
            for (int i = 0; i < f->List1->count(); ++i)
                if (f->List1->item(i)->data(Qt::UserRole).toString().toStdString() == riga)
                    f->List1->setCurrentRow(i);
            ASSERT_EQ(f->List1->currentItem()->data(Qt::UserRole).toString().toStdString(), riga);
            f->Command2->click();
            f->command1->click();
        });
        w->esegui_voce_menu("b8");
    }
    core::RecSaldiIva saldi() {
        const std::optional<core::RecSaldiIva> s = vat::leggi_saldi_liquidazione(ctx);
        EXPECT_TRUE(s);
        return s.value_or(core::RecSaldiIva{});
    }
    std::string archivi() {
        return test::archivi_anno(amb.store, anno, {"mc", "tt", "pc", "pr", "ia", "si", "sp"}) +
               test::contenuto(amb.store, core::NomeArchivio::di_azienda(ctx.codice_azienda, "is")) +
               test::contenuto(amb.store, core::NomeArchivio::di_azienda(ctx.codice_azienda, "if"));
    }
    // The registration date typed over, left with Tab.
    void data(MCFA2* f, const std::string& giorno) {
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, QString::fromStdString(giorno + anno).remove('/'));
        QTest::keyClick(f->Text1, Qt::Key_Tab);
    }
};

// February settled for good with a purchase; a January purchase with 1.100,00 of VAT posted since. March for
// good is refused naming it, nothing printed or stored; the purchase moved to March through its revision,
// March goes and carries its credit on February's.
TEST_F(SettledPurchaseForms, ALateJanuaryPurchaseHoldsMarchUpUntilRegisteredInMarch) {
    posta("10/02/" + anno, "F-1", "1", "500", "110");
    ASSERT_EQ(per_sempre(2), 1) << amb.messaggi.tutto();
    const std::string tardiva = posta("20/01/" + anno, "F-2", "2", "5000", "1100");
    amb.messaggi.azzera();
    const std::string prima = archivi();

    EXPECT_EQ(per_sempre(3), 0);
    EXPECT_EQ(
        amb.messaggi.tutto(),
        "La liquidazione iva di Marzo non si può stampare in definitivo: l'acquisto con protocollo 2 "
        "(sezione 1) registrato il 20/01/" +
            anno + ", documento n. F-2 del 20/01/" + anno +
            " cade in un periodo già chiuso dalla liquidazione iva di Febbraio e non è in nessuna "
            "liquidazione. Va registrato, con la sua revisione, con una data di registrazione non anteriore al "
            "01/03/" + anno);
    EXPECT_EQ(archivi(), prima);

    amb.messaggi.azzera();
    test::varia(w.get(), anno, tardiva, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        data(f, "05/03/");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_FALSE(f->isVisible()) << amb.messaggi.tutto();
    });
    amb.messaggi.azzera();
    EXPECT_EQ(per_sempre(3), 1) << amb.messaggi.tutto();
    EXPECT_EQ(saldi().saldo_periodo_02, 110);
    EXPECT_EQ(saldi().saldo_periodo_03, 1210);
}

// January settled for good with a purchase: its deletion, before its question, and a revision that moves it to
// April are refused naming the settlement, the files as they were and the window open with what was typed.
TEST_F(SettledPurchaseForms, ASettledPurchaseIsNeitherDeletedNorRevised) {
    const std::string numero = posta("15/01/" + anno, "F-9", "1", "1000", "220");
    ASSERT_EQ(per_sempre(1), 1) << amb.messaggi.tutto();
    amb.messaggi.azzera();
    const std::string prima = archivi();
    const std::string rifiuto = "L'acquisto con protocollo 1 (sezione 1) registrato il 15/01/" + anno +
                                ", documento n. F-9 del 15/01/" + anno +
                                " è nella liquidazione iva in definitivo di Gennaio";

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    test::varia(w.get(), anno, numero, [&](QWidget* m) {
        auto* f = m->findChild<MCFA2*>();
        ASSERT_NE(f, nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "La registrazione n. " + std::to_string(std::stoi(numero)) + " del 15/01/" + anno +
                      " è nella liquidazione iva in definitivo di Gennaio (l'ultimo periodo liquidato è Gennaio): "
                      "non si può eliminare né modificare. Per correggerla registrare una rettifica con una data di "
                      "registrazione non anteriore al 01/02/" + anno);
        EXPECT_EQ(archivi(), prima);

        amb.messaggi.azzera();
        data(f, "02/04/");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Text1->testo().toStdString(), "02/04/" + anno);
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt.substr(0, rifiuto.size()), rifiuto)
            << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
        test::chiudi_dalla_cornice(m);
    });
    EXPECT_EQ(archivi(), prima);
}

// A purchase settled for good, and deferred items collected and paid in a month settled for good: deleting one
// line of the purchase (ANNSR) or the item (ANNRIVA5 "Incassate", ANNRIVA5F "Pagate") is refused before any
// question, naming the settlement, and nothing changes.
TEST_F(SettledPurchaseForms, WhatASettlementHoldsIsRemovedByNoPath) {
    const std::string acquisto = posta("10/02/" + anno, "F-1", "1", "500", "110");
    std::string pagata, incassata;
    sospese(pagata, incassata);
    if (HasFatalFailure()) return;
    const auto pagamento = registra_data_incasso(ctx, {"12/02/" + anno, "Pagamento fattura", true, {pagata}},
                                                 differita_pagamento());
    const auto incasso = registra_data_incasso(ctx, {"14/02/" + anno, "Incasso fattura", true, {incassata}},
                                               differita_incasso());
    ASSERT_EQ(pagamento.numeri.size(), 1u) << amb.messaggi.tutto();
    ASSERT_EQ(incasso.numeri.size(), 1u) << amb.messaggi.tutto();
    ASSERT_EQ(per_sempre(1), 1) << amb.messaggi.tutto();
    ASSERT_EQ(per_sempre(2), 1) << amb.messaggi.tutto();
    const std::string riga = riga_di(acquisto);
    const std::string febbraio = "nella liquidazione iva in definitivo di Febbraio";
    const auto senza_zeri = [](const std::string& n) { return n.substr(n.find_first_not_of('0')); };

    const struct {
        const char* caso;
        std::vector<int> risposte;  // what the window asks before the refusal
        std::function<void()> fai;
        std::string detto;
    } casi[] = {
        {"one line of the purchase", {core::RISPOSTA_OK}, [&] { annulla_riga(riga, "01/02/" + anno); },
         "La registrazione n. " + senza_zeri(acquisto) + " del 10/02/" + anno + " è " + febbraio},
        {"the item collected", {},
         [&] {
             auto* f = apri<vat::forms::ANNRIVA5>("e19");
             ASSERT_NE(f, nullptr);
             f->Option2->click();
             ASSERT_EQ(f->List1->count(), 1);
             f->List1->setCurrentRow(0);
             QTest::mouseClick(f->command1, Qt::LeftButton);
         },
         "L'iva sospesa del documento n. 7 del 08/01/" + anno + " di Bianchi Spa, incassata il 14/02/" + anno +
             " è " + febbraio},
        {"the item paid", {},
         [&] {
             auto* f = apri<vat::forms::ANNRIVA5F>("e15bf");
             ASSERT_NE(f, nullptr);
             f->Option2->click();
             ASSERT_EQ(f->List1->count(), 1);
             f->List1->setCurrentRow(0);
             QTest::mouseClick(f->command1, Qt::LeftButton);
         },
         "L'iva sospesa del documento n. F-2 del 05/01/" + anno + " di Rossi Forniture Srl, pagata il 12/02/" +
             anno + " è " + febbraio},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string prima = archivi();
        amb.messaggi.azzera();
        amb.messaggi.risposte = c.risposte;
        c.fai();
        w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The refusal, and no question after it.
        ASSERT_EQ(amb.messaggi.chiamate.size(), c.risposte.size() + 1) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt.substr(0, c.detto.size()), c.detto) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.chiamate.back().prompt.find("non si può eliminare né modificare"), std::string::npos);
        // The one date a correction takes: the first day after the settlement.
        EXPECT_NE(amb.messaggi.chiamate.back().prompt.find(" non anteriore al 01/03/" + anno), std::string::npos)
            << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
    }
}

// A deferred purchase of 10/03 with an exempt row, March settled for good: the exempt row carries no deferred mark
// and March's settlement counted it, so deleting a line of the purchase (ANNSR) is refused naming that settlement,
// and nothing changes.
TEST_F(SettledPurchaseForms, AnExemptRowOfADeferredPurchaseIsHeldByItsMonthsSettlement) {
    const std::string acquisto = posta("10/03/" + anno, "F-1", "1", "500", "110", true, "300");
    for (int m : {1, 2, 3}) ASSERT_EQ(per_sempre(m), 1) << amb.messaggi.tutto();
    const std::string riga = riga_di(acquisto);
    const std::string prima = archivi();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_OK};
    annulla_riga(riga, "01/03/" + anno);
    w->area()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    const std::string detto = "La registrazione n. " + acquisto.substr(acquisto.find_first_not_of('0')) +
                              " del 10/03/" + anno + " è nella liquidazione iva in definitivo di Marzo";
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt.substr(0, detto.size()), detto) << amb.messaggi.tutto();
    EXPECT_EQ(archivi(), prima);
}

// The journal's annulment of a deferred-VAT payment and of a collection whose items February's settlement printed
// for good counted: reopened, they would be paid or collected and settled again. Refused before the question and in
// the unit, naming the settlement, nothing changed.
TEST_F(SettledPurchaseForms, TheJournalsAnnulmentOfAPaymentOrCollectionASettlementCountedIsRefused) {
    std::string pagata, incassata;
    sospese(pagata, incassata);
    if (HasFatalFailure()) return;
    auto registra = [&](const std::string& giorno, const char* numero, const char* descrizione, const char* parte,
                        const std::string& voce, bool pagamento) {
        IncassoDifferito p;
        p.data_registrazione = p.data_documento = giorno + anno;
        p.numero = numero;
        p.descrizione = descrizione;
        p.cliente = parte;
        p.contropartita = "Merci c/acquisti";
        p.voci = {voce};
        const auto r =
            registra_incasso_differito(ctx, p, pagamento ? differita_pagamento() : differita_incasso());
        EXPECT_EQ(r.esito, EsitoDifferito::Registrato) << amb.messaggi.tutto();
        return r.numeri.empty() ? std::string{} : r.numeri[0];
    };
    const std::string pagamento = registra("12/02/", "P1", "Pagamento fattura", "Rossi Forniture Srl", pagata, true);
    const std::string incasso = registra("14/02/", "3", "Incasso fattura", "Bianchi Spa", incassata, false);
    ASSERT_FALSE(pagamento.empty());
    ASSERT_FALSE(incasso.empty());
    ASSERT_EQ(per_sempre(1), 1) << amb.messaggi.tutto();
    ASSERT_EQ(per_sempre(2), 1) << amb.messaggi.tutto();

    for (auto [tipo, numero] : {std::pair{journal::TipoAnnullamento::PagamentoIvaDifferita, pagamento},
                                {journal::TipoAnnullamento::IncassoIvaDifferita, incasso}}) {
        SCOPED_TRACE(numero);
        const std::string prima = archivi();
        amb.messaggi.azzera();
        bool fallita = true;
        const std::string rifiuto = journal::rifiuto_annullamento(ctx, tipo, numero, fallita);
        EXPECT_FALSE(fallita);
        EXPECT_NE(rifiuto.find("liquidazione iva in definitivo di Febbraio"), std::string::npos) << rifiuto;
        EXPECT_NE(journal::annulla_registrazione(ctx, tipo, numero), journal::EsitoAnnullamento::Annullata);
        EXPECT_NE(amb.messaggi.tutto().find("liquidazione iva in definitivo di Febbraio"), std::string::npos)
            << amb.messaggi.tutto();
        EXPECT_EQ(archivi(), prima);
    }
}

}  // namespace
