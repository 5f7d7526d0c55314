/*
 * Lets the user pick a company and one of its years, then hands both to cancella_archivi together
 * with an interactive password check. The year list depends on the company: each change in Combo1
 * makes elenca_anni rebuild combo2.
 */
#include "companies/forms/cancella.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/cancellazione.h"
#include "companies/forms/chiedi_password.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

cancella::cancella(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("cancella");
    setWindowTitle("Cancellazione archivi");
    setModal(true);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    combo2 = new QComboBox(this);
    combo2->setObjectName("combo2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* campi = new QFormLayout;
    campi->addRow("Azienda", Combo1);
    campi->addRow("Anno di lavoro", combo2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    for (const auto& n : aziende_da_cancellare(ctx_)) Combo1->addItem(QString::fromStdString(n));
    // Qt selects the first item added to an empty combo box, so the selection is cleared to make
    // the user choose. The signal is connected only afterwards, so filling the list does not
    // trigger elenca_anni.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &cancella::elenca_anni);
    connect(command1, &QPushButton::clicked, this, &cancella::conferma);
    core::forms::pulsante_annulla(Command2, this);
}

void cancella::elenca_anni() {
    // The old years go first, otherwise those of the company chosen before would stay in the list.
    combo2->clear();
    for (const auto& a : anni_da_cancellare(ctx_, Combo1->currentText().toStdString(), 418))
        combo2->addItem(QString::fromStdString(a));
    // No year is preselected, even when there is only one.
    combo2->setCurrentIndex(-1);
}

void cancella::conferma() {
    EsitoCancellazione e = companies::cancella_archivi(ctx_, Combo1->currentText().toStdString(),
                                                       combo2->currentText().toStdString(),
                                                       verifica_password_interattiva(this));
    // Any other outcome leaves the window open with the choices as they were.
    if (e == EsitoCancellazione::Cancellato) accept();
}

}  // namespace companies::forms
