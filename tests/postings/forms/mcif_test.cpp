// The collection and payment forms the way a user reaches them: the program started, the demo company chosen, the
// menu entries "sb7" and "sb8", items chosen from the open-items list with double clicks or Enter, saved with
// "&Registra".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>

#include "core/data.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/incassi_avviati.h"
#include "postings/forms/mcif.h"
#include "postings/acconti.h"
#include "postings/incassi.h"
#include "support/archivi_prova.h"
#include "support/istanza.h"

namespace {

using postings::forms::MCIF;
using postings::forms::MCPF;

class CollectionForm : public test::IncassiAvviati {
protected:
    void SetUp() override {
        IncassiAvviati::SetUp();
        if (HasFatalFailure()) return;
        scadenza("ROSSI SPA", 1000, "100045", "0201");
        scadenza("ROSSI SPA", 500, "100046", "0205");
        scadenza("ROSSI SPA", -200, "100050", "0210");
        attiva();
        amb.messaggi.azzera();
    }

    static void doppio_click(QListWidget* l, int riga) {
        QRect r = l->visualItemRect(l->item(riga));
        // The view takes a double click only on the item its press chose.
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The collection window opened by keys, ROSSI SPA typed and the list of its three open items opened with
    // "S&cadenzario"; null when a step failed.
    MCIF* elenco_rossi() {
        note_credito("SCADNC2");
        auto* f = test::apri_coi_tasti<MCIF>(w.get(), "sb7");
        if (!f) return nullptr;
        scrivi(f->text5, "ROSSI SPA");
        QTest::keyClick(f->text5, Qt::Key_C, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), f->List1);
        EXPECT_EQ(f->List1->count(), 3);
        return HasFailure() ? nullptr : f;
    }
    // Another PC on the same data folder, with the demo company chosen there.
    struct AltroPc {
        test::IstanzaProva pc;
        core::MessaggiRegistrati messaggi;
        AltroPc(const std::string& dir, const std::string& anno) : pc(dir) {
            pc.ctx.messaggi = &messaggi;
            EXPECT_EQ(pc.scegli("Azienda di prova", anno), 0) << messaggi.tutto();
        }
    };
    // Alt+R typed in `dove` with the question about the items answered `risposta`: exactly that question is shown.
    std::string registra_rispondendo(QWidget* dove, int risposta) {
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        QTest::keyClick(dove, Qt::Key_R, Qt::AltModifier);  // "&Registra"
        EXPECT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        if (amb.messaggi.chiamate.empty()) return {};
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
        return amb.messaggi.chiamate[0].prompt;
    }
    // The closing date of each of the customer's items, by invoice number.
    std::map<std::string, std::string> chiusure() {
        std::map<std::string, std::string> m;
        for (auto& [k, r] : test::tutti_i_record(ctx, core::SCADENZE_CLIENTI_RD))
            m[r.numero_documento] = r.riferimento_incasso;
        return m;
    }
    // The credit-note form of the due-date register, as a stand-in that notes the party it was given.
    std::vector<std::string> offerte;
    void note_credito(const char* nome) {
        registro.registra(nome, [this](core::Contesto& c) -> QWidget* {
            offerte.push_back(c.chiave_dettaglio);
            auto* d = new QDialog;
            QTimer::singleShot(0, d, &QDialog::accept);
            return d;
        });
    }
};

TEST_F(CollectionForm, ItemsChosenFromTheListArePostedAndClosed) {
    note_credito("SCADNC2");
    auto* f = apri<MCIF>("sb7");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "MCIF");
    EXPECT_EQ(f->windowTitle(), "Registrazione incasso fattura");
    EXPECT_EQ(f->text4->text(), "Incasso fattura");
    EXPECT_EQ(f->nfatt.size(), 10u);
    EXPECT_FALSE(f->List1->isVisible());

