// The lists, the address book and the labels as a user reaches them: the program started on a fresh data
// directory, the demo company chosen, the menu entries "g4", "h4", "v9" and "v3".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "contacts/forms/etic.h"
#include "contacts/forms/rubrica.h"
#include "contacts/forms/sps.h"
#include "core/forms/anteprima.h"
#include "core/forms/renderer.h"
#include "office/forms/foglio.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/testo_pdf.h"
#include "../clienti_prova.h"

namespace {

using namespace contacts;
using namespace contacts::forms;
namespace fs = std::filesystem;

std::string bl(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Stands in for the starting of external programs: it keeps the arguments of each call, starts
// nothing and reports success, so the code under test goes on as if the program had opened.
class AvviatoreRegistrato : public core::Avviatore {
public:
    std::vector<std::string> file;
    bool avvia(const std::string&, const std::vector<std::string>& a) override {
        file.insert(file.end(), a.begin(), a.end());
        return true;
    }
};

// A printer that is always ready, accepts its dialog and keeps each printed document for
// inspection. dialoghi counts the dialogs, so a test can tell a print refused before the dialog
// from one refused after it.
class StampanteFinta : public core::Stampante {
public:
    std::vector<core::DocumentoStampa> stampati;
    int dialoghi = 0;
    bool disponibile() override { return true; }
    bool dialogo() override { return ++dialoghi, true; }
    bool stampa(const core::DocumentoStampa& d) override { return stampati.push_back(d), true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// Starts the program with the four test parties and clears away its windows after each test.
// Whatever it replaces outside itself has to be put back in TearDown.
class ContactsForms : public test::ProgrammaAvviato {
protected:
    AvviatoreRegistrato avviatore;
    core::Avviatore* avviatore_prima = nullptr;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal failure in the base SetUp ends only that function; without this the rest would
        // run on a program that did not start.
        if (HasFatalFailure()) return;
        test::registra_clienti_prova(ctx);
        ctx.data_oggi = "12/12/2026";
        ctx.righe_pagina = 65;
        // The launcher is a pointer shared by the whole process. The old one is kept for TearDown,
        // because the replacement is a member and dies with the test.
        avviatore_prima = office::forms::Foglio::avviatore();
        office::forms::Foglio::avviatore() = &avviatore;
        amb.messaggi.azzera();
    }
    void TearDown() override {
        if (auto* f = w->area()->findChild<office::forms::Foglio*>()) f->modificato = 0;
        w->area()->closeAllSubWindows();
        // Deferred deletions normally run from an event loop; sending them here destroys the
        // closed windows before the launcher is put back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        office::forms::Foglio::avviatore() = avviatore_prima;
    }
    office::FoglioCalcolo* foglio() {
        auto* f = w->area()->findChild<office::forms::Foglio*>();
        return f ? &f->sheet() : nullptr;
    }
};

TEST_F(ContactsForms, CustomerListPreviewAndSheet) {
    auto* f = apri<sps>("g4");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa parametrica clienti");
    EXPECT_EQ(f->Label13->text(), "");
    f->Check2[0]->click();
    f->Check2[11]->click();
    EXPECT_EQ(f->Label13->text(), "45");
    f->Check4->click();
    f->Check1->click();
    EXPECT_FALSE(f->Check3->isEnabled());
    std::vector<std::string> righe;
    // The hook is set before the click, because the click opens the modal preview and returns only
    // once it is closed. The page is read while the preview is open, and reject() lets the click
    // end.
    test::quando_modale(f, [&](QWidget* m) {
        auto* a = qobject_cast<core::forms::ANTEP*>(m);
        ASSERT_NE(a, nullptr);
        righe = f->controllo().documento().pagine().at(0);
        a->reject();
    });
    f->command1->click();
    // Five header lines, two customers, a rule and the total; Zeta Snc with its zero balance is
    // left out.
    ASSERT_EQ(righe.size(), 9u);
    EXPECT_EQ(righe[0], regola(70));
    EXPECT_EQ(righe[1], "Data: 12/12/2026" + bl(18) + "STAMPA CLIENTI" + bl(14) + "Pag. 1");
    EXPECT_EQ(righe[2], "Azienda di prova");
    EXPECT_EQ(righe[5], "Bianchi Srl" + bl(20) + "        -200,00 ");
    EXPECT_EQ(righe[8], bl(31) + "       1.034,50 ");

    // To the sheet: the spreadsheet window shows it.
    f->Check1->click();
    EXPECT_TRUE(f->Check3->isEnabled());
    f->Check3->click();
    EXPECT_FALSE(f->Check1->isEnabled());
    f->command1->click();
    office::FoglioCalcolo* s = foglio();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->testo(1, 1), "");
    EXPECT_EQ(s->testo(2, 1), "Ragione sociale");
    EXPECT_EQ(s->testo(2, 2), "Saldo");
    EXPECT_EQ(s->testo(3, 1), "Bianchi Srl");
    EXPECT_EQ(s->cella(3, 2).numero, -200);
    EXPECT_EQ(s->testo(4, 1), "Rossi Mario");
    EXPECT_EQ(s->testo_mostrato(4, 2), "1.234,50");
    EXPECT_EQ(s->cella_attiva(), std::make_pair(1, 1));

    // With the external program: the workbook is written and opened.
    ctx.rec_param_lettura.usa_excel = 1;
    ctx.rec_param_lettura.percorso_excel = "/usr/bin/foglio-esterno";
    // Check3 is still ticked, so the same list goes out again, now as a workbook for the external
    // program.
    f->command1->click();
    const std::string file = amb.dir.dir() + "Temp/Foglio1.xlsx";
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(avviatore.file, std::vector<std::string>{file});
}

TEST_F(ContactsForms, SupplierListAndNothingTicked) {
    auto* f = apri<spsforn>("h4");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Stampa parametrica fornitori");
    f->command1->click();  // never ticked
    // Ticking and unticking leaves the width at "0", while a form never touched shows it empty;
    // both count as no column chosen.
    f->Check2[3]->click();
    f->Check2[3]->click();
    EXPECT_EQ(f->Label13->text(), "0");
    f->command1->click();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    for (const auto& m : amb.messaggi.chiamate) {
        EXPECT_EQ(m.prompt, MSG_NESSUN_DATO);
        EXPECT_EQ(m.stile, 48);
    }
    StampanteFinta stampante;
    // Neither preview nor sheet is ticked, so the list goes straight to the printer, here the fake
    // one.
    f->controllo().imposta_stampante(&stampante);
    f->Check2[0]->click();
    f->command1->click();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    auto righe = stampante.stampati[0].pagine().at(0);
    EXPECT_EQ(righe[1], "Data: 12/12/2026" + bl(18) + "STAMPA FORNITORI" + bl(14) + "Pag. 1");
    ASSERT_EQ(righe.size(), 8u);
    EXPECT_EQ(righe[5], "Verdi Spa" + bl(22));
}

TEST_F(ContactsForms, AddressBookListsCopiesAndClosesOnEsc) {
    auto* f = apri<RUBRICA>("v9");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 2);
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(0), "Rossi Mario");
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(1), "");
    EXPECT_EQ(f->XPLV1->topLevelItem(1)->text(2), "333 1234");
    EXPECT_EQ(f->XPLV1->editTriggers(), QAbstractItemView::NoEditTriggers);
    f->Option2->click();
    ASSERT_EQ(f->XPLV1->topLevelItemCount(), 1);
    EXPECT_EQ(f->XPLV1->topLevelItem(0)->text(0), "Verdi Spa");
    f->Option1->click();
    f->Command1->click();
    office::FoglioCalcolo* s = foglio();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->testo(1, 1), "Nominativo");
    EXPECT_EQ(s->testo(1, 6), "Fax");
    EXPECT_EQ(s->testo(2, 1), "Bianchi Srl");
    EXPECT_EQ(s->testo(3, 6), "02 999");

    f = apri<RUBRICA>("v9");
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, Qt::Key_Escape);
    // The closed window is removed by a deferred deletion, which must run before the search or
    // findChild could still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->area()->findChild<RUBRICA*>(), nullptr);
}

