/*
 * Lists the journal lines between two dates, filtered by the checked radio button, and opens the
 * account detail of a chosen row. Clicking a radio button or leaving the end date first passes
 * both dates through data_rifiutata(), and riempi_elenco() reads the journal only once they are
 * accepted. Each row carries its account code out of sight for apri_dettaglio(). The start date of
 * the last fill is remembered, so that leaving a changed start date empties the list.
 */
#include "journal/forms/vmc.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/store/file_dati.h"
#include "core/forms/chiusura.h"
#include "core/forms/misure.h"
#include "core/forms/principale.h"
#include "core/forms/scelta.h"
#include "journal/forms/date_anno.h"
#include "journal/vista.h"

namespace journal::forms {

namespace {

struct Opzione {
    const char* titolo;
    const char* filtro;
};
// Entry i belongs to Option[i]: the constructor takes the title from here and filtro() the filter,
// so the order and the count of nine must match that array.
constexpr std::array<Opzione, 9> OPZIONI{{{"Tutti", FILTRO_TUTTE_LE_CAUSALI},
                                          {"Fattura vendita", "fv"},
                                          {"Fattura acquisto", "fa"},
                                          {"Nota credito forn.", "ca"},
                                          {"Nota cred. cliente", "cv"},
                                          {"Incasso fattura", "if"},
                                          {"Pagamento fattura", "pf"},
                                          {"Corrispettivo", "co"},
                                          {"Mov. generico", "mg"}}};

struct Colonna {
    const char* titolo;
    int larghezza;
    bool sinistra;
    const char* campione;  // what the column must show whole in the list's font ("" none)
};
// In the order of RigaVista::colonne: riempi_elenco() uses the same index for both, so a row may
// not have more cells than there are entries here.
constexpr std::array<Colonna, 8> COLONNE{{{"Data", 75, true, "00/00/0000"},
                                          {"N. doc.", 120, true, ""},
                                          {"Data doc.", 75, true, "00/00/0000"},
                                          {"Prot.", 50, false, ""},
                                          {"Descrizione", 230, true, ""},
                                          {"Sottoconto", 230, true, ""},
                                          {"Dare", 80, false, core::forms::CAMPIONE_IMPORTO},
                                          {"Avere", 80, false, core::forms::CAMPIONE_IMPORTO}}};

constexpr const char* FORM_DETTAGLIO = "visched1";

}  // namespace

VMC::VMC(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VMC");
    setWindowTitle("Prima Nota");
    // The list shows the dates it was made from: a start date changed and left empties it, as entering the end
    // date does.
    Text1 = campo_data_anno(ctx, this, "Text1", [&ctx] { return core::oggi_se_nell_anno_di_lavoro(ctx); }, [this] {
        // With rows made from "20240101", leaving the field at 01/02/2024 clears them. Returning
        // true in either case lets the focus go; the date itself is checked later, by
        // data_rifiutata().
        if (chiave_campo(Text1) != elencata_dal_) XPLV1->clear();
        return true;
    });
    Text1->imposta_nome("Dalla data");
    text2 = campo_data_anno(
        ctx, this, "text2", [&ctx] { return ctx.data_oggi; }, [this] { return lascia_alla_data(); },
        [this] { XPLV1->clear(); });
    text2->imposta_nome("Alla data");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Dalla data:", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("Alla data:", this), 0, 2);
    g->addWidget(text2, 0, 3);
    auto* opzioni = new QGridLayout;
    for (std::size_t i = 0; i < Option.size(); ++i) {
        Option[i] = new QRadioButton(OPZIONI[i].titolo, this);
        Option[i]->setObjectName(QString("Option%1").arg(i + 1));
        // Fills downwards, three to a column: i = 4 lands in row 1, column 1.
        opzioni->addWidget(Option[i], static_cast<int>(i % 3), static_cast<int>(i / 3));
        // clicked also fires on the button already checked, so clicking it again reads the list
        // anew.
        connect(Option[i], &QRadioButton::clicked, this, [this] { elenca_movimenti(); });
    }
    // setChecked() emits toggled but not clicked, so this default starts no listing. It must not,
    // as XPLV1 is created only below.
    Option[0]->setChecked(true);
    g->addLayout(opzioni, 1, 0, 1, 4);

    XPLV1 = new QTreeWidget(this);
    XPLV1->setObjectName("XPLV1");
    XPLV1->setRootIsDecorated(false);
    // Rows stay in the order journal::elenca_movimenti returns them.
    XPLV1->setSortingEnabled(false);
    XPLV1->setUniformRowHeights(true);
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    // Set before the columns are fitted below, since their samples must show whole in this font.
    XPLV1->setFont(f);
    XPLV1->header()->setFont(f);
    // prepara_colonne
    XPLV1->setColumnCount(static_cast<int>(COLONNE.size()));
    QStringList titoli;
    for (const auto& c : COLONNE) titoli << c.titolo;
    XPLV1->setHeaderLabels(titoli);
    for (std::size_t i = 0; i < COLONNE.size(); ++i) {
        const int c = static_cast<int>(i);
        XPLV1->setColumnWidth(c, COLONNE[i].larghezza);
        core::forms::adatta_colonna(XPLV1, c, QString::fromUtf8(COLONNE[i].campione));
        if (!COLONNE[i].sinistra) XPLV1->headerItem()->setTextAlignment(c, Qt::AlignRight);
    }
    core::forms::adatta_alle_colonne(XPLV1);
    g->addWidget(XPLV1, 2, 0, 1, 4);
    core::forms::alla_scelta(XPLV1, [this](QTreeWidgetItem* r) { apri_dettaglio(r); });
    resize(1000, 600);
    core::forms::cresci_al_minimo(this);  // as wide as the columns
}

// The buttons share one parent, so Qt keeps at most one checked; with none checked no type is
// filtered out.
std::string VMC::filtro() const {
    for (std::size_t i = 0; i < Option.size(); ++i)
        if (Option[i]->isChecked()) return OPZIONI[i].filtro;
    return FILTRO_TUTTE_LE_CAUSALI;
}

// May rewrite the fields as well as check them. Both dates must pass before their keys are
// compared; the keys are "yyyymmdd", so text order is date order. An end date before the start is
// raised to it, not refused: 15/03/2024 to 10/03/2024 becomes 15/03/2024 for both.
core::forms::CampoData* VMC::data_rifiutata() {
    if (Text1->intatta()) Text1->setText(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    if (text2->intatta()) text2->setText(QString::fromStdString(ctx_.data_oggi));
    if (!controlla_campo(Text1, core::forms::ControlloData::esercizio)) return Text1;
    // Checked before it is compared: a date that is none is refused for what it is, never replaced.
    if (!controlla_campo(text2, core::forms::ControlloData::generale)) return text2;
    if (chiave_campo(text2) < chiave_campo(Text1)) text2->setText(Text1->testo());
    return nullptr;
}

bool VMC::lascia_alla_data() {
    // The qualified name is needed, since the member hides the function of the same name. The
    // dates are checked before the call, as its argument, and the fill is handed over as a
    // callback.
    return journal::forms::lascia_alla_data(Text1, text2, data_rifiutata(), [this] { riempi_elenco(); });
}

bool VMC::elenca_movimenti() {
    // A refused date gets the focus and the journal is not read.
    if (core::forms::CampoData* rifiutata = data_rifiutata()) {
        rifiutata->setFocus(Qt::OtherFocusReason);
        return false;
    }
    riempi_elenco();
    return true;
}

// Expects dates that data_rifiutata() has accepted; it checks nothing itself.
void VMC::riempi_elenco() {
    const std::string dalla = chiave_campo(Text1);
    core::forms::CursoreAttesa attesa;
    // Painting stays off until the end of the method, so a return added in between would have to
    // turn it on again.
    XPLV1->setUpdatesEnabled(false);
    XPLV1->clear();
    QList<QTreeWidgetItem*> righe;
    for (const RigaVista& r : journal::elenca_movimenti(ctx_, dalla, chiave_campo(text2), filtro())) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t i = 0; i < r.colonne.size(); ++i) {
            item->setText(static_cast<int>(i), QString::fromStdString(r.colonne[i]));
            if (!COLONNE[i].sinistra) item->setTextAlignment(static_cast<int>(i), Qt::AlignRight | Qt::AlignVCenter);
        }
        // The account code is in no column of its own; apri_dettaglio() reads it back from this
        // role of column 0.
        item->setData(0, Qt::UserRole, QString::fromStdString(r.codice_conto));
        righe << item;
    }
    // The tree takes ownership of the items here, and the clear() of the next fill deletes them.
    XPLV1->addTopLevelItems(righe);
    elencata_dal_ = dalla;
    XPLV1->setUpdatesEnabled(true);
}

void VMC::apri_dettaglio(QTreeWidgetItem* riga) {
    if (!riga) return;
    const std::string codice = riga->data(0, Qt::UserRole).toString().toStdString();
    if (codice.empty()) return;
    core::RecPianoConti conto;
    // The account is read only to make sure it exists: on any other status there is a beep and
    // chiave_dettaglio keeps its former value.
    if (ctx_.hnd_pc.leggi_uguale(codice, conto) != core::STATO_OK) {
        ctx_.beep();
        return;
    }
    // Must be set before the detail window is shown, which takes its account from it while
    // loading.
    ctx_.chiave_dettaglio = codice;
    // The detail window reads its account when it loads: an open one is closed first.
    core::forms::chiudi_form_aperta(FORM_DETTAGLIO);
    auto* p = core::forms::principale();
    // The message covers both a missing main window and one that could not show the form.
    if (!p || !p->mostra_form(FORM_DETTAGLIO, false))
        ctx_.messaggio("La scheda del conto non è ancora disponibile", core::MSG_INFORMAZIONE, "");
}

void VMC::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace journal::forms