    lascia(f->text2);  // the registration date left untouched: today
    EXPECT_EQ(f->Text1->testo().toStdString(), oggi);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    scrivi(f->text2, "123");
    scrivi(f->text3, "10/03/" + QString::fromStdString(anno));
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text6);
    ASSERT_EQ(f->List1->count(), 3);
    EXPECT_EQ(f->List1->item(0)->text().toStdString().substr(0, 56),
              "50      10/02/" + anno + "        -200,00   10/02/" + anno + "          ");
    EXPECT_EQ(f->List1->item(1)->text().size(), 64);

    QTest::mouseClick(f->command5, Qt::LeftButton);
    ASSERT_TRUE(f->List1->isVisible());
    doppio_click(f->List1, 0);  // the credit note cannot be chosen
    EXPECT_TRUE(f->nfatt[0]->text().isEmpty());
    doppio_click(f->List1, 1);
    doppio_click(f->List1, 2);
    EXPECT_EQ(f->nfatt[0]->text(), "45");
    EXPECT_EQ(f->dfatt[0]->testo().toStdString(), "01/02/" + anno);
    EXPECT_EQ(f->nfatt[1]->text(), "46");
    const int fine_febbraio = core::Data::giorni_del_mese(std::stoi(anno), 2);
    EXPECT_EQ(f->dscad[1]->testo().toStdString(), std::to_string(fine_febbraio) + "/02/" + anno);
    EXPECT_EQ(f->text6->text(), "1.500,00");

    // A discount is not part of the total, F6 included.
    scrivi(f->abbuono[0], "2");
    lascia(f->text7);
    QTest::keyClick(f->text7, Qt::Key_F6);
    EXPECT_EQ(f->text6->text(), "1.500,00");
    QTest::keyClicks(f->text7, "Banca Popolare");
    QTest::mouseClick(f->command1, Qt::LeftButton);

    auto mc = giornale();
    ASSERT_EQ(mc.size(), 5u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].codice_conto, banca);
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 1500);
    EXPECT_EQ(mc[0].chiave_giornale, anno + "0315000123");
    EXPECT_EQ(mc[3].descrizione, "Incasso fattura (abbuono)");
    EXPECT_EQ(mc[4].codice_conto, "00020");
    core::File<core::RecScadenzaClienteRd> sd;
    ASSERT_EQ(core::apri_scadenze_clienti_rd(ctx, sd), core::STATO_OK);
    int chiuse = 0;
    for (const auto& r : sd.scorri()) chiuse += r.riferimento_incasso == anno + "0315";
    EXPECT_EQ(chiuse, 2);
    EXPECT_EQ(offerte, std::vector<std::string>{rossi});

    // Ready for the next: date and description kept, the rest empty, the list hidden.
    EXPECT_EQ(f->Text1->testo().toStdString(), oggi);
    EXPECT_EQ(f->text4->text(), "Incasso fattura");
    EXPECT_TRUE(f->text2->text().isEmpty());
    EXPECT_TRUE(f->text5->text().isEmpty());
    EXPECT_TRUE(f->text7->text().isEmpty());
    EXPECT_TRUE(f->nfatt[0]->text().isEmpty());
    EXPECT_TRUE(f->abbuono[0]->text().isEmpty());
    EXPECT_FALSE(f->List1->isVisible());
    attiva();  // back from the credit-note window
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    // The customer again: only the credit note is open, and the bank is proposed.
    scrivi(f->text5, "ROSSI SPA");
    lascia(f->text6);
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_TRUE(f->List1->item(0)->text().startsWith("50 "));
    EXPECT_EQ(f->text7->text(), "Banca Popolare");
    // A counter-account typed over the proposal stays when the customer field is left again.
    f->text7->setFocus(Qt::TabFocusReason);
    f->text7->selectAll();
    QTest::keyClicks(f->text7, "Ricavi vendite");
    lascia(f->text5);
    lascia(f->text6);
    EXPECT_EQ(f->text7->text(), "Ricavi vendite");
}

