// The choice of company in the real main window: at start-up and from the menu.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "shell/scelta.h"
#include "support/sql.h"

namespace {

using shell::forms::SCELTA;

// Acts on the choice window as soon as the main window has shown it.
void alla_scelta(QWidget* principale, std::function<void(SCELTA*)> azione) {
    auto* t = new QTimer(principale);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, principale, [t, principale, azione] {
        for (auto* s : principale->findChildren<SCELTA*>()) {
            if (!s->isVisible()) continue;
            t->stop();
            t->deleteLater();
            azione(s);
            return;
        }
    });
    t->start();
}

// The main window on a data directory holding company AB (years 2012 and 2013), named as the company of the last
// exit, the information windows dismissed for good; the program's end is counted, not done.
class SceltaNelProgramma : public ::testing::Test {
protected:
    test::Ambiente amb;
    std::string www;
    core::forms::RegistroForm registro;
    std::unique_ptr<shell::forms::MDIForm1> w;
    int terminazioni = 0;

    void SetUp() override {
        test::prepara_ab(amb);
        amb.ctx.hnd_dataz.chiudi();
        amb.ctx.hnd_civa.chiudi();
        www = shell::percorso_www(amb.ctx);
        std::ofstream(www, std::ios::binary) << test::NOME_AB << "\r\n";
        for (const char* m : {"sugg5.dat", "sugg6.dat"})
            std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
        shell::forms::registra_tutto(registro);
        w = std::make_unique<shell::forms::MDIForm1>(amb.ctx, registro);
        w->imposta_terminazione([this](int) { ++terminazioni; });
    }
    QString anno_mostrato() const { return w->findChild<QLabel*>("Label3")->text(); }
};

TEST_F(SceltaNelProgramma, StartUpChoiceSetsTheStatusBarAndClosingItFromTheMenuEnds) {
    alla_scelta(w.get(), [](SCELTA* s) { QTest::mouseClick(s->command1, Qt::LeftButton); });
    ASSERT_TRUE(w->carica(amb.dir.dir()));
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");
    EXPECT_EQ(anno_mostrato(), "2013");
    EXPECT_EQ(w->findChild<QLabel*>("Label4")->text().toStdString(), test::NOME_AB);
    EXPECT_EQ(terminazioni, 0);

    alla_scelta(w.get(), [](SCELTA* s) { s->close(); });
    w->esegui_voce_menu("a1");
    EXPECT_EQ(terminazioni, 1);
    EXPECT_TRUE(w->terminato());
    EXPECT_EQ(test::byte_del_file(www), std::string(test::NOME_AB) + "\r\n");
}

// Enter does what "OK" does: at start-up from the company list; from the menu, from the year list after a year was
// picked by the arrows. Esc leaves the choice as it leaves every window: the company and year chosen before stay,
// their files open again.
TEST_F(SceltaNelProgramma, EnterDoesWhatOkDoesAndEscLeavesTheChoice) {
    alla_scelta(w.get(), [](SCELTA* s) {
        s->Combo1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s->Combo1, Qt::Key_Return);
    });
    ASSERT_TRUE(w->carica(amb.dir.dir()));
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");

    struct Caso {
        Qt::Key tasto;
        Qt::KeyboardModifier modificatore;
        Qt::Key freccia;
        const char* anno;
    };
    for (const Caso& c : {Caso{Qt::Key_Enter, Qt::KeypadModifier, Qt::Key_Up, "2012"},
                          Caso{Qt::Key_Escape, Qt::NoModifier, Qt::Key_Down, "2012"},
                          Caso{Qt::Key_Return, Qt::NoModifier, Qt::Key_Down, "2013"}}) {
        SCOPED_TRACE(QKeySequence(c.tasto).toString().toStdString());
        bool vista = false;
        alla_scelta(w.get(), [&](SCELTA* s) {
            vista = true;
            s->combo2->setFocus(Qt::TabFocusReason);
            QTest::keyClick(s->combo2, c.freccia);
            QTest::keyClick(s->combo2, c.tasto, c.modificatore);
            if (s->isVisible()) {
                ADD_FAILURE() << "the key did not leave the window";
                QTest::mouseClick(s->command1, Qt::LeftButton);
            }
        });
        w->esegui_voce_menu("a1");
        EXPECT_TRUE(vista);
        EXPECT_EQ(amb.ctx.codice_azienda, "AB");
        EXPECT_EQ(amb.ctx.anno_lavoro, c.anno);
        EXPECT_EQ(anno_mostrato(), c.anno);
        EXPECT_EQ(w->findChild<QLabel*>("Label4")->text().toStdString(), test::NOME_AB);
        EXPECT_TRUE(amb.ctx.hnd_pc.aperto() && amb.ctx.hnd_pr.aperto() && amb.ctx.hnd_ct.aperto());
    }
    EXPECT_EQ(terminazioni, 0);
    EXPECT_FALSE(w->terminato());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// The start could not upgrade a damaged year and said so. At the choice that follows, Enter on that year is refused,
// saying what to do, and the window stays for another year, which Enter opens.
TEST_F(SceltaNelProgramma, AYearTheStartCouldNotUpgradeIsRefusedByTheChoice) {
    const std::string guasto = amb.dir.dir() + "2012AB.sqlite";
    test::marchi_formato(amb.dir.dir(), 2);
    test::esegui_sql(guasto, "UPDATE _archivi SET tracciato = 'guasto' || tracciato WHERE nome = 'ia'");
    bool rimasta = false;
    alla_scelta(w.get(), [&](SCELTA* s) {
        s->combo2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s->combo2, Qt::Key_Up);
        QTest::keyClick(s->combo2, Qt::Key_Return);
        rimasta = s->isVisible();
        QTest::keyClick(s->combo2, Qt::Key_Down);
        QTest::keyClick(s->combo2, Qt::Key_Return);
        if (s->isVisible()) s->close();
    });
    ASSERT_TRUE(w->carica(amb.dir.dir()));
    EXPECT_TRUE(rimasta);
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("per il file " + guasto), std::string::npos)
        << amb.messaggi.chiamate[0].prompt;
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, shell::testo_anno_non_aggiornato(test::NOME_AB, "2012", guasto));
}

}  // namespace

