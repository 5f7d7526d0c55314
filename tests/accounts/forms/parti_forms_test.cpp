// Customers and suppliers as the user reaches them: the main window on a fresh data directory, the demo company
// chosen at start-up, then the entries of the "Clienti" and "Fornitori" menus and the name search (d8).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <functional>

#include "accounts/forms/parti.h"
#include "accounts/forms/scheda_anagrafica.h"
#include "accounts/forms/trova.h"
#include "accounts/parti.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "duedates/scadenze.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "postings/forms/coi_tasti.h"
#include "support/forms/finestre.h"
#include "support/forms/messaggi_veri.h"
#include "support/forms/programma.h"

namespace {

using namespace accounts;
using namespace accounts::forms;

// The tests drive the windows by keys and clicks, then look the party up in the archive through
// `parte`, so that a card that merely looks right does not pass.
class PartyForms : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        attiva();
    }

    // Types into a field and leaves it with Tab, as the user does.
    static void scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        // What is typed replaces the selection, so the field may still hold text from an earlier
        // step.
        campo->selectAll();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Empty when no party of that kind has the name: a supplier's name looked up as a customer
    // finds nothing.
    std::optional<ParteTrovata> parte(TipoParte t, const std::string& nome) { return cerca_parte(ctx, t, nome); }
    // The whole question asked when a card is saved without payment terms; `chi` is "questo
    // cliente" or "questo fornitore". Tests compare the full text, so a change of wording in the
    // form has to be made here too.
    static std::string senza_condizioni(const std::string& chi) {
        return "Nessuna condizione di pagamento scelta: le fatture di " + chi +
               " non avranno scadenze. Registrare comunque?";
    }
};

// By keys in the customer card: Alt+D reaches the payment terms, Down chooses one; a card saved without
// terms asks first, Esc answers no (nothing saved, the terms list takes the focus), Enter saves it all the same.
TEST_F(PartyForms, TermsListByItsLetterAndASaveWithoutTermsAsksFirst) {
    auto* f = test::apri_coi_tasti<RCLIENTE>(w.get(), "g2");
    ASSERT_NE(f, nullptr);
    SchedaAnagrafica* s = f->scheda;
    ASSERT_EQ(QApplication::focusWidget(), s->Text1);
    // Without terms in the list the Down key below would have nothing to choose.
    ASSERT_GT(s->List1->count(), 0);
    QTest::keyClicks(s->Text1, "Gamma Spa");
    QTest::keyClick(s->Text1, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), s->List1);
    QTest::keyClick(s->List1, Qt::Key_Down);
    ASSERT_NE(s->List1->currentItem(), nullptr);
    ASSERT_TRUE(s->List1->currentItem()->isSelected());
    // Copied before the save, which empties the card and its selection.
    const std::string scelta = s->List1->currentItem()->text().toStdString();
    QTest::keyClick(s->List1, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    auto gamma = parte(TipoParte::Cliente, "Gamma Spa");
    ASSERT_TRUE(gamma);
    EXPECT_EQ(gamma->voce.condizione_pagamento, scelta);

    // From here on the question is a real box answered by a key, and `veri` records the texts
    // shown and the answers given.
    test::MessaggiVeri veri(ctx);
    ASSERT_EQ(QApplication::focusWidget(), s->Text1);
    QTest::keyClicks(s->Text1, "Delta Srl");
    veri.con_tasto(Qt::Key_Escape, [&] { QTest::keyClick(s->Text1, Qt::Key_R, Qt::AltModifier); });
    EXPECT_EQ(veri.visti, std::vector<std::string>{senza_condizioni("questo cliente")});
    EXPECT_EQ(veri.risposte, std::vector<int>{core::RISPOSTA_NO});
    EXPECT_FALSE(parte(TipoParte::Cliente, "Delta Srl"));
    // The window is made active again once the box has closed, so that the focus can be read.
    attiva();
    EXPECT_EQ(s->TabPro1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), s->List1);
    EXPECT_EQ(s->Text1->text(), "Delta Srl");

    // Cleared so that the size below counts the second question alone. The name is still in the
    // card after the refusal, so nothing is typed again.
    veri.visti.clear();
    veri.con_invio([&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); });
    EXPECT_EQ(veri.visti.size(), 1u);
    auto delta = parte(TipoParte::Cliente, "Delta Srl");
    ASSERT_TRUE(delta);
    EXPECT_EQ(delta->voce.condizione_pagamento, "");
}

