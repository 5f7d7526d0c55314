/*
 * Shows the withholding entries between two dates as a table, with the total withheld below it.
 * Leaving the end date loads the table; leaving the start date only checks it, so a changed start
 * date takes effect when the end date is left again. Headings, widths and alignments come from
 * colonne_visualizzazione(), and the loader fills the cells by the same index, so the column
 * descriptions and the row texts must keep the same order and number.
 */
#include "withholding/forms/visra.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/misure.h"
#include "withholding/elenco.h"
#include "withholding/forms/campi.h"

namespace withholding::forms {

namespace {

// Code 0 aligns left and every other code right; code 2 also gets the amount column treatment in
// the constructor.
Qt::Alignment allineamento(int codice) {
    return codice == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
}

}  // namespace

VISRA::VISRA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VISRA");
    setWindowTitle("Visualizzazione registrazioni ritenute d'acconto");
    Text1 = campo_data_oggi(ctx_, this, "Text1", [this] {
        std::string data = Text1->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });
    // The end date goes through no check: a text that is no date only narrows the list.
    text2 = campo_data_oggi(
        ctx_, this, "text2",
        [this] {
            // By now an untouched end date has been replaced by today's date, whatever the working
            // year, because the last argument is false. The handler accepts any text, so the focus
            // is never held here.
            carica_registrazioni_ritenute();
            return true;
        },
        false);
    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName("XPLV1");
    XPLV1->setRootIsDecorated(false);
    XPLV1->setColumnCount(COLONNE_VISUALIZZAZIONE);
    QStringList intestazioni;
    for (const ColonnaVisualizzazione& c : colonne_visualizzazione()) intestazioni << QString::fromUtf8(c.intestazione);
    XPLV1->setHeaderLabels(intestazioni);
    for (int i = 0; i < COLONNE_VISUALIZZAZIONE; ++i) {
        const ColonnaVisualizzazione& c = colonne_visualizzazione()[static_cast<std::size_t>(i)];
        XPLV1->setColumnWidth(i, c.larghezza);
        if (c.allineamento == 2) core::forms::adatta_colonna_importo(XPLV1, i);
        XPLV1->headerItem()->setTextAlignment(i, allineamento(c.allineamento));
    }
    // Comes after the loop, since the column widths are settled only then.
    core::forms::adatta_alle_colonne(XPLV1);
    auto* Label2 = new QLabel("Totale rit.acconto:", this);
    Label2->setObjectName("Label2");
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Dalla data:", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("Alla data:", this), 0, 2);
    g->addWidget(text2, 0, 3);
    g->setColumnStretch(4, 1);
    auto* piede = new QHBoxLayout;
    piede->addStretch();
    piede->addWidget(Label2);
    piede->addWidget(Label3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(XPLV1, 1);
    l->addLayout(piede);

    Text1->imposta_testo(QString::fromStdString(ctx_.inizio_anno));
    // Left empty, the end date counts as untouched and takes today's date when the user leaves it;
    // the constructor itself loads no entries.
    text2->svuota();
    resize(1100, 500);
    core::forms::cresci_al_minimo(this);
    Text1->setFocus();
}

void VISRA::carica_registrazioni_ritenute() {
    core::forms::CursoreAttesa attesa;
    // Old rows and total go before the read, so that a failed one leaves both empty and not the
    // figures of an earlier range beside the new dates.
    XPLV1->clear();
    Label3->clear();
    auto v = registrazioni_ritenute(ctx_, core::data_a_chiave(Text1->testo().toStdString()),
                                    core::data_a_chiave(text2->testo().toStdString()));
    attesa.fine();
    if (!v) return;
    // The items are built without a parent and added in one call, which hands their ownership to
    // the tree.
    QList<QTreeWidgetItem*> righe;
    for (const auto& r : v->righe) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < COLONNE_VISUALIZZAZIONE; ++i) {
            item->setText(i, QString::fromStdString(r[static_cast<std::size_t>(i)]));
            item->setTextAlignment(i, allineamento(colonne_visualizzazione()[static_cast<std::size_t>(i)].allineamento));
        }
        righe << item;
    }
    XPLV1->addTopLevelItems(righe);
    // The total comes with the result of the read; it is not added up from the formatted cells.
    Label3->setText(QString::fromStdString(v->totale.formatta()));
}

void VISRA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // A plain QWidget, unlike a QDialog, does not close on Escape by itself. The event ends
        // here and is not passed to the base class.
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace withholding::forms
