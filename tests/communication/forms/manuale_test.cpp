// Rows typed by hand: the manual-entry forms of the resident lists, the entry blocks of the non-resident and note
// lists, the list operations, and the whole communication typed and loaded through the form.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "support/detto.h"
#include "communication/forms/elenco_manuale.h"
#include "communication/forms/registri_spesometro.h"
#include "core/forms/campi_conto.h"
#include "core/print/foglio_export.h"

namespace {

using communication::TipoElenco;
using communication::forms::ELENCO;
using communication::forms::ElencoManuale;
using test::M1;

// M1 comes from the shared test support. These two are the second and third entries of the
// payment-mode boxes, so index 1 in a box gives M2 in the row.
const std::string M2 = "2 - Importo frazionato";
const std::string M3 = "3 - Corrispettivi periodici";

// Works on the form with the registers behind it, so that names can be looked up and lists loaded.
// The helpers drive the widgets as a user would, and the tests then read the rows back from the
// form's lists.
class Manuale : public test::RegistriSpesometro {
protected:
    // Runs a manual-entry button, acting on its form while it shows; the form is closed afterwards.
    void manuale(QPushButton* pulsante, const char* nome, std::function<void(ElencoManuale*)> azione) {
        // Set from inside the callback. If the button opens no form the callback never runs, and
        // this flag is what turns that into a failure.
        bool visto = false;
        // Must be set up before the click: the click does not return while the modal form is open,
        // so nothing after it could act on the form.
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* d = qobject_cast<ElencoManuale*>(m);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->objectName(), nome);
            visto = true;
            azione(d);
            // An action may leave the form open. Closing it here lets the click below return; a
            // form that is already closed gets no second click.
            if (d->isVisible()) QTest::mouseClick(d->Command2, Qt::LeftButton);
        });
        QTest::mouseClick(pulsante, Qt::LeftButton);
        EXPECT_TRUE(visto) << nome;
    }
    // Types into a field and leaves it with Tab, as the user does.
    void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        // Selecting the old content first makes the typed text replace it instead of adding to it.
        if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
        QTest::keyClicks(campo, testo);
        // Leaving the field is what starts the name lookup and the conversion of amounts, so tests
        // that need either must use this helper and not setText.
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Puts a date in without moving the focus, so the check made on leaving does not step in and
    // the date is judged by the insert button.
    void data(core::forms::CampoData* campo, const QString& testo) { campo->imposta_testo(testo); }
    void clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Needs at least one row in the list: with none the index would be -1.
    std::vector<std::string> ultima(TipoElenco t) {
        const auto& e = f->elenchi()[t];
        return celle(t, e.numero_righe() - 1);
    }
};

