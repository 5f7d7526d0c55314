/*
 * Shows the two years involved and starts the transfer of open items when OK is pressed. The work
 * is done by trasferisci_partite_aperte, which takes the context and not the labels; the dialog
 * turns its outcome into staying open, accept or reject.
 */
#include "duedates/forms/trapa.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/comuni.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "duedates/trasferimento.h"

namespace duedates::forms {

namespace {
// fromStdString reads the text as UTF-8, so this source must stay saved in that encoding for the
// accented letters to show properly.
QLabel* etichetta(QWidget* padre, const std::string& testo, const char* nome) {
    auto* l = new QLabel(QString::fromStdString(testo), padre);
    l->setObjectName(nome);
    return l;
}
}  // namespace

TRAPA::TRAPA(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("TRAPA");
    setWindowTitle("Trasferimento partite aperte");
    setModal(true);

    Label1 = etichetta(this, "ATTENZIONE", "Label1");
    Label2 = etichetta(this, "L'operazione può essere effettuata una sola volta", "Label2");
    Label3 = etichetta(this, "Trasferimento partite aperte dall'anno", "Label3");
    // Both years are read when the dialog is built; a later change of the working year would not
    // reach the labels.
    Label4 = etichetta(this, companies::anno_precedente(ctx_.anno_lavoro), "Label4");
    Label5 = etichetta(this, "all'anno", "Label5");
    Label6 = etichetta(this, ctx_.anno_lavoro, "Label6");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* anni = new QGridLayout;
    anni->addWidget(Label3, 0, 0);
    anni->addWidget(Label4, 0, 1);
    anni->addWidget(Label5, 1, 0);
    anni->addWidget(Label6, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(Label2);
    l->addLayout(anni);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &TRAPA::trasferisci);
    core::forms::pulsante_annulla(Command2, this);
}

// Fatto closes with accept and Annullato returns to the dialog. Any other outcome closes with
// reject, so the caller can tell that the transfer was not done.
void TRAPA::trasferisci() {
    core::forms::CursoreAttesa attesa;
    EsitoTrasferimento esito = trasferisci_partite_aperte(ctx_);
    attesa.fine();
    if (esito == EsitoTrasferimento::Annullato) return;  // the form stays open
    if (esito == EsitoTrasferimento::Fatto)
        accept();
    else
        reject();
}

}  // namespace duedates::forms