// Opening the due-date list makes room for it: on a laptop's screen the ten rows keep their height and the window
// stays inside the main window's area.
TEST_F(CollectionForm, RowsKeepTheirHeightWhenTheDueDateListOpens) {
    w->resize(1366, 738);
    QApplication::processEvents();
    auto* f = apri<MCIF>("sb7");
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    auto righe = [f] {
        std::vector<QWidget*> v;
        for (std::size_t i = 0; i < f->nfatt.size(); ++i)
            v.insert(v.end(), {f->nfatt[i], f->dfatt[i], f->impfatt[i], f->abbuono[i], f->dscad[i]});
        return v;
    };
    std::vector<int> prima;
    for (QWidget* c : righe()) prima.push_back(c->height());
    QTest::mouseClick(f->command5, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(f->List1->isVisible());
    EXPECT_GT(f->List1->height(), f->nfatt[0]->height());
    std::size_t k = 0;
    for (QWidget* c : righe()) {
        EXPECT_EQ(c->height(), prima[k++]) << c->objectName().toStdString();
        EXPECT_GE(c->height(), c->sizeHint().height()) << c->objectName().toStdString();
    }
    auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(w->area()->viewport()->rect().contains(s->geometry()));
}

// By keys alone: the list shown by its button's letter, the customer typed, Tab to the list, Down, Enter: the
// line fills a row as its double click does. After the save the window closes up to its height before the list.
TEST_F(CollectionForm, AnOpenItemIsChosenByKeys) {
    note_credito("SCADNC2");
    w->resize(1366, 738);
    QApplication::processEvents();
    auto* f = apri<MCIF>("sb7");
    ASSERT_NE(f, nullptr);
    auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(s, nullptr);
    QApplication::processEvents();
    const int altezza = s->height(), passo = f->nfatt[1]->y() - f->nfatt[0]->y();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);  // "S&cadenzario"
    ASSERT_TRUE(f->List1->isVisible());
    EXPECT_GT(s->height(), altezza);
    scrivi(f->text5, "ROSSI SPA");
    for (int i = 0; i < 10 && QApplication::focusWidget() != f->List1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->List1);
    ASSERT_EQ(f->List1->count(), 3);
    EXPECT_EQ(f->List1->currentRow(), 0);  // the credit note, which Enter would not choose
    QTest::keyClick(f->List1, Qt::Key_Down);  // the first Down chooses the first line, the credit note
    QTest::keyClick(f->List1, Qt::Key_Down);
    QTest::keyClick(f->List1, Qt::Key_Return);
    EXPECT_EQ(f->nfatt[0]->text(), "45");
    EXPECT_EQ(f->dfatt[0]->testo().toStdString(), "01/02/" + anno);
    EXPECT_EQ(f->impfatt[0]->text(), "1.000,00");
    EXPECT_EQ(f->text6->text(), "1.000,00");
    QTest::keyClick(f->List1, Qt::Key_Down);
    QTest::keyClick(f->List1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f->nfatt[1]->text(), "46");
    EXPECT_EQ(f->text6->text(), "1.500,00");
    EXPECT_EQ(QApplication::focusWidget(), f->List1);
    EXPECT_TRUE(giornale().empty()) << "Enter chooses, it does not save";

    scrivi(f->text7, "Banca Popolare");
    f->command1->click();
    ASSERT_EQ(giornale().size(), 3u) << amb.messaggi.tutto();
    attiva();
    QApplication::processEvents();
    EXPECT_FALSE(f->List1->isVisible());
    EXPECT_EQ(s->height(), altezza);
    EXPECT_EQ(f->nfatt[1]->y() - f->nfatt[0]->y(), passo);
}

