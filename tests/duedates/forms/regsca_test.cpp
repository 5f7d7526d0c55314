// The manual due-date entry the way a user reaches it: the menu entry "f1", the fields typed one by one, the save
// with "&Registra".
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/detto.h"
#include "accounts/parti.h"
#include "companies/parametri.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "duedates/forms/regsca.h"
#include "duedates/manuale.h"
#include "support/forms/programma.h"

namespace {

using duedates::forms::REGSCA;

// Drives the hand entry form with key and mouse events in a started program, then reads the
// registers back, so the checks cover both what the user meets and what is stored. SetUp registers
// two customers and a supplier, because the party field takes a name only when it is registered
// under the kind chosen, and then clears the message log. The tests open the form with "f1", fill
// it through scrivi or compila, save with the button or Alt+R, and compare messages, beeps, focus
// and the rows that registro returns.
class ManualEntryForm : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed start has to be
        // caught here before ctx is used.
        if (HasFatalFailure()) return;
        for (auto [tipo, nome] : {std::pair{accounts::TipoParte::Cliente, "ROSSI MARIO SRL"},
                                  std::pair{accounts::TipoParte::Cliente, "D'ANGELO SRL"},
                                  std::pair{accounts::TipoParte::Fornitore, "BIANCHI FORNITURE SPA"}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            ASSERT_EQ(accounts::registra_parte(ctx, tipo, scheda).esito, accounts::EsitoRegistrazione::Registrata);
        }
        attiva();
        // What the setup logged is dropped, so the tests can expect an empty log and count beeps
        // from zero.
        amb.messaggi.azzera();
    }
    // The focus moves first, so the field left behind runs its check; with the Tab reason a plain
    // QLineEdit also selects its text, and typing replaces it. The keys pass one by one through
    // the field's own filter. An empty testo just moves the focus.
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    // The focus ends on the button, so text5 is left and checked before the caller clicks. Dates
    // are typed as bare digits: 20012024 stands for 20/01/2024 and is stored as 20240120.
    void compila(REGSCA* f, const QString& parte) {
        scrivi(f->Text1, parte);
        // With suppliers chosen text2 is hidden and the number belongs in text2F, which the caller
        // fills beforehand.
        if (f->text2->isVisible()) scrivi(f->text2, "23");
        scrivi(f->text3, "20012024");
        scrivi(f->text4, "-150,5");
        scrivi(f->text5, "29022024");
        f->command1->setFocus(Qt::TabFocusReason);
    }
    template <class R>
    std::vector<R> registro(const core::Archivio<R>& a) {
        core::File<R> h;
        // A function that returns a value cannot use gtest's fatal assertions, so a failed open is
        // recorded and the reading goes on.
        EXPECT_EQ(core::apri_file(ctx, h, a, 1), core::STATO_OK);
        std::vector<R> v;
        for (const R& r : h.scorri()) v.push_back(r);
        return v;
    }
};

TEST_F(ManualEntryForm, CustomerAndSupplierInstalmentsAreSavedAsTyped) {
    REGSCA* f = apri<REGSCA>("f1");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione scadenzario");
    EXPECT_TRUE(f->Option1->isChecked() && f->Option3->isChecked());
    EXPECT_EQ(f->text10->text(), "1");
    EXPECT_FALSE(f->text2F->isVisible());

    compila(f, "D'ANGELO SRL");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto sd = registro(core::SCADENZE_CLIENTI_RD);
    ASSERT_EQ(sd.size(), 1u) << amb.messaggi.tutto();
    // The section digit comes first, then the number padded to five digits: 1 and 00023 give
    // 100023.
    EXPECT_EQ(sd[0].numero_documento, "100023");
    EXPECT_EQ(sd[0].data_documento, "20240120");
    EXPECT_DOUBLE_EQ(sd[0].importo, -150.5);
    EXPECT_EQ(sd[0].data_scadenza, "20240229");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // Everything but the section and the options is emptied for the next one.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{f->Text1, f->text2, f->text4})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    // An empty date field still shows its mask, so text().isEmpty() would not tell here.
    EXPECT_TRUE(f->text3->svuotata());
    EXPECT_EQ(f->text10->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    f->Option2->click();
    f->Option4->click();
    EXPECT_EQ(f->Label1->text(), "Fornitore:");
    EXPECT_TRUE(f->text2F->isVisible());
    EXPECT_FALSE(f->text2->isVisible());
    EXPECT_FALSE(f->text10->isVisible());
    scrivi(f->text2F, "FT 12/A");
    compila(f, "BIANCHI FORNITURE SPA");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    auto sf = registro(core::SCADENZE_FORNITORI);
    ASSERT_EQ(sf.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(sf[0].numero_documento, "FT 12/A");
    // Suppliers have one register for both kinds of payment, so the choice made with Option4 shows
    // in this field.
    EXPECT_EQ(sf[0].tipo_pagamento, "rb");
}

TEST_F(ManualEntryForm, FieldsRefuseWhatTheyCannotHold) {
    REGSCA* f = apri<REGSCA>("f1");
    ASSERT_NE(f, nullptr);
    // The section takes one digit 1-9; emptied it becomes "1" again.
    f->text10->setFocus(Qt::TabFocusReason);
    f->text10->selectAll();
    // Both keys are refused, 0 as out of range and A as no digit, hence two beeps. The old text is
    // selected, so a key let through would have replaced the "1".
    QTest::keyClicks(f->text10, "0A");
    EXPECT_EQ(amb.messaggi.beeps, 2);
    EXPECT_EQ(f->text10->text(), "1");
    f->text10->selectAll();
    QTest::keyClick(f->text10, Qt::Key_Backspace);
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text10->text(), "1");

    // A date field entered and left untouched is refused and keeps the focus; so is an impossible date.
    for (const char* data : {"", "31042024"}) {
        amb.messaggi.azzera();
        // Emptied on each pass, so the second date is typed into a bare mask. With "" nothing is
        // typed, which gives the untouched case; 31042024 fails because April has 30 days.
        f->text3->svuota();
        scrivi(f->text3, data);
        f->text4->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), core::MSG_DATA_NON_VALIDA)) << data;
        EXPECT_EQ(QApplication::focusWidget(), f->text3) << data;
    }

    // A name of the wrong kind beeps on leaving the party field; the save pressed with the cursor still in it
    // is refused by the field the same way, and writes nothing.
    amb.messaggi.azzera();
    // The focus is still held in text3 by the refused date; without a valid one in place it could
    // not move on to Text1.
    f->text3->imposta_testo("20/01/2024");
    scrivi(f->Text1, "BIANCHI FORNITURE SPA");
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    amb.messaggi.azzera();
    // click() does not move the focus itself, so the cursor is still in Text1 when the press
    // arrives.
    f->command1->click();
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    EXPECT_TRUE(registro(core::SCADENZE_CLIENTI_RD).empty());
}

