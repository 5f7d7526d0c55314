// Company maintenance windows as the user reaches them: the main window on a fresh data directory, the demo
// company chosen at start-up, then the menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "companies/azienda_nuova.h"
#include "companies/comuni.h"
#include "companies/forms/cancella.h"
#include "companies/forms/copiapc.h"
#include "companies/forms/duplica.h"
#include "companies/forms/numeraz.h"
#include <QCheckBox>
#include <QCheckBox>
#include "companies/forms/progres.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "companies/forms/regdati.h"
#include "core/store/records/azienda.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "shell/password.h"
#include "shell/scelta.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"

namespace {

using namespace core;
using namespace companies::forms;

// Adds to the started program the helpers shared by these tests. The main window w, the context
// ctx and the environment amb are inherited, and "Azienda di prova", code "AB", is the current
// company.
class MaintenanceForms : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        attiva();
    }
    // Lets windows that closed go away.
    static void scarica() {
        // processEvents alone leaves out objects waiting for deleteLater, so their deletion is
        // sent explicitly. Otherwise findChild could still return a window that has already
        // closed.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Creates a further company without making it current, then clears the messages so that
    // creation leaves no trace in the test's own checks.
    std::string nuova(const std::string& nome, const std::string& anno) {
        auto r = companies::crea_azienda(ctx, {nome, "", "", "", anno});
        EXPECT_EQ(r.esito, companies::EsitoCreazione::Creata);
        amb.messaggi.azzera();
        return r.codice;
    }
    RecAzienda slot(const std::string& codice) {
        File<RecAzienda> h;
        RecAzienda r;
        if (h.apri(amb.store, NomeArchivio::globale("dataz")) == STATO_OK) h.leggi_uguale(codice, r);
        return r;
    }
    // Searches by the name now held in the context, so a status bar still showing the old name
    // yields nullptr.
    QLabel* etichetta_azienda() {
        for (auto* l : w->findChildren<QLabel*>())
            if (l->text() == QString::fromStdString(ctx.rec_dataz_lettura.ragione_sociale)) return l;
        return nullptr;
    }
};

TEST_F(MaintenanceForms, CompanyDataSavesAndShowsTheNewNameInTheStatusBar) {
    // A second company is needed so that its name can be refused further down.
    nuova("Gamma Srl", ctx.anno_lavoro);
    REGDATI* f = apri<REGDATI>("a3");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Variazione dati aziendali");
    EXPECT_EQ(f->Text1->text(), "Azienda di prova");

    // Another company's name: refused, the window keeps what was typed.
    f->Text1->setText("gamma srl");
    f->text3->setText("Bologna");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "Ragione sociale già registrata");
    ASSERT_NE(w->area()->findChild<REGDATI*>(), nullptr);
    EXPECT_EQ(f->text3->text(), "Bologna");
    // The refused save must leave the stored record alone, not only show a message.
    EXPECT_EQ(slot("AB").ragione_sociale, "Azienda di prova");

    f->Text1->setText("Prova Nuova Srl");
    // Bologna was typed before the refusal and is not typed again, so finding it stored proves
    // that the window kept its contents.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(slot("AB").ragione_sociale, "Prova Nuova Srl");
    EXPECT_EQ(slot("AB").citta, "Bologna");
    // The save has to refresh the record held in the context as well as the file, and the label
    // must follow it.
    EXPECT_EQ(ctx.rec_dataz_lettura.ragione_sociale, "Prova Nuova Srl");
    EXPECT_NE(etichetta_azienda(), nullptr);
}

