/*
 * Asks for an asset's description and has cancella_bene delete that asset. The search and the
 * check on the description are attached to the field by the shared helpers, while the outcome of
 * the deletion decides just where the focus goes and whether the field is emptied.
 */
#include "assets/forms/annbene.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/cancellazione.h"
#include "assets/forms/ricercab.h"
#include "assets/registrazione.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

ANNBENE::ANNBENE(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("ANNBENE");
    setWindowTitle("Annullamento bene ammortizzabile");
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    command1 = core::forms::pulsante(this, "&Elimina", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the
    // description field could press "Elimina".
    for (auto* b : {command1, Command2}) b->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Bene ammortizzabile", this), 0, 0);
    g->addWidget(text17, 0, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    ricerca_beni_su(ctx_, text17);
    controlla_bene_su(ctx_, text17);
    connect(command1, &QPushButton::clicked, this, &ANNBENE::elimina);
    core::forms::pulsante_annulla(Command2, this);
    text17->setFocus();
}

void ANNBENE::elimina() {
    switch (cancella_bene(ctx_, text17->text().toStdString())) {
        case EsitoCancellazione::BeneNonTrovato:
            text17->setFocus();
            return;
        // The dialog stays open after a deletion, with the field empty and ready for another
        // description.
        case EsitoCancellazione::Cancellata:
            text17->clear();
            text17->setFocus();
            return;
        // The description stays as typed, so the user can press "Elimina" again without looking
        // the asset up a second time.
        case EsitoCancellazione::Ignorata:
        case EsitoCancellazione::NonConfermata:
        case EsitoCancellazione::Fallita:
            return;
    }
}

}  // namespace assets::forms
