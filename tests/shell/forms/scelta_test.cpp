#include "shell/forms/scelta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "principale_finta.h"
#include "shell/aggiornamento.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/forms/pass.h"
#include "shell/forms/passw.h"
#include "shell/password.h"
#include "shell/scelta.h"
#include "core/messaggi.h"
#include "support/processi.h"

namespace {

using namespace core;
using shell::forms::SCELTA;
namespace fs = std::filesystem;

// Flattens the list in display order, so one comparison checks the entries, their order and that
// there are no extras.
QStringList voci(QComboBox* c) {
    QStringList v;
    for (int i = 0; i < c->count(); ++i) v << c->itemText(i);
    return v;
}

// GoogleTest builds a new fixture for each test, so the termination, message and window counts
// start afresh and can be compared with exact numbers.
class CompanyChoiceForm : public ::testing::Test {
protected:
    test::Ambiente amb;
    test::PrincipaleFinta principale;
    std::string www;

    void SetUp() override {
        test::prepara_ab(amb);
        // The path comes from the context, so the company has to be prepared first. The file is
        // one line, the company name and CR LF; tests compare its bytes later to prove that a
        // refused or abandoned choice leaves it alone.
        www = shell::percorso_www(amb.ctx);
        std::ofstream(www, std::ios::binary) << test::NOME_AB << "\r\n";
    }
    // Writes each marker file, replacing its former content; a null pointer removes the file
    // instead, and removing one that does not exist is no error.
    void marcatori(const char* sugg5, const char* sugg6) {
        for (auto [file, testo] : {std::pair{"sugg5.dat", sugg5}, std::pair{"sugg6.dat", sugg6}}) {
            if (testo) {
                std::ofstream(amb.dir.dir() + file, std::ios::binary | std::ios::trunc) << testo;
            } else {
                fs::remove(amb.dir.dir() + file);
            }
        }
    }
    // Shows the window and presses "OK"; `durante` runs inside a window it opens modally.
    void conferma(SCELTA& s, std::function<void()> durante = {}) {
        s.show();
        // The timer must be queued before the click: when the click opens a modal window it does
        // not return until that window closes, and the window's own event loop is what fires the
        // timer. With s as context object, a timer still pending when s is destroyed is dropped,
        // so the callback cannot touch a dead window.
        if (durante) QTimer::singleShot(0, &s, durante);
        QTest::mouseClick(s.command1, Qt::LeftButton);
    }
    std::string password_memorizzata() {
        RecAzienda r;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string. On a failed read the test is marked failed and continues
        // with whatever r holds.
        EXPECT_EQ(amb.ctx.hnd_dataz.leggi_uguale("AB", r), STATO_OK);
        return r.password;
    }
};

TEST_F(CompanyChoiceForm, OkChoosesThePreselectedCompanyAndUpgradesItsYear) {
    test::rendi_vecchia(amb);
    SCELTA s(amb.ctx);
    EXPECT_EQ(s.windowTitle(), "Scelte iniziali");
    EXPECT_EQ(s.Combo1->currentText().toStdString(), test::NOME_AB);
    // Both years are listed in ascending order, and the later one is preselected without a pick by
    // the user.
    EXPECT_EQ(voci(s.combo2), (QStringList{"2012", "2013"}));
    EXPECT_EQ(s.combo2->currentText(), "2013");
    EXPECT_FALSE(s.Command2->isVisibleTo(&s));

    conferma(s);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(principale.terminazioni, 0);
    EXPECT_EQ(principale.barre, 1);
    EXPECT_EQ(amb.ctx.codice_azienda, "AB");
    EXPECT_EQ(amb.ctx.anno_lavoro, "2013");
    // The date mask leaves day and month open and takes its year from the year chosen, here 2013.
    EXPECT_EQ(amb.ctx.maschera_data_anno, "__/__/2013");
    EXPECT_TRUE(amb.ctx.hnd_pc.aperto() && amb.ctx.hnd_pr.aperto() && amb.ctx.hnd_ct.aperto());
    EXPECT_EQ(shell::leggi_versione(amb.ctx), "7.0.14");
    EXPECT_TRUE(amb.store.esiste(NomeArchivio::di_azienda("AB", "if")));
    EXPECT_TRUE(s.Label3->isVisibleTo(&s));  // the journal was rebuilt: its notice stays until the window goes
    // No markers yet: both information windows, modally.
    EXPECT_EQ(principale.mostrate,
              (std::vector<std::pair<std::string, bool>>{{"SUGGER6", true}, {"INFO5", true}}));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// A second PC chooses a company whose year still calls for the journal re-layout while the first PC has it open:
// the company opens without a word, and the version is left for the first choice made with the company free,
// which rebuilds the journal.
TEST_F(CompanyChoiceForm, AChoiceWhileAnotherPcHasTheCompanyOpenSaysNothingAndLeavesTheRebuild) {
    test::rendi_vecchia(amb);
    {
        // The inner block sets how long the other instance lives: it holds the company during the
        // first choice and is destroyed before the second, which then finds the company free.
        test::AltraIstanza altra(amb.dir.dir(), "AB");
        ASSERT_TRUE(altra.presa());
        SCELTA s(amb.ctx);
        conferma(s);
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_EQ(amb.ctx.codice_azienda, "AB");
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
        EXPECT_FALSE(s.Label3->isVisibleTo(&s));
        // The empty version is what makes the later choice try again; a version written here would
        // mark the year as done with the journal not rebuilt.
        EXPECT_EQ(shell::leggi_versione(amb.ctx), "");
    }
    SCELTA s(amb.ctx);
    conferma(s);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_TRUE(s.Label3->isVisibleTo(&s));  // the journal was rebuilt
    EXPECT_EQ(shell::leggi_versione(amb.ctx), "7.0.14");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(CompanyChoiceForm, InformationWindowsFollowTheirMarkers) {
    struct Caso {
        const char* sugg5;
        const char* sugg6;
        std::vector<std::pair<std::string, bool>> attese;
    };
    // The file names cross over: sugg5.dat decides SUGGER6 and sugg6.dat decides INFO5. Only a
    // small "n" keeps a window away; the capital "N" of the second case still shows INFO5. When
    // the marker file exists the window comes up modeless (false), while the first test, with no
    // files, gets both modally (true).
    for (const auto& c : {Caso{"s\r\n", "n\r\n", {{"SUGGER6", false}}}, Caso{"n\r\n", "N\r\n", {{"INFO5", false}}},
                          Caso{"n\r\n", "n\r\n", {}}}) {
        marcatori(c.sugg5, c.sugg6);
        // The list grows with each choice, so it is emptied for each case; otherwise the windows
        // of the case before would be counted again.
        principale.mostrate.clear();
        SCELTA s(amb.ctx);
        conferma(s);
        EXPECT_EQ(principale.mostrate, c.attese) << c.sugg5 << " " << c.sugg6;
    }
}

// Closing the frame ends the program once the user says so (No, the default, keeps the choice); Esc leaves the
// choice and the program goes on.
TEST_F(CompanyChoiceForm, ClosingEndsTheProgramWhenConfirmedAndEscLeavesTheChoice) {
    SCELTA s(amb.ctx);
    s.show();
    amb.messaggi.risposte = {RISPOSTA_NO};
    s.close();
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, shell::TESTO_TERMINA_DALLA_SCELTA);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_DOMANDA_NO);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(principale.terminazioni, 0);

    amb.messaggi.risposte = {RISPOSTA_SI};
    s.close();
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(principale.terminazioni, 1);
    EXPECT_TRUE(amb.ctx.codice_azienda.empty());
    // Ending the program from here leaves the remembered company as it was.
    EXPECT_EQ(test::byte_del_file(www), std::string(test::NOME_AB) + "\r\n");

    SCELTA altra(amb.ctx);
    altra.show();
    // Drops the prompts recorded for the first window, so the check at the end proves that Esc
    // asks nothing.
    amb.messaggi.azzera();
    QTest::keyClick(altra.command1, Qt::Key_Escape);
    EXPECT_FALSE(altra.isVisible());
    EXPECT_EQ(altra.result(), QDialog::Rejected);
    // Still 1, the termination from the first window: Esc has added none.
    EXPECT_EQ(principale.terminazioni, 1);
    EXPECT_TRUE(amb.ctx.codice_azienda.empty());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(CompanyChoiceForm, YearListFollowsPicksAndLeaving) {
    // Without the remembered name no company is preselected, and so no years are listed.
    fs::remove(www);
    SCELTA s(amb.ctx);
    EXPECT_EQ(s.Combo1->currentIndex(), -1);
    EXPECT_EQ(s.combo2->count(), 0);

    // Leaving the list: only the current year would be selected, and 2026 has no files.
    s.Combo1->setEditText(QString::fromStdString(test::NOME_AB));
    // The argument tells a pick (true) from leaving the list (false). Both fill the list; a pick
    // falls back on the latest year, while leaving selects only the current year and otherwise
    // keeps what was there.
    s.elenca_anni_lavoro(false);
    EXPECT_EQ(voci(s.combo2), (QStringList{"2012", "2013"}));
    EXPECT_EQ(s.combo2->currentText(), "");
    // A pick selects the latest; leaving again keeps it.
    s.elenca_anni_lavoro(true);
    EXPECT_EQ(s.combo2->currentText(), "2013");
    s.elenca_anni_lavoro(false);
    EXPECT_EQ(s.combo2->currentText(), "2013");
    // The current year wins when it has files.
    amb.ctx.data_oggi = "01/03/2012";
    s.elenca_anni_lavoro(false);
    EXPECT_EQ(s.combo2->currentText(), "2012");
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    // A name that is no company lists nothing and is reported.
    s.Combo1->setEditText("Alfa");
    s.elenca_anni_lavoro(true);
    EXPECT_EQ(s.combo2->count(), 0);
    EXPECT_EQ(s.combo2->currentText(), "");
    EXPECT_FALSE(amb.messaggi.chiamate.empty());
}

TEST_F(CompanyChoiceForm, AYearWithoutControlFileIsRefused) {
    SCELTA s(amb.ctx);
    // The year is typed, not picked, so it can be one the list does not offer.
    s.combo2->setEditText("2011");
    conferma(s);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "Archivi azienda non aperti: l'azienda \"Alfa Beta srl\" non ha archivi per l'anno 2011. Scegliere uno "
              "dei suoi anni di lavoro (2012 e 2013), oppure un'altra azienda.");
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(amb.ctx.codice_azienda.empty());
    // hide() puts the window away without the question that close() would ask.
    s.hide();
}

TEST_F(CompanyChoiceForm, PasswordSetAskedAndRemoved) {
    marcatori("n", "n");
    {
        SCELTA s(amb.ctx);
        conferma(s);
        // PASSW receives only the context, so a company must be chosen before it opens; the rest
        // of the test depends on it.
        ASSERT_EQ(amb.ctx.codice_azienda, "AB");
    }

    // Set "abc": the fields open at once since there is no password yet.
    {
        shell::forms::PASSW w(amb.ctx);
        w.show();
        w.activateWindow();
        // Focus checks need an active window, since QApplication::focusWidget() is null while none
        // has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_FALSE(w.text2->isEnabled());
        EXPECT_FALSE(w.command1->isEnabled());
        // Leaving the first field is what checks the current password; with none stored, the empty
        // field passes.
        QTest::keyClick(w.Text1, Qt::Key_Tab);
        EXPECT_TRUE(w.text2->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w.text2);
        QTest::keyClicks(w.text2, "a bc");  // the blank is refused with a beep
        EXPECT_EQ(w.text2->text(), "abc");
        EXPECT_EQ(amb.messaggi.beeps, 1);
        // Differs from "abc" only in the case of the last letter, so the comparison must be
        // case-sensitive.
        w.text3->setText("abC");
        QTest::mouseClick(w.command1, Qt::LeftButton);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "La nuova password e la conferma password non sono uguali");
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, 48);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(password_memorizzata().empty());
        w.text3->setText("abc");
        QTest::mouseClick(w.command1, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    const std::string memorizzata = password_memorizzata();
    ASSERT_FALSE(memorizzata.empty());
    // The stored text must contain neither the password nor its letters each moved on by three: a
    // to d, b to e, c to f.
    EXPECT_EQ(memorizzata.find("abc"), std::string::npos);
    EXPECT_EQ(memorizzata.find("def"), std::string::npos);

    // The next choice asks for it: five wrong entries keep the window, then " abc " opens the company.
    {
        SCELTA s(amb.ctx);
        std::vector<bool> aperta;
        int errori = -1;
        // Runs while the OK click is still waiting on PASS. An ASSERT in here leaves only the
        // lambda, so the results are kept in outer variables and checked after conferma returns.
        conferma(s, [&] {
            auto* p = s.findChild<shell::forms::PASS*>();
            ASSERT_NE(p, nullptr);
            for (int i = 0; i < 5; ++i) {
                p->Text1->setText("abcd");
                QTest::mouseClick(p->command1, Qt::LeftButton);
                // A wrong entry must both keep the window open and empty its field.
                aperta.push_back(p->isVisible() && p->Text1->text().isEmpty());
            }
            // Read before the right password is entered, because that closes the window.
            errori = p->errori();
            // Blanks around the password are ignored on entry.
            p->Text1->setText(" abc ");
            QTest::mouseClick(p->command1, Qt::LeftButton);
        });
        EXPECT_EQ(aperta, std::vector<bool>(5, true));
        EXPECT_EQ(errori, 5);
        EXPECT_EQ(s.result(), QDialog::Accepted);
        EXPECT_EQ(principale.terminazioni, 0);
    }

    // The current password must be right before the new fields open.
    {
        shell::forms::PASSW w(amb.ctx);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // A wrong current password empties the field, and Tab does not move the focus on.
        w.Text1->setText("abd");
        QTest::keyClick(w.Text1, Qt::Key_Tab);
        EXPECT_TRUE(w.Text1->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w.Text1);
        EXPECT_FALSE(w.text2->isEnabled());
        w.Text1->setText(" abc ");
        QTest::keyClick(w.Text1, Qt::Key_Tab);
        ASSERT_TRUE(w.text2->isEnabled());
        // Empty new password and confirmation remove it.
        QTest::mouseClick(w.command1, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(password_memorizzata().empty());
    {
        SCELTA s(amb.ctx);
        bool chiesta = false;
        conferma(s, [&] {
            if (auto* p = s.findChild<shell::forms::PASS*>()) {
                chiesta = true;
                // Should the window appear after all, it is answered so that its modal loop ends;
                // the test then fails on chiesta instead of hanging.
                p->Text1->setText("abc");
                QTest::mouseClick(p->command1, Qt::LeftButton);
            }
        });
        EXPECT_FALSE(chiesta);
        EXPECT_EQ(s.result(), QDialog::Accepted);
    }
}

TEST_F(CompanyChoiceForm, TheSixthWrongPasswordEndsTheProgram) {
    marcatori("n", "n");
    // scrivi_password finds the company through the context, so the code is set just for the write
    // and cleared again, leaving the choice to start with no company open.
    amb.ctx.codice_azienda = "AB";
    ASSERT_EQ(shell::scrivi_password(amb.ctx, *shell::cifra_password("abc")), STATO_OK);
    amb.ctx.codice_azienda.clear();

    SCELTA s(amb.ctx);
    // Starts at -1, a value no count can have, so the check for 0 also fails if the callback never
    // ran.
    int terminazioni_a_cinque = -1;
    conferma(s, [&] {
        auto* p = s.findChild<shell::forms::PASS*>();
        ASSERT_NE(p, nullptr);
        for (int i = 1; i <= 6; ++i) {
            // Taken just before the sixth entry: five errors have ended nothing, and the sixth
            // alone brings the count to 1.
            if (i == 6) terminazioni_a_cinque = principale.terminazioni;
            p->Text1->setText("x");
            QTest::mouseClick(p->command1, Qt::LeftButton);
        }
    });
    EXPECT_EQ(terminazioni_a_cinque, 0);
    EXPECT_EQ(principale.terminazioni, 1);
    EXPECT_FALSE(s.isVisible());
    EXPECT_NE(s.result(), QDialog::Accepted);
    EXPECT_TRUE(principale.mostrate.empty());
    EXPECT_EQ(test::byte_del_file(www), std::string(test::NOME_AB) + "\r\n");
}

TEST_F(CompanyChoiceForm, ClosingThePasswordWindowEndsTheProgram) {
    marcatori("n", "n");
    amb.ctx.codice_azienda = "AB";
    ASSERT_EQ(shell::scrivi_password(amb.ctx, *shell::cifra_password("abc")), STATO_OK);
    amb.ctx.codice_azienda.clear();

    SCELTA s(amb.ctx);
    conferma(s, [&] {
        auto* p = s.findChild<shell::forms::PASS*>();
        ASSERT_NE(p, nullptr);
        // In the choice window Esc leaves; here the window stays open, and closing it ends the
        // program.
        QTest::keyClick(p, Qt::Key_Escape);  // Esc is no way out
        EXPECT_TRUE(p->isVisible());
        p->close();
    });
    EXPECT_EQ(principale.terminazioni, 1);
    EXPECT_FALSE(s.isVisible());
}

}  // namespace
