// The sales invoice form the way a user reaches it: the program started, the demo company chosen, the menu entry
// "sb2", the invoice typed field by field and saved with "&Registra".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/vendite_avviate.h"
#include "support/forms/messaggi_veri.h"
#include "support/istanza.h"
#include "vat/codici_iva.h"

namespace {

using postings::forms::mcfv;

class SalesInvoiceForm : public test::VenditeAvviate {
protected:
    mcfv* apri_mcfv() {
        w->esegui_voce_menu("sb2");
        auto* f = w->findChild<mcfv*>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // The invoice of two rows typed field by field; the customer's proposal is typed over.
    void compila(mcfv* f, const QString& numero) {
        scrivi(f->Text1, "");  // left untouched: today
        scrivi(f->text2, numero);
        scrivi(f->text5, "Bianchi Srl");
        scrivi(f->controp[0], "Ricavi vendite");
        f->controp[0]->selectAll();
        QTest::keyClicks(f->controp[0], "Ricavi vendite");
        scrivi(f->imponibile[0], "100");
        scrivi(f->codiva[0], "22");
        scrivi(f->controp[1], "Ricavi vendite");
        scrivi(f->imponibile[1], "50");
        scrivi(f->codiva[1], "10");
        f->controp[2]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(SalesInvoiceForm, TypedInvoiceIsPostedAndTheFormIsReadyForTheNext) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione fattura vendita");
    EXPECT_EQ(f->text4->text(), "Fattura vendita");
    EXPECT_EQ(f->text7->text(), "1");
    compila(f, "42");
    EXPECT_EQ(f->importoiva[0]->text(), "22,00");
    EXPECT_EQ(f->importoiva[1]->text(), "5,00");
    EXPECT_EQ(f->text6->valore(), *core::Valuta::da_testo("177"));
    EXPECT_EQ(f->text3->testo().toStdString(), data);  // leaving the number presets the invoice date

    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 177);
    EXPECT_DOUBLE_EQ(mc[1].importo_avere, 150);
    EXPECT_EQ(mc[2].codice_conto, "00012");
    EXPECT_EQ(mc[0].numero_documento, "000042");

    // Date, description and section stay; the rest is empty and the VAT cells are locked again.
    EXPECT_EQ(f->Text1->testo().toStdString(), data);
    EXPECT_EQ(f->text4->text(), "Fattura vendita");
    EXPECT_EQ(f->text7->text(), "1");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_TRUE(f->controp[0]->text().isEmpty());
    EXPECT_TRUE(f->importoiva[0]->isReadOnly());

    // The next invoice of the same customer gets row 0 proposed from the last one.
    scrivi(f->text2, "43");
    scrivi(f->text5, "Bianchi Srl");
    f->controp[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->controp[0]->text(), "Ricavi vendite");
    EXPECT_EQ(f->codiva[0]->text(), "22");
}

// A taxable amount typed over and Alt+R with the cursor still in it: the books hold its new VAT and total, and the
// form is ready for the next invoice as after any save: empty, no total, the focus on the registration date (not
// moved on to the VAT code the cell left), where the next keys go.
TEST_F(SalesInvoiceForm, AltRFromAChangedTaxableAmountStoresItsVatAndLeavesTheFormReady) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    attiva();
    compila(f, "42");
    f->imponibile[0]->setFocus(Qt::BacktabFocusReason);
    f->imponibile[0]->selectAll();
    QTest::keyClicks(f->imponibile[0], "300");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QApplication::processEvents();
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 421);  // 300 + 66 + 50 + 5
    EXPECT_DOUBLE_EQ(mc[2].importo_avere, 71);
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    EXPECT_EQ(f->text6->text(), "");
    for (QLineEdit* cella : {static_cast<QLineEdit*>(f->imponibile[0]), static_cast<QLineEdit*>(f->importoiva[0]),
                             static_cast<QLineEdit*>(f->codiva[0])})
        EXPECT_EQ(cella->text(), "");
}