TEST_F(MaintenanceForms, DeletionFromTheMenuAsksThePasswordOfAProtectedCompany) {
    std::string codice = nuova("Gamma Srl", "2024");
    RecAzienda r = slot(codice);
    r.password = *shell::cifra_password("segreta");
    {
        // The inner block closes this handle before the deletion window starts working on the same
        // file.
        File<RecAzienda> h;
        ASSERT_EQ(h.apri(amb.store, NomeArchivio::globale("dataz")), STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(h, codice, r, SCRIVI), STATO_OK);
    }
    // Runs one whole deletion with the given password. The handlers are registered before the
    // action that opens each modal window, because that action returns only once the window has
    // closed.
    auto elimina = [&](const QString& password) {
        // Two yes answers are queued for each attempt, since the answers are set anew every time.
        amb.messaggi.risposte = {RISPOSTA_SI, RISPOSTA_SI};
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* c = qobject_cast<cancella*>(m);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->windowTitle(), "Cancellazione archivi");
            // The company in use is not offered for deletion.
            EXPECT_EQ(c->Combo1->findText("Azienda di prova"), -1);
            c->Combo1->setCurrentIndex(c->Combo1->findText("Gamma Srl"));
            ASSERT_EQ(c->combo2->count(), 1);
            EXPECT_EQ(c->combo2->itemText(0), "2024");
            c->combo2->setCurrentIndex(0);
            // The password window opens on top of this one, so its handler is nested and must be
            // in place before the click on command1.
            test::quando_modale(c, [password](QWidget* p) {
                auto* t = p->findChild<QLineEdit*>("Text1");
                ASSERT_NE(t, nullptr);
                QTest::keyClicks(t, password);
                QTest::mouseClick(p->findChild<QPushButton*>("command1"), Qt::LeftButton);
            });
            QTest::mouseClick(c->command1, Qt::LeftButton);
            // A refused password can leave the window open. Rejecting it ends the modal loop,
            // without which the menu call below would not return.
            if (c->isVisible()) c->reject();
        });
        w->esegui_voce_menu("v14");
    };
    elimina("sbagliata");
    EXPECT_NE(amb.messaggi.tutto().find(companies::MESSAGGIO_PASSWORD_ERRATA), std::string::npos);
    // After the wrong password both the year's database and the company's entry must still be
    // there.
    EXPECT_TRUE(amb.store.esiste_database(Ambito::Anno, codice, "2024"));
    EXPECT_EQ(slot(codice).ragione_sociale, "Gamma Srl");

    amb.messaggi.azzera();
    elimina("segreta");
    // 2024 was the only year, so its deletion also takes the company database and leaves no name
    // under that code.
    EXPECT_FALSE(amb.store.esiste_database(Ambito::Anno, codice, "2024"));
    EXPECT_FALSE(amb.store.esiste_database(Ambito::Azienda, codice));
    EXPECT_EQ(slot(codice).ragione_sociale, "");
    EXPECT_EQ(ctx.rec_dataz_lettura.ragione_sociale, "Azienda di prova");
}

TEST_F(MaintenanceForms, CountersEditorWritesOnlyAfterVariazioneAndRefusesLetters) {
    // Reads the counter through a new handle each time, so the result is the stored value and not
    // what the window shows.
    auto prot = [&](const char* k) {
        File<RecContatore> pr;
        RecContatore r;
        if (pr.apri(amb.store, nome_file(ctx, PROGRESSIVI)) == STATO_OK) pr.leggi_uguale(k, r);
        return r.valore;
    };
    PROGRES* f = apri<PROGRES>("c7");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Progressivi contabili");
    // The array counts from 0 and the keys from 1: nprot[2] edits the counter "prot3".
    EXPECT_TRUE(f->nprot[2]->isReadOnly());
    EXPECT_EQ(f->Label2->text(), "");
    // "OK" before "&Variazione" only closes.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    scarica();
    EXPECT_EQ(w->area()->findChild<PROGRES*>(), nullptr);

    // The first window has been destroyed, so the pointer must be fetched again before use.
    f = apri<PROGRES>("c7");
    // The button unlocks the fields and disables itself; from here on "OK" also writes.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_FALSE(f->command1->isEnabled());
    EXPECT_FALSE(f->nprot[2]->isReadOnly());
    // The whole entry is refused rather than cut to 12: the stored counter stays 0 and the window
    // remains open for correction.
    f->nprot[2]->setText("12x");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "Il numero inserito non è valido");
    EXPECT_EQ(prot("prot3"), 0);
    ASSERT_NE(w->area()->findChild<PROGRES*>(), nullptr);

    f->nprot[2]->setText("120");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    scarica();
    EXPECT_EQ(prot("prot3"), 120);
    EXPECT_EQ(w->area()->findChild<PROGRES*>(), nullptr);
}

