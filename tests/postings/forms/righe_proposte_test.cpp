// Row 1 proposed from a party's last document, and Shift+Tab in the rows, the way a user meets them: the program
// started, the demo company chosen, the form opened by the letters of its menu entry, fields typed and left by keys
// and clicks, the document saved with "&Registra".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcca.h"
#include "postings/forms/mcco.h"
#include "postings/forms/mccv.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/mcif.h"
#include "postings/forms/vendite_avviate.h"
#include "support/archivi_prova.h"

namespace {

using postings::forms::ModuloDocumentoIva;

struct RigaRegistro {
    std::string codice;
    double imponibile = 0, imposta = 0;
};

// A purchase invoice (true) or a sales invoice (false).
class RowOneProposal : public test::VenditeAvviate, public ::testing::WithParamInterface<bool> {
protected:
    bool acquisti = GetParam();
    // The party used throughout, another one, the counter-account of its last document and another account.
    QString parte, altra_parte, conto, altro_conto;
    int numero = 0;

    void SetUp() override {
        VenditeAvviate::SetUp();
        if (HasFatalFailure()) return;
        parte = acquisti ? "Rossi Forniture Srl" : "Bianchi Srl";
        altra_parte = acquisti ? "Gialli Srl" : "Neri Spa";
        conto = acquisti ? "Merci c/acquisti" : "Ricavi vendite";
        altro_conto = acquisti ? "Spese di trasporto" : "Ricavi servizi";
        for (const QString& c : {QString("Merci c/acquisti"), QString("Spese di trasporto"), QString("Ricavi servizi")})
            ASSERT_EQ(accounts::registra_nuova_voce(
                          ctx, {accounts::Livello::Sottoconto, c.toStdString(), "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        for (auto [nome, tipo] : {std::pair{"Rossi Forniture Srl", accounts::TipoParte::Fornitore},
                                  {"Gialli Srl", accounts::TipoParte::Fornitore},
                                  {"Neri Spa", accounts::TipoParte::Cliente}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        amb.messaggi.azzera();
    }

    ModuloDocumentoIva* apri() {
        ModuloDocumentoIva* f = nullptr;
        if (acquisti) f = test::apri_coi_tasti<postings::forms::MCFA>(w.get(), "sb3");
        else f = test::apri_coi_tasti<postings::forms::mcfv>(w.get(), "sb2");
        attiva();  // the menu closed a moment ago may still hold the activation
        return f;
    }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        if (auto* l = qobject_cast<QLineEdit*>(campo)) l->selectAll();
        QTest::keyClicks(campo, testo);
    }
    // The header of the next document, up to the party typed into its field, which keeps the focus.
    void testata(ModuloDocumentoIva* f, const QString& p) {
        scrivi(f->Text1, "");  // left untouched: today
        ++numero;
        scrivi(f->text2, acquisti ? "F-" + QString::number(numero) : QString::number(numero));
        if (acquisti) f->findChild<QLineEdit*>("text7")->setFocus(Qt::TabFocusReason);  // the protocol proposal
        scrivi(f->text5, p);
    }
    // Row 1 typed cell by cell with Tab.
    static void riga(ModuloDocumentoIva* f, const QString& c, const QString& imponibile, const QString& codice) {
        scrivi(f->righe->controp[0], c);
        tab();
        QTest::keyClicks(QApplication::focusWidget(), imponibile);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), f->righe->codiva[0]);
        QTest::keyClicks(QApplication::focusWidget(), codice);
        tab();
    }
    QPushButton* registra(ModuloDocumentoIva* f) { return f->findChild<QPushButton*>("command1"); }
    // A document of `p` saved with row 1 on `c`, code `codice`: what the party's next document is proposed.
    void documento(ModuloDocumentoIva* f, const QString& p, const QString& c, const char* codice) {
        const std::size_t prima = registro().size();
        testata(f, p);
        tab();
        riga(f, c, "1000", codice);
        QTest::mouseClick(registra(f), Qt::LeftButton);
        ASSERT_EQ(registro().size(), prima + 1) << amb.messaggi.tutto();
    }
    std::vector<RigaRegistro> registro() {
        std::vector<RigaRegistro> v;
        if (acquisti)
            for (auto& [k, r] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
                v.push_back({r.codice_iva, r.imponibile, r.imposta});
        else
            for (auto& [k, r] : test::tutti_i_record(ctx, core::IVA_VENDITE))
                v.push_back({r.codice_iva, r.imponibile, r.imposta});
        return v;
    }
};

// Row 1 typed with code 10 over the proposal: entering the party field and leaving it unchanged, by the click on
// "Registra" or by Tab before Alt+R, leaves the row as typed, and the register stores what the form showed.
TEST_P(RowOneProposal, ARowTypedOverTheProposalIsStoredAsShown) {
    ModuloDocumentoIva* f = apri();
    ASSERT_NE(f, nullptr);
    for (bool per_tasti : {false, true}) {
        SCOPED_TRACE(per_tasti ? "Alt+R" : "click");
        documento(f, parte, conto, "22");
        testata(f, parte);
        tab();
        // A new document of the same party, row 1 empty: the proposal.
        EXPECT_EQ(f->righe->controp[0]->text(), conto);
        EXPECT_EQ(f->righe->codiva[0]->text(), "22");
        riga(f, altro_conto, "200", "10");
        EXPECT_EQ(f->righe->importoiva[0]->text(), "20,00");

        QTest::mouseClick(f->text5, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), f->text5);
        if (per_tasti) {
            tab();
            EXPECT_EQ(f->righe->codiva[0]->text(), "10");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        } else {
            QTest::mouseClick(registra(f), Qt::LeftButton);
        }
        const auto r = registro();
        ASSERT_EQ(r.size(), per_tasti ? 4u : 2u) << amb.messaggi.tutto();
        EXPECT_EQ(r.back().codice, "10");
        EXPECT_DOUBLE_EQ(r.back().imponibile, 200);
        EXPECT_DOUBLE_EQ(r.back().imposta, 20);
        EXPECT_TRUE(f->righe->controp[0]->text().isEmpty());  // saved: ready for the next
    }
}

// The taxable amount typed before the party: the proposal's code gives the row its VAT. Another party's proposal
// replaces one the user left as it was, with its own code's VAT; a code the user typed stays.
TEST_P(RowOneProposal, AProposedCodeComputesTheRowsVat) {
    ModuloDocumentoIva* f = apri();
    ASSERT_NE(f, nullptr);
    documento(f, parte, conto, "22");
    documento(f, altra_parte, altro_conto, "10");
    testata(f, "");
    auto* r = f->righe;
    scrivi(r->imponibile[0], "200");
    for (int i = 0; i < 4 && QApplication::focusWidget() != f->text5; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), f->text5);
    QTest::keyClicks(f->text5, parte);
    tab();
    EXPECT_EQ(r->controp[0]->text(), conto);
    EXPECT_EQ(r->codiva[0]->text(), "22");
    EXPECT_EQ(r->importoiva[0]->text(), "44,00");
    EXPECT_EQ(f->text6->text(), "244,00");

