/*
 * Lists the deferred VAT items from a given date, one row per item, and copies what is on show
 * into the spreadsheet. One class serves sales and purchases: the side handed to the constructor
 * picks the titles, the columns and the archive read. The constructor ties the date and the three
 * options to elenca and then runs it once, so the window opens already filled. The copy takes its
 * cells from the list itself and does not read the archive again, so it holds what the last elenca
 * showed.
 */
#include "vat/forms/visivas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/misure.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "core/print/foglio_export.h"
#include "office/foglio.h"
#include "office/forms/foglio.h"
#include "vat/forms/liste_sospese.h"

namespace vat::forms {

namespace {

// A fixed bound for adatta_colonne after the copy; it does not follow the list, which has eight
// columns for sales and seven for purchases.
constexpr int COLONNE_ADATTATE = 13;

// The codes come from colonne_situazione: 1 is right (amounts), 2 is centre ("Reg"), and 0 or any
// other value is left.
Qt::Alignment allineamento(int a) {
    return a == 1 ? Qt::AlignRight | Qt::AlignVCenter : a == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

// The hourglass while a list is built or copied, back to the default whatever way the step ends.
}  // namespace

VISIVAS::VISIVAS(core::Contesto& ctx, QWidget* parent) : VISIVAS(ctx, sospese_vendite(), parent) {}

// The side is kept by reference, so it must outlive the window; sospese_vendite and
// sospese_acquisti return static objects, which do.
VISIVAS::VISIVAS(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent)
    : QWidget(parent), ctx_(ctx), lato_(lato) {
    setObjectName(lato_.fornitori ? "VISIVASF" : "VISIVAS");
    setWindowTitle(lato_.fornitori ? "Situazione Iva a detraibilità differita"
                                   : "Situazione Iva ad esigibilità differita");

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Option1 = new QRadioButton("Tutte", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Sospese", this);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton(lato_.fornitori ? "Pagate" : "Incassate", this);
    Option3->setObjectName("Option3");
    // Set before the options are wired further down, so this first choice starts no listing of its
    // own.
    Option2->setChecked(true);
    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName("XPLV1");
    XPLV1->setRootIsDecorated(false);
    const auto& colonne = colonne_situazione(lato_);
    XPLV1->setColumnCount(static_cast<int>(colonne.size()));
    QStringList intestazioni;
    for (const ColonnaSituazione& c : colonne) intestazioni << QString::fromUtf8(c.intestazione);
    XPLV1->setHeaderLabels(intestazioni);
    for (int i = 0; i < XPLV1->columnCount(); ++i) {
        const ColonnaSituazione& c = colonne[static_cast<std::size_t>(i)];
        XPLV1->setColumnWidth(i, c.larghezza);
        XPLV1->headerItem()->setTextAlignment(i, allineamento(c.allineamento));
    }
    // The VAT and the total stand before the last column, the mark of an item collected or paid.
    for (int i : {XPLV1->columnCount() - 3, XPLV1->columnCount() - 2}) core::forms::adatta_colonna_importo(XPLV1, i);
    core::forms::adatta_alle_colonne(XPLV1);
    command1 = core::forms::pulsante(this, "Copia nel foglio el.", "command1");
    connect(command1, &QPushButton::clicked, this, &VISIVAS::copia_situazione_nel_foglio);
    imposta_dalla_data(ctx_, Text1, {Option1, Option2, Option3}, [this] { elenca(); });

    auto* testata = new QHBoxLayout;
    testata->addWidget(etichetta_fissa(this, "Dalla data:", "Label1"));
    testata->addWidget(Text1);
    testata->addWidget(Option1);
    testata->addWidget(Option2);
    testata->addWidget(Option3);
    testata->addStretch();
    testata->addWidget(command1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addWidget(XPLV1, 1);

    // The opening date is the first of January of the year before the working one: with "2024" the
    // list starts from 01/01/2023.
    const int anno = std::atoi(ctx_.anno_lavoro.c_str());
    Text1->imposta_testo(QString("01/01/%1").arg(anno - 1));
    elenca();
}

// Open items are the fallback, so they are also the answer if no option is checked. Incassate
// stands for the paid items when the side is purchases.
FiltroSituazione VISIVAS::filtro() const {
    if (Option1->isChecked()) return FiltroSituazione::Tutte;
    if (Option3->isChecked()) return FiltroSituazione::Incassate;
    return FiltroSituazione::Sospese;
}

void VISIVAS::elenca() {
    // A date emptied, untouched or still the bare mask is replaced before it is turned into a key,
    // and the field then shows the date really used.
    if (Text1->svuotata() || Text1->intatta() || Text1->testo() == "__/__/____")
        Text1->imposta_testo(QString::fromStdString(ctx_.inizio_anno));
    core::forms::CursoreAttesa attesa;
    // Painting stays off while the rows are replaced; every path from here has to reach the call
    // that turns it on again.
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    // The items have no parent yet: this function owns them until addTopLevelItems hands them to
    // the tree.
    QList<QTreeWidgetItem*> righe;
    const auto& colonne = colonne_situazione(lato_);
    // Rows become items as they are read: no list of the whole file is kept beside what is shown.
    const bool letta = scorri_situazione_iva_sospesa(
        ctx_, core::data_a_chiave(Text1->testo().toStdString()), filtro(), lato_, [&](const RigaSituazione& r) {
            auto* item = new QTreeWidgetItem;
            for (std::size_t i = 0; i < colonne.size(); ++i) {
                item->setText(static_cast<int>(i), QString::fromStdString(r[i]));
                item->setTextAlignment(static_cast<int>(i), allineamento(colonne[i].allineamento));
            }
            righe << item;
        });
    // After a failed read the rows already built are deleted, as nothing else owns them, and the
    // list is left empty rather than cut short.
    if (!letta) {
        qDeleteAll(righe);
        righe.clear();
    }
    XPLV1->addTopLevelItems(righe);
    XPLV1->setUpdatesEnabled(true);
}

void VISIVAS::copia_situazione_nel_foglio() {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    core::forms::CursoreAttesa attesa;
    try {
        core::Foglio* g = core::inizia_esportazione(ctx_, *finestra);
        if (!g) return;  // a changed sheet the user kept is left as it is
        // Cells are written only into a FoglioCalcolo; the export is concluded below in either
        // case.
        if (auto* f = dynamic_cast<office::FoglioCalcolo*>(g)) {
            // Every cell goes as text, amounts too, as the list shows it.
            const int colonne = XPLV1->columnCount();
            for (int c = 0; c < colonne; ++c)
                f->imposta_testo(1, c + 1, XPLV1->headerItem()->text(c).toStdString());
            const int n = XPLV1->topLevelItemCount();
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < colonne; ++c) {
                    // Row 1 of the sheet holds the headings and the sheet counts from 1, so list
                    // row 0 goes to sheet row 2. Empty cells are skipped.
                    const std::string t = XPLV1->topLevelItem(r)->text(c).toStdString();
                    if (!t.empty()) f->imposta_testo(r + 2, c + 1, t);
                }
            f->adatta_colonne({1, 1, n + 1, COLONNE_ADATTATE});
            f->imposta_cella_attiva(1, 1);
        }
        core::concludi_esportazione(ctx_, *finestra, *office::forms::Foglio::avviatore());
    } catch (const std::exception&) {
    }
}

void VISIVAS::keyPressEvent(QKeyEvent* e) {
    // Esc is used up here; any other key goes on to the base class.
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace vat::forms
