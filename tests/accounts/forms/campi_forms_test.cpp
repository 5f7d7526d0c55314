// The account and description fields on a test form over a real chart: completion, F5 and F9, and what the
// form's check on leaving then takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "accounts/forms/campi.h"
#include "accounts/parti.h"
#include "accounts/piano_prova.h"
#include "accounts/ricerca.h"
#include "core/descrizioni.h"
#include "core/forms/campi_conto.h"
#include "support/forms/finestre.h"

namespace {

using namespace accounts;
using namespace accounts::forms;
using core::forms::CampoConto;
using core::forms::CampoTesto;
using core::forms::ContiFrequenti;

// A collection-like form: customer, counter-account (F9 empties first), a customer field without F9, the
// description, and a plain field to leave to.
struct ModuloProva : QWidget {
    CampoConto* text5;
    CampoConto* text7;
    CampoConto* text8;
    CampoTesto* text4;
    QLineEdit* altro;
    int controlli_cliente = 0;
    int ingressi_contropartita = 0;

    explicit ModuloProva(core::Contesto& ctx) {
        text5 = new CampoConto(ctx, campo_di_tipo(TIPO_CLIENTE), this);
        text5->setMaxLength(30);
        text7 = new CampoConto(ctx, campo_di_tipo(TIPO_SOTTOCONTO), this);
        text7->setMaxLength(30);
        text7->imposta_conti_frequenti(ContiFrequenti::svuota_e_apri);
        text7->imposta_seleziona_contenuto();
        text7->imposta_all_ingresso([this] { ++ingressi_contropartita; });
        text8 = new CampoConto(ctx, campo_di_tipo(TIPO_CLIENTE), this);
        text8->setMaxLength(30);
        text8->imposta_conti_frequenti(ContiFrequenti::nessuno);
        text4 = new CampoTesto(ctx, this);
        text4->setMaxLength(50);
        text4->imposta_completamento_descrizione();
        altro = new QLineEdit(this);
        // `controlla_intestatario`: the exact name of a customer, or a beep and the focus back.
        core::forms::controlla_all_uscita(text5, [this, &ctx] {
            ++controlli_cliente;
            if (text5->text().isEmpty() || cerca_parte(ctx, TipoParte::Cliente, text5->text().toStdString()))
                return true;
            ctx.beep();
            return false;
        });
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{text5, text7, text8, text4, altro}) l->addWidget(w);
    }
};

class AccountFields : public ::testing::Test {
protected:
    AccountFields() {
        installa_servizi_campi();
        for (const char* c : {"ROSSI SPA", "ROSSINI SRL"}) p.parte(true, c);
        p.parte(false, "BIANCHI SRL");
        p.registra(Livello::Sottoconto, "Banca Popolare", "Costi diversi");
        core::memorizza_descrizione(p.ctx, "Pagamento fattura");
        core::memorizza_descrizione(p.ctx, "Pagamento fitto");
        p.ctx.rec_param_lettura.completamento_automatico = 1;
        f = std::make_unique<ModuloProva>(p.ctx);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        p.amb.messaggi.azzera();
    }
    void entra(QLineEdit* campo, const QString& testo = {}) {
        f->altro->setFocus(Qt::OtherFocusReason);
        campo->setText(testo);
        campo->setFocus(Qt::TabFocusReason);
        campo->end(false);
    }
    // What the field shows: text, selection start (the caret when nothing is selected) and selected text.
    static std::tuple<QString, int, QString> vista(QLineEdit* c) {
        return {c->text(), c->hasSelectedText() ? c->selectionStart() : c->cursorPosition(), c->selectedText()};
    }

    test::PianoProva p;
    std::unique_ptr<ModuloProva> f;
};

