// The account card windows the way a user reaches them: the program's first start, the demo company chosen, the
// card's company posted through the posting service, then the menu entries "c1" and "c2" and the journal view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTest>
#include <QScrollBar>
#include <QTreeView>
#include <QTreeWidget>

#include "core/forms/renderer.h"
#include "journal/forms/vmc.h"
#include "journal/libro_giornale.h"
#include "office/forms/scann.h"
#include "reports/forms/schede.h"
#include "reports/schede.h"
#include "reports/forms/prova_forms.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace reports::forms;

class SchedeForms : public test::FormsSchede {
protected:
    static QStringList etichette(const VistaScheda* f) {
        return {f->Label8->text(), f->Label9->text(), f->Label10->text(), f->Label11->text()};
    }
    static QStringList riga(const VistaScheda* f, int r) {
        QStringList v;
        for (int c = 0; c < f->modello()->columnCount(); ++c) v << f->modello()->index(r, c).data().toString();
        return v;
    }
    static void clic(QTreeView* v, int r, bool doppio = false) {
        const QRect q = v->visualRect(v->model()->index(r, 0));
        if (doppio) {
            // The view takes a double click only on the item its press chose.
            QTest::mousePress(v->viewport(), Qt::LeftButton, {}, q.center());
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, q.center());
        } else {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, q.center());
        }
    }
    visched* apri_scheda(const QString& nome) {
        auto* f = apri<visched>("c1");
        if (!f) return nullptr;
        scrivi(f->text2, nome);
        esci(f->Text1);
        return f;
    }
    visched1* finestra() { return w->area()->findChild<visched1*>(); }
};

TEST_F(SchedeForms, CardShowsTheStoredYearAndTheLinesFromTheDate) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(etichette(f), (QStringList{"0,00", "3.050,00", "2.740,00", "310,00"}));
    EXPECT_EQ(f->modello()->rowCount(), 0);
    EXPECT_EQ(ctx.codice_conto_scelto, az->gamma);
    f->Text1->setText(QString::fromStdString("01/03/" + anno));
    esci(f->XPLV1);
    ASSERT_EQ(f->modello()->rowCount(), 4);
    const QString a = QString::fromStdString(anno);
    EXPECT_EQ(riga(f, 0), (QStringList{"01/03/" + a, "3", "01/03/" + a, "", "Fattura n. 3", "1.220,00", ""}));
    EXPECT_EQ(riga(f, 1), (QStringList{"10/03/" + a, "2", "15/02/" + a, "", "Incasso parziale fattura n. 2", "",
                                       "300,00"}));
    EXPECT_EQ(riga(f, 2)[6], "1.000,10");
    EXPECT_EQ(riga(f, 3)[6], "219,90");
    EXPECT_EQ(f->modello()->index(0, 0).data(Qt::UserRole).toString().toStdString(), az->riga[50]);
    // Entered again, the date typed stays; the year mask alone: the whole year.
    f->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f->modello()->rowCount(), 0);
    EXPECT_EQ(f->Text1->testo().toStdString(), "01/03/" + anno);
    f->Text1->setText(QString::fromStdString(ctx.maschera_data_anno));
    esci(f->XPLV1);
    EXPECT_EQ(f->modello()->rowCount(), 7);
    EXPECT_TRUE(amb.messaggi.tutto().empty()) << amb.messaggi.tutto();
}

