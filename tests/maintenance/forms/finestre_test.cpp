#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "core/forms/registro.h"
#include "maintenance/forms/finestre.h"
#include "maintenance/ripristino.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/ambiente.h"
#include "support/forms/finestre.h"

namespace {

namespace fs = std::filesystem;
using namespace maintenance::forms;

// The program started on a fresh data directory, its demonstration company chosen through the choice window.
class MaintenanceWindows : public ::testing::Test {
protected:
    test::Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    core::forms::RegistroForm registro;
    std::unique_ptr<shell::forms::MDIForm1> w;
    test::TempDir fuori;

    void SetUp() override {
        shell::forms::registra_tutto(registro);
        for (const char* m : {"sugg5.dat", "sugg6.dat"})
            std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
        w = std::make_unique<shell::forms::MDIForm1>(ctx, registro);
        w->imposta_terminazione([](int) {});
        test::quando_modale(w.get(), [](QWidget* m) {
            auto* s = qobject_cast<shell::forms::SCELTA*>(m);
            ASSERT_NE(s, nullptr);
            s->Combo1->setCurrentIndex(s->Combo1->findText("Azienda di prova"));
            s->elenca_anni_lavoro(true);
            QTest::mouseClick(s->command1, Qt::LeftButton);
        });
        ASSERT_TRUE(w->carica(amb.dir.dir()));
        ASSERT_EQ(ctx.codice_azienda, "AB");
        amb.messaggi.azzera();
    }
    std::string log() {
        std::ifstream f(amb.dir.dir() + ctx.anno_lavoro + "AB--.isx", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string backup() {
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* b = qobject_cast<BACK1*>(m);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->Combo1->currentText(), "Azienda di prova");
            EXPECT_EQ(b->Text1->text(), "Backup archivi Azienda di prova " + QString::fromStdString(ctx.anno_lavoro));
            EXPECT_TRUE(b->check2->isChecked());
            b->Dir1->setText(QString::fromStdString(fuori.dir()));
            QTest::mouseClick(b->command1, Qt::LeftButton);
            QTest::mouseClick(b->Command2, Qt::LeftButton);
        });
        w->esegui_voce_menu("v16");
        return fuori.dir() + "Backup archivi Azienda di prova " + ctx.anno_lavoro + ".zip";
    }
};

TEST_F(MaintenanceWindows, BackupAndRestoreFromTheirMenuEntries) {
    std::string zip = backup();
    ASSERT_TRUE(fs::exists(zip)) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.tutto().find("Operazione effettuata"), std::string::npos);
    EXPECT_NE(log().find("Effettuato backup Azienda di prova"), std::string::npos);

    amb.messaggi.azzera();
    bool chiusa = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* b = qobject_cast<BACK2*>(m);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->Option1->isChecked());
        EXPECT_TRUE(b->Check1->isChecked());
        EXPECT_FALSE(b->text2->isEnabled());
        b->text1->setText(QString::fromStdString(zip));
        b->Check1->setChecked(false);
        QTest::mouseClick(b->command2, Qt::LeftButton);
        chiusa = !b->isVisible();
        if (!chiusa) b->reject();
    });
    w->esegui_voce_menu("v17");
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(amb.messaggi.tutto(), maintenance::TESTO_RIPRISTINO_EFFETTUATO);
    EXPECT_NE(log().find("Effettuato ripristino dati (senza dataz) " + zip), std::string::npos);
    EXPECT_TRUE(ctx.hnd_pc.aperto());
}

TEST_F(MaintenanceWindows, RebuildsRunFromTheirMenuEntries) {
    bool chiusa = false;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* r = qobject_cast<RICO*>(m);
        ASSERT_NE(r, nullptr);
        QTest::mouseClick(r->command1, Qt::LeftButton);
        chiusa = !r->isVisible();
    });
    w->esegui_voce_menu("d6");
    EXPECT_TRUE(chiusa);
    int righe = 0;
    test::quando_modale(w.get(), [&](QWidget* m) {
        auto* v = qobject_cast<VALL2*>(m);
        ASSERT_NE(v, nullptr);
        QTest::mouseClick(v->command1, Qt::LeftButton);
        righe = v->List1->count();
        if (v->isVisible()) v->reject();
    });
    w->esegui_voce_menu("v18");
    EXPECT_TRUE(righe == 0 || righe == 22) << righe;  // a clean run closes the window
    EXPECT_NE(log().find("Effettuata ricostruzione indici"), std::string::npos);
    EXPECT_TRUE(ctx.hnd_pc.aperto() && ctx.hnd_dataz.aperto());
}

TEST_F(MaintenanceWindows, FolderChooserReturnsTheFolderOrNothing) {
    ctx.rec_param_lettura.cartella_immagini = fuori.path().string();
    {
        SCANN2 s(ctx);
        EXPECT_EQ(s.cartella_corrente().toStdString(), fuori.path().string());
        QTest::mouseClick(s.command1, Qt::LeftButton);
        EXPECT_EQ(ctx.percorso_immagine, fuori.path().string());
    }
    {
        SCANN2 s(ctx);
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        EXPECT_EQ(ctx.percorso_immagine, "");
    }
}

}  // namespace
