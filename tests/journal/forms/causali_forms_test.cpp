// The automated posting schemes (menu "b5", regxx) and the posting by scheme (menu "sb9" and its tool-bar button,
// MCXX) the way a user reaches them: the demo company chosen, the window opened from the menu, fields typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "journal/causali_automatiche.h"
#include "journal/forms/mcxx.h"
#include "journal/forms/regxx.h"
#include "journal/movimenti.h"
#include "support/forms/programma.h"

namespace {

using namespace journal;
using journal::forms::MCXX;
using journal::forms::regxx;

class SchemeForms : public test::ProgrammaAvviato {
protected:
    std::string data;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        for (auto [nome, proprietario] : {std::pair{"Fitti passivi", "Costi diversi"}, {"Banca c/c", "Ricavi diversi"},
                                          {"Acqua", "Costi diversi"}})
            ASSERT_EQ(accounts::registra_nuova_voce(amb.ctx, {accounts::Livello::Sottoconto, nome, proprietario, "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        data = "31/01/" + amb.ctx.anno_lavoro;
        amb.ctx.data_oggi = data;
        attiva();
        amb.messaggi.azzera();
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        if (auto* l = qobject_cast<QLineEdit*>(campo)) l->clear();
        QTest::keyClicks(campo, testo);
    }
    // What regxx shows per row: "account|extra|D", "A" or "-" for no side.
    static std::vector<std::string> righe(regxx* f) {
        std::vector<std::string> v;
        for (int r = 0; r < RIGHE_CAUSALE; ++r) {
            std::string lato = f->Option1[r]->isChecked() ? "D" : f->Option2[r]->isChecked() ? "A" : "-";
            std::string riga = f->conto[r]->text().toStdString() + "|" + f->agg[r]->text().toStdString() + "|" + lato;
            if (riga != "||-") v.push_back(std::to_string(r) + ":" + riga);
        }
        return v;
    }
    // Types a scheme into regxx and saves it.
    void salva(regxx* f, const QString& codice, const QString& descrizione,
               std::vector<std::tuple<int, QString, QString, bool>> r) {
        scrivi(f->Text1, codice);
        scrivi(f->text2, descrizione);
        for (auto& [n, conto, agg, dare] : r) {
            scrivi(f->conto[n], conto);
            scrivi(f->agg[n], agg);
            (dare ? f->Option1[n] : f->Option2[n])->setChecked(true);
        }
        f->command1->click();
    }
    std::vector<RigaGiornale> giornale() {
        core::File<core::RecMovContabile> mc;
        EXPECT_EQ(core::apri_mov_contabili(amb.ctx, mc), core::STATO_OK);
        std::vector<RigaGiornale> v;
        for (const core::RecMovContabile& r : mc.scorri()) v.push_back({mc.chiave_record(), r});
        return v;
    }
};

TEST_F(SchemeForms, SchemesSavedLoadedAndDeletedNeverLeaveAnotherSchemesRowsOrSides) {
    ASSERT_TRUE(w->azione("b5")->isEnabled());
    regxx* f = apri<regxx>("b5");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione schema causale automatizzata");
    salva(f, "AFFITTO", "Affitto locali", {{0, "Fitti passivi", "gen", true}, {2, "Banca c/c", "", false}});
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_TRUE(righe(f).empty());  // texts and sides cleared after the save
    salva(f, "ACQUA", "", {{1, "Acqua", "", true}, {5, "Banca c/c", "bim", false}});
    ASSERT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    const std::vector<std::string> affitto{"0:Fitti passivi|gen|D", "2:Banca c/c||A"};
    const std::vector<std::string> acqua{"1:Acqua||D", "5:Banca c/c|bim|A"};
    struct Passo {
        const char* azione;  // "load", "save" (as shown), "delete"
        QString codice;
        std::vector<std::string> atteso;  // the rows shown afterwards
        std::string descrizione;
        bool elimina;  // "&Elimina" enabled afterwards
    };
    const Passo passi[] = {
        {"load", "AFFITTO", affitto, "Affitto locali", true},
        {"load", "ACQUA", acqua, "", true},  // nothing of AFFITTO stays, not even its description
        {"load", "AFFITTO", affitto, "Affitto locali", true},
        {"load", "NUOVA", affitto, "Affitto locali", false},  // unknown: the rows stay to be saved under it
        {"save", "NUOVA", {}, "", false},
        {"load", "NUOVA", affitto, "Affitto locali", true},
        {"delete", "NUOVA", {}, "", false},
        {"load", "NUOVA", {}, "", false},
        {"load", "ACQUA", acqua, "", true},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.azione) + " " + p.codice.toStdString());
        if (std::string_view(p.azione) == "load") {
            scrivi(f->Text1, p.codice);
            f->text2->setFocus(Qt::TabFocusReason);
        } else if (std::string_view(p.azione) == "save") {
            scrivi(f->Text1, p.codice);
            f->text2->setFocus(Qt::TabFocusReason);
            f->command1->click();
        } else {
            f->Command2->click();
        }
        EXPECT_EQ(righe(f), p.atteso);
        EXPECT_EQ(f->text2->text().toStdString(), p.descrizione);
        EXPECT_EQ(f->Command2->isEnabled(), p.elimina);
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    CausaleAutomatica c;
    EXPECT_EQ(leggi_causale(amb.ctx, "NUOVA", c), core::STATO_NON_TROVATO);
}

TEST_F(SchemeForms, RefusedSchemesAndAccountsKeepTheFocus) {
    regxx* f = apri<regxx>("b5");
    ASSERT_NE(f, nullptr);
    // A conto, or an account not in the chart: a beep only, the focus stays.
    scrivi(f->conto[0], "Costi diversi");
    f->agg[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_TRUE(f->conto[0]->hasFocus());
    scrivi(f->conto[0], "Fitti passivi");
    scrivi(f->conto[3], "Banca c/c");
    f->Option1[0]->setChecked(true);
    amb.messaggi.azzera();
    scrivi(f->Text1, "X");
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), MSG_SCELTA_DARE_AVERE);
    EXPECT_TRUE(f->conto[3]->hasFocus());
    EXPECT_EQ(codici_causali(amb.ctx), std::vector<std::string>{});
    EXPECT_EQ(f->conto[3]->text(), "Banca c/c");  // what was typed stays
}

TEST_F(SchemeForms, PostingByTheRentSchemeFromTheToolBar) {
    CausaleAutomatica c;
    c.descrizione = "Affitto locali";
    c.righe[0] = {"Fitti passivi", "gen", SEGNO_DARE};
    c.righe[2] = {"Banca c/c", "", SEGNO_AVERE};
    ASSERT_EQ(registra_causale(amb.ctx, "AFFITTO", c), EsitoCausale::Registrata);

    ASSERT_TRUE(w->azione("sb9")->isEnabled());
    w->premi_pulsante(20);
    auto* f = w->area()->findChild<MCXX*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione causale automatizzata");
    EXPECT_EQ(f->Combo1->findText("AFFITTO"), 0);
    f->Text1->setText(QString::fromStdString(data));
    scrivi(f->Combo1, "AFFITTO");
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(f->Combo1->isEnabled());
    EXPECT_EQ(f->text4->text(), "Affitto locali");
    // Rows 0 and 2 shown, each with the amount cell of its side only; the account is read-only.
    for (int r = 0; r < RIGHE_CAUSALE; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(f->conto[r]->isVisibleTo(f), r == 0 || r == 2);
        EXPECT_FALSE(f->conto[r]->isEnabled());
        EXPECT_EQ(f->dare[r]->isVisibleTo(f), r == 0);
        EXPECT_EQ(f->avere[r]->isVisibleTo(f), r == 2);
    }
    EXPECT_EQ(f->agg[0]->text(), "gen");
    scrivi(f->dare[0], "1200");
    scrivi(f->avere[2], "1199,99");
    EXPECT_FALSE(f->registra_movimento());
    EXPECT_EQ(amb.messaggi.tutto(), "0,01");
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "SBILANCIO");
    EXPECT_TRUE(giornale().empty());