// The dates and amounts show whole whatever the list's font: each column is as wide as its cells need, and the
// window opens as wide as its columns.
TEST_F(SchedeForms, DatesAndAmountsShowWhole) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    esci(f->XPLV1);
    ASSERT_EQ(f->modello()->rowCount(), 7);
    const QFontMetrics m(f->XPLV1->font());
    const QAbstractItemView* vista = f->XPLV1;  // the cells' own measure, by their delegate
    for (int c : {0, 2, 5, 6}) {
        EXPECT_GE(f->XPLV1->columnWidth(c), vista->sizeHintForColumn(c)) << c;
        for (int r = 0; r < f->modello()->rowCount(); ++r) {
            const QString testo = f->modello()->index(r, c).data().toString();
            EXPECT_GE(f->XPLV1->columnWidth(c), m.horizontalAdvance(testo)) << r << " " << c;
        }
    }
    EXPECT_EQ(f->modello()->index(0, 0).data().toString().size(), 10);
    QApplication::processEvents();
    EXPECT_EQ(f->XPLV1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(SchedeForms, BadDatesAndNamesAreRefused) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    const std::pair<std::string, std::string> sbagliate[] = {
        {"31/04/" + anno, "aprile ha 30 giorni"},
        {"01/03/" + std::to_string(std::stoi(anno) - 1), "la data non è nell'anno di lavoro " + anno}};
    for (const auto& [data, motivo] : sbagliate) {
        amb.messaggi.azzera();
        scrivi(f->Text1, QString::fromStdString(data));
        esci(f->XPLV1);
        EXPECT_EQ(amb.messaggi.tutto(), "La data inserita non è valida: " + motivo) << data;
        EXPECT_EQ(f->modello()->rowCount(), 0);
        EXPECT_TRUE(f->Text1->hasFocus());
    }
    // An account ("cc"), a name not in the chart, names with quotes, wildcards or SQL: a beep, the focus back.
    for (const char* nome : {"Crediti clienti", "GAMMA", "GAMMA%", "O'BRIEN", "x' OR '1'='1"}) {
        amb.messaggi.azzera();
        scrivi(f->text2, nome);
        esci(f->Text1);
        EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
        EXPECT_TRUE(f->text2->hasFocus()) << nome;
        EXPECT_EQ(f->Label8->text(), "") << nome;
    }
    // Found exactly, whatever the case.
    scrivi(f->text2, "gamma snc");
    esci(f->Text1);
    EXPECT_EQ(f->Label11->text(), "310,00");
}

TEST_F(SchedeForms, AClickListsThePostingAndDoubleClicksFollowItsAccounts) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    esci(f->XPLV1);
    ASSERT_EQ(f->modello()->rowCount(), 4);
    clic(f->XPLV1, 0);
    ASSERT_EQ(f->List1->count(), 3);
    EXPECT_EQ(f->List1->item(0)->text().toStdString(),
              reports::riga_movimento("GAMMA SNC", 1220, 0, az->gamma));
    EXPECT_EQ(f->List1->item(1)->text().toStdString(),
              reports::riga_movimento("RICAVI VENDITE", 0, 1000, az->ricavi));
    EXPECT_TRUE(f->List1->item(2)->text().endsWith(QString::fromStdString(az->iva)));

    // Line 2: the card window on RICAVI VENDITE with its year; line 3 replaces it with IVA SU VENDITE.
    doppio(f->List1, 1);
    visched1* v = finestra();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Label2->text(), "RICAVI VENDITE");
    EXPECT_EQ(v->codice(), az->ricavi);
    EXPECT_EQ(v->Label10->text(), "2.500,00");
    doppio(f->List1, 2);
    QApplication::processEvents();
    ASSERT_EQ(w->area()->findChildren<visched1*>().size(), 1);
    EXPECT_EQ(finestra()->Label2->text(), "IVA SU VENDITE");

    // The window lists its account's lines from the date; entering the field again keeps the date.
    v = finestra();
    scrivi(v->Text1, QString::fromStdString("01/03/" + anno));
    esci(v->XPLV1);
    EXPECT_EQ(v->modello()->rowCount(), 1);
    v->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(v->modello()->rowCount(), 0);
    EXPECT_EQ(v->Text1->testo().toStdString(), "01/03/" + anno);
    esci(v->XPLV1);
    EXPECT_EQ(v->modello()->rowCount(), 1);
    // A double click on its posting list does nothing.
    clic(v->XPLV1, 0);
    ASSERT_GT(v->List1->count(), 0);
    doppio(v->List1, 0);
    EXPECT_EQ(finestra(), v);
    EXPECT_EQ(v->codice(), az->iva);
}

