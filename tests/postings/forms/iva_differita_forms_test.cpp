// The deferred-VAT collection (menu "sb13") and the collection dates (menu "e10b") the way a user reaches them:
// the program started, the demo company chosen, items clicked in the lists, saved with "&Registra".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/forms/menu_modifica.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "duedates/scadenze.h"
#include "postings/condizioni_prova.h"
#include "postings/forms/mcif55.h"
#include "postings/forms/mcif6.h"
#include "postings/iva_differita.h"
#include "postings/vendite.h"
#include "support/forms/programma.h"

namespace {

using postings::forms::MCIF55;
using postings::forms::MCIF6;

class DeferredVatForms : public test::ProgrammaAvviato {
protected:
    std::string anno, rossi, banca;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        ctx.data_oggi = "15/03/" + anno;
        test::condizione_fine_mese(ctx, "0997", "R.D. fine mese prova");
        accounts::SchedaParte scheda;
        scheda.descrizione = "ROSSI SPA";
        scheda.condizione_pagamento = "R.D. fine mese prova";
        auto parte = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        ASSERT_EQ(parte.esito, accounts::EsitoRegistrazione::Registrata);
        rossi = parte.codice;
        scheda.descrizione = "NERI FORNITURE SRL";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        banca = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare",
                                                    "Ricavi diversi", "", {}})
                    .codice;
        voce("45", "01/02/", 1000, 220);
        voce("46", "05/02/", 500, 110);
        voce("47", "10/02/", 200, 44);
        for (auto [importo, numero, data] : {std::tuple{1220.0, "100045", "0201"}, {610.0, "100046", "0205"}})
            ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, "ROSSI SPA", importo, numero, anno + data),
                      core::STATO_OK);
        attiva();
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void voce(const std::string& numero, const std::string& giorno_mese, int imponibile, int imposta) {
        const postings::TestataVendita t{giorno_mese + anno, giorno_mese + anno, numero, "1", rossi, true};
        core::File<core::RecIvaSospesa> is;
        ASSERT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        int32_t n = 0;
        const core::Valuta i = core::Valuta::da_double(imponibile), v = core::Valuta::da_double(imposta);
        ASSERT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, is, postings::CHIAVE_CONTATORE_IS,
                                           core::FormatoChiave::Zeri8, postings::voce_iva_sospesa(t, i, v, i + v), 0,
                                           0, n),
                  core::STATO_OK);
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    static void lascia(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    static void click(QListWidget* l, int riga) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(riga)).center());
    }
    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(ctx, mc), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back(r);
        return v;
    }
};

TEST_F(DeferredVatForms, CollectionOfChosenItemsAndDueDates) {
    auto* f = apri<MCIF55>("sb13");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->text6->isReadOnly());

    // Nothing chosen: refused before anything is looked at.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(postings::MSG_NESSUNA_FATTURA), std::string::npos) << amb.messaggi.tutto();

    // A supplier is not a customer: the lists stay empty.
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text7);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    EXPECT_EQ(f->List1->count(), 0);
    f->text5->clear();

    scrivi(f->text2, "9");
    scrivi(f->text3, "15/03/" + QString::fromStdString(anno));
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text7);
    ASSERT_EQ(f->List1->count(), 3);
    ASSERT_EQ(f->List2->count(), 2);
    EXPECT_EQ(f->List1->item(0)->text().toStdString(),
              "1    45 01/02/" + anno + "      1.220,00                    00000001");
    click(f->List1, 0);
    click(f->List1, 1);
    EXPECT_EQ(f->text6->text(), "1.830,00");
    click(f->List1, 1);
    EXPECT_EQ(f->text6->text(), "1.220,00");
    click(f->List1, 1);
    click(f->List2, 0);
    click(f->List2, 1);
    scrivi(f->text7, "Banca Popolare");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto mc = giornale();
    ASSERT_EQ(mc.size(), 7u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].codice_conto, banca);
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 1830);
    EXPECT_EQ(mc[0].chiave_giornale, anno + "031509");
    EXPECT_EQ(mc[1].numero_documento, "00045");
    EXPECT_EQ(mc[3].codice_conto, "00025");
    EXPECT_EQ(mc[4].codice_conto, "00012");
    for (const auto& m : mc) EXPECT_EQ(m.iva_differita, 2);
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    for (const auto& r : sd.scorri()) EXPECT_EQ(r.riferimento_incasso, anno + "0315");

    // Ready for the next: the lists and the customer emptied, the counter-account kept.
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_EQ(f->text7->text(), "Banca Popolare");
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text7);
    EXPECT_EQ(f->List1->count(), 1);
    EXPECT_EQ(f->List2->count(), 0);
}

TEST_F(DeferredVatForms, TheCounterAccountIsSelectedOnEntryAndTheTotalHasNoEditMenu) {
    auto* f = apri<MCIF55>("sb13");
    ASSERT_NE(f, nullptr);
    scrivi(f->text7, "Banca Popolare");
    lascia(f->text4);
    f->text7->setFocus(Qt::MouseFocusReason);  // back from another field: a click selects nothing by itself
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->text7);
    EXPECT_EQ(f->text7->selectedText(), "Banca Popolare");

    core::forms::MenuModifica::installa();
    auto menu_aperto = [](QWidget* campo) {
        QContextMenuEvent richiesta(QContextMenuEvent::Keyboard, QPoint(2, 2), campo->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(campo, &richiesta);
        QWidget* aperto = QApplication::activePopupWidget();
        if (aperto) aperto->close();
        return aperto != nullptr;
    };
    EXPECT_TRUE(menu_aperto(f->text5));
    EXPECT_FALSE(menu_aperto(f->text6));
}

TEST_F(DeferredVatForms, CollectionDatesAskFirstThenDateAndPostTheGiro) {
    auto* f = apri<MCIF6>("e10b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->List1->count(), 3);
    const std::string riga = f->List1->item(2)->text().toStdString();
    EXPECT_EQ(riga.substr(0, 29), "1    47 10/02/" + anno + "  ROSSI SPA");
    EXPECT_EQ(QString::fromStdString(riga).size(), 93);
    click(f->List1, 2);

    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find(postings::DOMANDA_DATA_INCASSO), std::string::npos);
    EXPECT_TRUE(giornale().empty());
    EXPECT_TRUE(f->List1->item(2)->isSelected());

    f->Text1->setFocus(Qt::TabFocusReason);
    f->Text1->imposta_testo(QString("20/03/") + QString::fromStdString(anno));
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].tipo_documento, "mg");
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 44);
    EXPECT_EQ(mc[0].chiave_giornale, anno + "0320000047");
    EXPECT_EQ(f->List1->count(), 2);
}

}  // namespace
