/*
 * Copies the chosen archives of the current company into another company and year. Picking a
 * company refills the list of years, and OK gathers the ticks into an OpzioniCopia and hands the
 * work to copia_archivi, together with the password check for the target. The outcome decides
 * whether the window closes or stays open for another try.
 */
#include "companies/forms/copiapc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/copia_archivi.h"
#include "companies/forms/chiedi_password.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

namespace {
using core::forms::casella;
}  // namespace

copiapc::copiapc(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("copiapc");
    setWindowTitle("Copia archivi");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    combo2 = new QComboBox(this);
    combo2->setObjectName("combo2");
    Check4 = casella(this, "Piano dei conti", "Check4", true);
    Check1 = casella(this, "Clienti", "Check1", true);
    check2 = casella(this, "Fornitori", "check2", true);
    Check9 = casella(this, "Schemi bilancio", "Check9", false);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* campi = new QFormLayout;
    campi->addRow("All'azienda", Combo1);
    campi->addRow("Anno di lavoro", combo2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Copia archivi dall'azienda corrente", this));
    l->addLayout(campi);
    for (QWidget* c : std::initializer_list<QWidget*>{Check4, Check1, check2, Check9}) l->addWidget(c);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    for (const auto& n : aziende_destinazione(ctx_)) Combo1->addItem(QString::fromStdString(n));
    // Filling an empty combo box selects its first item, so the choice is cleared to make the user
    // pick a target. This comes before the connect below, so elenca_anni does not run while the
    // form is being built.
    Combo1->setCurrentIndex(-1);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &copiapc::elenca_anni);
    // Check4 starts ticked and both boxes start enabled, so the first state already agrees with
    // this rule.
    connect(Check4, &QCheckBox::toggled, this, [this](bool si) {
        Check1->setEnabled(si);
        check2->setEnabled(si);
    });
    connect(command1, &QPushButton::clicked, this, &copiapc::copia);
    core::forms::pulsante_uscita(Command2, this);
}

void copiapc::elenca_anni() {
    combo2->clear();
    for (const auto& a : anni_destinazione(ctx_, Combo1->currentText().toStdString()))
        combo2->addItem(QString::fromStdString(a));
    // The year is the last four characters of a ten-character date: "15/03/2024" gives "2024". If
    // the target has no such year, findText returns -1 and no year is selected.
    const std::string oggi = ctx_.data_oggi.size() == 10 ? ctx_.data_oggi.substr(6) : std::string{};
    combo2->setCurrentIndex(combo2->findText(QString::fromStdString(oggi)));
}

void copiapc::copia() {
    OpzioniCopia o;
    o.piano = Check4->isChecked();
    // A disabled box keeps its tick, so customers and suppliers count only together with the chart
    // of accounts: Check4 off and Check1 still ticked gives clienti false.
    o.clienti = o.piano && Check1->isChecked();
    o.fornitori = o.piano && check2->isChecked();
    o.schemi = Check9->isChecked();
    core::forms::CursoreAttesa attesa;
    EsitoCopia e = copia_archivi(ctx_, Combo1->currentText().toStdString(), combo2->currentText().toStdString(), o,
                                 verifica_password_interattiva(this));
    attesa.fine();
    // Other outcomes leave the window open with the choices as they were, so the user can correct
    // them and press OK again.
    if (e == EsitoCopia::Copiato || e == EsitoCopia::NonEffettuabile) core::forms::chiudi_form(this);
}

}  // namespace companies::forms