// A sales row needs a customer with a VAT number. The test goes through the refusals first, adds
// one good row, then tries names that must not get in; the single row at the end proves that none
// did.
TEST_F(Manuale, SalesFormLooksTheCustomerUpAndAppendsTheRow) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaVendite);
    manuale(f->command3, "ELENCO2", [&](ElencoManuale* d) {
        // Refusals in order, nothing added.
        clic(d->command1);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Non è stato inserito il nominativo");
        scrivi(d->Text1, "Gamma S.p.A.");
        // Leaving the name field finds the customer and fills in the key (Label2) and the VAT
        // number (Label4), which the row takes later.
        EXPECT_EQ(d->Label2->text().toStdString(), gamma);
        EXPECT_EQ(d->Label4->text(), "09876543217");
        clic(d->command1);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Non è stato inserito l'imponibile");
        scrivi(d->text4, "1234,5");
        // A date with only its year counts as not valid, even though the amount and the customer
        // are now in order.
        data(d->text3, "__/__/2011");
        amb.messaggi.azzera();
        clic(d->command1);
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
        EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 0);

        data(d->text3, "28/02/2011");
        // The blanks are there to be trimmed: the row ends up with "15".
        d->text2->setText(" 15 ");
        scrivi(d->text5, "0,75");
        d->Combo1->setCurrentIndex(1);
        clic(d->command1);
        // After an insertion the fields are emptied for the next row, but the payment mode stays,
        // as successive rows often share it.
        EXPECT_EQ(d->Text1->text(), "");
        EXPECT_EQ(d->text4->text(), "");
        EXPECT_EQ(d->Combo1->currentIndex(), 1);

        // A customer without a VAT number, a supplier, a name that is nowhere: nothing added.
        amb.messaggi.azzera();
        // Bianchi is in the registers but without a VAT number, so leaving the field gives the
        // message and empties the name.
        scrivi(d->Text1, "Bianchi Luca");
        EXPECT_EQ(amb.messaggi.tutto(), "Il nominativo inserito non ha la p.iva registrata");
        EXPECT_EQ(d->Text1->text(), "");
        scrivi(d->text4, "10");
        data(d->text3, "01/03/2011");
        // setText skips the lookup made on leaving the field, so the button meets the name
        // unchecked and must refuse it itself. Amount and date are already good, which leaves the
        // name as the only reason.
        d->Text1->setText("Bianchi Luca");
        amb.messaggi.azzera();
        clic(d->command1);
        EXPECT_EQ(amb.messaggi.tutto(), "Il nominativo inserito non ha la p.iva registrata");
        // Omega exists, but as a supplier, which this form does not look up. The other two hold a
        // quote and a percent sign and must be searched for as plain text: neither may match a
        // customer.
        for (const char* nome : {"Omega Spa", "x' OR '1'='1", "100%"}) {
            amb.messaggi.azzera();
            d->Text1->clear();
            scrivi(d->Text1, nome);
            // A name not found gives a beep and keeps the focus in the field, unlike the missing
            // VAT number, which gives a message and empties it.
            EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
            EXPECT_TRUE(d->Text1->hasFocus()) << nome;
        }
    });
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 1);
    // Amounts are stored with a point and without a leading zero: "1234,5" becomes "1234.5" and
    // "0,75" becomes ".75".
    EXPECT_EQ(celle(TipoElenco::ResidentiVendite, 0),
              (std::vector<std::string>{"Gamma S.p.A.", "09876543217", "28/02/2011", "15", "1234.5", ".75", M2, "1", ""}));
    // The row keeps the customer's key beside its cells; it is the value Label2 showed after the
    // lookup.
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].riga(0).chiave, gamma);
}

TEST_F(Manuale, PurchasesAndNoVatNumberForms) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaAcquisti);
    manuale(f->command11, "ELENCO3", [&](ElencoManuale* d) {
        // The reverse of the sales form: Gamma is a customer, so the search among suppliers finds
        // nothing and beeps.
        scrivi(d->Text1, "Gamma S.p.A.");
        EXPECT_EQ(amb.messaggi.beeps, 1);
        d->Text1->clear();
        scrivi(d->Text1, "Omega Spa");
        data(d->text3, "30/04/2011");
        // Purchases are kept in whole euros, where the sales form keeps the cents: "1234,99"
        // becomes "1235" and "-50,4" becomes "-50".
        scrivi(d->text4, "1234,99");
        scrivi(d->text5, "-50,4");
        clic(d->command1);
    });
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].numero_righe(), 1);
    EXPECT_EQ(celle(TipoElenco::ResidentiAcquisti, 0),
              (std::vector<std::string>{"Omega Spa", "55566677781", "30/04/2011", "1235", "-50", M1, "", "", "", ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiAcquisti].riga(0).chiave, omega);

    f->TabPro1->setCurrentIndex(ELENCO::SchedaSenzaPartitaIva);
    manuale(f->XPButton206, "ELENCO4", [&](ElencoManuale* d) {
        // The tax code is asked for first here, and the name may stay empty.
        clic(d->command1);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Non è stato inserito il codice fiscale");
        // The code is stored as typed, in small letters, as the row checked at the end shows.
        d->Text9->setText("xyzabc80a01f205x");
        clic(d->command1);
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, "Non è stato inserito l'importo");
        scrivi(d->text4, "3660");
        data(d->text3, "31/04/2011");
        amb.messaggi.azzera();
        clic(d->command1);
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
        data(d->text3, "01/03/2011");
        // With the amount and an existing date in place this click adds the row; April has no
        // 31st, which is why the one before was refused.
        clic(d->command1);
        amb.messaggi.azzera();
        // The opposite rule to the sales form: a person with a VAT number belongs in the other
        // list and is turned away.
        scrivi(d->Text1, "Gamma S.p.A.");
        EXPECT_EQ(amb.messaggi.tutto(), "Il nominativo inserito ha la p.iva registrata");
        EXPECT_EQ(d->Text1->text(), "");
        // Looking up a known person fills in the tax code and the key. Nothing is inserted after
        // this, so the list still has the one row.
        scrivi(d->Text1, "Bianchi Luca");
        EXPECT_EQ(d->Text9->text(), "BNCLCU80A01F205X");
        EXPECT_EQ(d->Label2->text().toStdString(), bianchi);
    });
    ASSERT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].numero_righe(), 1);
    // Without a name the cell holds a single blank and the key is empty, so code that tests for a
    // missing name must expect " ".
    EXPECT_EQ(celle(TipoElenco::SenzaPartitaIva, 0),
              (std::vector<std::string>{" ", "xyzabc80a01f205x", "01/03/2011", "3660", M1, "", "", ""}));
    EXPECT_EQ(f->elenchi()[TipoElenco::SenzaPartitaIva].riga(0).chiave, "");
}

