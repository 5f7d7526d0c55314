#include "withholding/forms/stara.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "withholding/riepilogo.h"

namespace withholding::forms {

STARA::STARA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("STARA");
    setWindowTitle("Riepilogo ritenute d'acconto");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("I dati vengono caricati nel foglio elettronico", this));
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &STARA::genera_riepilogo_ritenute);
    core::forms::pulsante_uscita(Command2, this);
}

void STARA::genera_riepilogo_ritenute() {
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    core::forms::CursoreAttesa attesa;
    try {
        // Read before the sheet is started: a summary that could not be read leaves the sheet as it was.
        // A changed sheet the user keeps is left as it is.
        const auto r = riepilogo_ritenute(ctx_);
        core::Foglio* foglio = r ? core::inizia_esportazione(ctx_, *finestra) : nullptr;
        if (foglio) {
            carica_foglio_riepilogo(*foglio, *r);
            core::concludi_esportazione(ctx_, *finestra, *avviatore_);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace withholding::forms
