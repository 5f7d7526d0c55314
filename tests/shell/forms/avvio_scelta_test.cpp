// The choice of company in the real main window: at start-up and from the menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"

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

TEST(CompanyChoiceInTheProgram, StartUpChoiceSetsTheStatusBarAndClosingItFromTheMenuEnds) {
    test::Ambiente amb;
    test::prepara_ab(amb);
    amb.ctx.hnd_dataz.chiudi();
    amb.ctx.hnd_civa.chiudi();
    const std::string www = shell::percorso_www(amb.ctx);
    std::ofstream(www, std::ios::binary) << test::NOME_AB << "\r\n";
    for (const char* m : {"sugg5.dat", "sugg6.dat"}) std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";

    core::forms::RegistroForm registro;
    shell::forms::registra_tutto(registro);
    shell::forms::MDIForm1 w(amb.ctx, registro);
    int terminazioni = 0;
    w.imposta_terminazione([&](int) { ++terminazioni; });

    alla_scelta(&w, [](SCELTA* s) { QTest::mouseClick(s->command1, Qt::LeftButton); });
    ASSERT_TRUE(w.carica(amb.dir.dir()));
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "2013");
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text().toStdString(), test::NOME_AB);
    EXPECT_EQ(terminazioni, 0);

    alla_scelta(&w, [](SCELTA* s) { s->close(); });
    w.esegui_voce_menu("a1");
    EXPECT_EQ(terminazioni, 1);
    EXPECT_TRUE(w.terminato());
    EXPECT_EQ(test::byte_del_file(www), std::string(test::NOME_AB) + "\r\n");
}

}  // namespace
