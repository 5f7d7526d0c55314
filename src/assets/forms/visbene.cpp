/*
 * Shows one asset and its plan in labels and a display grid, with text17 as the only entry field.
 * Both ways of naming an asset, the F5 pop-up and leaving the field, end in mostra_bene(), which
 * looks it up, fills the labels and the grid and empties the field. A failed lookup returns before
 * any label is touched, so the asset shown before stays on screen. Esc closes the form.
 */
#include "assets/forms/visbene.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "assets/beni.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/ricercab.h"
#include "assets/piano.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/valuta.h"

namespace assets::forms {

namespace {

// Goes through Valuta so that amounts held as double are shown with two decimals.
QString importo(double v) { return QString::fromStdString(core::Valuta::da_double(v).formatta(2)); }
}  // namespace

VISBENE::VISBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VISBENE");
    setWindowTitle("Bene ammortizzabile");
    auto etichetta = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        // Values can be selected with the mouse, and so copied, though they cannot be edited.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    Label101 = etichetta("Label101");
    Label102 = etichetta("Label102");
    Label103 = etichetta("Label103");
    Label104 = etichetta("Label104");
    Label105 = etichetta("Label105");
    Label106 = etichetta("Label106");
    Label107 = etichetta("Label107");
    Label108 = etichetta("Label108");
    Label109 = etichetta("Label109");
    Label110 = etichetta("Label110");
    Label200 = etichetta("Label200");
    Label300 = etichetta("Label300");
    for (QLabel* l : {Label106, Label107, Label108, Label109}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    didascalia_griglia = new QLabel(didascalia_piano(false), this);
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Visualizzazione, this);
    TDBGrid1->modello()->imposta_stile_contabilizzate(true);
    // The grid takes the focus by a click but not by Tab, so the keyboard does not stop on it.
    TDBGrid1->setFocusPolicy(Qt::ClickFocus);
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");

    auto* g = new QGridLayout;
    // Each caption above its value.
    auto voce = [&](int r, int c, const char* testo, QWidget* valore) {
        g->addWidget(new QLabel(QString::fromUtf8(testo), this), r, c);
        g->addWidget(valore, r + 1, c);
    };
    voce(0, 0, "Descrizione", Label101);
    g->addWidget(Label300, 1, 1);
    voce(2, 0, "Categoria", Label102);
    voce(2, 1, "Classe", Label103);
    voce(4, 0, "Data", Label104);
    voce(4, 1, "Documento", Label105);
    voce(6, 0, "Importo", Label106);
    voce(6, 1, "Importo già ammort.", Label107);
    voce(8, 0, "Importo da ammort.", Label108);
    voce(8, 1, "%", Label109);
    g->addWidget(Label200, 9, 2);
    voce(10, 0, "Note", Label110);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(didascalia_griglia);
    l->addWidget(TDBGrid1, 1);
    l->addWidget(new QLabel("Bene ammortizzabile", this));
    l->addWidget(text17);

    core::forms::gestisci_tasti_modulo(this);
    // The pop-up's choice is shown at once. After Esc the field is empty, so mostra_bene() passes
    // and changes nothing.
    ricerca_beni_su(ctx_, text17, [this] { mostra_bene(); });
    core::forms::controlla_all_uscita(text17, [this] { return mostra_bene(); });
    text17->setFocus();
}

bool VISBENE::mostra_bene() {
    core::forms::pulisci_barra_stato();
    // Also the normal case after an asset was shown: the field was emptied then, so leaving it
    // makes no second lookup.
    if (text17->text().isEmpty()) return true;
    RecBeneAmmortizzabile rec;
    {
        // The archive object lives only in this block and is gone before the labels are filled.
        // The search runs only when the archive's state is good; a bad state and a name not found
        // end alike.
        ArchivioBeni ba(ctx_);
        if (ba.stato() != core::STATO_OK || ba.cerca(text17->text().toStdString(), rec) != core::STATO_OK) {
            ctx_.beep();
            // The F5 path drops the return value, so the focus is set here and not left to the
            // exit check alone.
            text17->setFocus();
            return false;
        }
    }
    // A disposed asset is shown like any other and only marked; the empty text removes the mark
    // left by the one before.
    Label300->setText(rec.dismesso == 1 ? "Bene dismesso" : "");
    Label101->setText(QString::fromStdString(rec.descrizione));
    Label102->setText(QString::fromStdString(rec.categoria));
    Label103->setText(QString::fromStdString(rec.classe));
    Label104->setText(QString::fromStdString(rec.data_acquisto));
    Label105->setText(QString::fromStdString(rec.riferimento_documento));
    Label106->setText(importo(rec.costo));
    Label107->setText(importo(rec.importo_gia_ammortizzato));
    Label108->setText(importo(rec.importo_da_ammortizzare));
    Label109->setText(QString::fromStdString(core::Valuta::da_double(rec.aliquota).formatta_semplice(2)));
    Label200->setText(rec.riduzione_primo_anno == 1 ? "Riduzione 50% primo anno" : "");
    Label110->setText(QString::fromStdString(rec.note));
    didascalia_griglia->setText(didascalia_piano(rec.piano_manuale == 1));
    TDBGrid1->modello()->imposta_piano(piano_da_record(rec));
    text17->clear();
    return true;
}

// Keys other than Esc go on to QWidget, which keeps its default handling of them.
void VISBENE::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace assets::forms
