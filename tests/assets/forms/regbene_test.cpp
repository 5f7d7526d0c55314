// Asset registration the way a user reaches it: the program started, the demo company chosen, the menu entry
// "sc1", the fields typed, "&Pianifica" and "&Registra" clicked; and the plan grid on its own.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <functional>
#include <QPushButton>
#include <QTest>

#include "assets/beni.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/regbene.h"
#include "assets/registrazione.h"
#include "core/controlli.h"
#include "core/store/records/contatore.h"
#include "support/forms/programma.h"

namespace {

using assets::forms::GrigliaPiano;
using assets::forms::REGBENE;

class AssetRegistrationForm : public test::ProgrammaAvviato {
protected:
    REGBENE* f = nullptr;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        ctx.data_oggi = "20/05/" + ctx.anno_lavoro;
        attiva();
        f = apri<REGBENE>("sc1");
        ASSERT_NE(f, nullptr);
        amb.messaggi.azzera();
    }

    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        if (auto* l = qobject_cast<QLineEdit*>(campo); l && !qobject_cast<core::forms::CampoData*>(campo)) l->clear();
        QTest::keyClicks(campo, testo);
    }
    void esci() { f->text10->setFocus(Qt::TabFocusReason); }

    void compila(const QString& descrizione = "Fresatrice CNC") {
        scrivi(f->Text1, descrizione);
        scrivi(f->text2, "MACCHINARI");
        scrivi(f->text3, "A");
        scrivi(f->text4, "15032024");
        scrivi(f->text5, "FT 123/2024");
        scrivi(f->text6, "1000");
        scrivi(f->text7, "0");
        scrivi(f->Text9, "20");
        scrivi(f->text10, "Tornio a controllo numerico");
        esci();
    }

    int32_t contatore() {
        core::RecContatore c;
        return ctx.hnd_pr.leggi_uguale(assets::CHIAVE_CONTATORE_BA, c) == core::STATO_OK ? c.valore : -1;
    }
    int beni() {
        assets::ArchivioBeni ba(ctx);
        int n = 0;
        for (const auto& r : ba.scorri()) {
            (void)r;
            ++n;
        }
        return n;
    }
    // Keys typed where the focus is: the grid's first key opens the cell's editor, the others go to it.
    static void digita(QWidget* g, const QString& testo) {
        for (QChar ch : testo) {
            QWidget* w = QApplication::focusWidget();
            QTest::keyClicks(w ? w : g, QString(ch));
        }
    }
    QString cella(int r, int c) { return f->TDBGrid1->model()->index(r, c).data().toString(); }
};

TEST_F(AssetRegistrationForm, PlansSavesAndClearsForTheNextAsset) {
    EXPECT_EQ(f->windowTitle(), "Registrazione bene ammortizzabile");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_FALSE(f->Check20->isChecked());
    compila();
    EXPECT_EQ(f->text8->text(), "1.000,00");
    f->command1->click();
    ASSERT_EQ(f->TDBGrid1->model()->rowCount(), 6);
    const char* perc[] = {"10,00", "20,00", "20,00", "20,00", "20,00", "10,00"};
    const char* tot[] = {"100,00", "200,00", "200,00", "200,00", "200,00", "100,00"};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cella(r, 0), QString::number(r + 1));
        EXPECT_EQ(cella(r, 1), QString::number(2024 + r));
        EXPECT_EQ(cella(r, 5), perc[r]);
        EXPECT_EQ(cella(r, 9), tot[r]);
    }
    f->Command2->click();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(contatore(), 1);
    assets::ArchivioBeni ba(ctx);
    core::RecBeneAmmortizzabile rec;
    ASSERT_EQ(ba.leggi("00001", rec), core::STATO_OK);
    EXPECT_EQ(rec.descrizione, "Fresatrice CNC");
    EXPECT_EQ(rec.categoria, "MACCHINARI");
    EXPECT_EQ(rec.data_acquisto, "15/03/2024");
    EXPECT_EQ(rec.riferimento_documento, "FT 123/2024");
    EXPECT_DOUBLE_EQ(rec.aliquota, 20);
    EXPECT_EQ(rec.numero_rate, 5);
    EXPECT_EQ(rec.riduzione_primo_anno, 1);
    EXPECT_EQ(rec.note, "Tornio a controllo numerico");
    // Ready for the next asset; the boxes keep their state.
    EXPECT_EQ(f->Text1->text(), "");
    EXPECT_EQ(f->text6->text(), "");
    EXPECT_EQ(f->TDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cella(0, 1), "");
    EXPECT_TRUE(f->Check1->isChecked());

    // The same description again is refused on leaving the field.
    scrivi(f->Text1, "FRESATRICE CNC ");
    f->text2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(amb.messaggi.tutto(), assets::MSG_BENE_PRESENTE);
    EXPECT_TRUE(f->Text1->hasFocus());
}