// By keys, from the menu bar: "S&cadenzario" puts the focus in the list; Enter on the credit note chooses nothing
// and leaves the amount typed; Enter twice on one invoice fills one row and says why not the second. The posting
// pays the invoice once.
TEST_F(CollectionForm, AnOpenItemIsPaidOnceAndACreditNoteChoosesNothing) {
    note_credito("SCADNC1");
    scadenza("NERI FORNITURE SRL", 366.31, "FT 12/A", "0201");
    scadenza("NERI FORNITURE SRL", -50, "NC 7", "0210");
    auto* f = test::apri_coi_tasti<MCPF>(w.get(), "sb8");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->Text1);
    scrivi(f->text5, "NERI FORNITURE SRL");
    QTest::keyClick(f->text5, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "366,31");
    ASSERT_EQ(QApplication::focusWidget(), f->text6);
    QTest::keyClick(f->text6, Qt::Key_C, Qt::AltModifier);  // "S&cadenzario"
    ASSERT_TRUE(f->List1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), f->List1);
    ASSERT_EQ(f->List1->count(), 2);
    ASSERT_TRUE(f->List1->item(0)->text().startsWith("NC 7 "));
    EXPECT_EQ(f->text6->text(), "366,31");

    amb.messaggi.azzera();
    QTest::keyClick(f->List1, Qt::Key_Home);
    QTest::keyClick(f->List1, Qt::Key_Return);
    EXPECT_TRUE(f->nfatt[0]->text().isEmpty());
    EXPECT_EQ(f->text6->text(), "366,31");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_NE(amb.messaggi.tutto().find(postings::MSG_NOTA_CREDITO_NON_SCELTA), std::string::npos)
        << amb.messaggi.tutto();

    amb.messaggi.azzera();
    QTest::keyClick(f->List1, Qt::Key_Down);
    QTest::keyClick(f->List1, Qt::Key_Return);
    QTest::keyClick(f->List1, Qt::Key_Return);
    EXPECT_EQ(f->nfatt[0]->text(), "FT 12/A");
    EXPECT_EQ(f->impfatt[0]->text(), "366,31");
    EXPECT_TRUE(f->nfatt[1]->text().isEmpty());
    EXPECT_TRUE(f->impfatt[1]->valore().zero());
    EXPECT_EQ(f->text6->text(), "366,31");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, postings::MSG_PARTITA_GIA_IN_RIGA);
    EXPECT_EQ(QApplication::focusWidget(), f->List1);

    scrivi(f->text7, "Banca Popolare");
    QTest::keyClick(f->text7, Qt::Key_R, Qt::AltModifier);  // "&Registra"
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 2u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(mc[0].importo_avere, 366.31);
    EXPECT_DOUBLE_EQ(mc[1].importo_dare, 366.31);
    EXPECT_EQ(mc[1].codice_conto, neri);
}