    // The caption "Data doc.:" closes nothing.
    QTest::mouseClick(f->Label3, Qt::LeftButton);
    ASSERT_EQ(w->area()->findChild<MCXX*>(), f);

    amb.messaggi.azzera();
    scrivi(f->avere[2], "1200");
    ASSERT_TRUE(f->registra_movimento()) << amb.messaggi.tutto();
    auto righe = giornale();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].rec.descrizione, "Affitto locali gen");
    EXPECT_EQ(righe[1].rec.descrizione, "Affitto locali ");
    EXPECT_DOUBLE_EQ(righe[0].rec.importo_dare, 1200);
    EXPECT_DOUBLE_EQ(righe[1].rec.importo_avere, 1200);
    EXPECT_EQ(righe[0].rec.data_registrazione, core::data_a_chiave(data));
    // Ready for the next posting: the scheme name and the date stay, the rows are hidden.
    EXPECT_TRUE(f->Combo1->isEnabled());
    EXPECT_EQ(f->Combo1->currentText(), "AFFITTO");
    EXPECT_EQ(f->Text1->testo().toStdString(), data);
    EXPECT_FALSE(f->conto[0]->isVisibleTo(f));
    EXPECT_EQ(f->text4->text(), "");

    // A name that is no scheme loads nothing and says nothing.
    amb.messaggi.azzera();
    scrivi(f->Combo1, "NESSUNA");
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(f->Combo1->isEnabled());
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

}  // namespace