TEST_F(ManualEntryForm, PartyFieldCompletesAmongTheChosenKind) {
    core::RecParametri p = ctx.rec_param_lettura;
    p.completamento_automatico = 1;
    ASSERT_EQ(companies::scrivi_parametri(ctx, p), core::STATO_OK);
    // The parameters are read again after the write and before the form opens, so that it starts
    // with completion switched on.
    ASSERT_EQ(companies::leggi_parametri(ctx), core::STATO_OK);
    REGSCA* f = apri<REGSCA>("f1");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, "ros");
    EXPECT_EQ(f->Text1->text(), "ROSSI MARIO SRL");
    // Three typed letters stay and the proposed rest is selected, "ROS" + "SI MARIO SRL", so
    // further typing would overwrite the proposal. Small letters match as well.
    EXPECT_EQ(f->Text1->selectedText(), "SI MARIO SRL");
    f->Text1->clear();
    f->Option2->click();
    // The same letters find nothing now, because ROSSI is a customer and Option2 has turned the
    // field to suppliers.
    scrivi(f->Text1, "ROS");
    EXPECT_EQ(f->Text1->text(), "ROS");
    f->Text1->clear();
    scrivi(f->Text1, "BIA");
    EXPECT_EQ(f->Text1->text(), "BIANCHI FORNITURE SPA");

    // F5 searches the kind chosen.
    for (auto [opzione, ricerca] : {std::pair{f->Option1, "ricerca2"}, std::pair{f->Option2, "ricerca3"}}) {
        opzione->click();
        QString vista;
        // The handler must be set before F5 is pressed: the search is modal, and vista is read
        // only after Escape has closed it.
        test::quando_modale(w.get(), [&](QWidget* m) {
            vista = m->objectName();
            QTest::keyClick(m->findChild<QListWidget*>("List1"), Qt::Key_Escape);
        });
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f->Text1, Qt::Key_F5);
        EXPECT_EQ(vista, ricerca);
        attiva();
    }
}

// Alt+R with the cursor still in a date: saved without a word, the form ready for the next entry; a date left
// empty is named by the save, and nothing is written.
TEST_F(ManualEntryForm, AltRInADateSavesSilentlyAndAnEmptyDateIsNamed) {
    REGSCA* f = apri<REGSCA>("f1");
    ASSERT_NE(f, nullptr);
    // The key goes to the widget that has the focus, so the shortcut of "&Registra" is reached
    // with the cursor still in the field and not on the button.
    auto alt_r = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); };
    scrivi(f->Text1, "D'ANGELO SRL");
    scrivi(f->text2, "23");
    scrivi(f->text3, "20012024");
    scrivi(f->text4, "100");
    scrivi(f->text5, "29022024");
    alt_r();
    ASSERT_EQ(registro(core::SCADENZE_CLIENTI_RD).size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(registro(core::SCADENZE_CLIENTI_RD)[0].data_scadenza, "20240229");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);
    EXPECT_TRUE(f->text5->svuotata());

    struct Caso {
        core::forms::CampoData* data;
        const char* messaggio;
    } casi[] = {{f->text3, duedates::MSG_DATA_FATTURA_MANCANTE}, {f->text5, duedates::MSG_DATA_SCADENZA_MANCANTE}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        scrivi(f->Text1, "D'ANGELO SRL");
        scrivi(f->text2, "24");
        scrivi(f->text3, "20012024");
        scrivi(f->text4, "100");
        scrivi(f->text5, "29022024");
        c.data->setFocus(Qt::TabFocusReason);
        c.data->selectAll();
        QTest::keyClick(c.data, Qt::Key_Backspace);  // emptied back to the bare mask
        // Cleared after the filling, so the log holds nothing but what the save itself says.
        amb.messaggi.azzera();
        alt_r();
        EXPECT_EQ(amb.messaggi.tutto(), c.messaggio);
        EXPECT_EQ(QApplication::focusWidget(), c.data);
        EXPECT_EQ(registro(core::SCADENZE_CLIENTI_RD).size(), 1u);
    }
    // A date typed half is wrong, not missing: refused by the field before the save.
    f->text5->setFocus(Qt::TabFocusReason);
    // Four of the eight digits: day and month are there, the year is not. The field was bare
    // before, since the last case emptied it.
    QTest::keyClicks(f->text5, "2902");
    amb.messaggi.azzera();
    alt_r();
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), core::MSG_DATA_NON_VALIDA));
    EXPECT_EQ(registro(core::SCADENZE_CLIENTI_RD).size(), 1u);
}

}  // namespace