// Another PC collects invoice 45 after this window listed it, and invoice 46 is typed again into a row of its
// own: the save names both, with the day 45 was collected, before storing anything. "No" stores nothing and keeps
// what was typed; "Sì" posts it all, 45 keeping the other PC's closing.
TEST_F(CollectionForm, AnItemCollectedElsewhereOrTypedTwiceIsAskedAboutFirst) {
    MCIF* f = elenco_rossi();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->List1, Qt::Key_Down);  // the credit note
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(f->List1, Qt::Key_Down);
        QTest::keyClick(f->List1, Qt::Key_Return);
    }
    ASSERT_EQ(f->nfatt[1]->text(), "46");
    scrivi(f->nfatt[2], "46");
    scrivi(f->dfatt[2], "05/02/" + QString::fromStdString(anno));
    scrivi(f->impfatt[2], "500");
    lascia(f->dscad[2]);  // the total follows the row
    QTest::keyClicks(f->dscad[2], f->dscad[1]->testo());
    scrivi(f->text7, "Banca Popolare");

    AltroPc altro(amb.dir.dir(), anno);
    ASSERT_FALSE(HasFailure());
    postings::Incasso g{"14/03/" + anno, "9", "14/03/" + anno, "Incasso fattura", "ROSSI SPA",
                        core::Valuta::da_centesimi(100000), false, "Banca Popolare", {}, {}};
    g.righe.resize(10);
    g.righe[0] = {"45", "01/02/" + anno, g.importo, "1.000,00", {}, "", f->dscad[0]->testo().toStdString()};
    ASSERT_EQ(postings::registra_incasso(altro.pc.ctx, postings::lato_incasso(), g).esito,
              postings::EsitoIncasso::Registrato)
        << altro.messaggi.tutto();

    const std::string prima = archivi();
    const std::string domanda = registra_rispondendo(f->text7, core::RISPOSTA_NO);
    EXPECT_NE(domanda.find("fattura 45 del 01/02/" + anno + " risulta già incassata il 14/03/" + anno),
              std::string::npos)
        << domanda;
    EXPECT_NE(domanda.find("fattura 46 del 05/02/" + anno + " è nelle righe 2 e 3"), std::string::npos) << domanda;
    EXPECT_EQ(archivi(), prima);
    EXPECT_EQ(f->nfatt[2]->text(), "46");
    EXPECT_EQ(f->text6->text(), "2.000,00");

    registra_rispondendo(f->command1, core::RISPOSTA_SI);  // where the refused save left the focus
    EXPECT_EQ(giornale().size(), 2u + 4u);
    EXPECT_TRUE(f->nfatt[0]->text().isEmpty());
    EXPECT_EQ(chiusure()["100045"], anno + "0314");
    EXPECT_EQ(chiusure()["100046"], anno + "0315");
}

// An advance posted on another PC after this window listed the item rewrites the item's amount and due date. The
// row chosen from the list still names that item: the save asks about the change first, and once confirmed closes
// the item it names.
TEST_F(CollectionForm, AnItemAnAdvanceChangedSinceItWasChosenIsAskedAboutFirst) {
    MCIF* f = elenco_rossi();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->List1, Qt::Key_Down);  // the credit note
    QTest::keyClick(f->List1, Qt::Key_Down);
    QTest::keyClick(f->List1, Qt::Key_Return);
    ASSERT_EQ(f->nfatt[0]->text(), "45");
    const std::string scadenza = f->dscad[0]->testo().toStdString();
    scrivi(f->text7, "Banca Popolare");

    AltroPc altro(amb.dir.dir(), anno);
    ASSERT_FALSE(HasFailure());
    postings::Acconto a;
    static_cast<postings::Incasso&>(a) = {"14/03/" + anno, "7", "", "Incasso fattura", "ROSSI SPA",
                                          core::Valuta::da_centesimi(30000), false, "Banca Popolare", {}, {}};
    for (const postings::Partita& p : postings::voci_partite_aperte(altro.pc.ctx, postings::lato_acconto_incasso(), rossi))
        if (p.numero_documento == "100045") a.partita = p;
    ASSERT_TRUE(a.partita);
    a.residuo = postings::residuo_proposto(*a.partita, a.importo);
    a.scadenza = "30/04/" + anno;
    ASSERT_EQ(postings::registra_acconto(altro.pc.ctx, postings::lato_acconto_incasso(), a).esito,
              postings::EsitoIncasso::Registrato)
        << altro.messaggi.tutto();

    const std::string prima = archivi();
    EXPECT_EQ(registra_rispondendo(f->text7, core::RISPOSTA_NO),
              "La scadenza del " + scadenza + " della fattura 45 del 01/02/" + anno +
                  " è cambiata da quando è stata scelta: ora scade il 30/04/" + anno +
                  " per 700,00.\nRegistrare comunque l'incasso?");
    EXPECT_EQ(archivi(), prima);
    EXPECT_EQ(f->nfatt[0]->text(), "45");

    registra_rispondendo(f->command1, core::RISPOSTA_SI);  // where the refused save left the focus
    EXPECT_EQ(giornale().size(), 2u + 2u);
    EXPECT_TRUE(f->nfatt[0]->text().isEmpty());
    EXPECT_EQ(chiusure()["100045"], anno + "0315");
}