// The deferred-VAT box keeps its tick for the next invoice: from the save on, the window says so plainly beside it,
// until the box is changed.
TEST_F(SalesInvoiceForm, ADeferredBoxStillTickedAfterASaveIsSaidPlainly) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    attiva();
    auto* avviso = f->findChild<QLabel*>("avviso_differita");
    ASSERT_NE(avviso, nullptr);
    const QKeySequence lettera = QKeySequence::mnemonic(f->Check1->text());
    ASSERT_FALSE(lettera.isEmpty()) << f->Check1->text().toStdString();
    auto spunta = [&] { QTest::keyClick(QApplication::focusWidget(), lettera[0].key(), lettera[0].keyboardModifiers()); };

    compila(f, "42");
    spunta();
    ASSERT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(avviso->isVisible());  // ticked for this invoice, in view
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].iva_differita, 2);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(avviso->isVisible());
    EXPECT_EQ(avviso->text(), postings::forms::TESTO_DIFFERITA_MANTENUTA);

    // Unticked for the next invoice: the word goes, and that invoice is not deferred.
    spunta();
    EXPECT_FALSE(f->Check1->isChecked());
    EXPECT_FALSE(avviso->isVisible());
    compila(f, "43");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    mc = giornale();
    ASSERT_EQ(mc.size(), 6u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[3].iva_differita, 0);
    EXPECT_FALSE(avviso->isVisible());
}

TEST_F(SalesInvoiceForm, RefusedSaveKeepsTheInputAndPointsAtTheField) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    compila(f, "42");
    f->text5->clear();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("NON E' STATO INSERITO IL CLIENTE"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(f->controp[0]->text(), "Ricavi vendite");
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
}

// Another PC changes a code's rate after a row was computed with it: the save names the code and its new rate and
// posts nothing; the code entered again gives its row the VAT at the new rate, which the save then registers.
TEST_F(SalesInvoiceForm, ACodeChangedOnAnotherPcAfterItsRowWasComputedIsRefusedTillEnteredAgain) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    compila(f, "42");
    {
        test::IstanzaProva altro(amb.dir.dir());
        core::MessaggiRegistrati messaggi;
        altro.ctx.messaggi = &messaggi;
        ASSERT_EQ(altro.scegli("Azienda di prova", ctx.anno_lavoro), 0) << messaggi.tutto();
        vat::TabellaIva t = vat::carica_tabella(altro.ctx);
        for (vat::RigaTabella& r : t)
            if (vat::codice_piegato(r.codice) == "22") r.aliquota = *core::Valuta::da_testo("21");
        ASSERT_EQ(vat::registra_tabella(altro.ctx, t), vat::EsitoTabella::Registrata) << messaggi.tutto();
    }
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("il codice iva 22: ora ha l'aliquota 21% (era 22%)"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_TRUE(giornale().empty());
    EXPECT_EQ(QApplication::focusWidget(), f->codiva[0]);
    EXPECT_EQ(f->importoiva[0]->text(), "22,00");

    f->codiva[0]->selectAll();
    QTest::keyClicks(f->codiva[0], "22");
    f->controp[2]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f->importoiva[0]->text(), "21,00");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    const auto mc = giornale();
    ASSERT_EQ(mc.size(), 3u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 176);
    EXPECT_DOUBLE_EQ(mc[2].importo_avere, 26);
}

TEST_F(SalesInvoiceForm, VatCellIsLockedTillClicked) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->importoiva[0]->isReadOnly());
    QTest::mouseClick(f->importoiva[0], Qt::LeftButton);
    EXPECT_FALSE(f->importoiva[0]->isReadOnly());
}

TEST_F(SalesInvoiceForm, RegisteredNumberIsRefusedOnLeavingIt) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    compila(f, "42");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(giornale().size(), 3u);
    amb.messaggi.azzera();
    scrivi(f->text2, "42");
    f->text4->setFocus(Qt::TabFocusReason);
    EXPECT_NE(amb.messaggi.tutto().find("Fattura già registrata"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->text2);
}

