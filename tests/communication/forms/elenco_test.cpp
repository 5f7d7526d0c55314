// The communication form from its menu entry: its opening state, the taxpayer checks and the yearly file.
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <unistd.h>

#include "communication/forms/spesometro_avviato.h"

namespace {

using communication::TipoElenco;
using communication::forms::ELENCO;
using test::leggi_tutto;
using test::sha256;

using Elenco = test::SpesometroAvviato;

// These strings must match the form's payment-mode entries letter for letter. Combo601 opens on
// M1, and the rows built below carry the same text in their "Modalità di pagamento" cell.
const std::string M1 = "1 - Importo non frazionato";
const std::string M2 = "2 - Importo frazionato";
const std::string M3 = "3 - Corrispettivi periodici";

// Checks the form before anything is typed or clicked, so a default changed in the form shows up
// here first.
TEST_F(Elenco, OpensOnTheHelpWithEmptyListsAndTheUsedCodesOffered) {
    EXPECT_EQ(f->windowTitle(), "Comunicazione Operazioni IVA Spesometro");
    EXPECT_EQ(f->TabPro1->count(), 10);
    EXPECT_EQ(f->TabPro1->currentIndex(), ELENCO::SchedaGuida);
    EXPECT_EQ(f->TabPro1->tabText(ELENCO::SchedaGuida), "Guida");
    EXPECT_TRUE(f->Text1ww->toPlainText().startsWith(
        "La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche"));
    // Option1 and Option2 switch between the two kinds of taxpayer. With Option1 on, the fields of
    // the natural person (text500, Combo500) are disabled and text3 is enabled.
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->text500->isEnabled());
    EXPECT_FALSE(f->Combo500->isEnabled());
    EXPECT_TRUE(f->text3->isEnabled());
    EXPECT_EQ(f->Combo500->currentText(), "M");
    EXPECT_EQ(f->combo2->currentIndex(), -1);
    // The year goes into the file's name and into its header: 2011 gives "<code>-2011.spe".
    EXPECT_EQ(f->text10->text(), "2011");
    EXPECT_EQ(f->text502->testo(), "__/__/____");
    // isHidden reads the label's own flag, so the answer does not depend on which tab is in front.
    // isVisible would be false on any tab that is not showing.
    EXPECT_TRUE(f->Label5->isHidden());
    // Each box offers the same four codes but starts with none chosen, because a chosen code
    // counts as excluded (see codici_esclusi in the test of the Delete key).
    for (QComboBox* c : f->Combo1A) {
        ASSERT_EQ(c->count(), 4) << c->objectName().toStdString();
        EXPECT_EQ(c->itemText(0), "20");
        EXPECT_EQ(c->itemText(1), "10");
        EXPECT_EQ(c->itemText(2), "4");
        EXPECT_EQ(c->itemText(3), "E15");
        EXPECT_EQ(c->currentIndex(), -1);
    }
    EXPECT_EQ(f->Combo601->currentText().toStdString(), M1);
    EXPECT_EQ(f->Combo600->currentText(), "1 - Cessione");
    EXPECT_EQ(f->Combo700->currentText(), "C - Credito");
    EXPECT_EQ(f->Combo800->currentText(), "C - Credito");