TEST_F(CollectionForm, WrongInputIsRefusedWhereItIsTyped) {
    auto* f = apri<MCIF>("sb7");
    ASSERT_NE(f, nullptr);
    // A supplier is not a customer; a customer is not a counter-account.
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text6);
    EXPECT_EQ(QApplication::focusWidget(), f->text5);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    f->text5->clear();
    scrivi(f->text7, "ROSSI SPA");
    lascia(f->text6);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
    f->text7->clear();
    // Letters in the numbers and a minus in an amount go in nowhere.
    amb.messaggi.azzera();
    scrivi(f->text2, "1a");
    scrivi(f->nfatt[0], "b2");
    scrivi(f->impfatt[0], "-5");
    lascia(f->text2);
    EXPECT_EQ(f->text2->text(), "1");
    EXPECT_EQ(f->nfatt[0]->text(), "2");
    EXPECT_EQ(f->impfatt[0]->text(), "5,00");
    EXPECT_GE(amb.messaggi.beeps, 3);
    // An impossible row date keeps the focus; an untouched one empties the cell.
    scrivi(f->dfatt[0], "31042024");
    lascia(f->text2);
    EXPECT_EQ(QApplication::focusWidget(), f->dfatt[0]);
    EXPECT_NE(amb.messaggi.tutto().find("La data inserita non è valida"), std::string::npos);
    f->dfatt[0]->selectAll();
    QTest::keyClick(f->dfatt[0], Qt::Key_Delete);
    lascia(f->text2);
    EXPECT_TRUE(f->dfatt[0]->svuotata());

    // A discount on a row without amount points at that amount; nothing is written.
    amb.messaggi.azzera();
    scrivi(f->text5, "ROSSI SPA");
    scrivi(f->text7, "Banca Popolare");
    scrivi(f->abbuono[2], "5");
    lascia(f->text2);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_NE(amb.messaggi.tutto().find("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->impfatt[2]);
    EXPECT_TRUE(giornale().empty());
    // The empty document date took the registration date all the same.
    EXPECT_EQ(f->text3->testo().toStdString(), oggi);
}

TEST_F(CollectionForm, PaymentOffersTheSuppliersOpenCreditNotes) {
    note_credito("SCADNC1");
    scadenza("NERI FORNITURE SRL", -50, "NC 7", "0210");
    auto* f = apri<MCPF>("sb8");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "MCPF");
    EXPECT_EQ(f->windowTitle(), "Registrazione pagamento fattura");
    EXPECT_EQ(f->text4->text(), "Pagamento fattura");
    EXPECT_EQ(f->nfatt.size(), 16u);
    lascia(f->text2);
    scrivi(f->text2, "FT-9");
    scrivi(f->text5, "NERI FORNITURE SRL");
    lascia(f->text6);
    ASSERT_EQ(f->List1->count(), 1);
    EXPECT_EQ(f->List1->item(0)->text().size(), 74);
    scrivi(f->text6, "80");
    scrivi(f->text7, "Banca Popolare");
    scrivi(f->nfatt[0], "FT 3/B");
    scrivi(f->impfatt[0], "80");
    // Saved as Alt+R does it, the focus still in the amount being typed: the amount counts as typed.
    ASSERT_EQ(QApplication::focusWidget(), f->impfatt[0]);
    f->command1->click();
    auto mc = giornale();
    ASSERT_EQ(mc.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(mc[0].numero_documento, "FT-9");
    EXPECT_DOUBLE_EQ(mc[0].importo_avere, 80);
    EXPECT_EQ(offerte, std::vector<std::string>{neri}) << amb.messaggi.tutto();
    EXPECT_TRUE(f->text5->text().isEmpty());
}

}  // namespace