// The rate changed after "&Pianifica" and Alt+R with the cursor still in it: the save asks, and stores the plan of
// the rate stored or nothing; the engine refuses the old plan whoever asks it to store it.
TEST_F(AssetRegistrationForm, ARateChangedAfterPlanningIsStoredWithItsOwnPlanOrNotAtAll) {
    compila();
    f->command1->click();
    ASSERT_EQ(f->TDBGrid1->model()->rowCount(), 6);
    scrivi(f->Text9, "25");

    auto stale = f->dati();
    stale.aliquota = core::Valuta::da_centesimi(2500);
    const auto rifiuto = assets::registra_bene(ctx, stale);
    EXPECT_EQ(rifiuto.esito, assets::EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(rifiuto.rifiuto.messaggio, assets::MSG_PIANO_SUPERATO);

    for (int risposta : {core::RISPOSTA_NO, core::RISPOSTA_SI}) {
        SCOPED_TRACE(risposta);
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(amb.messaggi.tutto(), assets::DOMANDA_RICALCOLO_PIANO);
        if (risposta == core::RISPOSTA_NO) {
            EXPECT_EQ(beni(), 0);
            EXPECT_TRUE(f->Text9->hasFocus());
        }
    }
    assets::ArchivioBeni ba(ctx);
    core::RecBeneAmmortizzabile rec;
    ASSERT_EQ(ba.leggi("00001", rec), core::STATO_OK);
    EXPECT_DOUBLE_EQ(rec.aliquota, 25);
    const assets::Piano piano = assets::piano_da_record(rec);
    ASSERT_EQ(piano.righe.size(), 5u);  // 12,5 + 3 x 25 + 12,5
    EXPECT_DOUBLE_EQ(piano.righe[1].percentuale_dedodurud, 25);
    EXPECT_DOUBLE_EQ(piano.righe[1].quota_totale, 250);
}

TEST_F(AssetRegistrationForm, RefusedSavesWriteNothingAndKeepTheForm) {
    struct Caso {
        const char* nome;
        std::function<void(REGBENE*)> cambia;
        std::string messaggio;
    };
    std::vector<Caso> casi = {
        {"no plan", [](REGBENE*) {}, assets::MSG_NESSUNA_RATA},
        {"already depreciated above cost",
         [](REGBENE* f) {
             f->command1->click();
             scrivi(f->text7, "1200");
         },
         assets::MSG_IMPORTO_NEGATIVO},
        {"already depreciated equal to cost",
         [](REGBENE* f) {
             f->command1->click();
             scrivi(f->text7, "1000");
         },
         assets::MSG_IMPORTO_ZERO},
        {"fully depreciated at 20",
         [](REGBENE* f) {
             f->command1->click();
             f->Check20->setChecked(true);
         },
         assets::MSG_GIA_AMMORTIZZATO_ALIQUOTA},
        {"fully depreciated, two rows",
         [](REGBENE* f) {
             f->Check20->setChecked(true);
             scrivi(f->Text9, "100");
             f->text10->setFocus(Qt::TabFocusReason);
             f->command1->click();
         },
         assets::MSG_GIA_AMMORTIZZATO_INCONGRUENZA},
        {"cost changed after planning",
         [](REGBENE* f) {
             f->command1->click();
             scrivi(f->text6, "1200");
         },
         assets::MSG_TOTALE_QUOTE_DIVERSO},
    };
    for (const auto& c : casi) {
        compila();
        c.cambia(f);
        esci();
        amb.messaggi.azzera();
        f->Command2->click();
        EXPECT_EQ(amb.messaggi.tutto(), c.messaggio) << c.nome;
        EXPECT_EQ(amb.messaggi.beeps, 1) << c.nome;
        EXPECT_EQ(f->Text1->text(), "Fresatrice CNC") << c.nome;
        f->Check20->setChecked(false);
    }
    EXPECT_EQ(contatore(), 0);
    EXPECT_EQ(beni(), 0);
    // No description: nothing at all.
    f->Text1->clear();
    amb.messaggi.azzera();
    f->Command2->click();
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.beeps, 0);
}