    // Headings in order, hidden columns hidden, amounts on the right, no rows.
    struct Atteso {
        // One expected list view. The headings also fix the number of columns, and the indices in
        // nascoste count from 0 in the same order.
        TipoElenco t;
        std::vector<const char*> intestazioni;
        std::vector<int> nascoste;
        // True where several rows may be selected at once. Those are the three lists whose tabs
        // carry the buttons that change the payment mode of the selected rows.
        bool multipla;
    };
    // In the two resident lists the hidden column is "Registro", index 7 for sales and 8 for
    // purchases. In the list without a VAT number it is the first of the two columns with an empty
    // heading, index 6, while index 7 stays visible.
    const std::vector<Atteso> attesi{
        {TipoElenco::ResidentiVendite,
         {"Nominativo", "P.IVA", "Data", "N. fattura", "Imponibile", "Imposta", "Modalità di pagamento", "Registro",
          ""},
         {7},
         true},
        {TipoElenco::ResidentiAcquisti,
         {"Nominativo", "P.IVA", "Data", "Imponibile", "Imposta", "Modalità di pagamento", "Protocollo", "N. fattura",
          "Registro", ""},
         {8},
         true},
        {TipoElenco::SenzaPartitaIva,
         {"Nominativo", "C.F.", "Data", "Importo con IVA", "Modalità di pagamento", "N. doc.", "", ""},
         {6},
         true},
        {TipoElenco::NonResidenti,
         {"Ragione sociale", "Indirizzo", "Città sede", "Codice stato", "Cognome", "Nome", "Data nascita",
          "Comune nascita", "Prov. nascita", "Codice stato domicilio", "Tipologia", "Data operazione", "Numero",
          "Imponibile", "Imposta", "Modalità di pagamento", ""},
         {},
         false},
        {TipoElenco::NoteResidenti,
         {"Nominativo", "P.IVA", "C.F.", "Data", "Numero", "Imponibile", "Imposta", "Variazione", "Data fattura",
          "N. fattura", ""},
         {},
         false},
        {TipoElenco::NoteNonResidenti,
         {"Ragione sociale", "Indirizzo", "Città sede", "Codice stato", "Cognome", "Nome", "Data nascita",
          "Comune nascita", "Prov. nascita", "Codice stato domicilio", "Data", "Numero", "Imponibile", "Imposta",
          "Data fatt.", "Numero fatt.", "Variazione", ""},
         {},
         false},
    };
    for (const auto& a : attesi) {
        auto* v = f->vista(a.t);
        auto* m = v->model();
        // This has to stop the test, since the loop below uses the model's column count to index
        // the expected headings.
        ASSERT_EQ(m->columnCount(), static_cast<int>(a.intestazioni.size())) << v->objectName().toStdString();
        EXPECT_EQ(m->rowCount(), 0);
        for (int k = 0; k < m->columnCount(); ++k) {
            EXPECT_EQ(m->headerData(k, Qt::Horizontal).toString(), QString::fromUtf8(a.intestazioni[k]));
            bool nascosta = std::find(a.nascoste.begin(), a.nascoste.end(), k) != a.nascoste.end();
            EXPECT_EQ(v->isColumnHidden(k), nascosta) << v->objectName().toStdString() << " " << k;
            // Which columns hold amounts is read from communication::colonne and not from the
            // table above, so this compares the view with the column definitions. The headings and
            // the hidden columns are compared with literals.
            bool importo = communication::colonne(a.t)[k].importo;
            // The mask keeps the AlignRight bit alone, so a vertical flag set beside it does not
            // upset the comparison.
            EXPECT_EQ(m->headerData(k, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                          Qt::AlignRight,
                      importo ? Qt::AlignRight : Qt::Alignment());
        }
        EXPECT_EQ(v->selectionMode(), a.multipla ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
        EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

// Each list tab holds its own buttons, laid out three to a line in the order of their operations.
TEST_F(Elenco, EachListTabHoldsItsButtonsInOrder) {
    // The ampersand marks the shortcut letter, which makes its position part of the expected text:
    // "Inserime&nto" answers to Alt+N.
    const char* const MANUALE = "Inserime&nto dati manuale";
    const char* const ELIMINA = "&Elimina riga";
    const char* const COPIA = "C&opia nel foglio elettr.";
    const char* const FRAZIONATO = "Cambia le righe selezionate come Importo f&razionato";
    const char* const PERIODICI = "Cambia le righe selezionate come Corris&pettivi periodici";
    // Buttons are found by object name, so nome must be spelled exactly as the form sets it,
    // including the mixed case of "Command2" and "command3".
    struct Pulsante {
        const char* nome;
        const char* dicitura;
        int posto;  // in its line of buttons; -1 for the entry block's own
    };
    // A place counts inside the grid of the button's own parent widget, not across the tab. That
    // is how Command2 and command4 can both have place 1 on the sales tab.
    const std::vector<std::pair<int, std::vector<Pulsante>>> attesi{
        {ELENCO::SchedaVendite,
         {{"Command2", "Carica &dati", 1}, {"command3", MANUALE, 0}, {"command4", ELIMINA, 1},
          {"XPButton201", COPIA, 2}, {"Command110", FRAZIONATO, 3}, {"Command111", PERIODICI, 4}}},
        {ELENCO::SchedaAcquisti,
         {{"command10", "Carica &dati", 1}, {"command11", MANUALE, 0}, {"command12", ELIMINA, 1},
          {"command13", COPIA, 2}, {"XPButton202", FRAZIONATO, 3}, {"XPButton203", PERIODICI, 4}}},
        {ELENCO::SchedaSenzaPartitaIva,
         {{"XPButton204", "Carica &dati ", 1}, {"XPButton206", MANUALE, 0}, {"XPButton205", ELIMINA, 1},
          {"XPButton207", COPIA, 2}, {"XPButton209", FRAZIONATO, 3}, {"XPButton2010", PERIODICI, 4}}},
        {ELENCO::SchedaNonResidenti,
         {{"Command60", "&Inserisci", -1}, {"XPButton2011", ELIMINA, 0}, {"XPButton2012", COPIA, 1}}},
        {ELENCO::SchedaNoteResidenti,
         {{"XPButton2013", "&Inserisci", -1}, {"XPButton2014", ELIMINA, 0}, {"XPButton2015", COPIA, 1}}},
        {ELENCO::SchedaNoteNonResidenti,
         {{"XPButton2016", "&Inserisci", -1}, {"XPButton2017", ELIMINA, 0}, {"XPButton2018", COPIA, 1}}},
    };
    for (const auto& [scheda, pulsanti] : attesi) {
        QWidget* w = f->TabPro1->widget(scheda);
        // findChildren goes down through all nested widgets, so a button added anywhere on the tab
        // fails here until it is listed above.
        EXPECT_EQ(w->findChildren<QPushButton*>().size(), static_cast<qsizetype>(pulsanti.size())) << scheda;
        for (const Pulsante& p : pulsanti) {
            auto* b = w->findChild<QPushButton*>(p.nome);
            ASSERT_NE(b, nullptr) << p.nome;
            EXPECT_EQ(b->text(), QString::fromUtf8(p.dicitura)) << p.nome;
            // The button of an entry block sits among the input fields, so the three-to-a-line
            // rule does not apply to it.
            if (p.posto < 0) continue;
            auto* g = qobject_cast<QGridLayout*>(b->parentWidget()->layout());
            ASSERT_NE(g, nullptr) << p.nome;
            int riga = 0, colonna = 0, righe = 0, colonne = 0;
            g->getItemPosition(g->indexOf(b), &riga, &colonna, &righe, &colonne);
            // Row and column become one running number with three buttons to a line. Command111 at
            // row 1, column 1 gives 1 * 3 + 1 = 4.
            EXPECT_EQ(riga * 3 + colonna, p.posto) << p.nome;
        }
    }
    // isAncestorOf accepts any depth, so the box may sit in a group inside its tab.
    for (auto [scheda, c] : {std::pair{ELENCO::SchedaVendite, f->Check1}, {ELENCO::SchedaAcquisti, f->check2},
                             {ELENCO::SchedaSenzaPartitaIva, f->Check3}}) {
        EXPECT_TRUE(f->TabPro1->widget(scheda)->isAncestorOf(c)) << c->objectName().toStdString();
        EXPECT_EQ(c->text(), "&Includi anche fatture < 3000 euro");
    }
    // The buttons are made, and take the focus, in the order the form has always made them.
    EXPECT_EQ(f->XPButton205->nextInFocusChain(), f->XPButton206);
    EXPECT_EQ(f->XPButton2012->nextInFocusChain(), f->XPButton2014);
}

TEST_F(Elenco, PersonStatesKeepWhatWasTypedAndDigitFieldsBeepOnLetters) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaContribuente);
    f->text3->setText("Alfa");
    // Switching the kind of taxpayer enables and disables fields but must not empty them; a user
    // who picks the wrong kind and goes back finds the earlier text.
    f->Option2->click();
    EXPECT_TRUE(f->text500->isEnabled());
    EXPECT_FALSE(f->text3->isEnabled());
    f->text500->setText("Rossi");
    f->Option1->click();
    EXPECT_EQ(f->text3->text(), "Alfa");
    EXPECT_EQ(f->text500->text(), "Rossi");
    EXPECT_FALSE(f->text500->isEnabled());

    // The letter is dropped and the digits around it stay, so "1a2" leaves "12" with one beep for
    // the one refused key.
    for (QLineEdit* e : {f->text8, f->text2}) {
        e->setFocus();
        amb.messaggi.azzera();
        QTest::keyClicks(e, "1a2");
        EXPECT_EQ(e->text(), "12");
        EXPECT_EQ(amb.messaggi.beeps, 1);
    }
    // A wrong check digit only warns.
    f->text2->setText("12345678901");
    amb.messaggi.azzera();
    // The check runs when the field loses the focus, so the field must hold it before Tab is sent.
    f->text2->setFocus();
    QTest::keyClick(f->text2, Qt::Key_Tab);
    EXPECT_EQ(amb.messaggi.tutto(), "La partita iva inserita non è corretta");
    EXPECT_EQ(f->text2->text(), "12345678901");
}

// Delete puts the box back to no choice (-1) and touches no other box.
TEST_F(Elenco, DeleteClearsOneExcludedCode) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaParametri);
    // Index 3 is "E15" and index 1 is "10", in the order checked by the opening test.
    f->Combo1A[0]->setCurrentIndex(3);
    f->Combo1A[1]->setCurrentIndex(1);
    f->Combo1A[0]->setFocus();
    QTest::keyClick(f->Combo1A[0], Qt::Key_Delete);
    EXPECT_EQ(f->Combo1A[0]->currentIndex(), -1);
    EXPECT_EQ(f->Combo1A[1]->currentText(), "10");
    // The result keeps one place per box, and a box without a choice gives an empty string. Code
    // that reads it cannot take its length as the number of excluded codes.
    auto codici = f->codici_esclusi();
    EXPECT_EQ(codici[0], "");
    EXPECT_EQ(codici[1], "10");
}