// Fills a customer card and then a supplier card through their fields, with the input checks met
// on the way, and compares the stored records with what was typed. The customer is saved first
// because its name is then used for the duplicate.
TEST_F(PartyForms, RegistrationFromTheMenusSavesTheCardAndEmptiesIt) {
    auto* f = apri<RCLIENTE>("g2");
    ASSERT_TRUE(f);
    SchedaAnagrafica* s = f->scheda;
    EXPECT_EQ(s->TabPro1->count(), 2);
    scrivi(s->Text1, "Alfa Costruzioni");
    scrivi(s->text5, "Torino");
    // The province is turned to upper case, and is stored that way.
    scrivi(s->text6, "to");
    EXPECT_EQ(s->text6->text(), "TO");
    scrivi(s->text4, "1a0b1");  // letters beep and are dropped
    EXPECT_EQ(s->text4->text(), "101");
    EXPECT_EQ(amb.messaggi.beeps, 2);
    // This check warns but does not refuse: the number stays in the field and is found in the
    // saved record below.
    scrivi(s->text7, "12345678901");
    EXPECT_EQ(amb.messaggi.tutto(), "La partita iva inserita non è corretta");
    s->saldoiniz->setFocus();
    QTest::keyClicks(s->saldoiniz, "100");
    // The keypad's decimal key types the comma, so the field reads 100,5, which is 10050 cents.
    QTest::keyClick(s->saldoiniz, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(s->saldoiniz, "5");
    QTest::keyClick(s->saldoiniz, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(s->command1->hasFocus());
    EXPECT_EQ(s->saldoiniz->valore(), core::Valuta::da_centesimi(10050));
    // With terms chosen the save asks nothing, which the empty message list below confirms.
    s->List1->setCurrentRow(s->List1->count() - 1);
    const std::string termini = s->List1->currentItem()->text().toStdString();
    s->RichTextBox1->setHtml("<p>Nota <b>grassetto</b></p>");
    amb.messaggi.azzera();
    s->command1->click();
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
    EXPECT_EQ(s->Text1->text(), "");
    EXPECT_EQ(s->saldoiniz->text(), "");
    EXPECT_TRUE(s->List1->selectedItems().isEmpty());
    EXPECT_EQ(s->RichTextBox1->toPlainText(), "");
    auto alfa = parte(TipoParte::Cliente, "Alfa Costruzioni");
    ASSERT_TRUE(alfa);
    // The full code is a fixed ten-digit prefix followed by the customer's own code.
    EXPECT_EQ(alfa->voce.codice_completo, "0000100005" + alfa->codice);
    EXPECT_EQ(alfa->voce.partita_iva, "12345678901");
    EXPECT_EQ(alfa->voce.provincia, "TO");
    EXPECT_EQ(alfa->voce.saldo_finale, 100.5);
    EXPECT_EQ(alfa->voce.condizione_pagamento, termini);
    EXPECT_NE(alfa->voce.note.find("grassetto"), std::string::npos);

    // The same name again: told on leaving the field, and again when "Registra" is pressed with the cursor still
    // in it: the field refuses it as on leaving, so the save neither asks nor writes.
    amb.messaggi.azzera();
    scrivi(s->Text1, "alfa costruzioni");
    EXPECT_EQ(amb.messaggi.tutto(), MSG_GIA_REGISTRATO);
    EXPECT_TRUE(s->Text1->hasFocus());
    amb.messaggi.azzera();
    s->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_GIA_REGISTRATO);
    EXPECT_TRUE(s->Text1->hasFocus());
    EXPECT_EQ(s->Text1->text(), "alfa costruzioni");  // kept for correction
    // A name already registered would hold the focus; an empty one lets the supplier card take
    // over.
    s->Text1->clear();

    auto* g = apri<regforn>("h2");
    ASSERT_TRUE(g);
    SchedaAnagrafica* t = g->scheda;
    EXPECT_EQ(t->TabPro1->count(), 3);
    scrivi(t->Text1, "Beta Forniture");
    amb.messaggi.azzera();
    // April has 30 days, and 1981 is not a leap year, so both dates are refused on Tab, each with
    // its own reason, and the focus stays in the field.
    for (const char* sbagliata : {"31041980", "29021981"}) {
        // The date is on the third tab, which has to be showing for the field to take the focus.
        t->TabPro1->setCurrentIndex(2);
        t->text201->setFocus();
        t->text201->setCursorPosition(0);
        QTest::keyClicks(t->text201, sbagliata);
        QTest::keyClick(t->text201, Qt::Key_Tab);
        EXPECT_TRUE(t->text201->hasFocus()) << sbagliata;
    }
    EXPECT_EQ(amb.messaggi.tutto(), std::string(core::MSG_DATA_NON_VALIDA) + ": aprile ha 30 giorni\n" +
                                        core::MSG_DATA_NON_VALIDA + ": febbraio 1981 ha 28 giorni");
    // From position 0 the eight digits run over the refused date and its slashes stay in place:
    // 01021970 is stored as 01/02/1970.
    t->text201->setCursorPosition(0);
    QTest::keyClicks(t->text201, "01021970");
    QTest::keyClick(t->text201, Qt::Key_Tab);
    amb.messaggi.azzera();
    t->command1->click();  // without payment terms: asked, answered yes
    EXPECT_EQ(amb.messaggi.tutto(), senza_condizioni("questo fornitore"));
    EXPECT_EQ(t->TabPro1->currentIndex(), 0);
    // An emptied date field shows its mask, not an empty text.
    EXPECT_EQ(t->text201->testo(), "__/__/____");
    auto beta = parte(TipoParte::Fornitore, "Beta Forniture");
    ASSERT_TRUE(beta);
    EXPECT_EQ(beta->voce.data_nascita, "01/02/1970");
    EXPECT_EQ(beta->voce.codice_conto, "00006");
}

// The customer card saved from its opening balance, by a click on "Registra" or by Alt+R: the focus goes to the name
// for the next card, so that what is typed next lands there (a space in it presses nothing); a refusal puts it on
// the field refused, not on the button. Tab out of the opening balance still stops on "Registra"; Shift+Tab goes
// back to the e-mail, where a space is text, not a save.
TEST_F(PartyForms, AfterASaveOrARefusalTheFocusIsOnTheFieldNotOnRegistra) {
    auto* f = apri<RCLIENTE>("g2");
    ASSERT_TRUE(f);
    SchedaAnagrafica* s = f->scheda;
    // The two ways of saving. The second looks up the focused widget at the moment of the press,
    // because Alt+R has to work from wherever the cursor is.
    const std::pair<const char*, std::function<void()>> pressioni[] = {
        {"Gamma Srl", [&] { QTest::mouseClick(s->command1, Qt::LeftButton); }},
        {"Epsilon Srl", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); }},
    };
    for (const auto& [nome, premi] : pressioni) {
        SCOPED_TRACE(nome);
        // Chosen again in each round because a save clears the selection; without terms the save
        // would ask a question.
        s->List1->setCurrentRow(0);
        scrivi(s->Text1, nome);
        // The balance is reached with Tab from the e-mail, as a user gets there, and not by
        // setting the focus on it.
        s->text30->setFocus();
        QTest::keyClick(s->text30, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), s->saldoiniz);
        QTest::keyClicks(s->saldoiniz, "10");
        premi();
        QApplication::processEvents();
        ASSERT_TRUE(parte(TipoParte::Cliente, nome)) << amb.messaggi.tutto();
        EXPECT_EQ(QApplication::focusWidget(), s->Text1);
        // Typed into whatever has the focus, so a focus left on the button would show as a missing
        // name.
        QTest::keyClicks(QApplication::focusWidget(), "Delta Srl");
        QApplication::processEvents();
        EXPECT_EQ(s->Text1->text(), "Delta Srl");
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        s->Text1->clear();
    }
    s->saldoiniz->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->saldoiniz, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), s->command1);

    s->List1->setCurrentRow(0);
    scrivi(s->Text1, "Zeta Srl");
    s->text30->setFocus();
    QTest::keyClick(s->text30, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s->saldoiniz);
    QTest::keyClicks(s->saldoiniz, "5");
    // Leaving the balance backwards still formats the amount: 5 becomes 5,00 below.
    QTest::keyClick(s->saldoiniz, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), s->text30);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    // Had the space pressed "Registra", the customer would now exist, since its name and terms are
    // filled in.
    EXPECT_FALSE(parte(TipoParte::Cliente, "Zeta Srl"));
    EXPECT_EQ(s->text30->text(), " ");
    EXPECT_EQ(s->saldoiniz->text(), "5,00");

    // No name: refused, the focus on the name; a Space typed then is text, not a second press.
    s->Text1->clear();
    s->command1->setFocus(Qt::TabFocusReason);
    amb.messaggi.azzera();
    QTest::keyClick(s->command1, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_RAGIONE_SOCIALE_MANCANTE);
    EXPECT_EQ(QApplication::focusWidget(), s->Text1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Still the one message of the first press: the second space went into the name field.
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
}

