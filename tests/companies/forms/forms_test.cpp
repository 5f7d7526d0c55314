/*
 * Exercises the company windows on their own, without the main window: fields are typed into or
 * set, buttons clicked, and the outcome read from the widgets, the recorded messages and the
 * stored files. Each test gets a newly prepared data directory and an empty message record.
 * Windows are built from the shared context, so a test that depends on a company and year chooses
 * them before creating the window. Changing the context later calls for a new window, as the
 * opening balances test does.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "companies/azienda_nuova.h"
#include "companies/forms/agg.h"
#include "companies/forms/apanno.h"
#include "companies/forms/apriaz.h"
#include "companies/forms/registra.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"
#include "support/ambiente.h"

namespace {

using namespace core;
using companies::forms::agg;
using companies::forms::APANNO;
using companies::forms::APRIAZ;

struct CompanyForms : ::testing::Test {
    test::Ambiente a;
    void SetUp() override {
        ASSERT_EQ(prepara_cartella_dati(a.ctx), STATO_OK);
        a.messaggi.azzera();
    }
    template <class F>
    std::unique_ptr<F> mostra() {
        // Keyboard focus is reported only inside the active window, so the helper waits for
        // activation before handing the window over. Without that wait the hasFocus checks would
        // depend on timing.
        auto f = std::make_unique<F>(a.ctx);
        f->show();
        QApplication::setActiveWindow(f.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Returns a default record when the file or the code cannot be read, so an absent company
    // shows up as a blank name rather than as an error.
    RecAzienda slot(const std::string& codice) {
        File<RecAzienda> h;
        RecAzienda r;
        if (h.apri(a.store, NomeArchivio::globale("dataz")) == STATO_OK) h.leggi_uguale(codice, r);
        return r;
    }
};

TEST_F(CompanyForms, TheMenuFindsTheThreeFormsByName) {
    core::forms::RegistroForm registro;
    companies::forms::registra(registro);
    a.scegli("AB", "2025");
    for (const char* nome : {"APRIAZ", "APANNO", "agg"}) {
        // Stops here if the name is unknown, because the next line dereferences the factory that
        // was looked up.
        ASSERT_TRUE(registro.registrata(nome)) << nome;
        std::unique_ptr<QWidget> w((*registro.fabbrica(nome))(a.ctx));
        EXPECT_NE(qobject_cast<QDialog*>(w.get()), nullptr) << nome;
        EXPECT_EQ(w->objectName().toStdString(), nome);
    }
}

TEST_F(CompanyForms, NewCompanyFromWhatIsTyped) {
    auto f = mostra<APRIAZ>();
    EXPECT_EQ(f->windowTitle(), "Apertura archivi nuova azienda");
    EXPECT_EQ(f->text5->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(f->Text1->maxLength(), 40);
    EXPECT_EQ(f->text4->maxLength(), 16);

    // The year takes digits only.
    f->text5->clear();
    f->text5->setFocus();
    // Seven keys are sent: "x", "-" and the space are dropped with one beep each, and the four
    // digits left make 2025.
    QTest::keyClicks(f->text5, "2x0-2 5");
    EXPECT_EQ(f->text5->text(), "2025");
    EXPECT_EQ(a.messaggi.beeps, 3);

    // No name: the message, the window stays open with the focus on the name.
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(a.messaggi.tutto(), "La ragione sociale non è stata inserita");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Text1->hasFocus());

    // These keys can go straight in because the refusal has just moved the focus to the name.
    QTest::keyClicks(f->Text1, "Rossi Srl");
    f->text2->setText("Via Roma 1");
    f->text3->setText("Milano");
    f->text4->setText("12345678903");
    QTest::mouseClick(f->command1, Qt::LeftButton);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->isVisible());
    // "AC" holds the placeholder company of a new data directory.
    EXPECT_EQ(slot("AD").ragione_sociale, "Rossi Srl");
    EXPECT_TRUE(a.store.esiste(NomeArchivio::di_anno("2025", "AD", "pc")));
}

TEST_F(CompanyForms, TheYearFieldBeepsOutsideTheYearsHandled) {
    auto f = mostra<APRIAZ>();
    struct Caso {
        const char* anno;
        bool rifiutato;
    };
    // 1989 and 2051 fall outside the range, 2040 inside. An empty year may be left without
    // complaint, so the user is not trapped in the field.
    for (const Caso& c : {Caso{"1989", true}, Caso{"2051", true}, Caso{"2040", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.anno);
        a.messaggi.azzera();
        // The check runs when the field loses the focus, so it must hold the focus first; after an
        // accepted case the focus is on Text1. setText skips the key filter, leaving only beeps
        // from the range check.
        f->text5->setFocus();
        f->text5->setText(c.anno);
        f->Text1->setFocus();
        // A refused year pulls the focus back and beeps once; an accepted one lets it move on
        // silently.
        EXPECT_EQ(f->text5->hasFocus(), c.rifiutato);
        EXPECT_EQ(a.messaggi.beeps, c.rifiutato ? 1 : 0);
    }
}

TEST_F(CompanyForms, NewYearAndOpeningBalancesShowTheirYearsAndRun) {
    companies::DatiNuovaAzienda d{"Rossi Srl", "", "", "", "2025"};
    auto r = companies::crea_azienda(a.ctx, d);
    ASSERT_EQ(r.esito, companies::EsitoCreazione::Creata);
    a.scegli(r.codice, "2025");

    auto anno = mostra<APANNO>();
    // The year offered is the working year plus one: 2025 gives 2026.
    EXPECT_EQ(anno->Label1->text(), "Nuovo anno contabile 2026");
    QTest::mouseClick(anno->command1, Qt::LeftButton);
    EXPECT_FALSE(anno->isVisible());
    EXPECT_TRUE(a.store.esiste(NomeArchivio::di_anno("2026", r.codice, "ct")));

    // The balances are brought into the later year, so 2026 has to be the working year before the
    // window is built.
    a.scegli(r.codice, "2026");
    auto saldi = mostra<agg>();
    // The four labels are joined without separators, hence "2025all'anno" in the expected text.
    EXPECT_EQ(saldi->Label1->text() + saldi->Label2->text() + saldi->Label3->text() + saldi->Label4->text(),
              "Aggiornamento saldi dall'anno 2025all'anno 2026");
    QTest::mouseClick(saldi->command1, Qt::LeftButton);
    EXPECT_EQ(saldi->result(), QDialog::Accepted);
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();

    // Without the year before: the message, and the window closes.
    a.scegli(r.codice, "2025");
    // The company was created in 2025, so there are no 2024 files to take balances from.
    auto senza = mostra<agg>();
    QTest::mouseClick(senza->command1, Qt::LeftButton);
    EXPECT_EQ(a.messaggi.tutto(), "Archivi anno precedente non presenti");
    EXPECT_FALSE(senza->isVisible());
}

}  // namespace
