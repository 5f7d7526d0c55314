// The parameters form as the user reaches it: the main window on a fresh data directory, the demo company chosen
// at start-up, then "Parametri" of the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "companies/forms/parges.h"
#include "core/store/file_dati.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"

namespace {

using namespace core;
using companies::forms::Parges;

const NomeArchivio PARAM = NomeArchivio::globale("param");

// Starts the program with its own data directory and its own configuration folder, then offers
// helpers that drive the form and re-read what it stored.
class ParametersForm : public ::testing::Test {
protected:
    test::Ambiente amb;
    test::TempDir configurazione;
    // Bound to a member of amb, so amb has to stay declared above it.
    Contesto& ctx = amb.ctx;
    core::forms::RegistroForm registro;
    // Declared after the context and the registry it is built on, so it is destroyed before them.
    std::unique_ptr<shell::forms::MDIForm1> w;
    std::string rr;

    void SetUp() override {
        // `rr` goes to this test's own configuration folder.
        setenv("XDG_CONFIG_HOME", configurazione.path().c_str(), 1);
        rr = configurazione.dir() + "brixo7-dedodurud/rr";
        // Stops the test at once if the path lies outside the temporary folder, before anything
        // can write to the user's own configuration.
        ASSERT_EQ(companies::forms::percorso_rr().toStdString(), rr);
        shell::forms::registra_tutto(registro);
        for (const char* m : {"sugg5.dat", "sugg6.dat"})
            std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
        w = std::make_unique<shell::forms::MDIForm1>(ctx, registro);
        // Replaces the termination handler with one that does nothing, so the window cannot end
        // the test process through it.
        w->imposta_terminazione([](int) {});
        // The company choice appears while carica runs, so its handler has to be waiting
        // beforehand.
        test::quando_modale(w.get(), [](QWidget* m) {
            auto* s = qobject_cast<shell::forms::SCELTA*>(m);
            ASSERT_NE(s, nullptr);
            s->Combo1->setCurrentIndex(s->Combo1->findText("Azienda di prova"));
            s->elenca_anni_lavoro(true);
            QTest::mouseClick(s->command1, Qt::LeftButton);
        });
        ASSERT_TRUE(w->carica(amb.dir.dir()));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        amb.messaggi.azzera();
    }
    static void scarica() {
        // A closed form remains a child of the main window until its deferred deletion is
        // delivered; aperto would report it as open without this step.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A missing form is reported but still returned as nullptr, so tests assert the pointer before
    // using it.
    Parges* apri() {
        w->esegui_voce_menu("v8");
        auto* f = w->area()->findChild<Parges*>();
        EXPECT_NE(f, nullptr);
        return f;
    }
    void ok(Parges* f) {
        QTest::mouseClick(f->command1, Qt::LeftButton);
        scarica();
    }
    bool aperto() { return w->area()->findChild<Parges*>() != nullptr; }
    // Reads the record with key "1" from the store at each call. If that fails, the result is a
    // default record.
    RecParametri parametri() {
        File<RecParametri> h;
        RecParametri r;
        if (h.apri(amb.store, PARAM) == STATO_OK) h.leggi_uguale("1", r);
        return r;
    }
    // Binary mode keeps the "\r\n" visible to the comparison. A file that does not exist gives an
    // empty string.
    std::string rr_scritto() {
        std::ifstream f(rr, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Tabs count from 0, so 5 is the last of the six. The tab is brought forward first, as a user
    // would have to do before clicking.
    static void clic(Parges* f, QAbstractButton* b, int scheda) {
        f->TabPro1->setCurrentIndex(scheda);
        b->click();
    }
};

TEST_F(ParametersForm, SavingZerosAndNoFontStoresTheSubstitutesAndAppliesTheToolbarAtOnce) {
    ASSERT_EQ(parametri().mostra_toolbar, 2);  // the first start's "as designed"
    Parges* f = apri();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Parametri di gestione");
    EXPECT_EQ(f->TabPro1->count(), 6);
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->Command9->isEnabled());

    // Both the current row and the selection are cleared, so the form saves with no font chosen.
    f->List3->setCurrentRow(-1);
    f->List3->clearSelection();
    // Zero is accepted as input but not stored: the checks below expect 10 for the character size,
    // 65 for the rows and 1 for the backup days.
    f->text50->setText("0");
    f->text51->setText("0");
    f->text800->setText("0");
    for (QCheckBox* c : {f->Check17, f->Check18, f->Check19}) clic(f, c, 5);
    clic(f, f->Option1, 3);
    ok(f);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_FALSE(aperto());

    RecParametri p = parametri();
    EXPECT_EQ(p.carattere_stampa, "Courier New");
    EXPECT_EQ(p.dimensione_carattere, 10);
    EXPECT_EQ(p.righe_per_pagina, 65);
    EXPECT_EQ(p.giorni_segnalazione_backup, 1);
    EXPECT_EQ(p.registrazione_immagine, 13);
    EXPECT_EQ(p.mostra_toolbar, 1);
    EXPECT_EQ(p.riservato_doppio_4, 1.0);
    // With Option1 chosen the file holds the word "mono"; with Option2 it holds the network
    // folder.
    EXPECT_EQ(rr_scritto(), "mono\r\n");
    // The running program takes over the new values without a restart.
    EXPECT_EQ(ctx.righe_pagina, 65);
    EXPECT_EQ(ctx.carattere_stampa_corrente, "Courier New");

    // Toolbar and status bar off: the main window hides them as soon as the form saves.
    auto* barra = w->findChild<QToolBar*>("Picture5");
    auto* stato = w->findChild<QWidget*>("XPPanel3");
    // Both pointers are used below, so a widget that is not found stops the test here.
    ASSERT_TRUE(barra && stato);
    // Establishes that the toolbar was showing, so that finding it hidden later is an effect of
    // the save.
    EXPECT_TRUE(barra->isVisible());
    f = apri();
    ASSERT_NE(f, nullptr);
    f->Check1->setChecked(false);
    f->Check11->setChecked(false);
    ok(f);
    EXPECT_FALSE(aperto());
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(stato->isVisible());
    EXPECT_EQ(parametri().mostra_toolbar, 0);
}

TEST_F(ParametersForm, NetworkFolderMustHoldTheCompanyList) {
    // An existing folder without the company list: being a real directory is not enough to be
    // accepted.
    test::TempDir vuota;
    Parges* f = apri();
    ASSERT_NE(f, nullptr);
    clic(f, f->Option2, 3);
    EXPECT_TRUE(f->Command9->isEnabled());
    f->Label29->setText(QString::fromStdString(vuota.dir()));
    // A valid change elsewhere in the form shows that the refusal covers the whole save: the 70
    // must not reach the record.
    f->text51->setText("70");
    ok(f);
    EXPECT_EQ(amb.messaggi.tutto(), "Non è stato inserito il percorso di rete");
    EXPECT_TRUE(aperto());
    EXPECT_NE(parametri().righe_per_pagina, 70);
    EXPECT_FALSE(std::filesystem::exists(rr));

    // The data directory itself, typed without its final "/".
    amb.messaggi.azzera();
    f->Label29->setText(QString::fromStdString(amb.dir.path().string()));
    ok(f);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_FALSE(aperto());
    // The missing separator is added on saving: a folder typed as /tmp/x would be written as
    // /tmp/x/.
    EXPECT_EQ(rr_scritto(), amb.dir.dir() + "\r\n");
    EXPECT_EQ(parametri().righe_per_pagina, 70);

    // Opened again, the form shows the network choice.
    f = apri();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option2->isChecked());
    EXPECT_EQ(f->Label29->text().toStdString(), amb.dir.dir());
}

TEST_F(ParametersForm, BadInputAndAnUnreadableRecordWriteNothing) {
    const RecParametri prima = parametri();
    Parges* f = apri();
    ASSERT_NE(f, nullptr);
    f->text51->setText("6a");
    // This value is valid by itself, yet it must not be stored while text51 is wrong: all fields
    // are checked before the record is written.
    f->text50->setText("12");
    ok(f);
    EXPECT_EQ(amb.messaggi.tutto(), "Il numero inserito non è valido: inserire un numero intero da 0 a 32767");
    EXPECT_TRUE(aperto());
    // The form turns to the second tab, where the wrong field is, so the user sees what to
    // correct.
    EXPECT_EQ(f->TabPro1->currentIndex(), 1);
    EXPECT_EQ(parametri().dimensione_carattere, prima.dimensione_carattere);
    EXPECT_FALSE(std::filesystem::exists(rr));

    // The record vanishes while the form is open: the save refuses.
    {
        // The inner block closes this handle before the form tries its save.
        File<RecParametri> h;
        ASSERT_EQ(h.apri(amb.store, PARAM), STATO_OK);
        ASSERT_EQ(test::cancella_da_solo(h, "1"), STATO_OK);
    }
    amb.messaggi.azzera();
    // Now every field is valid, so the only thing left to stop the save is the missing record.
    f->text51->setText("66");
    ok(f);
    EXPECT_NE(amb.messaggi.tutto().find("Non è possibile leggere i parametri: nessuna modifica è stata registrata"),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_TRUE(aperto());
    File<RecParametri> h;
    ASSERT_EQ(h.apri(amb.store, PARAM), STATO_OK);
    RecParametri r;
    // The save must not create the record anew from what the form shows, and the configuration
    // file must stay unwritten too.
    EXPECT_EQ(h.leggi_uguale("1", r), STATO_NON_TROVATO);
    EXPECT_FALSE(std::filesystem::exists(rr));

    // "&Annulla" closes without writing.
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    scarica();
    EXPECT_FALSE(aperto());
    // The same handle reads again after the form has closed, showing that cancelling did not bring
    // the record back.
    EXPECT_EQ(h.leggi_uguale("1", r), STATO_NON_TROVATO);
}

}  // namespace
