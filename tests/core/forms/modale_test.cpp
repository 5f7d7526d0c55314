#include "core/forms/modale.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/forms/pulsanti.h"
#include "support/forms/finestre.h"

namespace {

using core::forms::CorniceModale;

// A plain form that counts the closes it is asked for and may refuse them.
class Form : public QWidget {
public:
    explicit Form(bool rifiuta = false) : rifiuta_(rifiuta) { setAttribute(Qt::WA_DeleteOnClose); }
    int richieste = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++richieste;
        if (rifiuta_) {
            e->ignore();
        } else {
            e->accept();
        }
    }

private:
    bool rifiuta_;
};

TEST(ModalFrame, TheFrameAsksTheFormAndTheFormEndsTheDialog) {
    {
        // The close box asks the form; the dialog ends without an answer and takes the form with it.
        CorniceModale d(new Form);
        QPointer<Form> f(static_cast<Form*>(d.form()));
        test::quando_modale(&d, [](QWidget* m) { test::chiudi_dalla_cornice(m); });
        EXPECT_EQ(d.exec(), QDialog::Rejected);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->richieste, 1);
    }
    {
        // The form closing itself (its own OK) ends the dialog as accepted.
        CorniceModale d(new Form);
        test::quando_modale(&d, [&](QWidget*) { d.form()->close(); });
        EXPECT_EQ(d.exec(), QDialog::Accepted);
    }
    {
        // A form deleting itself does the same, and the dialog outlives it safely.
        CorniceModale d(new Form);
        test::quando_modale(&d, [&](QWidget*) { d.form()->deleteLater(); });
        EXPECT_EQ(d.exec(), QDialog::Accepted);
        EXPECT_EQ(d.form(), nullptr);
    }
    {
        // A form that refuses keeps the window open, to Esc and to the close box alike.
        auto* f = new Form(true);
        CorniceModale d(f);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        test::chiudi_dalla_cornice(&d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(f->richieste, 2);
    }
}

TEST(Mnemonics, FreeLettersGoToButtonsWithoutOne) {
    QWidget w;
    auto* nome = new QLabel("&Nome", &w);
    nome->setBuddy(new QLineEdit(&w));
    new QLabel("&Prova", &w);  // without a buddy it takes no letter
    auto* annulla = core::forms::pulsante(&w, "&Annulla", "annulla");
    auto* apri = core::forms::pulsante(&w, "Apri", "apri");
    auto* ok = core::forms::pulsante(&w, "OK", "ok");
    auto* ordina = core::forms::pulsante(&w, "Ordina", "ordina");
    auto* spunta = new QCheckBox("Non mostrare più", &w);
    auto* soci = core::forms::pulsante(&w, "Soci && C.", "soci");
    auto* vuoto = core::forms::pulsante(&w, "", "vuoto");
    core::forms::completa_mnemonici(&w);
    EXPECT_EQ(annulla->text(), "&Annulla");
    EXPECT_EQ(apri->text(), "A&pri");
    EXPECT_EQ(ok->text(), "&OK");
    EXPECT_EQ(ordina->text(), "O&rdina");
    EXPECT_EQ(spunta->text(), "Non &mostrare più");
    EXPECT_EQ(soci->text(), "&Soci && C.");
    EXPECT_EQ(vuoto->text(), "");
}

}  // namespace
