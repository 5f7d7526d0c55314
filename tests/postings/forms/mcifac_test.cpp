// The advance windows the way a user reaches them: the menu entries "sb10" and "sb11", the party's items listed
// when the party is left, a click on one proposing the residue, "&Registra".
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "support/detto.h"
#include "core/data.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/incassi_avviati.h"
#include "postings/forms/mcifac.h"

namespace {

using postings::forms::MCIFAC;
using postings::forms::MCPFAC;

class AdvanceForm : public test::IncassiAvviati {
protected:
    std::string fine_febbraio;

    void SetUp() override {
        IncassiAvviati::SetUp();
        if (HasFatalFailure()) return;
        fine_febbraio = std::to_string(core::Data::giorni_del_mese(std::stoi(anno), 2)) + "/02/" + anno;
        scadenza("ROSSI SPA", 1000, "100045", "0201");
        scadenza("ROSSI SPA", 500, "100046", "0205");
        scadenza("NERI FORNITURE SRL", 400, "FT 3/B", "0201");
        attiva();
        amb.messaggi.azzera();
    }
    static void click(QListWidget* l, int riga) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(riga)).center());
    }
    // The header of an advance of `importo` from ROSSI SPA, the party left so that its items are listed.
    void testata(MCIFAC* f, const char* parte, const QString& importo) {
        lascia(f->text2);  // the registration date left untouched: today
        scrivi(f->text2, "7");
        scrivi(f->text5, parte);
        lascia(f->text6);
        if (!importo.isEmpty()) scrivi(f->text6, importo);
        scrivi(f->text7, "Banca Popolare");
        lascia(f->text2);
    }
};

TEST_F(AdvanceForm, ClickedItemProposesTheResidueAndTheSaveLeavesItOpen) {
    auto* f = apri<MCIFAC>("sb10");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione incasso acconto su fattura");
    EXPECT_EQ(f->text4->text(), "Incasso fattura");
    EXPECT_EQ(f->text6->text(), "0,00");
    EXPECT_EQ(f->text10->text(), "0,00");
    testata(f, "ROSSI SPA", "300");
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_EQ(f->List1->item(0)->text().toStdString().substr(0, 46),
              "45      01/02/" + anno + "       1.000,00   " + fine_febbraio);
    click(f->List1, 0);
    EXPECT_EQ(f->text10->text(), "700,00");
    EXPECT_EQ(f->text11->testo().toStdString(), fine_febbraio);
    f->text11->selectAll();
    scrivi(f->text11, "3004" + QString::fromStdString(anno));
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto righe = giornale();
    ASSERT_EQ(righe.size(), 2u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(righe[0].importo_dare, 300);
    EXPECT_EQ(righe[0].numero_documento, "000007");
    EXPECT_EQ(righe[1].riferimento_partita.substr(5), anno + "0201000045");
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    int residui = 0;
    for (const auto& r : sd.scorri())
        residui += r.numero_documento == "100045" && r.importo == 700 && r.data_scadenza == anno + "0430" &&
                   r.riferimento_incasso.empty();
    EXPECT_EQ(residui, 1);

    // Ready for the next: date and description kept, the rest empty.
    EXPECT_EQ(f->Text1->testo().toStdString(), oggi);
    EXPECT_EQ(f->text4->text(), "Incasso fattura");
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_EQ(f->text10->text(), "0,00");
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    // The item comes back with its residue and new due date, after the other one; the bank is proposed.
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text6);
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_EQ(f->List1->item(1)->text().toStdString().substr(0, 46),
              "45      01/02/" + anno + "         700,00   30/04/" + anno);
    EXPECT_EQ(f->text7->text(), "Banca Popolare");
}

TEST_F(AdvanceForm, BadInputIsRefusedAndNothingIsWritten) {
    auto* f = apri<MCIFAC>("sb10");
    ASSERT_NE(f, nullptr);
    const std::string prima = archivi();
    // A supplier is no customer.
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text6);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    f->text5->clear();

    testata(f, "ROSSI SPA", "1000");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_NO_FATTURA);
    // The whole item leaves no residue.
    click(f->List1, 0);
    EXPECT_EQ(f->text10->text(), "0,00");
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), postings::messaggio_no_residuo(f->lato()));
    // A due date that is no date.
    f->text10->imposta_valore(core::Valuta::da_centesimi(10000));
    f->text11->imposta_testo({});
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
    EXPECT_EQ(QApplication::focusWidget(), f->text11);
    // A minus goes in nowhere.
    amb.messaggi.azzera();
    scrivi(f->text10, "-");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(archivi(), prima);
}