    auto cambia_parte = [&](const QString& p) {
        QTest::mouseClick(f->text5, Qt::LeftButton);
        f->text5->selectAll();
        QTest::keyClicks(f->text5, p);
        tab();
    };
    cambia_parte(altra_parte);
    EXPECT_EQ(r->controp[0]->text(), altro_conto);
    EXPECT_EQ(r->codiva[0]->text(), "10");
    EXPECT_EQ(r->importoiva[0]->text(), "20,00");
    EXPECT_EQ(f->text6->text(), "220,00");

    scrivi(r->codiva[0], "22");
    tab();
    EXPECT_EQ(r->importoiva[0]->text(), "44,00");
    cambia_parte(parte);
    EXPECT_EQ(r->controp[0]->text(), altro_conto);
    EXPECT_EQ(r->codiva[0]->text(), "22");
    EXPECT_EQ(r->importoiva[0]->text(), "44,00");
}

INSTANTIATE_TEST_SUITE_P(PurchaseAndSales, RowOneProposal, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Purchase" : "Sales"); });

// Shift+Tab from each cell of a row reaches the cell before it; from a row's first cell, the last of the row above.
class RowsBackwards : public test::VenditeAvviate {};

TEST_F(RowsBackwards, ShiftTabGoesBackOneCellInEveryPostingForm) {
    using namespace postings::forms;
    const std::vector<const char*> iva = {"controp_%1", "imponibile_%1", "codiva_%1"};
    struct Caso {
        const char* voce;
        std::function<QWidget*(shell::forms::MDIForm1*, const char*)> apri;
        std::vector<const char*> celle;
    };
    const Caso casi[] = {{"sb3", test::apri_coi_tasti<MCFA>, iva},
                         {"sb6", test::apri_coi_tasti<mcca>, iva},
                         {"sb2", test::apri_coi_tasti<mcfv>, iva},
                         {"sb5", test::apri_coi_tasti<mccv>, iva},
                         {"sb4", test::apri_coi_tasti<mcco>, iva},
                         {"sb7", test::apri_coi_tasti<MCIF>,
                          {"nfatt_%1", "dfatt_%1", "impfatt_%1", "abbuono_%1", "dscad_%1"}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        QWidget* f = c.apri(w.get(), c.voce);
        ASSERT_NE(f, nullptr);
        attiva();  // the menu closed a moment ago may still hold the activation
        std::vector<QWidget*> celle;  // row 0, then row 1
        for (int riga : {0, 1})
            for (const char* nome : c.celle) {
                celle.push_back(f->findChild<QWidget*>(QString(nome).arg(riga)));
                ASSERT_NE(celle.back(), nullptr) << nome;
            }
        for (std::size_t i = c.celle.size(); i < celle.size(); ++i) {
            celle[i]->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), celle[i]);
            QTest::keyClick(celle[i], Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), celle[i - 1])
                << celle[i]->objectName().toStdString() << " went to "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        }
        f->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