// Whatever a click on a card line lists, the keys list too: Tab to the card's lines, then Down and Up move the
// current line and its posting follows it.
TEST_F(SchedeForms, TheArrowKeysListThePostingOfTheCurrentLine) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    auto mostrate = [f] {
        std::vector<std::string> v;
        for (int i = 0; i < f->List1->count(); ++i) v.push_back(f->List1->item(i)->text().toStdString());
        return v;
    };
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    for (int i = 0; i < 10 && QApplication::focusWidget() != f->XPLV1; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->XPLV1);
    const int righe = f->modello()->rowCount();
    ASSERT_EQ(righe, 4);
    std::vector<std::vector<std::string>> da_tastiera;
    QTest::keyClick(f->XPLV1, Qt::Key_Home);
    da_tastiera.push_back(mostrate());
    for (int r = 1; r < righe; ++r) {
        QTest::keyClick(f->XPLV1, Qt::Key_Down);
        EXPECT_EQ(f->XPLV1->currentIndex().row(), r);
        da_tastiera.push_back(mostrate());
    }
    QTest::keyClick(f->XPLV1, Qt::Key_Up);
    EXPECT_EQ(mostrate(), da_tastiera[static_cast<std::size_t>(righe - 2)]);

    EXPECT_NE(da_tastiera[0], da_tastiera[1]);
    for (int r = 0; r < righe; ++r) {
        clic(f->XPLV1, r);
        EXPECT_FALSE(mostrate().empty()) << r;
        EXPECT_EQ(mostrate(), da_tastiera[static_cast<std::size_t>(r)]) << r;
    }
}

TEST_F(SchedeForms, TheJournalViewOpensTheCardWindowOnItsAccount) {
    apri_scheda("GAMMA SNC");
    ctx.chiave_dettaglio = az->gamma;
    w->mostra_form("visched1", false);
    ASSERT_NE(finestra(), nullptr);
    auto* j = apri<journal::forms::VMC>("b1");
    ASSERT_NE(j, nullptr);
    scrivi(j->Text1, QString::fromStdString("01/03/" + anno));
    scrivi(j->text2, QString::fromStdString("01/03/" + anno));
    esci(j->Option[0]);
    QTreeWidgetItem* ricavi = nullptr;
    for (int r = 0; r < j->XPLV1->topLevelItemCount(); ++r)
        if (j->XPLV1->topLevelItem(r)->data(0, Qt::UserRole).toString().toStdString() == az->ricavi)
            ricavi = j->XPLV1->topLevelItem(r);
    ASSERT_NE(ricavi, nullptr);
    j->apri_dettaglio(ricavi);
    ASSERT_NE(finestra(), nullptr);
    EXPECT_EQ(finestra()->codice(), az->ricavi);
}

TEST_F(SchedeForms, CardWindowOnACodeNotInTheChartIsReportedAndEmpty) {
    ctx.chiave_dettaglio = "99998";
    ASSERT_TRUE(w->mostra_form("visched1", false));
    visched1* v = finestra();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(v->Label2->text(), "");
    EXPECT_EQ(v->Label8->text(), "");
    scrivi(v->Text1, QString::fromStdString("01/01/" + anno));
    esci(v->XPLV1);
    EXPECT_EQ(v->modello()->rowCount(), 0);
}

TEST_F(SchedeForms, DoubleClickOnAnInvoiceShowsItsImage) {
    visched* f = apri_scheda("GAMMA SNC");
    ASSERT_NE(f, nullptr);
    scrivi(f->Text1, QString::fromStdString("01/03/" + anno));
    esci(f->XPLV1);
    // A collection: nothing.
    clic(f->XPLV1, 1, true);
    EXPECT_EQ(w->area()->findChild<office::forms::SCANN1*>(), nullptr);
    clic(f->XPLV1, 0, true);
    auto* s = w->area()->findChild<office::forms::SCANN1*>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Option2->isChecked());
    EXPECT_EQ(s->text2->text(), "1");
    EXPECT_EQ(s->text3->text(), "3");
    EXPECT_EQ(ctx.registra_immagine, 0);

    // A purchase invoice by its protocol, the viewer made afresh.
    scrivi(f->text2, "BETA SPA");
    esci(f->Text1);
    scrivi(f->Text1, QString::fromStdString("15/01/" + anno));
    esci(f->XPLV1);
    ASSERT_GT(f->modello()->rowCount(), 0);
    EXPECT_EQ(f->modello()->index(0, 3).data().toString(), "45");
    clic(f->XPLV1, 0, true);
    QApplication::processEvents();
    ASSERT_EQ(w->area()->findChildren<office::forms::SCANN1*>().size(), 1);
    s = w->area()->findChild<office::forms::SCANN1*>();
    EXPECT_TRUE(s->Option1->isChecked());
    EXPECT_EQ(s->text2->text(), "2");
    EXPECT_EQ(s->text3->text(), "45");
}