TEST_F(Elenco, BirthDateIsCheckedOnLeavingAndTheLabelFollowsTheCode) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaContribuente);
    f->Option2->click();
    f->text502->setFocus();
    // Only digits are typed; the field supplies the slashes of its "__/__/____" mask, so this
    // reads 31/04/2000.
    QTest::keyClicks(f->text502, "31042000");
    QTest::keyClick(f->text502, Qt::Key_Tab);
    EXPECT_EQ(amb.messaggi.tutto(), "La data inserita non è valida: aprile ha 30 giorni");
    // A refused date holds the focus in the field, so the user cannot tab past it.
    EXPECT_TRUE(f->text502->hasFocus());
    // A date that exists has to be in place before the focus moves on, or leaving the field would
    // raise the message again.
    f->text502->imposta_testo("30/04/2000");

    f->Text1->setFocus();
    // The blanks around the code are typed on purpose: the path shown below has "abc123" without
    // them.
    QTest::keyClicks(f->Text1, " abc123 ");
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    EXPECT_TRUE(!f->Label5->isHidden());
    EXPECT_EQ(f->Label5->text().toStdString(),
              "Il file sarà salvato nella cartella: " + amb.dir.dir() + "Spesometro/abc123-2011.spe");
    // Without a code there is no file name to show, so the label goes away again when the field is
    // left.
    f->Text1->clear();
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    EXPECT_FALSE(!f->Label5->isHidden());
}