// Follows one customer through the change window: refused while nothing is loaded, loaded by name,
// refused under a name in use, saved, then forgotten. The supplier exists to supply a name of the
// wrong kind and one already taken.
TEST_F(PartyForms, ChangeLoadsSavesAndForgetsTheParty) {
    SchedaParte c;
    c.descrizione = "Verdi Snc";
    c.note = "<p style=\"color:#ff0000\"><b>rosso</b> <img src=\"file:///etc/passwd\"/></p>";
    ASSERT_EQ(registra_parte(ctx, TipoParte::Cliente, c).esito, EsitoRegistrazione::Registrata);
    SchedaParte f;
    f.descrizione = "Rossi Forniture";
    ASSERT_EQ(registra_parte(ctx, TipoParte::Fornitore, f).esito, EsitoRegistrazione::Registrata);
    amb.messaggi.azzera();

    auto* v = apri<VARCLI>("g3");
    ASSERT_TRUE(v);
    v->scheda->command1->click();  // nothing loaded: a beep only
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u);

    scrivi(v->text17, "Rossi Forniture");  // a supplier: beep, focus back
    EXPECT_TRUE(v->text17->hasFocus());
    EXPECT_EQ(v->codice(), "");
    scrivi(v->text17, "verdi snc");
    QApplication::processEvents();
    ASSERT_FALSE(v->codice().empty());
    EXPECT_EQ(v->scheda->Text1->text(), "Verdi Snc");
    // The notes come back with their text and colour; the test leaves open what stands for the
    // image after the word.
    EXPECT_TRUE(v->scheda->RichTextBox1->toPlainText().startsWith("rosso"));
    EXPECT_TRUE(v->scheda->RichTextBox1->toHtml().contains("#ff0000"));

    // 10000 cents, or 100. Set before the refused save, it must still be in the card for the save
    // that succeeds.
    v->scheda->saldoiniz->imposta_valore(core::Valuta::da_centesimi(10000));
    // Verdi has no payment terms: each save asks first (answered yes here).
    v->scheda->Text1->setText("Rossi Forniture");
    // The question comes first and the refusal after it. The name belongs to a supplier, so
    // customers and suppliers cannot share one.
    amb.messaggi.azzera();
    v->scheda->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), senza_condizioni("questo cliente") + "\n" + MSG_DESCRIZIONE_GIA_REGISTRATA);
    v->scheda->Text1->setText("Verdi Snc");
    amb.messaggi.azzera();
    // Kept because the save empties the window's own code.
    const std::string codice = v->codice();
    v->scheda->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), senza_condizioni("questo cliente"));
    EXPECT_EQ(parte(TipoParte::Cliente, "Verdi Snc")->voce.saldo_finale, 100);
    EXPECT_EQ(v->codice(), "");
    EXPECT_EQ(v->scheda->Text1->text(), "");
    amb.messaggi.azzera();
    v->scheda->command1->click();  // cleared: the party is forgotten
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // The code is unchanged: the save updated the customer's record and did not register a new
    // one.
    EXPECT_EQ(parte(TipoParte::Cliente, "Verdi Snc")->codice, codice);
}