// The counterparty of the non-resident rows, typed into the block whose first field is `primo`.
void controparte_nr(const std::array<QLineEdit*, 4>& campi) {
    // Typed with one "&"; the block doubles it on inserting, so the row holds "Delta && Co Ltd".
    campi[0]->setText("Delta & Co Ltd");
    campi[1]->setText("10 Oxford Street");
    campi[2]->setText("London");
    campi[3]->setText("031");
}

// The entry blocks sit on the tab itself, so unlike the manual forms there is nothing to open. A
// refusal keeps what was typed, and a good row empties the fields.
TEST_F(Manuale, EntryBlocksRefuseThenAppendAndEmptyTheirFields) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaNonResidenti);
    controparte_nr({f->Text601, f->Text602, f->Text603, f->Text604});
    f->Text611->imposta_testo("15/06/2011");
    f->Text612->setText("45");
    clic(f->Command60);
    EXPECT_EQ(amb.messaggi.tutto(), "Non è stato inserito l'imponibile");
    scrivi(f->Text613, "1234,5");
    // The operation date fails because the day does not exist, the birth date because it is
    // incomplete. A birth date may be left out altogether, but not half filled.
    for (auto [campo, testo] : std::vector<std::pair<core::forms::CampoData*, const char*>>{
             {f->Text611, "31/04/2011"}, {f->Text607, "12/__/____"}}) {
        const QString prima = campo->testo();
        campo->imposta_testo(testo);
        amb.messaggi.azzera();
        clic(f->Command60);
        EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
        EXPECT_TRUE(campo->hasFocus());
        // Puts each field right again before the next round: the birth date goes back to empty and
        // the operation date to a good value. Otherwise the first wrong date would also stop the
        // second case.
        campo->imposta_testo(campo == f->Text607 ? QString() : QString("15/06/2011"));
    }
    EXPECT_EQ(f->elenchi()[TipoElenco::NonResidenti].numero_righe(), 0);
    f->Combo601->setCurrentIndex(1);
    clic(f->Command60);
    ASSERT_EQ(f->elenchi()[TipoElenco::NonResidenti].numero_righe(), 1);
    // The tax was never typed and is stored as "0", while the unused fields of a natural person
    // stay empty strings.
    EXPECT_EQ(celle(TipoElenco::NonResidenti, 0),
              (std::vector<std::string>{"Delta && Co Ltd", "10 Oxford Street", "London", "031", "", "", "", "", "", "",
                                        "1 - Cessione", "15/06/2011", "45", "1234.5", "0", M2, ""}));
    EXPECT_EQ(f->Text601->text(), "");
    EXPECT_EQ(f->Text611->testo(), "__/__/____");
    EXPECT_EQ(f->Text613->text(), "");
    // As in the manual forms, the payment mode survives the emptying of the fields.
    EXPECT_EQ(f->Combo601->currentIndex(), 1);

    // A resident's note: the name is looked up whatever its kind; a negative amount is taken as typed.
    f->TabPro1->setCurrentIndex(ELENCO::SchedaNoteResidenti);
    // Omega is a supplier, refused by the sales form, but notes concern customers and suppliers
    // alike.
    scrivi(f->Text700, "Omega Spa");
    EXPECT_EQ(f->Text701->text(), "55566677781");
    f->Text703->imposta_testo("30/09/2011");
    scrivi(f->Text705, "-120,5");
    amb.messaggi.azzera();
    // The date of the invoice the note refers to is still empty. It is required, so the click is
    // refused and the focus goes to that field.
    clic(f->XPButton2013);
    EXPECT_TRUE(test::detto(amb.messaggi.tutto(), "La data inserita non è valida"));
    EXPECT_TRUE(f->Text707->hasFocus());
    f->Text707->imposta_testo("31/12/2011");
    clic(f->XPButton2013);
    // The sign is kept here ("-120.5"); it is the generation of the file that refuses a negative
    // amount.
    EXPECT_EQ(ultima(TipoElenco::NoteResidenti),
              (std::vector<std::string>{"Omega Spa", "55566677781", "", "30/09/2011", "", "-120.5", "0", "C - Credito",
                                        "31/12/2011", "", ""}));
    EXPECT_EQ(f->Text700->text(), "");
}