// Opens the label form with the fake printer. The printer is a member, so the form has to be
// closed before the fixture goes away; the base TearDown sees to it.
class LabelForms : public ContactsForms {
protected:
    StampanteFinta stampante;
    ETIC* f = nullptr;
    DialoghiEtichette dialoghi_prima;
    void TearDown() override {
        // Windows close first, then the file dialogs go back. The tests put in lambdas that refer
        // to their local variables, so these must not outlive the test.
        ContactsForms::TearDown();
        ETIC::dialoghi() = dialoghi_prima;
    }
    void SetUp() override {
        ContactsForms::SetUp();
        if (HasFatalFailure()) return;
        dialoghi_prima = ETIC::dialoghi();
        f = apri<ETIC>("v3");
        ASSERT_NE(f, nullptr);
        f->controllo().imposta_stampante(&stampante);
    }
    // The 3 x 8 sheet of 70 x 37 mm labels, entered in millimetres with a decimal comma. numero is
    // the count of manual labels or, for customers, the copies of each.
    void manuale(const char* numero) {
        f->Text1->setText("3");
        f->text2->setText("8");
        f->text3->setText("70,0");
        f->text4->setText("37,0");
        f->text5->setText("0,0");
        f->text6->setText("4,5");
        f->text7->setText(numero);
    }
    // Counts the pages as the renderer lays them out, for the latest print; at least one document
    // must have been printed.
    int pagine_stampate() {
        return static_cast<int>(core::forms::impagina_documento(stampante.stampati.back()).size());
    }
};

