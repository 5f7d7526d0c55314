/*
 * Asks for the description of a new company and has duplica_azienda create it from the current
 * company and year. The field opens with the name nome_duplicato proposes, which the user may
 * accept or change. The dialog ends as accepted only when the duplication reports success, so a
 * caller can rely on its result.
 */
#include "companies/forms/duplica.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/duplicazione.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

DUPLICA::DUPLICA(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("DUPLICA");
    setWindowTitle("Duplicazione azienda");
    setModal(true);
    auto* spiegazione = new QLabel("Viene creata una nuova azienda con gli stessi archivi, sia dati che valori, "
                                   "dell'azienda e dell'anno contabile corrente.",
                                   this);
    spiegazione->setWordWrap(true);
    Text1 = new QLineEdit(QString::fromStdString(nome_duplicato(ctx_)), this);
    Text1->setObjectName("Text1");
    // Setting the limit also cuts text already in the field, so a proposed name longer than 40
    // characters is shortened here.
    Text1->setMaxLength(40);
    auto* etichetta = new QLabel("Descrizione nuova azienda", this);
    etichetta->setBuddy(Text1);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(spiegazione);
    l->addWidget(etichetta);
    l->addWidget(Text1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &DUPLICA::duplica);
    core::forms::pulsante_annulla(Command2, this);
}

void DUPLICA::duplica() {
    core::forms::CursoreAttesa attesa;
    RisultatoDuplicazione r = duplica_azienda(ctx_, Text1->text().toStdString());
    attesa.fine();
    // A missing description puts the cursor back in its field. Other failures leave the dialog
    // open and the typed text untouched.
    if (r.esito == EsitoDuplicazione::Duplicata) {
        accept();
    } else if (r.esito == EsitoDuplicazione::DescrizioneMancante) {
        Text1->setFocus();
    }
}

}  // namespace companies::forms