TEST_F(AdvanceForm, ItemChangedSinceItWasListedIsListedAgain) {
    auto* f = apri<MCIFAC>("sb10");
    ASSERT_NE(f, nullptr);
    testata(f, "ROSSI SPA", "300");
    click(f->List1, 0);
    f->text11->imposta_testo(QString::fromStdString("30/04/" + anno));
    // Meanwhile another user collects an advance of 100 on the same item.
    postings::Acconto altro;
    static_cast<postings::Incasso&>(altro) = {oggi, "8", oggi, "Incasso fattura", "ROSSI SPA",
                                              core::Valuta::da_centesimi(10000), false, "Banca Popolare", {}, {}};
    altro.partita = postings::voci_partite_aperte(ctx, f->lato(), rossi).at(0);
    altro.residuo = core::Valuta::da_centesimi(90000);
    altro.scadenza = "31/03/" + anno;
    ASSERT_EQ(postings::registra_acconto(ctx, f->lato(), altro).esito, postings::EsitoIncasso::Registrato);
    const std::string dopo = archivi();
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_PARTITA_CAMBIATA);
    EXPECT_EQ(archivi(), dopo);
    // The list shows the item as it stands now, to be chosen again.
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_TRUE(f->List1->selectedItems().isEmpty());
    EXPECT_TRUE(f->List1->item(1)->text().contains("900,00"));  // due later now
}

// By keys alone, from the menu bar, on either side: the party, the amount and the counter-account typed, Tab on
// to the list. Enter on the credit note chooses nothing and says why; Down and Enter choose the invoice and
// propose its residue; moving off the line drops the choice, so the save asks for one; Alt+R saves the advance.
TEST_F(AdvanceForm, AnItemIsChosenByKeysAndACreditNoteIsNot) {
    scadenza("ROSSI SPA", -200, "100050", "0210");
    scadenza("NERI FORNITURE SRL", -50, "NC 7", "0210");
    auto prova = [&](MCIFAC* f, const char* parte, const std::string& codice, const char* residuo) {
        ASSERT_NE(f, nullptr);
        const std::size_t righe = giornale().size();
        ASSERT_EQ(QApplication::focusWidget(), f->Text1);
        scrivi(f->text5, parte);
        QTest::keyClick(f->text5, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->text6);
        QTest::keyClicks(f->text6, "300");
        QTest::keyClick(f->text6, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->text7);
        QTest::keyClicks(f->text7, "Banca Popolare");
        QTest::keyClick(f->text7, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->List1);
        ASSERT_GE(f->List1->count(), 2);
        ASSERT_TRUE(f->List1->item(0)->text().contains("-"));  // the credit note, due first

        amb.messaggi.azzera();
        QTest::keyClick(f->List1, Qt::Key_Home);
        QTest::keyClick(f->List1, Qt::Key_Return);
        EXPECT_EQ(amb.messaggi.beeps, 1);
        EXPECT_EQ(amb.messaggi.tutto(), postings::messaggio_nota_credito(f->lato()));
        EXPECT_TRUE(amb.messaggi.tutto().starts_with("Le note di credito non si scelgono qui: "));
        EXPECT_TRUE(f->text10->valore().zero());

        QTest::keyClick(f->List1, Qt::Key_Down);
        QTest::keyClick(f->List1, Qt::Key_Return);
        EXPECT_EQ(f->text10->text(), residuo);
        EXPECT_EQ(f->text11->testo().toStdString(), fine_febbraio);
        EXPECT_EQ(giornale().size(), righe) << "Enter chooses, it does not save";
        // Off the chosen line, nothing is chosen.
        QTest::keyClick(f->List1, Qt::Key_Home);
        amb.messaggi.azzera();
        QTest::keyClick(f->List1, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_NO_FATTURA);
        EXPECT_EQ(giornale().size(), righe);

        f->List1->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f->List1, Qt::Key_Down);
        QTest::keyClick(f->List1, Qt::Key_Return);
        QTest::keyClick(f->List1, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f->text10);
        amb.messaggi.azzera();
        QTest::keyClick(f->text10, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(giornale().size(), righe + 2) << amb.messaggi.tutto();
        const auto voci = postings::voci_partite_aperte(ctx, f->lato(), codice);
        EXPECT_EQ(std::count_if(voci.begin(), voci.end(),
                                [&](const postings::Partita& p) { return p.importo.formatta() == residuo; }),
                  1);
    };
    prova(test::apri_coi_tasti<MCIFAC>(w.get(), "sb10"), "ROSSI SPA", rossi, "700,00");
    if (HasFatalFailure()) return;
    prova(test::apri_coi_tasti<MCPFAC>(w.get(), "sb11"), "NERI FORNITURE SRL", neri, "100,00");
}

TEST_F(AdvanceForm, PaymentAsksForTheCounterAccountBeforeTheInvoice) {
    auto* f = apri<MCPFAC>("sb11");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione pagamento acconto su fattura fornitore");
    EXPECT_EQ(f->text4->text(), "Pagamento fattura");
    testata(f, "NERI FORNITURE SRL", "100");
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_EQ(f->List1->item(0)->text().size(), 74);
    f->text7->clear();
    amb.messaggi.azzera();
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), postings::MSG_NO_CONTROPARTITA);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
}

}  // namespace