TEST_F(AssetRegistrationForm, UnsafeTextIsStoredAsTypedAndBadNumbersAreRefused) {
    const QString descrizione = "A&B 'x' \"%\"; DROP TABLE ba";
    compila(descrizione);
    // Letters and a second comma never reach an amount.
    scrivi(f->text6, "1x000,,5");
    esci();
    EXPECT_EQ(f->text6->valore(), core::Valuta::da_centesimi(100050));
    scrivi(f->text6, "1000");
    esci();
    // Over-long texts are cut by the field, never stored longer.
    scrivi(f->text5, QString(25, 'D'));
    EXPECT_EQ(f->text5->text().size(), assets::LUNGHEZZA_DOCUMENTO);
    f->command1->click();
    amb.messaggi.azzera();
    f->Command2->click();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    assets::ArchivioBeni ba(ctx);
    core::RecBeneAmmortizzabile rec;
    ASSERT_EQ(ba.cerca(descrizione.toStdString(), rec), core::STATO_OK);
    EXPECT_EQ(rec.descrizione, descrizione.toStdString());
    EXPECT_EQ(rec.riferimento_documento, std::string(18, 'D'));
    EXPECT_EQ(beni(), 1);
}

TEST_F(AssetRegistrationForm, FieldChecksOnLeaving) {
    struct Caso {
        const char* aliquota;
        std::string messaggio;
    };
    for (const Caso& c : std::vector<Caso>{{"1,99", assets::MSG_ALIQUOTA_MINIMA},
                                           {"100,01", assets::MSG_ALIQUOTA_MASSIMA},
                                           {"2", ""},
                                           {"100", ""}}) {
        amb.messaggi.azzera();
        scrivi(f->Text9, c.aliquota);
        esci();
        EXPECT_EQ(amb.messaggi.tutto(), c.messaggio) << c.aliquota;
        EXPECT_EQ(f->Text9->hasFocus(), !c.messaggio.empty()) << c.aliquota;
    }
    f->Text9->clear();
    // A negative amount already depreciated becomes 0 before the amount to depreciate is computed.
    scrivi(f->text6, "1000");
    scrivi(f->text7, "-100");
    esci();
    EXPECT_EQ(f->text8->text(), "1.000,00");
    EXPECT_TRUE(f->text7->valore().zero());
    // Entering the date shows the year's mask; left so, it becomes today's date.
    f->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text4->testo().toStdString(), ctx.maschera_data_anno);
    esci();
    EXPECT_EQ(f->text4->testo().toStdString(), ctx.data_oggi);
    // A complete date stays when the field is entered again; an impossible one is refused.
    f->text4->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->text4->testo().toStdString(), ctx.data_oggi);
    f->text4->imposta_testo("31/02/2024");
    amb.messaggi.azzera();
    esci();
    EXPECT_EQ(amb.messaggi.tutto(), std::string(core::MSG_DATA_NON_VALIDA) + ": febbraio 2024 ha 29 giorni");
    EXPECT_TRUE(f->text4->hasFocus());
}