TEST_F(Manuale, DeleteAsksFirstAndPaymentModesChangeTheSelectedRows) {
    f->TabPro1->setCurrentIndex(ELENCO::SchedaVendite);
    // The box lets in invoices under 3000 euro as well, which brings the loaded rows to four.
    f->Check1->setChecked(true);
    clic(f->Command2);
    ASSERT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 4);
    // No row selected: the question still comes, nothing goes.
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    clic(f->command4);
    EXPECT_EQ(amb.messaggi.tutto(), "Eliminare dall'elenco la riga selezionata? ");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 292);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 4);

    auto* sel = f->XPLV1->selectionModel();
    auto* m = f->XPLV1->model();
    // Two rows that do not touch show that the change follows the selection and not the range
    // between its ends.
    for (int r : {1, 3})
        sel->select(m->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    clic(f->Command111);
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 6), (std::vector<std::string>{M1, M3, M1, M3}));
    // The selection must outlive the change of the cells: the deletion below works on these same
    // two rows.
    EXPECT_EQ(f->XPLV1->righe_selezionate(), (std::vector<int>{1, 3}));
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    clic(f->command4);
    EXPECT_EQ(f->elenchi()[TipoElenco::ResidentiVendite].numero_righe(), 4);
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    clic(f->command4);
    // The first selected row only.
    EXPECT_EQ(colonna(TipoElenco::ResidentiVendite, 3), (std::vector<std::string>{"1", "4", "1"}));
}

TEST_F(Manuale, CopyWritesHeadingsAndTextCellsIntoTheSheet) {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx);
    ASSERT_NE(finestra, nullptr);
    f->TabPro1->setCurrentIndex(ELENCO::SchedaVendite);
    clic(f->Command2);
    clic(f->XPButton201);
    core::Foglio& sheet = finestra->foglio();
    // The sheet counts from 1 and its first line holds the headings, so list column k is sheet
    // column k + 1 and list row r is sheet row r + 2.
    EXPECT_EQ(sheet.testo(1, 1), "Nominativo");
    EXPECT_EQ(sheet.testo(1, 7), "Modalità di pagamento");
    EXPECT_EQ(sheet.testo(1, 8), "");
    // The third row of the list; the doubled "&" of the stored name comes out single in the sheet.
    EXPECT_EQ(sheet.testo(4, 1), "Delta & C. Srl");
    // Amounts are written as text cells, so the sheet receives the string of the list as it
    // stands.
    EXPECT_EQ(sheet.cella(2, 5).tipo, core::Cella::Tipo::testo);
    EXPECT_EQ(sheet.testo(2, 5), "3001");
    EXPECT_EQ(sheet.testo(2, 8), "");  // "Registro" is not copied
    // The copy leaves the first cell selected, whatever area it used while writing.
    EXPECT_EQ(sheet.selezione(), (core::Area{1, 1, 1, 1}));

    // The note lists give every column and the cell past the last one.
    f->modello(TipoElenco::NoteResidenti)->modifica([](communication::Elenco& e) {
        communication::Riga r;
        // Twelve cells against the eleven headings of this list. The last one has no column in the
        // view but still has to reach the sheet.
        r.celle = {"A & B", "1", "", "30/09/2011", "1", "5", "1", "C - Credito", "", "", "", "oltre"};
        e.aggiungi(r);
    });
    clic(f->XPButton2015);
    core::Foglio& note = finestra->foglio();
    EXPECT_EQ(note.testo(1, 10), "N. fattura");
    EXPECT_EQ(note.testo(2, 1), "A & B");
    EXPECT_EQ(note.testo(2, 12), "oltre");
    EXPECT_EQ(note.ultima_colonna(), 12);
}

