// The transfer of open items the way a user reaches it: the year after the demo company's opened with "sv1",
// chosen with "a1", then "sv5".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "accounts/parti.h"
#include "companies/forms/apanno.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "duedates/forms/trapa.h"
#include "journal/movimenti.h"
#include "shell/forms/scelta.h"
#include "support/forms/programma.h"

namespace {

using duedates::forms::TRAPA;

// Takes the transfer through the modal forms a user meets and then reads the journal of the new
// year. quando_appare sets the action for a modal form before the menu entry that opens it is run,
// and fails if a form of another type appears; the action has to close the form, since the menu
// call returns after that. SetUp posts an open invoice in the old year, opens the next one and
// makes it the working year, so each test starts with one item to carry and an empty journal.
template <class T>
void quando_appare(QObject* padrone, std::function<void(T*)> azione) {
    test::quando_modale(padrone, [azione](QWidget* m) {
        auto* f = qobject_cast<T*>(m);
        ASSERT_NE(f, nullptr);
        azione(f);
    });
}

class TransferForm : public test::ProgrammaAvviato {
protected:
    std::string anno_vecchio, anno_nuovo;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        // Copied now, because ctx.anno_lavoro holds the new year by the end of SetUp.
        anno_vecchio = ctx.anno_lavoro;
        anno_nuovo = std::to_string(std::stoi(anno_vecchio) + 1);
        accounts::SchedaParte scheda;
        scheda.descrizione = "ROSSI MARIO SRL";
        auto cliente = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        ASSERT_EQ(cliente.esito, accounts::EsitoRegistrazione::Registrata);
        // An invoice left open: its customer line is the one to carry.
        journal::RigaMovimento riga;
        riga.codice_conto = cliente.codice;
        riga.dare = *core::Valuta::da_testo("122,00");
        riga.numero_documento = "5";
        // Dates are stored as year, month, day: with 2024 this gives 20240301.
        riga.data_documento = anno_vecchio + "0301";
        journal::PrimaNota pn(ctx);
        std::string numero;
        ASSERT_EQ(pn.registra({anno_vecchio + "0301", journal::CAUSALE_FATTURA_VENDITA, {riga}, {}}, numero),
                  core::STATO_OK);

        attiva();
        quando_appare<companies::forms::APANNO>(w.get(), [](auto* f) {
            QTest::mouseClick(f->command1, Qt::LeftButton);
        });
        w->esegui_voce_menu("sv1");
        // The company is picked before the year, as combo2 lists the years of the company chosen.
        quando_appare<shell::forms::SCELTA>(w.get(), [&](auto* s) {
            s->Combo1->setCurrentIndex(s->Combo1->findText("Azienda di prova"));
            s->elenca_anni_lavoro(true);
            s->combo2->setFocus(Qt::MouseFocusReason);  // as a click on it; leaving the company lists its years
            s->combo2->setCurrentIndex(s->combo2->findText(QString::fromStdString(anno_nuovo)));
            QTest::mouseClick(s->command1, Qt::LeftButton);
        });
        w->esegui_voce_menu("a1");
        // Stops here if the year did not change; the tests would otherwise read the journal of the
        // old year, where the invoice already stands.
        ASSERT_EQ(ctx.anno_lavoro, anno_nuovo);
        attiva();
        amb.messaggi.azzera();
    }

    std::vector<core::RecMovContabile> giornale() {
        core::File<core::RecMovContabile> h;
        EXPECT_EQ(core::apri_mov_contabili(ctx, h), core::STATO_OK);
        std::vector<core::RecMovContabile> v;
        for (const auto& r : h.scorri()) v.push_back(r);
        return v;
    }
};

TEST_F(TransferForm, OkAndYesCarryTheOpenItemOnceAndTheFormCloses) {
    QString anni;
    quando_appare<TRAPA>(w.get(), [&](TRAPA* f) {
        anni = f->Label4->text() + "-" + f->Label6->text();
        // The answer is queued before the click, because the confirmation is asked while the click
        // is being handled.
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        QTest::mouseClick(f->command1, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    w->esegui_voce_menu("sv5");
    EXPECT_EQ(anni.toStdString(), anno_vecchio + "-" + anno_nuovo);
    EXPECT_EQ(amb.messaggi.tutto(), "Conferma l'operazione.");
    auto righe = giornale();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].importo_dare, 122.0);
    // The carried line keeps its first registration date, so a date of the old year stands in the
    // new year's journal.
    EXPECT_EQ(righe[0].data_registrazione, anno_vecchio + "0301");

    amb.messaggi.azzera();
    // No answer is queued this time: the transfer already done is refused before any confirmation
    // is asked.
    quando_appare<TRAPA>(w.get(), [&](TRAPA* f) { QTest::mouseClick(f->command1, Qt::LeftButton); });
    w->esegui_voce_menu("sv5");
    EXPECT_EQ(amb.messaggi.tutto(), "Operazione già effettuata");
    EXPECT_EQ(giornale().size(), 1u);
}

TEST_F(TransferForm, NoKeepsTheFormOpenAndWritesNothing) {
    bool aperto = false;
    quando_appare<TRAPA>(w.get(), [&](TRAPA* f) {
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        QTest::mouseClick(f->command1, Qt::LeftButton);
        // Noted while the form is still up; Command2 then closes it so that the menu call can
        // return.
        aperto = f->isVisible();
        QTest::mouseClick(f->Command2, Qt::LeftButton);
    });
    w->esegui_voce_menu("sv5");
    EXPECT_TRUE(aperto);
    EXPECT_TRUE(giornale().empty());
}

}  // namespace
