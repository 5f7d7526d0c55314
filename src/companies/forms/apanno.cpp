/*
 * Shows the year about to be opened and, on OK, has apri_nuovo_anno open it for the current
 * company. The dialog takes no input: the year shown is derived from ctx_.anno_lavoro, and apri
 * turns the outcome into accept or reject.
 */
#include "companies/forms/apanno.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/comuni.h"
#include "companies/nuovo_anno.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

APANNO::APANNO(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("APANNO");
    setWindowTitle("Apertura archivi nuovo anno");
    setModal(true);

    // Computed once, when the window is built: with working year 2024 it reads "Nuovo anno
    // contabile 2025".
    Label1 =
        new QLabel(QString::fromStdString("Nuovo anno contabile " + anno_successivo(ctx_.anno_lavoro)), this);
    Label1->setObjectName("Label1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* pulsanti = core::forms::riga_pulsanti({command1, Command2});
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &APANNO::apri);
    core::forms::pulsante_annulla(Command2, this);
}

void APANNO::apri() {
    core::forms::CursoreAttesa attesa;
    EsitoNuovoAnno esito = apri_nuovo_anno(ctx_);
    // Ends the wait state before the window closes.
    attesa.fine();
    // The window closes whatever the outcome: what went wrong has been said.
    if (esito == EsitoNuovoAnno::Aperto) {
        accept();
    } else {
        reject();
    }
}

}  // namespace companies::forms