TEST_F(AccountFields, NameCompletionWhileTyping) {
    struct Caso {
        const char* prima;  // text before, caret at its end
        const char* battuto;
        const char* testo;
        int inizio;
        const char* selezionato;
    } casi[] = {
        {"", "RO", "RO", 2, ""},
        {"", "ROS", "ROSSI SPA", 3, "SI SPA"},
        {"", "ros", "ROSSI SPA", 3, "SI SPA"},  // the proposal shows the stored case
        {"", "ROSX", "ROSX", 4, ""},            // X replaces the proposed rest
        {"", "ROSSINI SRL", "ROSSINI SRL", 11, ""},
        {"", "BIA", "BIA", 3, ""},  // a supplier: not a customer field's proposal
        {"", "ZZZ", "ZZZ", 3, ""},  // past the last customer comes another kind
        {"", "Banca", "Banca", 5, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.battuto);
        entra(f->text5, c.prima);
        QTest::keyClicks(f->text5, c.battuto);
        EXPECT_EQ(vista(f->text5), std::make_tuple(QString(c.testo), c.inizio, QString(c.selezionato)));
    }

    // Backspace at the end drops a character and proposes nothing, however long the text still is.
    entra(f->text5, "ROSSI");
    QTest::keyClick(f->text5, Qt::Key_Backspace);
    EXPECT_EQ(vista(f->text5), std::make_tuple(QString("ROSS"), 4, QString()));

    // With the caret inside the text, a key is a plain edit.
    entra(f->text5, "ROSSI");
    f->text5->setCursorPosition(2);
    QTest::keyClicks(f->text5, "X");
    EXPECT_EQ(f->text5->text(), "ROXSSI");

    // Enter with a proposal shown keeps the whole name, which the check on leaving accepts.
    entra(f->text5);
    p.amb.messaggi.azzera();
    QTest::keyClicks(f->text5, "ROS");
    QTest::keyClick(f->text5, Qt::Key_Return);
    EXPECT_EQ(f->text5->text(), "ROSSI SPA");
    QTest::keyClick(f->text5, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
    EXPECT_EQ(p.amb.messaggi.beeps, 0);

    // The parameter is read at every key.
    p.ctx.rec_param_lettura.completamento_automatico = 0;
    entra(f->text5);
    QTest::keyClicks(f->text5, "ROS");
    EXPECT_EQ(vista(f->text5), std::make_tuple(QString("ROS"), 3, QString()));
}

TEST_F(AccountFields, F5HandsTheKeyOverEmptiesTheFieldAndTakesTheChoice) {
    QSignalSpy barra(&core::forms::BarraStato::istanza(), &core::forms::BarraStato::testoCambiato);
    entra(f->text5, "ROS");
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(barra.last().at(0).toString(), "F5 ricerca facilitata");
    f->controlli_cliente = 0;
    p.amb.messaggi.azzera();
    QString durante;
    test::quando_modale(f.get(), [&](QWidget* m) {
        EXPECT_EQ(m->objectName(), "ricerca2");
        EXPECT_EQ(p.ctx.chiave_ricerca, "ROS");
        durante = f->text5->text();
        auto* l = m->findChild<QListWidget*>("List1");
        ASSERT_NE(l->currentItem(), nullptr);
        EXPECT_EQ(l->currentItem()->text().left(9), "ROSSI SPA");
        QTest::keyClick(l, Qt::Key_Return);
    });
    QTest::keyClick(f->text5, Qt::Key_F5);
    EXPECT_EQ(durante, "");
    EXPECT_EQ(f->text5->text().toStdString(), riempi("ROSSI SPA", 30));
    // Nothing follows the pop-up: the check runs only when the field is left, and takes the padded name.
    EXPECT_EQ(f->controlli_cliente, 0);
    f->activateWindow();  // as the window manager does when the pop-up closes
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->text5->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(f->text5, Qt::Key_Tab);
    EXPECT_EQ(f->controlli_cliente, 1);
    EXPECT_EQ(QApplication::focusWidget(), f->text7);
    EXPECT_EQ(p.amb.messaggi.beeps, 0);

    // Shift+F5 is F5; Esc chooses nothing and the field keeps what was typed.
    entra(f->text5, "ROS");
    test::quando_modale(f.get(), [](QWidget* m) {
        EXPECT_EQ(m->objectName(), "ricerca2");
        QTest::keyClick(m->findChild<QListWidget*>("List1"), Qt::Key_Escape);
    });
    QTest::keyClick(f->text5, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(f->text5->text(), "ROS");
}

TEST_F(AccountFields, F9VariantsAndEntryAidsThatDoNotRunAgainAfterThePopUp) {
    // Entered as the form moves the focus: the whole text is selected and the form's step runs.
    f->text7->setText("Banca");
    f->text7->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(f->text7->selectedText(), "Banca");
    EXPECT_EQ(f->ingressi_contropartita, 1);
    QString durante = "x";
    test::quando_modale(f.get(), [&](QWidget* m) {
        EXPECT_EQ(m->objectName(), "RICERCAF");
        durante = f->text7->text();
        QTest::keyClick(m->findChild<QListWidget*>("List1"), Qt::Key_Escape);
    });
    QTest::keyClick(f->text7, Qt::Key_F9);
    EXPECT_EQ(durante, "");
    EXPECT_EQ(f->text7->text(), "");
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    if (QApplication::focusWidget() != f->text7) f->text7->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(f->ingressi_contropartita, 1);  // coming back from the pop-up is no entry

    // The field whose F9 does nothing: no pop-up, the text stays.
    bool aperta = false;
    entra(f->text8, "ROS");
    test::quando_modale(f.get(), [&](QWidget* m) {
        aperta = true;
        m->close();
    });
    QTest::keyClick(f->text8, Qt::Key_F9);
    QTest::qWait(50);
    EXPECT_FALSE(aperta);
    EXPECT_EQ(f->text8->text(), "ROS");
}

TEST_F(AccountFields, DescriptionCompletion) {
    entra(f->text4);
    QTest::keyClicks(f->text4, "pag");
    EXPECT_EQ(vista(f->text4), std::make_tuple(QString("Pagamento fattura"), 3, QString("amento fattura")));
    QTest::keyClicks(f->text4, "a");
    EXPECT_EQ(vista(f->text4), std::make_tuple(QString("Paga"), 4, QString()));
    // Backspace at the end never searches.
    entra(f->text4, "Pagamento");
    QTest::keyClick(f->text4, Qt::Key_Backspace);
    EXPECT_EQ(vista(f->text4), std::make_tuple(QString("Pagament"), 8, QString()));

    entra(f->text4);
    QTest::keyClicks(f->text4, "Pagamento fitto");
    EXPECT_EQ(vista(f->text4), std::make_tuple(QString("Pagamento fitto"), 15, QString()));

    // A proposal the field cannot hold is not made; the typed text stays whole.
    f->text4->setMaxLength(10);
    entra(f->text4);
    QTest::keyClicks(f->text4, "Pag");
    EXPECT_EQ(vista(f->text4), std::make_tuple(QString("Pag"), 3, QString()));
}

TEST_F(AccountFields, QuotesWildcardsAndSqlAreTextLikeAnyOther) {
    const char* nomi[] = {"D'ANGELO SRL", "100% BIO SRL", "A_B SRL", "R&S SNC", "X'); DROP TABLE pc;--"};
    p.parte(true, "AXB SRL");  // what "A_B" would find if "_" were a wildcard
    for (const char* n : nomi) p.parte(true, n);
    for (const char* n : nomi) core::memorizza_descrizione(p.ctx, std::string("Nota ") + n);
    p.amb.messaggi.azzera();
    for (const char* n : nomi) {
        SCOPED_TRACE(n);
        const QString nome(n);
        entra(f->text5);
        QTest::keyClicks(f->text5, nome.left(3));
        EXPECT_EQ(f->text5->text(), nome);
        entra(f->text5);
        QTest::keyClicks(f->text5, nome);
        EXPECT_EQ(vista(f->text5), std::make_tuple(nome, static_cast<int>(nome.size()), QString()));
        QTest::keyClick(f->text5, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f->text7);  // found exactly by the check

        entra(f->text4, "Nota " + nome.left(2));
        QTest::keyClicks(f->text4, nome.mid(2, 1));
        EXPECT_EQ(f->text4->text(), "Nota " + nome);
    }
    EXPECT_EQ(p.amb.messaggi.beeps, 0);

    // Longer than the field: the last key is refused, nothing is cut.
    entra(f->text5);
    QTest::keyClicks(f->text5, QString(31, 'Q'));
    EXPECT_EQ(f->text5->text(), QString(30, 'Q'));
}

}  // namespace
