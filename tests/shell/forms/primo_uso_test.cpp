// A new user's first session, through the real windows: first start on an empty data directory, the demo
// company chosen at start-up, a company created from the menu, then chosen, and shown in the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "companies/forms/apanno.h"
#include "core/store/records/piano_conti.h"
#include "companies/forms/apriaz.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "shell/avvio.h"
#include "shell/menu.h"
#include "shell/scelta.h"
#include "core/messaggi.h"
#include "support/ambiente.h"

namespace {

// Acts on the first visible window of type T as soon as it shows (it is modal: the caller is inside exec()).
template <class T>
void quando_appare(QObject* padrone, std::function<void(T*)> azione) {
    auto* t = new QTimer(padrone);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, padrone, [t, azione] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<T*>(w);
            if (!f) f = w->findChild<T*>();
            if (!f || !f->isVisible()) continue;
            t->stop();
            t->deleteLater();
            azione(f);
            return;
        }
    });
    t->start();
}

void scegli(shell::forms::SCELTA* s, const QString& azienda, const QString& anno) {
    int i = s->Combo1->findText(azienda);
    ASSERT_GE(i, 0) << azienda.toStdString();
    s->Combo1->setCurrentIndex(i);
    s->elenca_anni_lavoro(true);
    EXPECT_EQ(s->combo2->currentText(), anno);
    QTest::mouseClick(s->command1, Qt::LeftButton);
}

TEST(FirstUse, FromAnEmptyDataDirectoryToANewCompanyInTheStatusBar) {
    test::Ambiente amb;
    core::forms::RegistroForm registro;
    shell::forms::registra_tutto(registro);
    shell::forms::MDIForm1 w(amb.ctx, registro);
    int terminazioni = 0;
    w.imposta_terminazione([&](int) { ++terminazioni; });
    // The product-information windows have been dismissed for good on this installation.
    for (const char* m : {"sugg5.dat", "sugg6.dat"}) std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
    const QString anno_corrente = QString::fromStdString(shell::data_di_oggi().substr(6));

    // At the first start the demo company has this year's files, so the choice can open it.
    quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) { scegli(s, "Azienda di prova", anno_corrente); });
    ASSERT_TRUE(w.carica(amb.dir.dir()));
    ASSERT_EQ(terminazioni, 0);
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "Azienda di prova");

    quando_appare<companies::forms::APRIAZ>(&w, [](auto* f) {
        f->Text1->setText("Rossi Srl");
        f->text2->setText("Via Roma 1");
        f->text3->setText("Milano");
        f->text4->setText("12345678903");
        f->text5->setText("2025");
        QTest::mouseClick(f->command1, Qt::LeftButton);
    });
    w.esegui_voce_menu("a2");
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");  // creating a company does not choose it

    quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) { scegli(s, "Rossi Srl", "2025"); });
    w.esegui_voce_menu("a1");
    EXPECT_EQ(terminazioni, 0);
    EXPECT_EQ(amb.ctx.anno_lavoro, "2025");
    EXPECT_EQ(w.findChild<QLabel*>("Label3")->text(), "2025");
    EXPECT_EQ(w.findChild<QLabel*>("Label4")->text(), "Rossi Srl");
    EXPECT_TRUE(amb.ctx.hnd_pc.aperto());
    EXPECT_TRUE(amb.ctx.hnd_pr.aperto());
    EXPECT_TRUE(amb.ctx.hnd_ct.aperto());
    for (const auto& m : amb.messaggi.chiamate) ADD_FAILURE() << "unexpected message: " << m.prompt;
}