TEST_F(PartyForms, NotesFontDialogCancelChangesNothing) {
    auto* f = apri<RCLIENTE>("g2");
    ASSERT_TRUE(f);
    NoteRicche* n = f->scheda->RichTextBox1;
    n->setHtml("<p>testo</p>");
    n->selectAll();
    const QString prima = n->toHtml();
    // Set up before the dialog is opened, because `font_e_colore` returns only once the dialog is
    // closed.
    test::quando_modale(f, [](QWidget* d) {
        ASSERT_TRUE(qobject_cast<QFontDialog*>(d));
        static_cast<QDialog*>(d)->reject();
    });
    f->scheda->font_e_colore();
    // Comparing the HTML catches a change of format as well as one of text.
    EXPECT_EQ(n->toHtml(), prima);

    f->scheda->XPButton202->click();
    EXPECT_EQ(n->alignment(), Qt::AlignHCenter);
}

TEST_F(PartyForms, CardsShowDataOpenItemsAndTotals) {
    SchedaParte c;
    c.descrizione = "Alfa Costruzioni";
    c.citta = "Torino";
    // An address too long for one label: the 24 letters fill the first and the rest, from the at
    // sign on, goes to the second.
    c.email = std::string(24, 'a') + "@esempio-lungo.it";
    c.condizione_pagamento = "R.D. 30 gg. d.f.";
    ASSERT_EQ(registra_parte(ctx, TipoParte::Cliente, c).esito, EsitoRegistrazione::Registrata);
    const std::string oggi = QDate::currentDate().toString("yyyyMMdd").toStdString();
    // An invoice of 1000 dated today, on terms that give a single instalment, so the card has one
    // open item to list.
    ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, "Alfa Costruzioni", 1000, "00012", oggi),
              core::STATO_OK);
    amb.messaggi.azzera();

    auto* v = apri<VISCLI>("g1");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Label1->text(), "");
    scrivi(v->Text1, "Beta");  // unknown: beep, focus back
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(v->Text1->hasFocus());
    scrivi(v->Text1, "alfa costruzioni");
    // The typed name is replaced by the stored spelling.
    EXPECT_EQ(v->Text1->text(), "Alfa Costruzioni");
    EXPECT_EQ(v->Label8->text(), "Torino");
    EXPECT_EQ(v->Label41->text().size(), 24);
    EXPECT_EQ(v->Label41A->text(), "@esempio-lungo.it");
    ASSERT_EQ(v->List2->count(), 1);
    // Invoice 00012 is shown without its leading zeros, in a column 8 characters wide; the whole
    // line has a fixed width of 44.
    EXPECT_TRUE(v->List2->item(0)->text().startsWith("12      "));
    EXPECT_EQ(v->List2->item(0)->text().size(), 44);
    EXPECT_EQ(v->Label83->text(), "1.000,00");
    EXPECT_EQ(v->Label85->text(), "0,00");
    EXPECT_EQ(amb.messaggi.chiamate.size(), 0u) << amb.messaggi.tutto();
}