// After "Fattura già registrata" the number stays for correction; "&Annulla", by its letter or by a click, and the
// window's close box still close the form: the number is not checked again and nothing is written. The message
// box is the program's own, which takes the activation while it shows as it does for the user.
TEST_F(SalesInvoiceForm, CancelClosesTheFormAfterTheNumberWasRefused) {
    mcfv* f = test::apri_coi_tasti<mcfv>(w.get(), "sb2");
    ASSERT_NE(f, nullptr);
    compila(f, "42");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    ASSERT_EQ(giornale().size(), 3u) << amb.messaggi.tutto();
    QTest::keyClick(f->command1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w->area()->subWindowList().isEmpty());

    const std::vector<std::pair<const char*, std::function<void(mcfv*, QMdiSubWindow*)>>> modi{
        {"Alt+A", [](mcfv* f, QMdiSubWindow*) { QTest::keyClick(f->text2, Qt::Key_A, Qt::AltModifier); }},
        {"click on Annulla", [](mcfv* f, QMdiSubWindow*) { QTest::mouseClick(f->command4, Qt::LeftButton); }},
        {"close box", [](mcfv*, QMdiSubWindow* s) { test::clic_chiusura(s); }},
    };
    test::MessaggiVeri veri(ctx);
    for (const auto& [nome, chiudi] : modi) {
        SCOPED_TRACE(nome);
        f = test::apri_coi_tasti<mcfv>(w.get(), "sb2");
        ASSERT_NE(f, nullptr);
        QPointer<QMdiSubWindow> s = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->text2);
        QTest::keyClicks(f->text2, "42");
        veri.visti.clear();
        veri.con_invio([&] { QTest::keyClick(f->text2, Qt::Key_Tab); });
        ASSERT_EQ(veri.visti, std::vector<std::string>{"Fattura già registrata"});
        attiva();  // the window manager gives the activation back
        ASSERT_EQ(QApplication::focusWidget(), f->text2);

        veri.visti.clear();
        veri.con_invio([&] {
            chiudi(f, s);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        EXPECT_TRUE(!s || !s->isVisible());
        EXPECT_TRUE(veri.visti.empty()) << veri.visti.front();
        EXPECT_EQ(giornale().size(), 3u);
        if (s) s->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every VAT code the first start ships fits the 2-character code cell: a sales row with it saves, and the register
// line carries its code and rate. Non-deductible codes belong to purchases and are left to them.
TEST_F(SalesInvoiceForm, EveryShippedVatCodeIsTypedWholeAndSavesWithItsRate) {
    mcfv* f = apri_mcfv();
    ASSERT_NE(f, nullptr);
    std::vector<core::RecCodiceIva> codici;
    for (auto& [slot, c] : test::tutti_i_record(ctx, core::CODICI_IVA))
        if (!c.codice_iva.empty() && c.percentuale_indetraibile == 0) codici.push_back(c);
    ASSERT_GE(codici.size(), 12u);
    int numero = 100;
    for (const auto& c : codici) {
        SCOPED_TRACE(c.codice_iva);
        scrivi(f->text2, QString::number(numero++));
        scrivi(f->text5, "Bianchi Srl");
        scrivi(f->controp[0], "Ricavi vendite");
        scrivi(f->imponibile[0], "100");
        scrivi(f->codiva[0], QString::fromStdString(c.codice_iva));
        EXPECT_EQ(f->codiva[0]->text().toStdString(), c.codice_iva);
        f->controp[1]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(f->importoiva[0]->valore(), core::Valuta::da_double(c.aliquota));
        std::set<std::string> prima;
        for (auto& [chiave, r] : test::tutti_i_record(ctx, core::IVA_VENDITE)) prima.insert(chiave);
        QTest::mouseClick(f->command1, Qt::LeftButton);
        std::vector<core::RecIvaVendite> nuove;
        for (auto& [chiave, r] : test::tutti_i_record(ctx, core::IVA_VENDITE))
            if (!prima.count(chiave)) nuove.push_back(r);
        ASSERT_EQ(nuove.size(), 1u) << amb.messaggi.tutto();
        const core::RecIvaVendite& r = nuove[0];
        EXPECT_EQ(r.codice_iva, c.codice_iva);
        EXPECT_EQ(r.aliquota, vat::testo_aliquota(c.aliquota));
        EXPECT_DOUBLE_EQ(r.imposta, c.aliquota);
        EXPECT_DOUBLE_EQ(r.imponibile, 100);
    }
}

}  // namespace