TEST(FirstUse, NewYearFromTheMenuAfterTheCompanyChoice) {
    test::Ambiente amb;
    core::forms::RegistroForm registro;
    shell::forms::registra_tutto(registro);
    shell::forms::MDIForm1 w(amb.ctx, registro);
    w.imposta_terminazione([](int) {});
    for (const char* m : {"sugg5.dat", "sugg6.dat"}) std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";
    const std::string anno = shell::data_di_oggi().substr(6);
    const std::string prossimo = std::to_string(std::stoi(anno) + 1);

    quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) { scegli(s, "Azienda di prova", QString::fromStdString(anno)); });
    ASSERT_TRUE(w.carica(amb.dir.dir()));
    ASSERT_EQ(amb.ctx.codice_azienda, "AB");

    quando_appare<companies::forms::APANNO>(&w, [](auto* f) { QTest::mouseClick(f->command1, Qt::LeftButton); });
    w.esegui_voce_menu("sv1");
    for (const auto& m : amb.messaggi.chiamate) ADD_FAILURE() << "unexpected message: " << m.prompt;

    // The new year is listed and can be chosen; its chart is the one carried over.
    quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) {
        int i = s->Combo1->findText("Azienda di prova");
        s->Combo1->setCurrentIndex(i);
        s->elenca_anni_lavoro(true);
        s->combo2->setFocus(Qt::MouseFocusReason);  // as a click on it; leaving the company lists its years again
        int anno_nuovo = s->combo2->findText(QString::fromStdString(prossimo));
        ASSERT_GE(anno_nuovo, 0);
        s->combo2->setCurrentIndex(anno_nuovo);
        QTest::mouseClick(s->command1, Qt::LeftButton);
    });
    w.esegui_voce_menu("a1");
    EXPECT_EQ(amb.ctx.anno_lavoro, prossimo);
    ASSERT_TRUE(amb.ctx.hnd_pc.aperto());
    core::File<core::RecPianoConti> pc_prima;
    ASSERT_EQ(pc_prima.apri(amb.store, core::NomeArchivio::di_anno(anno, "AB", "pc")), core::STATO_OK);
    int voci = 0, riportate = 0;
    core::RecPianoConti v, r;
    pc_prima.inizio();
    while (pc_prima.successivo(v) == core::STATO_OK) {
        ++voci;
        if (amb.ctx.hnd_pc.leggi_uguale(pc_prima.chiave_record(), r) == core::STATO_OK && r.descrizione == v.descrizione)
            ++riportate;
    }
    EXPECT_GT(voci, 0);
    EXPECT_EQ(riportate, voci);
    for (const auto& m : amb.messaggi.chiamate) ADD_FAILURE() << "unexpected message: " << m.prompt;
}

// The shipped list's placeholder "Azienda AAAAAAAAA" has no files: choosing it says why and what to do, and the
// window stays; Esc leaves the choice with no company, the program going on; a window that needs a company says
// so. Closing the choice by its frame (Alt+F4) ends the program only once the user says so.
TEST(FirstUse, ACompanyWithoutFilesSaysWhyAndEscLeavesTheChoice) {
    test::Ambiente amb;
    core::forms::RegistroForm registro;
    shell::forms::registra_tutto(registro);
    shell::forms::MDIForm1 w(amb.ctx, registro);
    int terminazioni = 0;
    w.imposta_terminazione([&](int) { ++terminazioni; });
    for (const char* m : {"sugg5.dat", "sugg6.dat"}) std::ofstream(amb.dir.dir() + m, std::ios::binary) << "n\r\n";

    bool vista = false;
    quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) {
        vista = true;
        s->Combo1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s->Combo1, "Azienda AAAAAAAAA");
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
                  "Archivi azienda non aperti: l'azienda \"Azienda AAAAAAAAA\" non ha archivi, nessun anno di lavoro "
                  "è stato aperto. Scegliere un'altra azienda, oppure lasciare la scelta con Esc e creare l'azienda con "
                  "\"Nuova azienda\" del menu Azienda.");
        EXPECT_TRUE(s->isVisible());
        // The scripted message box gives no focus back offscreen: Esc goes to the window in front.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s, Qt::Key_Escape);
        EXPECT_FALSE(s->isVisible());
    });
    ASSERT_TRUE(w.carica(amb.dir.dir()));
    EXPECT_TRUE(vista);
    EXPECT_EQ(terminazioni, 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(amb.ctx.azienda_scelta());
    amb.messaggi.azzera();
    w.esegui_voce_menu("sb2");
    EXPECT_EQ(amb.messaggi.tutto(), shell::TESTO_NESSUNA_AZIENDA);

    for (int risposta : {core::RISPOSTA_NO, core::RISPOSTA_SI}) {
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        quando_appare<shell::forms::SCELTA>(&w, [&](auto* s) {
            s->close();  // what Alt+F4 and the frame's close box send
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].prompt, shell::TESTO_TERMINA_DALLA_SCELTA);
            EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
            EXPECT_EQ(s->isVisible(), risposta == core::RISPOSTA_NO);
            EXPECT_EQ(terminazioni, risposta == core::RISPOSTA_NO ? 0 : 1);
            if (s->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        w.esegui_voce_menu("a1");
    }
    EXPECT_EQ(terminazioni, 1);
}

}  // namespace