TEST_F(PartyForms, NameSearchListsMatchesAndOpensTheCardAnew) {
    // All three are in the same city, the supplier too, so finding two shows that the search keeps
    // to the kind chosen.
    for (auto [t, nome, citta] : {std::tuple{TipoParte::Cliente, "Alfa & Figli", "Torino"},
                                  std::tuple{TipoParte::Cliente, "Gamma", "Torino"},
                                  std::tuple{TipoParte::Fornitore, "Beta Forniture", "Torino"}}) {
        SchedaParte s;
        s.descrizione = nome;
        s.citta = citta;
        ASSERT_EQ(registra_parte(ctx, t, s).esito, EsitoRegistrazione::Registrata);
    }
    auto* f = apri<TROVA>("d8");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Option1->isChecked());
    // None of the names contains this word: the customers are found by their city.
    scrivi(f->Text1, "torino");
    ASSERT_EQ(f->List1->count(), 2);
    EXPECT_TRUE(f->List1->item(0)->text().startsWith("Alfa & Figli"));
    f->List1->setCurrentRow(1);
    f->apri_scheda();
    auto* card = w->area()->findChild<VISCLI*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Label1->text(), "Gamma");
    f->List1->setCurrentRow(0);
    f->apri_scheda();  // the open card loads again with the new customer
    QApplication::processEvents();
    // Looked up again and not reached through `card`, which may no longer be the open window;
    // there must still be just one.
    auto carte = w->area()->findChildren<VISCLI*>();
    ASSERT_EQ(carte.size(), 1);
    EXPECT_EQ(carte[0]->Label1->text(), "Alfa & Figli");

    // Changing to suppliers empties the list, so no customer found before can be opened as a
    // supplier.
    f->Option2->click();
    EXPECT_EQ(f->List1->count(), 0);
    scrivi(f->Text1, "[A");  // malformed: nothing listed
    EXPECT_EQ(f->List1->count(), 0);
    // The asterisks let the word stand anywhere in the name, and case does not count: "forn" finds
    // "Beta Forniture".
    scrivi(f->Text1, "*forn*");
    ASSERT_EQ(f->List1->count(), 1);
    f->List1->setCurrentRow(0);
    f->apri_scheda();
    auto* sf = w->area()->findChild<visforn*>();
    ASSERT_TRUE(sf);
    EXPECT_EQ(sf->Label1->text(), "Beta Forniture");
}

}  // namespace