TEST_F(MaintenanceForms, CopyFromTheMenuPutsTheChartIntoTheChosenYear) {
    // The target is created in the working year, so it has a year to receive the copy.
    std::string codice = nuova("Gamma Srl", ctx.anno_lavoro);
    copiapc* f = apri<copiapc>("v13");
    ASSERT_NE(f, nullptr);
    // The current company is the source and therefore missing from the list of targets.
    EXPECT_EQ(f->Combo1->findText("Azienda di prova"), -1);
    EXPECT_FALSE(f->Combo1->isEditable());
    f->Combo1->setCurrentIndex(f->Combo1->findText("Gamma Srl"));
    // substr(6) keeps the text from the seventh character on: a date such as 31/12/2025 gives
    // 2025.
    EXPECT_EQ(f->combo2->currentText().toStdString(), ctx.data_oggi.substr(6));
    // Check4 governs the boxes below it: clearing it disables them, ticking it again makes them
    // available.
    f->Check4->setChecked(false);
    EXPECT_FALSE(f->Check1->isEnabled());
    f->Check4->setChecked(true);
    EXPECT_TRUE(f->check2->isEnabled());
    QTest::mouseClick(f->command1, Qt::LeftButton);
    scarica();
    EXPECT_EQ(w->area()->findChild<copiapc*>(), nullptr);
    // A copy that succeeds says nothing, so any recorded message means it was refused or failed;
    // the text is printed to tell which.
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(MaintenanceForms, DuplicationFromTheMenuRegistersTheCopy) {
    amb.messaggi.risposte = {RISPOSTA_SI};
    // Registered before the menu entry is run, because the duplication window is modal and blocks
    // that call until it closes.
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* d = qobject_cast<DUPLICA*>(m);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Text1->text(), "COPIA Azienda di prova");
        QTest::mouseClick(d->command1, Qt::LeftButton);
        // Closes the window if the duplication was refused, so that the test fails on its checks
        // instead of hanging.
        if (d->isVisible()) d->reject();
    });
    w->esegui_voce_menu("v15");
    File<RecAzienda> dataz;
    ASSERT_EQ(dataz.apri(amb.store, NomeArchivio::globale("dataz")), STATO_OK);
    std::string codice;
    // Looking the code up by the new name proves that the copy is registered in the company list;
    // the code then leads to its year database.
    ASSERT_EQ(companies::codice_da_nome(dataz, "COPIA Azienda di prova", codice), STATO_OK);
    EXPECT_TRUE(amb.store.esiste_database(Ambito::Anno, codice, ctx.anno_lavoro));
    EXPECT_EQ(ctx.codice_azienda, "AB");
}

// Stands in for a real printer: it reports itself available, accepts the print dialog and keeps
// every document for the test to examine.
class RecordingPrinter : public core::Stampante {
public:
    std::vector<DocumentoStampa> stampati;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const DocumentoStampa& d) override {
        stampati.push_back(d);
        return true;
    }
    bool salva_pdf(const DocumentoStampa&, const std::string&) override { return true; }
};

TEST_F(MaintenanceForms, NumberedPagesFromTheMenuPrintOnePagePerNumber) {
    NUMERAZ* f = apri<NUMERAZ>("v7");
    ASSERT_NE(f, nullptr);
    RecordingPrinter stampante;
    // Has to be set before the first click, so that both runs are recorded instead of reaching a
    // printer.
    f->controllo().imposta_stampante(&stampante);
    // The "&" only marks the shortcut letter and is removed before the texts are compared.
    EXPECT_EQ(f->Check1->text().remove(QChar('&')).toStdString(), "Stampa: " + ctx.anno_lavoro + "/numero");
    QTest::keyClicks(f->Text1, "LIBRO GIORNALE");
    // First number 1 and last number 3 give three pages; 60 is the width of the text before the
    // page number.
    QTest::keyClicks(f->text10, "1");
    QTest::keyClicks(f->text11, "3");
    QTest::keyClicks(f->text20, "60");
    f->Check1->setChecked(true);
    QTest::mouseClick(f->command1, Qt::LeftButton);
    QTest::mouseClick(f->command1, Qt::LeftButton);  // the fields keep their values: a second run
    // Must stop here on any other count, since the second document is read next.
    ASSERT_EQ(stampante.stampati.size(), 2u) << amb.messaggi.tutto();
    auto pagine = stampante.stampati[1].pagine();
    ASSERT_EQ(pagine.size(), 3u);
    // "LIBRO GIORNALE" has 14 characters, so 46 blanks fill the 60 before the year and number.
    // Index 2 is the third page, which carries the number 3.
    EXPECT_EQ(pagine[2][0], "LIBRO GIORNALE" + std::string(46, ' ') + ctx.anno_lavoro + "/3");
}

}  // namespace
