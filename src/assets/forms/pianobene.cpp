/*
 * Lets the user type an asset's depreciation plan by hand and saves it under that asset's key.
 * Leaving the asset field loads the stored plan through carica_piano, and entering it empties the
 * grid again. chiave_ and the grid's model change together, so the key passed to
 * registra_piano_manuale belongs to the plan on screen. Inserting and removing rows go through the
 * engine's functions on a copy of the plan.
 */
#include "assets/forms/pianobene.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/beni.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/ricercab.h"
#include "assets/griglia.h"
#include "assets/registrazione.h"
#include "assets/variazione.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

PIANOBENE::PIANOBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("PIANOBENE");
    setWindowTitle("Registrazione manuale piano ammortamento");
    text17 = new core::forms::CampoTesto(ctx, this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    // With the manual variant the model recalculates through ricalcola_riga, which takes no rate,
    // so no rate function is set on it here.
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Manuale, this);
    TDBGrid1->modello()->imposta_stile_contabilizzate(true);
    Label1 = new QLabel(QString::fromUtf8("La responsabilità dei calcoli è completamente demandata all'utente"), this);
    Label1->setObjectName("Label1");
    command1 = core::forms::pulsante(this, "&Inserisci riga", "command1");
    command4 = core::forms::pulsante(this, "&Elimina riga", "command4");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Bene ammortizzabile", this), 0, 0);
    g->addWidget(text17, 0, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(new QLabel("Piano ammortamento", this));
    l->addWidget(TDBGrid1, 1);
    l->addWidget(Label1);
    l->addLayout(core::forms::riga_pulsanti({command1, command4, Command2, command3}));

    core::forms::gestisci_tasti_modulo(this);
    ricerca_beni_su(ctx_, text17);
    // In the asset field no plan is shown: leaving it loads the stored one again.
    text17->imposta_all_ingresso([this] { svuota_piano(); });
    carica_bene_su(ctx_, text17, [this](const auto& rec, const auto& chiave) { carica_piano(rec, chiave); });
    connect(command1, &QPushButton::clicked, this, &PIANOBENE::inserisci_riga);
    connect(command4, &QPushButton::clicked, this, &PIANOBENE::elimina_riga);
    connect(Command2, &QPushButton::clicked, this, &PIANOBENE::registra);
    core::forms::pulsante_uscita(command3, this);
    text17->setFocus();
}

// Key and plan are cleared together; a key left behind would let an empty grid be saved against
// the previous asset.
void PIANOBENE::svuota_piano() {
    chiave_.clear();
    TDBGrid1->modello()->svuota();
}

void PIANOBENE::carica_piano(const RecBeneAmmortizzabile& rec, const std::string& chiave) {
    chiave_ = chiave;
    TDBGrid1->modello()->imposta_piano(piano_da_record(rec));
}

void PIANOBENE::inserisci_riga() {
    Piano piano = TDBGrid1->modello()->piano();
    // The assets:: prefix is needed, because the method of the same name hides the free function.
    // A refusal beeps and only the local copy is discarded.
    if (!assets::inserisci_riga(piano)) {
        ctx_.beep();
        return;
    }
    TDBGrid1->modello()->imposta_piano(std::move(piano));
    // The model reset loses the current cell, and the click may have moved the focus to the
    // button, so the focus goes back to the grid.
    TDBGrid1->setFocus();
}

void PIANOBENE::elimina_riga() {
    Piano piano = TDBGrid1->modello()->piano();
    // Works like inserisci_riga: the grid receives the shortened plan only if the engine agreed to
    // remove a row.
    if (!assets::elimina_riga(piano)) {
        ctx_.beep();
        return;
    }
    TDBGrid1->modello()->imposta_piano(std::move(piano));
    TDBGrid1->setFocus();
}

void PIANOBENE::registra() {
    // An empty asset field ends the save silently, before the engine is called.
    if (text17->text().isEmpty()) return;
    RisultatoRegistrazione r = registra_piano_manuale(ctx_, chiave_, TDBGrid1->modello()->piano());
    switch (r.esito) {
        case EsitoRegistrazione::Ignorata:
        case EsitoRegistrazione::Fallita:  // reported; the plan stays on screen
            return;
        case EsitoRegistrazione::Rifiutata:
            mostra_rifiuto(ctx_, r.rifiuto);
            return;
        case EsitoRegistrazione::Registrata:
            // The form is emptied only after a successful save; the other outcomes leave the typed
            // rows in place for another try.
            svuota_piano();
            text17->clear();
            text17->setFocus();
            return;
    }
}

}  // namespace assets::forms