// The smallest file the form produces: with no rows it is still written, as one header record and
// one trailer record.
TEST_F(Elenco, EmptyListsGiveHeaderAndTrailer) {
    contribuente_t();
    genera();
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    // ASSERT is needed here because the next line reads the first call.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 64);
    std::string dati = leggi_tutto(file_t());
    // Two records of 1800 characters each, the line end included.
    ASSERT_EQ(dati.size(), 3600u);
    // The hash pins every byte. The substring checks after it repeat part of the same ground so
    // that a failure also shows which field moved. Offsets count from 0.
    EXPECT_EQ(sha256(dati), "f621dbde9a9d077cbe9bc3f1c61062121ee3c17df35fbb34ce336b80ed98b57d");
    EXPECT_EQ(dati.substr(0, 9), "0ART21470");
    EXPECT_EQ(dati.substr(32, 11), "01234567897");
    EXPECT_EQ(dati.substr(59, 18), "ALFA & BETA S.R.L.");
    EXPECT_EQ(dati.substr(119, 6), "MILANO");
    EXPECT_EQ(dati.substr(159, 2), "MI");
    EXPECT_EQ(dati.substr(256, 13), "2011000010001");
    // A record ends with "A" at offset 1797 and CR LF at 1798 and 1799, so the next one starts at
    // 1800.
    EXPECT_EQ(dati.substr(1797, 3), "A\r\n");
    EXPECT_EQ(dati[1800], '9');
    // The trailer repeats the header except for its first character, '0' in one and '9' in the
    // other. A change to the header's fields must therefore reach both.
    EXPECT_EQ(dati.substr(1801), dati.substr(1, 1799));
    // These 30 characters hold the intermediary's data, filled in by the test of the taxpayer
    // checks. Here they stay blank.
    EXPECT_EQ(dati.substr(269, 30), std::string(30, ' '));
    // Generating again replaces the file with the same bytes; nothing is left aside.
    genera();
    EXPECT_EQ(leggi_tutto(file_t()), dati);
    // One entry in the folder means that the second run replaced the file and left no temporary
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(amb.dir.dir() + "Spesometro"),
                            std::filesystem::directory_iterator{}),
              1);
}