// Everything typed, loaded and changed through the form gives the file of the acceptance.
TEST_F(Manuale, TheWholeCommunicationThroughTheForm) {
    // The same content as the hand-built rows of the form tests, but arriving by the user's own
    // path: loading, typing, lookup and changes of payment mode. It shows that these steps
    // together feed the generator the same rows, apart from one amount.
    contribuente_t();
    f->TabPro1->setCurrentIndex(ELENCO::SchedaParametri);
    // Excluding the code before loading matters, since the lists are loaded with the exclusions
    // set at that moment. Two sales rows remain.
    escludi_e15();
    f->TabPro1->setCurrentIndex(ELENCO::SchedaVendite);
    clic(f->Command2);
    f->XPLV1->selectRow(1);
    clic(f->Command111);
    f->TabPro1->setCurrentIndex(ELENCO::SchedaAcquisti);
    clic(f->command10);
    f->FXPLV1->selectRow(0);
    clic(f->XPButton202);
    f->TabPro1->setCurrentIndex(ELENCO::SchedaSenzaPartitaIva);
    clic(f->XPButton204);

    f->TabPro1->setCurrentIndex(ELENCO::SchedaNonResidenti);
    controparte_nr({f->Text601, f->Text602, f->Text603, f->Text604});
    f->Text611->imposta_testo("15/06/2011");
    f->Text612->setText("45");
    scrivi(f->Text613, "1234,5");
    clic(f->Command60);

    f->TabPro1->setCurrentIndex(ELENCO::SchedaNoteResidenti);
    QString scelta;
    // Must be in place before F5 is pressed, because the key press does not return until the
    // pop-up closes. Return takes the current line of the list.
    test::quando_modale(w.get(), [&](QWidget* m) {
        scelta = m->objectName();
        auto* lista = m->findChild<QListWidget*>("List1");
        ASSERT_NE(lista, nullptr);
        QTest::keyClick(lista, Qt::Key_Return);
    });
    f->Text700->setFocus(Qt::TabFocusReason);
    f->Text700->setText("Gamma S.p.A.");
    QTest::keyClick(f->Text700, Qt::Key_F5);
    EXPECT_EQ(scelta, "ricerca7");
    // The pop-up hands back the first 30 characters of its line.
    EXPECT_EQ(f->Text700->text().trimmed(), "Gamma S.p.A.");
    EXPECT_EQ(f->Text701->text(), "09876543217");
    EXPECT_EQ(f->Text702->text(), "");
    // Back from the pop-up, the main window takes the keyboard again.
    w->activateWindow();
    // Typed keys and focus changes need an active window; without this wait the amounts below
    // could miss their fields.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    f->Text703->imposta_testo("30/09/2011");
    f->Text704->setText("nc/5");
    scrivi(f->Text705, "500");
    scrivi(f->Text706, "110");
    f->Text707->imposta_testo("10/01/2011");
    f->Text708->setText("1");
    clic(f->XPButton2013);

    f->TabPro1->setCurrentIndex(ELENCO::SchedaNoteNonResidenti);
    controparte_nr({f->Text801, f->Text802, f->Text803, f->Text804});
    f->Text811->imposta_testo("31/10/2011");
    f->Text812->setText("7");
    scrivi(f->Text813, "200");
    f->Text815->imposta_testo("31/12/2011");
    f->Combo800->setCurrentIndex(1);
    clic(f->XPButton2016);

    // Drops messages recorded while typing, so the result below is that of the generation alone.
    amb.messaggi.azzera();
    f->TabPro1->setCurrentIndex(ELENCO::SchedaGenerazione);
    clic(f->Command50);
    ASSERT_EQ(amb.messaggi.tutto(), communication::MSG_GENERAZIONE_OK);
    // Two sales rows and one in each of the other five lists make seven rows. With header and
    // trailer that is nine records, 9 * 1800 = 16200 bytes.
    for (TipoElenco t : communication::TUTTI_GLI_ELENCHI)
        EXPECT_EQ(f->elenchi()[t].numero_righe(), t == TipoElenco::ResidentiVendite ? 2 : 1)
            << communication::nome_scheda(t);
    const std::string dati = test::leggi_tutto(file_t());
    ASSERT_EQ(dati.size(), 16200u);
    // The file of the hand-typed rows (the form tests' known file) but for Gamma's first invoice: 3.000,60 in the
    // registers, 3001 here where those rows have 3000.
    EXPECT_EQ(dati.substr(2 * 1800 + 36, 9), "000003001");
    EXPECT_EQ(test::sha256(dati), "41ec339fb521692c66010e958e88c4bf8c0d89188da146fe32691127c7f30adc");
}

}  // namespace
