/*
 * Shows the customers or suppliers that have a phone number and hands the same rows to the
 * spreadsheet. The constructor and each click on the two radio buttons run riempi(), which reads
 * the chart again and rebuilds the list. copia() does not go back to the chart: it takes the rows
 * from the list cells, so both methods depend on the same cell order.
 */
#include "contacts/forms/rubrica.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "contacts/liste.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/forms/twips.h"
#include "core/print/foglio_export.h"
#include "office/foglio.h"
#include "office/forms/foglio.h"

namespace contacts::forms {

using core::forms::px;

RUBRICA::RUBRICA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("RUBRICA");
    setWindowTitle("Rubrica");
    Option1 = new QRadioButton("Clienti", this);
    Option1->setObjectName("Option1");
    Option1->setGeometry(px(240), px(240), px(1000), px(300));
    Option1->setChecked(true);
    Option2 = new QRadioButton("Fornitori", this);
    Option2->setObjectName("Option2");
    Option2->setGeometry(px(1320), px(240), px(1200), px(300));
    Command1 = core::forms::pulsante(this, "Copia nel foglio el.", "Command1");
    Command1->setGeometry(px(8880), px(180), px(2100), px(375));
    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName("XPLV1");
    XPLV1->setGeometry(px(240), px(720), px(10740), px(3135));
    XPLV1->setFont(QFont("Courier New", 9));
    XPLV1->setRootIsDecorated(false);
    XPLV1->setSortingEnabled(false);
    XPLV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    XPLV1->setSelectionMode(QAbstractItemView::SingleSelection);
    XPLV1->setStyleSheet("QTreeWidget::item:selected { background: silver; color: black; }");
    XPLV1->header()->setSectionsClickable(false);
    QStringList intestazioni;
    for (const char* t : INTESTAZIONI_RUBRICA) intestazioni << QString::fromUtf8(t);
    XPLV1->setHeaderLabels(intestazioni);
    // The widths keep their proportions 240 : 130 : 130 : 210 : 210 : 130.
    const int larghezze[] = {240, 130, 130, 210, 210, 130};
    // The six proportions add up to 1050 and the list is 10740 twips wide, so the first column
    // gets 240 * 10740 / 1050 = 2454 twips before the change to pixels. The product comes first
    // because 240 / 1050 in integers is 0.
    for (int c = 0; c < 6; ++c) XPLV1->setColumnWidth(c, larghezze[c] * 10740 / 1050 / core::forms::TWIP_PER_PIXEL);
    setFixedSize(px(11220), px(4200));

    connect(Option1, &QRadioButton::clicked, this, &RUBRICA::riempi);
    connect(Option2, &QRadioButton::clicked, this, &RUBRICA::riempi);
    connect(Command1, &QPushButton::clicked, this, &RUBRICA::copia);
    // setChecked() does not emit clicked, so the first list has to be filled here.
    riempi();
}

void RUBRICA::riempi() {
    core::forms::CursoreAttesa attesa;
    // Drops the rows but keeps the header labels set by the constructor.
    XPLV1->clear();
    for (const RigaRubrica& r :
         rubrica(ctx_, Option2->isChecked() ? accounts::TipoParte::Fornitore : accounts::TipoParte::Cliente)) {
        QStringList celle;
        for (const std::string* t : {&r.nominativo, &r.telefono, &r.cellulare, &r.citta, &r.indirizzo, &r.fax})
            celle << QString::fromStdString(*t);
        XPLV1->addTopLevelItem(new QTreeWidgetItem(celle));
    }
}

void RUBRICA::copia() {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    // The sheet gets what the list shows.
    std::vector<RigaRubrica> righe;
    for (int i = 0; i < XPLV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = XPLV1->topLevelItem(i);
        auto t = [it](int c) { return it->text(c).toStdString(); };
        // Filled by position: the order must stay that of the fields of RigaRubrica and of the
        // cells riempi() writes.
        righe.push_back({t(0), t(1), t(2), t(3), t(4), t(5)});
    }
    core::forms::CursoreAttesa attesa;
    // Qt does not support exceptions that leave a slot, so a std::exception from the export ends
    // here.
    try {
        // A changed sheet the user kept is left as it is.
        if (core::Foglio* g = core::inizia_esportazione(ctx_, *finestra)) {
            if (auto* f = dynamic_cast<office::FoglioCalcolo*>(g)) carica_rubrica_foglio(*f, righe);
            core::concludi_esportazione(ctx_, *finestra, *office::forms::Foglio::avviatore());
        }
    } catch (const std::exception&) {
    }
}

void RUBRICA::keyPressEvent(QKeyEvent* e) {
    // Esc is consumed here; other keys go on to the base class.
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace contacts::forms