// Each click reports the first thing missing and stops, so filling the fields one at a time walks
// through the checks in their order. Moving a check in the form breaks the step where it used to
// fire.
TEST_F(Elenco, TaxpayerChecksFireInOrderOneFieldPerClick) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaContribuente);
    struct Passo {
        // Adds to what the earlier steps filled in and takes nothing back. The steps depend on
        // their order and cannot run alone.
        std::function<void()> compila;
        const char* messaggio;
    };
    // Clicking Option2 moves the checks to the natural person, so the surname is asked for next
    // although text3 is already filled. A date with only its day, "12/__/____", counts as missing
    // and gets the same message as an empty one.
    const std::vector<Passo> passi{
        {[] {}, "Non è stato inserito il codice fiscale"},
        {[&] { f->Text1->setText("01234567897"); }, "Non è stata inserita la partita iva"},
        {[&] { f->text2->setText("01234567897"); }, "Non è stata inserita la denominazione"},
        {[&] { f->text3->setText("Alfa"); }, "Non è stato inserito il comune della sede legale"},
        {[&] { f->text4->setText("Milano"); }, "Non è stata inserita la provincia della sede legale"},
        {[&] { f->Option2->click(); }, "Non è stato inserito il cognome"},
        {[&] { f->text500->setText("Rossi"); }, "Non è stato inserito il nome"},
        {[&] { f->text501->setText("Mario"); }, "Non è stata inserita la data di nascita"},
        {[&] { f->text502->imposta_testo("12/__/____"); }, "Non è stata inserita la data di nascita"},
        {[&] { f->text502->imposta_testo("12/05/1970"); }, "Non è stato inserito il comune di nascita"},
        {[&] { f->text503->setText("Roma"); }, "Non è stata inserita la provincia di nascita"},
        {[&] {
             f->text504->setText("rm");
             // With text7 filled, the commitment date and then its type become required. The
             // empty-lists test shows the other case: the place of text7 in the record is blank
             // and neither is asked for.
             f->text7->setText("X");
         },
         "Non è stata inserita la data dell'impegno"},
        {[&] { f->Text9->imposta_testo("01/02/2012"); },
         "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione"},
    };
    for (const auto& p : passi) {
        p.compila();
        // Clearing the recorder first lets the next check demand exactly one message from this
        // click.
        amb.messaggi.azzera();
        genera();
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << p.messaggio;
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, p.messaggio);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "");
        // A refusal must come before anything is written, so no file may exist under this code
        // yet.
        EXPECT_FALSE(std::filesystem::exists(amb.dir.dir() + "Spesometro/01234567897-2011.spe"));
    }
    // A natural person with an intermediary: the blocks move, the legal person's fields stay out of the file.
    f->combo2->setCurrentIndex(1);
    f->text8->setText("123");
    amb.messaggi.azzera();
    genera();
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    std::string dati = leggi_tutto(file_t());
    // Name at 59, town at 119 and province at 159 take 60 + 40 + 2 = 102 characters. They stay
    // blank although text3 and text4 still hold the text typed before the switch.
    EXPECT_EQ(dati.substr(59, 102), std::string(102, ' '));
    // Surname 24, name 20, sex 1, date 8, town 40 and province 2 make 95 characters and end at
    // 256, where the year begins. Letters are raised to capitals ("rm" becomes "RM") and the date
    // loses its slashes.
    EXPECT_EQ(dati.substr(161, 95),
              communication::campo_testo("ROSSI", 24) + communication::campo_testo("MARIO", 20) + "M12051970" +
                  communication::campo_testo("ROMA", 40) + "RM");
    // 16 + 5 + 1 + 8 fill the 30 characters. "123" is padded on the left with zeros to five
    // digits, while the text "X" is padded on the right with blanks.
    EXPECT_EQ(dati.substr(269, 30), communication::campo_testo("X", 16) + "00123" + "2" + "01022012");
}