TEST_F(LabelForms, ManualLabelsFillSheetsAndTheChecksComeInOrder) {
    EXPECT_EQ(f->Label2->text(), "Courier New  10");
    EXPECT_EQ(f->Combo1->currentIndex(), 6);
    EXPECT_FALSE(f->TabPro1->isTabEnabled(1));
    manuale("25");
    f->testo[0]->setText("Spett.le");
    f->Command4->click();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    EXPECT_EQ(pagine_stampate(), 2);
    const auto& d = stampante.stampati.back();
    // The last operation is the table of the second sheet, which opens with label 25. All five
    // manual lines are joined, so four empty ones leave four separators.
    EXPECT_EQ(std::get<core::OpTabella>(d.operazioni.back()).cella(1, 1), "Spett.le\r\r\r\r");
    f->text7->setText("24");
    f->Command4->click();
    EXPECT_EQ(pagine_stampate(), 1);

    f->text7->setText("0");
    f->Command4->click();
    EXPECT_EQ(stampante.stampati.size(), 2u);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    f->text7->setText("5");
    f->Option11->click();
    // Height, columns and rows are all zero together, and each click reports the first check that
    // fails, so filling them one by one brings the three messages in turn.
    f->text25->setText("0");
    f->Text1->setText("0");
    f->text2->setText("0");
    f->Command4->click();
    f->text25->setText("200");
    f->Command4->click();
    f->Text1->setText("2");
    f->Command4->click();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 3u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "Non è stata inserita l'altezza del foglio personalizzato");
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, "Non è stato inserito il numero di colonne");
    EXPECT_EQ(amb.messaggi.chiamate[2].prompt, "Non è stato inserito il numero di righe");
    EXPECT_EQ(stampante.stampati.size(), 2u);

    // Letters and over-long numbers do not enter the numeric fields.
    f->Text1->clear();
    // setText does not pass through a validator, so the keys are typed. The letter is refused and
    // the field takes two digits.
    QTest::keyClicks(f->Text1, "a1234");
    EXPECT_EQ(f->Text1->text(), "12");
    f->text3->clear();
    QTest::keyClicks(f->text3, "x12345,67");
    // Three digits before the comma and one after: 4, 5 and 7 are refused.
    EXPECT_EQ(f->text3->text(), "123,6");
}

