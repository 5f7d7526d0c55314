/*
 * Shows one chart entry, found by its description, with its amounts and the names of the entries
 * above it. The search hook of Text1 and the end of editing both lead to mostra_voce(), which
 * empties the labels, looks the entry up and refills them. The owners are found by further reads
 * of ctx_.hnd_pc, using the codes stored in the entry. Nothing is written to the chart.
 */
#include "accounts/forms/vispc.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/valuta.h"

namespace accounts::forms {

namespace {
QLabel* etichetta(QWidget* padre, const char* nome, const char* testo = "") {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}
// Amounts go through Valuta, so they are formatted by its rules and not as raw doubles.
QString importo(double v) { return QString::fromStdString(core::Valuta::da_double(v).formatta()); }
}  // namespace

VISPC::VISPC(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VISPC");
    setWindowTitle("Piano dei Conti");
    Text1 = new core::forms::CampoConto(ctx_, campo_tutte(), this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    Label15 = etichetta(this, "Label15");
    Label16 = etichetta(this, "Label16");
    Label17 = etichetta(this, "Label17");
    Label18 = etichetta(this, "Label18");
    Label4 = etichetta(this, "Label4");
    Label2 = etichetta(this, "Label2", "Conto:");
    Label3 = etichetta(this, "Label3");

    auto* g = new QGridLayout(this);
    int riga = 0;
    // Puts a caption and its field on one grid row, then moves to the next: the first call fills
    // cells (0,0) and (0,1) and leaves riga at 1.
    auto aggiungi = [&](QWidget* a, QWidget* b) {
        g->addWidget(a, riga, 0);
        g->addWidget(b, riga++, 1);
    };
    aggiungi(etichetta(this, "Label1", "Descrizione "), Text1);
    aggiungi(etichetta(this, "Label6", "Saldo iniziale:"), Label15);
    aggiungi(etichetta(this, "Label7", "Prog. Dare:"), Label16);
    aggiungi(etichetta(this, "Label8", "Prog. Avere:"), Label17);
    aggiungi(etichetta(this, "Label9", "Saldo finale:"), Label18);
    aggiungi(etichetta(this, "Label19", "Mastro:"), Label4);
    aggiungi(Label2, Label3);

    Text1->imposta_dopo_ricerca([this] { mostra_voce(); });
    // editingFinished comes with Enter or the loss of focus, which covers a description typed in
    // full without the search.
    connect(Text1, &QLineEdit::editingFinished, this, &VISPC::mostra_voce);
}

void VISPC::mostra_voce() {
    core::forms::pulisci_barra_stato();
    // The labels are emptied before the look-up, so an unknown description never leaves the
    // previous entry's figures on view. Label2 is left out because its caption is fixed and only
    // its visibility changes.
    for (auto* l : {Label15, Label16, Label17, Label18, Label3, Label4}) l->clear();
    const std::string testo = Text1->text().toStdString();
    if (testo.empty()) return;
    auto v = cerca_voce(ctx_, testo);
    if (!v) {
        ctx_.beep();
        return;
    }
    const core::RecPianoConti r = v->voce;
    Label15->setText(importo(r.saldo_iniziale));
    Label16->setText(importo(r.progressivo_dare));
    Label17->setText(importo(r.progressivo_avere));
    Label18->setText(importo(r.saldo_finale));
    // Owners are read by code; one that cannot be read is reported and its label stays empty.
    auto descrizione_di = [&](const std::string& codice, int posizione) -> QString {
        core::RecPianoConti o;
        // The position passed in only tells the error report which of the owner reads failed.
        int s = ctx_.hnd_pc.leggi_uguale(codice, o);
        if (s != core::STATO_OK) {
            core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI, posizione);
            return {};
        }
        return QString::fromStdString(o.descrizione);
    };
    // Every type other than mastro and conto is treated as lying below a conto, and so has two
    // owners to show.
    const bool sotto = r.tipo_conto != TIPO_MASTRO && r.tipo_conto != TIPO_CONTO;
    if (r.tipo_conto == TIPO_MASTRO) {
        // A mastro has no owner, so its nature takes the place of the name; a nature that is
        // neither of the two shows nothing.
        Label4->setText(r.natura == NATURA_PATRIMONIALE ? "patrimoniale" : r.natura == NATURA_ECONOMICA ? "economico" : "");
    } else {
        Label4->setText(descrizione_di(r.codice_mastro, sotto ? 197 : 196));
    }
    if (sotto) Label3->setText(descrizione_di(r.codice_conto, 198));
    // For a mastro or a conto the whole row is hidden, caption included, since there is no conto
    // above to name.
    Label2->setVisible(sotto);
    Label3->setVisible(sotto);
}

void VISPC::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Messages left in the status bar by this window are removed when it closes.
void VISPC::closeEvent(QCloseEvent* e) {
    core::forms::pulisci_barra_stato();
    QWidget::closeEvent(e);
}

}  // namespace accounts::forms
