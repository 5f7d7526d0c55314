/*
 * Lets the user choose how the chart of accounts is printed, then prints it or shows a preview.
 * The constructor builds the controls and ties OK to stampa(), which turns their state into an
 * OpzioniStampaPiano and passes it to stampa_piano_conti. The report is drawn on vsp_, which lives
 * as long as the window and is then read by the preview.
 */
#include "accounts/forms/stpc.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/stampa_piano.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"

namespace accounts::forms {

// vsp_ receives the raw pointer held by stampante_, so stampante_ has to stay declared before vsp_
// in the class.
STPC::STPC(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("STPC");
    setWindowTitle("Stampa Piano dei Conti");
    Option1 = new QRadioButton("Alfabetico", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Per mastro", this);
    Option2->setObjectName("Option2");
    // Radio buttons under one parent exclude each other, so stampa() needs to test only Option1.
    Option2->setChecked(true);
    Check1 = new QCheckBox("Clienti", this);
    Check1->setObjectName("Check1");
    check2 = new QCheckBox("Fornitori", this);
    check2->setObjectName("check2");
    Check3 = new QCheckBox("Anteprima di stampa", this);
    Check3->setObjectName("Check3");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Check1, check2, Check3}) l->addWidget(w);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &STPC::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

STPC::~STPC() = default;

void STPC::stampa() {
    core::forms::CursoreAttesa attesa;
    OpzioniStampaPiano o;
    o.ordine = Option1->isChecked() ? OrdineStampa::Alfabetico : OrdineStampa::PerMastro;
    o.clienti = Check1->isChecked();
    o.fornitori = check2->isChecked();
    const bool anteprima = Check3->isChecked();
    // The mode is set on every click, before drawing, because vsp_ keeps the one from the previous
    // print.
    vsp_.anteprima(anteprima);
    const bool stampata = stampa_piano_conti(ctx_, vsp_, o, QDate::currentDate().toString("dd/MM/yyyy").toStdString());
    // The wait ends here, not at the end of the scope, so that it does not last while the preview
    // is open.
    attesa.fine();
    if (!stampata) return;
    if (anteprima) {
        core::forms::mostra_anteprima(ctx_, vsp_, this);
    } else {
        vsp_.anteprima(false);
    }
}

}  // namespace accounts::forms