TEST_F(LabelForms, CustomerLabelsFollowTheListAndTheLayoutFileRoundTrips) {
    f->Option2->click();
    EXPECT_TRUE(f->TabPro1->isTabEnabled(1));
    EXPECT_EQ(f->TabPro1->tabText(1), "Clienti");
    EXPECT_EQ(f->text7->text(), "1");
    EXPECT_TRUE(f->testo[0]->isReadOnly());
    ASSERT_EQ(f->List1->count(), 3);
    EXPECT_EQ(f->List1->item(1)->text().toStdString(),
              "Rossi Mario" + bl(20) + "Via Roma 1" + bl(21) + "Milano" + bl(50) + "00102");
    EXPECT_EQ(f->List1->selectedItems().size(), 3);
    // Two copies of three customers fill six places row by row, so the copies of Rossi Mario fall
    // on the end of row one and the start of row two.
    manuale("2");
    f->Command4->click();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    const auto& t = std::get<core::OpTabella>(stampante.stampati[0].operazioni.at(0));
    EXPECT_EQ(t.cella(1, 1), t.cella(1, 2));
    EXPECT_EQ(t.cella(1, 1).substr(0, 11), "Bianchi Srl");
    EXPECT_EQ(t.cella(1, 3), "Rossi Mario\rUfficio acquisti\rVia Roma 1\r20100 Milano MI");
    EXPECT_EQ(t.cella(2, 1), t.cella(1, 3));
    EXPECT_EQ(t.cella(2, 2).substr(0, 8), "Zeta Snc");
    EXPECT_EQ(t.cella(2, 3).substr(0, 8), "Zeta Snc");
    EXPECT_EQ(t.cella(3, 1), "");
    if (test::strumento_presente("pdftotext")) {
        // On paper every label holds its lines, each label twice.
        const std::string pdf = amb.dir.dir() + "etichette.pdf";
        ASSERT_TRUE(core::forms::scrivi_pdf(stampante.stampati[0], QString::fromStdString(pdf)));
        const std::string testo = test::parole(test::testo_pdf(pdf));
        auto volte = [&](const std::string& parola) {
            int n = 0;
            for (std::size_t p = testo.find(parola); p != std::string::npos; p = testo.find(parola, p + 1)) ++n;
            return n;
        };
        for (const char* riga : {"Bianchi Srl", "Rossi Mario", "Ufficio acquisti", "Via Roma 1", "20100 Milano MI",
                                 "Zeta Snc"})
            EXPECT_EQ(volte(riga), 2) << riga << "\n" << testo;
    }

    // Everything is selected, so the button clears the selection and then offers the opposite. The
    // & that marks a shortcut key in Qt is removed before comparing.
    f->Command6->click();
    EXPECT_EQ(QString(f->Command6->text()).remove('&'), "Seleziona tutto");
    EXPECT_TRUE(f->List1->selectedItems().isEmpty());

    // Save the manual layout and read it back over other values.
    f->Option1->click();
    f->testo[0]->setText("Spett.le");
    const std::string file = amb.dir.dir() + "manuale.eti";
    // Takes the place of the file dialog, which would wait for a user; the lambda refers to file,
    // which must outlive the click.
    ETIC::dialoghi().salva = [&](QWidget*) { return QString::fromStdString(file); };
    f->Command2->click();
    std::ifstream in(file, std::ios::binary);
    std::string testo((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(testo, "1\r\n 0\r\n3\r\n8\r\n 700\r\n 370\r\n 0\r\n 45\r\nCourier New\r\n 10\r\nFalse\r\nFalse\r\nFalse\r\n"
                     "False\r\n 6\r\nSpett.le\r\n\r\n\r\n\r\n\r\n");
    const ImpostazioniEtichette salvate = f->impostazioni();
    // One numeric field, one text and the alignment are changed, so that an equal result can come
    // only from the file.
    f->Text1->setText("9");
    f->testo[0]->setText("altro");
    f->Combo1->setCurrentIndex(0);
    ETIC::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(file); };
    f->Command3->click();
    EXPECT_EQ(f->impostazioni(), salvate);
    EXPECT_EQ(f->text3->text(), "70,0");

    // A binary file: a message, nothing changes.
    const std::string binario = amb.dir.dir() + "immagine.eti";
    std::ofstream(binario, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    ETIC::dialoghi().apri = [&](QWidget*) { return QString::fromStdString(binario); };
    amb.messaggi.azzera();
    f->Command3->click();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, std::string(MSG_ETI_ILLEGGIBILE) + binario);
    EXPECT_EQ(f->impostazioni(), salvate);
}

TEST_F(LabelForms, PreviewShowsOneSheetOfManualLabels) {
    manuale("1");
    f->testo[1]->setText("Riga due");
    f->Option2->click();  // the preview still shows the manual lines
    f->TabPro1->setCurrentIndex(2);
    const auto& d = f->controllo_anteprima().documento();
    ASSERT_EQ(d.operazioni.size(), 1u);
    const auto& t = std::get<core::OpTabella>(d.operazioni[0]);
    EXPECT_EQ(t.celle.size(), 24u);
    // One label is asked for, yet all 24 places show it: the preview repeats the manual label over
    // the sheet.
    for (const auto& c : t.celle) EXPECT_EQ(c, "\rRiga due\r\r\r");
    EXPECT_TRUE(stampante.stampati.empty());
}

TEST_F(LabelForms, MoreThanTwentyThousandLabelsAreRefused) {
    // With the three customers already there this makes 21, and 21 * 999 = 20979 passes twenty
    // thousand; 20 customers would give 19980 and stay below.
    for (int i = 0; i < 18; ++i) {
        accounts::SchedaParte s;
        s.descrizione = "Cliente " + std::to_string(100 + i);
        test::registra_parte_prova(ctx, accounts::TipoParte::Cliente, 300 + i, s, "0");
    }
    f->Option2->click();
    ASSERT_EQ(f->List1->count(), 21);
    manuale("999");
    f->Command4->click();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_TROPPE_ETICHETTE);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
    // The refusal comes before the printer dialog.
    EXPECT_EQ(stampante.dialoghi, 0);
    EXPECT_TRUE(stampante.stampati.empty());
}

}  // namespace