TEST_F(AssetRegistrationForm, GridRebalancesAfterCommitAndWarnsAboveTheAmount) {
    compila();
    f->Check1->setChecked(false);
    f->command1->click();
    GrigliaPiano* g = f->TDBGrid1;
    QAbstractItemModelTester tester(g->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(g->model()->rowCount(), 5);
    // Tab from the reduction goes on to the anticipated percentage, past the locked columns.
    g->setFocus();
    g->setCurrentIndex(g->model()->index(4, assets::COL_RIDUZIONE_AUMENTO));
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().column(), assets::COL_PERC_ANTICIPATA);
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(g->currentIndex().column(), assets::COL_NOTA);
    QTest::keyClick(g, Qt::Key_Tab);  // wraps to the next row
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(g->currentIndex().column(), assets::COL_RIDUZIONE_AUMENTO);

    // Row 5's anticipated percentage typed key by key: a second comma and a third digit making 100 beep.
    amb.messaggi.azzera();
    g->setCurrentIndex(g->model()->index(4, assets::COL_PERC_ANTICIPATA));
    digita(g, "100");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    digita(g, "0,,");
    EXPECT_EQ(amb.messaggi.beeps, 2);
    amb.messaggi.azzera();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The warning follows the commit through the event loop: wait for it rather than for a fixed time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !amb.messaggi.chiamate.empty(); }, 10000));
    EXPECT_EQ(cella(4, assets::COL_PERC_ANTICIPATA), "10,00");
    EXPECT_EQ(cella(4, assets::COL_PERC_TOTALE), "20,00");
    EXPECT_EQ(cella(4, assets::COL_QUOTA_TOTALE), "300,00");
    EXPECT_EQ(amb.messaggi.tutto(), assets::MSG_TOTALE_QUOTE_MAGGIORE);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).titolo, "Attenzione");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(g->currentIndex(), g->model()->index(4, assets::COL_PERC_ANTICIPATA));

    // A reduction in row 1 extends the plan by a row of the rest, with the next year.
    g->setCurrentIndex(g->model()->index(0, assets::COL_RIDUZIONE_AUMENTO));
    digita(g, "-5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_EQ(cella(0, assets::COL_PERC_TOTALE), "15,00");
    // The locked columns take nothing.
    EXPECT_FALSE(g->model()->flags(g->model()->index(0, assets::COL_COSTO)) & Qt::ItemIsEditable);
}

}  // namespace

namespace {

// The change form's variant on its own: a booked row refuses its numbers with a beep and takes a note.
TEST(PlanGrid, BookedRowTakesOnlyItsNote) {
    test::Ambiente amb;
    GrigliaPiano g(amb.ctx, assets::VarianteGriglia::Calcolata);
    g.modello()->imposta_stile_contabilizzate(true);
    g.modello()->imposta_aliquota([] { return core::Valuta::da_centesimi(2000); });
    auto piano = *assets::calcola_piano(core::Valuta::da_centesimi(100000), core::Valuta::da_centesimi(2000), 2024,
                                        false);
    piano.righe[0].rata_contabilizzata = true;
    g.modello()->imposta_piano(piano);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    g.setCurrentIndex(g.model()->index(0, assets::COL_RIDUZIONE_AUMENTO));
    QTest::keyClick(&g, Qt::Key_5);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(g.modello()->piano(), piano);
    EXPECT_TRUE(g.model()->index(0, 1).data(Qt::FontRole).value<QFont>().italic());
    g.setCurrentIndex(g.model()->index(0, assets::COL_NOTA));
    QTest::keyClicks(&g, "V");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), "V");
    QTest::keyClicks(QApplication::focusWidget(), "enduto");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(20);  // the editor commits through a queued call
    EXPECT_EQ(g.modello()->piano().righe[0].nota_rata, "Venduto");
    EXPECT_EQ(amb.messaggi.beeps, 1);
}

}  // namespace