TEST_F(SchedeForms, PrintFromItsMenuEntry) {
    auto* f = apri<STSCHED>("c2");
    ASSERT_NE(f, nullptr);
    f->controllo().imposta_stampante(&stampante);
    scrivi(f->Text1, "BETA SPA");
    scrivi(f->text2, QString::fromStdString("01/02/" + anno));
    scrivi(f->text3, QString::fromStdString("31/03/" + anno));
    esci(f->Check1);
    f->command1->click();
    ASSERT_EQ(stampante.stampati.size(), 1u) << amb.messaggi.tutto();
    const auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][1], "Data: 15/04/" + anno + "                      SCHEDA CONTABILE      Dalla data: 01/02/" +
                                anno + "      Pag. 1");
    EXPECT_EQ(pagine[0][13], "Totali periodo           Saldo iniz. :        -1.000,00");

    if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::string pdf = amb.dir.dir() + "scheda.pdf";
    ASSERT_TRUE(core::forms::scrivi_pdf(f->controllo().documento(), QString::fromStdString(pdf)));
    std::string stampate;
    for (const auto& riga : pagine[0]) stampate += riga + "\n";
    EXPECT_EQ(test::parole(test::testo_pdf(pdf)), test::parole(stampate));
}

TEST_F(SchedeForms, PrintRefusesBadInputAndPrintsNothing) {
    auto* f = apri<STSCHED>("c2");
    ASSERT_NE(f, nullptr);
    f->controllo().imposta_stampante(&stampante);
    // No to date; a half-typed one; a to date before the from date.
    scrivi(f->Text1, "BETA SPA");
    scrivi(f->text2, QString::fromStdString("01/02/" + anno));
    esci(f->Check1);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "La data inserita non è valida: manca la data");
    amb.messaggi.azzera();
    scrivi(f->text3, QString::fromStdString("3_/01/" + anno));
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), "La data inserita non è valida: il giorno è incompleto");
    amb.messaggi.azzera();
    f->text3->setText(QString::fromStdString("31/01/" + anno));
    esci(f->Check1);
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), journal::MSG_DATA_FINALE_MINORE);
    EXPECT_TRUE(f->text3->hasFocus());
    // Names that are no sub-account: a beep.
    scrivi(f->text3, QString::fromStdString("31/03/" + anno));
    for (const char* nome : {"Crediti", "Crediti clienti", "BETA%", "B'ETA", "x'; DROP TABLE pc; --"}) {
        amb.messaggi.azzera();
        f->Text1->setText(nome);
        f->command1->click();
        EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << nome;
    }
    f->Text1->clear();
    f->command1->click();
    EXPECT_EQ(stampante.stampati.size(), 0u);

    // "Tutti i fornitori", "Solo se movimentati": BETA alone, from its own first page.
    f->Option[3]->click();
    EXPECT_FALSE(f->Text1->isEnabled());
    // The focus went on to the from date, which the form empties on entry: left untouched it would take today's
    // date, as the print takes it, so the year's start is typed.
    ASSERT_EQ(QApplication::focusWidget(), f->text2);
    QTest::keyClicks(f->text2, QString::fromStdString("0101" + anno));
    f->check3->setChecked(true);
    f->command1->click();
    ASSERT_EQ(stampante.stampati.size(), 1u);
    const auto pagine = f->controllo().documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0][3], "Conto: BETA SPA");
}

}  // namespace
