/*
 * Collects an asset's description, a date and a note and passes them to dismetti_bene, which does
 * the checks, the question and the writing. The form itself reacts only to the outcome: it moves
 * the focus to the field at fault, empties the fields after a disposal or leaves everything as
 * typed.
 */
#include "assets/forms/dimisbene.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/dismissione.h"
#include "assets/forms/campi_bene.h"
#include "assets/forms/ricercab.h"
#include "assets/registrazione.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

DIMISBENE::DIMISBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("DIMISBENE");
    setWindowTitle("Dismissione bene ammortizzabile");
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text4 = new core::forms::CampoData(ctx, core::forms::ControlloData::generale, this);
    text4->setObjectName("text4");
    text4->imposta_prepara(true);
    text10 = new core::forms::CampoTesto(ctx, this);
    text10->setObjectName("text10");
    text10->setMaxLength(LUNGHEZZA_NOTE);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Bene ammortizzabile", this), 0, 0);
    g->addWidget(text17, 0, 1);
    g->addWidget(new QLabel("Data", this), 1, 0);
    g->addWidget(text4, 1, 1);
    g->addWidget(new QLabel("Note", this), 2, 0);
    g->addWidget(text10, 2, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    // The pairs are chained from first to last, because each call places its second field right
    // after its first.
    setTabOrder(text17, text4);
    setTabOrder(text4, text10);

    core::forms::gestisci_tasti_modulo(this);
    ricerca_beni_su(ctx_, text17);
    controlla_bene_su(ctx_, text17);
    // Replaces an untouched date with today's when the field is left, the same rule CampiBene
    // applies to the purchase date.
    data_oggi_all_uscita(ctx_, text4);
    connect(command1, &QPushButton::clicked, this, &DIMISBENE::registra);
    core::forms::pulsante_uscita(Command2, this);
    text17->setFocus();
}

void DIMISBENE::registra() {
    // The values follow the order of the struct's members. All three are strings, so two swapped
    // by mistake would still compile.
    DatiDismissione d{text17->text().toStdString(), text4->testo().toStdString(), text10->text().toStdString()};
    switch (dismetti_bene(ctx_, d)) {
        case EsitoDismissione::DataNonValida:
            text4->setFocus();
            return;
        case EsitoDismissione::BeneNonTrovato:
            text17->setFocus();
            return;
        // The window stays open with its fields empty and the focus back on the description, ready
        // for the next asset.
        case EsitoDismissione::Dismessa:
            text17->clear();
            text4->svuota();
            text10->clear();
            text17->setFocus();
            return;
        // Nothing is touched here: after a refusal, a "no" or a failed write the user finds the
        // same text and can correct it or try again.
        case EsitoDismissione::Ignorata:
        case EsitoDismissione::Rifiutata:
        case EsitoDismissione::NonConfermata:
        case EsitoDismissione::Fallita:
            return;
    }
}

}  // namespace assets::forms