// T with one row in each list: the file of the acceptance, byte for byte.
TEST_F(Elenco, RowsOfEveryListGiveTheKnownFile) {
    contribuente_t();
    // The first ten cells shared by the two non-resident lists. An ampersand is stored doubled in
    // a cell, as the entry block does; the blanks are the fields of a natural person.
    const std::vector<std::string> nr{"Delta && Co Ltd", "10 Oxford Street", "London", "031", "", "", "", "", "", ""};
    // Builds a full row from the shared leading cells and the row's own. For a non-resident 10 + 7
    // give the 17 columns of that list, and for a non-resident's note 10 + 8 give its 18.
    auto aggiungi = [&](TipoElenco t, std::vector<std::string> celle, std::vector<std::string> prima = {}) {
        prima.insert(prima.end(), celle.begin(), celle.end());
        // Rows are added through the model's modifica, and the checks below read them back from
        // the view's model. The second member of the row, the key of the person, is left empty.
        f->modello(t)->modifica([&](communication::Elenco& e) { e.aggiungi(communication::Riga{prima, ""}); });
    };
    aggiungi(TipoElenco::SenzaPartitaIva, {"Bianchi Luca", "BNCLCU80A01F205X", "15/01/2011", "3600", M1, "3", " 1", ""});
    aggiungi(TipoElenco::ResidentiVendite,
             {"Gamma S.p.A.", "09876543217", "10/01/2011", "1", "3000", "500", M1, " 1", ""});
    aggiungi(TipoElenco::ResidentiVendite,
             {"Delta && C. Srl", "11122233346", "05/02/2011", "1", "5000", "1000", M3, " 2", ""});
    aggiungi(TipoElenco::ResidentiAcquisti,
             {"Omega Spa", "55566677781", "20/04/2011", "5000", "900", M2, "1", "F/123", " 1", ""});
    aggiungi(TipoElenco::NonResidenti, {"1 - Cessione", "15/06/2011", "45", "1234.5", "0", M1, ""}, nr);
    aggiungi(TipoElenco::NoteResidenti, {"Gamma S.p.A.", "09876543217", "", "30/09/2011", "nc/5", "500", "110",
                                         "C - Credito", "10/01/2011", "1", ""});
    aggiungi(TipoElenco::NoteNonResidenti,
             {"31/10/2011", "7", "200", "0", "31/12/2011", "", "D - Debito", ""}, nr);
    // The model shows a stored "&&" as a single "&", so the doubled form never reaches the user's
    // eyes in this column.
    EXPECT_EQ(f->XPLV1->model()->data(f->XPLV1->model()->index(1, 0)).toString(), "Delta & C. Srl");
    EXPECT_EQ(f->XPLV1->model()->data(f->XPLV1->model()->index(1, 6)).toString(), QString::fromUtf8(M3));
    EXPECT_EQ(f->XPLV1->model()->data(f->XPLV1->model()->index(0, 4)).toString(), "3000");
    genera();
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    std::string dati = leggi_tutto(file_t());
    // Nine records of 1800: the header, seven rows and the trailer.
    ASSERT_EQ(dati.size(), 16200u);
    EXPECT_EQ(sha256(dati), "3167459c39b0086480a83c2a47139cae093018e8d8a2b38e756184913bb047f5");
    // Record 3 takes the name back with one "&", in capitals.
    EXPECT_EQ(dati.substr(5 * 1800 + 98, 15), "DELTA & CO LTD ");
    // Index 7 is the non-resident's note, entered as "D - Debito"; its letter stands twice here.
    EXPECT_EQ(dati.substr(7 * 1800 + 305, 2), "DD");
}

