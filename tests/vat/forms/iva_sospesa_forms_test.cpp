// The manual deferred-VAT item (menu "e18"), the situation (menu "e10") with its copy into the spreadsheet, and
// the annulment of items (menu "e19"), the way a user reaches them.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "core/contatori.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/messaggi.h"
#include "core/print/foglio_export.h"
#include "core/store/records/iva_sospesa.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"
#include "vat/forms/annriva5.h"
#include "vat/forms/rmiva5.h"
#include "vat/forms/visivas.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

using vat::forms::ANNRIVA5;
using vat::forms::RMIVA5;
using vat::forms::VISIVAS;

class DeferredVatItemForms : public test::ProgrammaAvviato {
protected:
    std::string anno;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        ctx.data_oggi = "12/03/" + anno;
        ctx.rec_param_lettura.usa_excel = 0;
        for (auto [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, "ROSSI SPA & C."},
                                  std::pair{accounts::TipoParte::Fornitore, "NERI FORNITURE SRL"}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        core::RecContatore c;
        c.valore = 5000;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "is", c, core::SCRIVI), core::STATO_OK);
        attiva();
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    std::vector<std::pair<std::string, core::RecIvaSospesa>> voci() {
        core::File<core::RecIvaSospesa> is;
        EXPECT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        std::vector<std::pair<std::string, core::RecIvaSospesa>> v;
        for (const auto& r : is.scorri()) v.push_back({is.chiave_record(), r});
        return v;
    }
    // The example item typed into the entry window, the question answered `risposta`.
    void inserisci(RMIVA5* f, int risposta) {
        f->Text1->setFocus(Qt::TabFocusReason);
        f->Text1->selectAll();
        QTest::keyClicks(f->Text1, "2");
        scrivi(f->text2, "123");
        f->text3->setFocus(Qt::TabFocusReason);
        f->text3->imposta_testo(QString("05/03/") + QString::fromStdString(anno));
        scrivi(f->text5, "ROSSI SPA & C.");
        scrivi(f->text6, "1000");
        scrivi(f->text7, "22");
        f->text8->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        amb.messaggi.risposte = {risposta};
        QTest::mouseClick(f->command1, Qt::LeftButton);
    }
};

TEST_F(DeferredVatItemForms, EntryAsksThenWritesOneOpenItem) {
    auto* f = apri<RMIVA5>("e18");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text1->text(), "1");
    inserisci(f, core::RISPOSTA_NO);
    EXPECT_EQ(f->text8->text(), "220,00");
    EXPECT_NE(amb.messaggi.tutto().find(vat::DOMANDA_VOCE_MANUALE), std::string::npos);
    EXPECT_TRUE(voci().empty());

    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto v = voci();
    ASSERT_EQ(v.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(v[0].first, "00005001");
    EXPECT_EQ(v[0].second.chiave_documento, "200123" + anno + "0305");
    EXPECT_EQ(v[0].second.totale_documento, 1220);
    EXPECT_EQ(f->Text1->text(), "2");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());

    // A supplier is refused where it is typed; an unknown code too.
    scrivi(f->text5, "NERI FORNITURE SRL");
    f->text6->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    f->text5->clear();
    scrivi(f->text7, "ZZ");
    f->text8->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
}

TEST_F(DeferredVatItemForms, SituationListsCopiesAndTheAnnulmentDeletes) {
    inserisci(apri<RMIVA5>("e18"), core::RISPOSTA_SI);
    ASSERT_EQ(voci().size(), 1u) << amb.messaggi.tutto();

    auto* s = apri<VISIVAS>("e10");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Text1->testo().toStdString(), "01/01/" + std::to_string(std::stoi(anno) - 1));
    EXPECT_TRUE(s->Option2->isChecked());
    ASSERT_EQ(s->XPLV1->topLevelItemCount(), 1);
    QStringList celle;
    for (int c = 0; c < 8; ++c) celle << s->XPLV1->topLevelItem(0)->text(c);
    EXPECT_EQ(celle, (QStringList{"05/03/" + QString::fromStdString(anno), "2", "123", "", "ROSSI SPA & C.",
                                  "220,00", "1.220,00", ""}));
    s->Option3->click();
    EXPECT_EQ(s->XPLV1->topLevelItemCount(), 0);
    s->Option1->click();
    EXPECT_EQ(s->XPLV1->topLevelItemCount(), 1);

    QTest::mouseClick(s->command1, Qt::LeftButton);
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    core::Foglio& foglio = finestra->foglio();
    EXPECT_EQ(foglio.testo(1, 1), "Data fatt.");
    EXPECT_EQ(foglio.testo(1, 7), "Totale fatt./Importo rata");
    EXPECT_EQ(foglio.testo(2, 5), "ROSSI SPA & C.");
    EXPECT_EQ(foglio.cella(2, 7).tipo, core::Cella::Tipo::testo);
    EXPECT_EQ(foglio.testo(2, 7), "1.220,00");
    EXPECT_EQ(foglio.ultima_riga(), 2);

    auto* a = apri<ANNRIVA5>("e19");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->List1->count(), 1);
    EXPECT_EQ(a->List1->item(0)->text().size(), 106);
    amb.messaggi.azzera();
    QTest::mouseClick(a->command1, Qt::LeftButton);  // nothing chosen: nothing asked
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    a->List1->setCurrentRow(0);
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    EXPECT_EQ(voci().size(), 1u);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    QTest::mouseClick(a->command1, Qt::LeftButton);
    EXPECT_TRUE(voci().empty()) << amb.messaggi.tutto();
    EXPECT_EQ(a->List1->count(), 0);
}

TEST_F(DeferredVatItemForms, SituationRefusesAnImpossibleFromDateAndEscCloses) {
    auto* s = apri<VISIVAS>("e10");
    ASSERT_NE(s, nullptr);
    s->Text1->setFocus(Qt::TabFocusReason);
    s->Text1->imposta_testo(QString("30/02/") + QString::fromStdString(anno));
    s->Option1->setFocus(Qt::TabFocusReason);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
    EXPECT_EQ(QApplication::focusWidget(), s->Text1);
    QTest::keyClick(s, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->area()->findChild<VISIVAS*>(), nullptr);
}

}  // namespace