TEST_F(Elenco, BadInputIsRefusedAndNoFileIsWritten) {
    contribuente_t();
    genera();
    // Kept to show after each refusal or failure that the file on disk is still this one, byte for
    // byte.
    const std::string prima = leggi_tutto(file_t());
    ASSERT_EQ(prima.size(), 3600u);

    // The code becomes part of the file's path. Taken as typed, this one would put the file one
    // folder above "Spesometro", which is the place checked below.
    f->Text1->setText("../x");
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_CODICE_NON_VALIDO);
    EXPECT_FALSE(std::filesystem::exists(amb.dir.dir() + "x-2011.spe"));
    f->Text1->setText("01234567897");

    // The row goes straight into the model and so bypasses the entry block. Generation has to
    // check the amounts itself, all the more as the block accepts a negative one.
    f->modello(TipoElenco::NoteResidenti)->modifica([](communication::Elenco& e) {
        e.aggiungi(communication::Riga{{"Gamma", "09876543217", "", "30/09/2011", "1", "-120.5", "0", "C - Credito",
                                        "", "", ""},
                                       ""});
    });
    amb.messaggi.azzera();
    genera();
    // The message names the list, the row counted from 1 and the column heading, so that the user
    // can find the cell.
    EXPECT_EQ(amb.messaggi.tutto(), "Note variazione residenti, riga 1: importo negativo o troppo grande (Imponibile)");
    f->modello(TipoElenco::NoteResidenti)->modifica([](communication::Elenco& e) {
        // Mending the amount and spoiling the date in one go shows the next check. Indices count
        // from 0: row 0 is "riga 1", column 5 is "Imponibile" and column 3 is "Data".
        e.imposta_cella(0, 5, "120");
        e.imposta_cella(0, 3, "31/04/2011");
    });
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(amb.messaggi.tutto(),
              "Note variazione residenti, riga 1: data non valida, aprile ha 30 giorni (Data)");
    EXPECT_EQ(leggi_tutto(file_t()), prima);

    // A folder the program may not write into: the system's reason, the earlier file whole.
    f->modello(TipoElenco::NoteResidenti)->modifica([](communication::Elenco& e) { e.svuota(); });
    // With a new name a rewritten file would differ from the earlier one. Without this change, the
    // comparison below could not tell an untouched file from one written again.
    f->text3->setText("Altro nome");
    const std::string cartella = amb.dir.dir() + "Spesometro";
    // Without write permission on the folder no file can be created or renamed in it, though those
    // inside can still be read.
    std::filesystem::permissions(cartella, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    amb.messaggi.azzera();
    genera();
    // Permissions come back before any ASSERT can leave the test; otherwise the folder could not
    // be emptied afterwards.
    std::filesystem::permissions(cartella, std::filesystem::perms::owner_all);
    // The superuser is not held back by permission bits, so under root the write succeeds and
    // there is no error to check.
    if (::geteuid() != 0) {
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
        EXPECT_EQ(amb.messaggi.beeps, 1);
        EXPECT_EQ(leggi_tutto(file_t()), prima);
    }
    // A missing folder is made again.
    std::filesystem::remove_all(cartella);
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    // The list was emptied above, so header and trailer are all there is.
    EXPECT_EQ(leggi_tutto(file_t()).size(), 3600u);
}

// A write that fails part way (a full disk): the system's reason under "Errore", the earlier file whole, no
// temporary file left.
TEST_F(Elenco, AWriteFailingPartWayKeepsTheEarlierFile) {
    contribuente_t();
    genera();
    const std::string prima = leggi_tutto(file_t());
    ASSERT_EQ(prima.size(), 3600u);
    // 1000 rows with header and trailer make 1002 * 1800 = 1,803,600 bytes, well past the limit of
    // 1,048,576 set below. The write therefore starts normally and fails on the way.
    f->modello(TipoElenco::ResidentiVendite)->modifica([](communication::Elenco& e) {
        for (int i = 0; i < 1000; ++i)
            e.aggiungi(communication::Riga{
                {"Gamma S.p.A.", "09876543217", "10/01/2011", "1", "3000", "500", M1, " 1", ""}, ""});
    });
    amb.messaggi.azzera();
    {
        // The inner block confines the limit to this one call; the later run has to write beyond
        // it.
        test::LimiteFile limite(1 << 20);
        genera();
    }
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    // The prompt is the system's own text for the error, so it is compared with strerror and not
    // with a literal.
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, std::strerror(EFBIG));
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(leggi_tutto(file_t()), prima);
    // One entry left: the partly written temporary file has been removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(amb.dir.dir() + "Spesometro"),
                            std::filesystem::directory_iterator{}),
              1);
    // Under the limit again, the same rows give the whole file.
    amb.messaggi.azzera();
    genera();
    EXPECT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    EXPECT_EQ(leggi_tutto(file_t()).size(), 1002u * communication::LUNGHEZZA_RECORD);
}

}  // namespace
