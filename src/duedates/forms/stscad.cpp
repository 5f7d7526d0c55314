/*
 * Asks for a range of due dates and a register, then prints that register or shows it in the
 * preview. Leaving a date field fills it in when untouched, and stampa checks both dates again
 * before drawing on vsp_. The drawing is the same for both outputs: the preview flag is set on
 * vsp_ beforehand, and the preview window opens once the document is complete.
 */
#include "duedates/forms/stscad.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/errori.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"
#include "duedates/forms/comune.h"
#include "duedates/registro.h"

namespace duedates::forms {

// vsp_ receives the raw pointer held by stampante_, so stampante_ must stay declared first in the
// class: members are built in that order and destroyed in reverse, which keeps the printer alive
// as long as the control using it.
STSCAD::STSCAD(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("STSCAD");
    setWindowTitle("Stampa scadenzario");
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->imposta_prepara(true);
    text2 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text2->setObjectName("text2");
    text2->imposta_prepara(true);
    text2->svuota();
    Option1 = opzione(this, "Clienti rimesse dirette", "Option1");
    Option2 = opzione(this, "Clienti ricevute bancarie", "Option2");
    Option3 = opzione(this, "Fornitori", "Option3");
    Option1->setChecked(true);
    Check1 = new QCheckBox("Anteprima di stampa", this);
    Check1->setObjectName("Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    // An untouched start date becomes the context's current date, which then goes through the same
    // check as a typed one.
    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
        std::string data = Text1->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    // Left untouched, the end date is the start date.
    core::forms::controlla_all_uscita(text2, [this] {
        if (text2->intatta()) text2->imposta_testo(Text1->testo());
        // The end date is not checked on leaving the field; stampa checks it, along with its order
        // against the start date.
        return true;
    });

    auto* g = new QGridLayout;
    auto* l1 = etichetta(this, "Dalla scadenza:", "Label1");
    auto* l2 = etichetta(this, "Alla scadenza:", "Label2");
    g->addWidget(l1, 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(text2, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Check1}) l->addWidget(w);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &STSCAD::stampa);
    core::forms::pulsante_uscita(Command2, this);
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

STSCAD::~STSCAD() = default;

// Stops at the first problem with the focus on the date concerned, and nothing is drawn until both
// dates have passed.
bool STSCAD::stampa() {
    // The start date too is checked here: the button may be pressed before the field was ever left.
    if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
    std::string inizio = Text1->testo().toStdString();
    if (!core::controlla_data(ctx_, inizio)) {
        Text1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    std::string fine = text2->testo().toStdString();
    if (!core::controlla_data(ctx_, fine)) {
        text2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The dates are compared as keys because the typed form would sort by day first: as text
    // "01/02/2024" comes before "31/01/2024", though it is the later date. Equal dates pass,
    // giving a range of one day.
    const std::string da = core::data_a_chiave(inizio), a = core::data_a_chiave(fine);
    if (a < da) {
        core::avviso(ctx_, MSG_DATA_FINALE_MINORE, core::MSG_ATTENZIONE, "Errore");
        text2->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Option1 is not tested: it is what remains when neither of the others is checked.
    RegistroScadenze registro = Option2->isChecked()   ? RegistroScadenze::ClientiRb
                                : Option3->isChecked() ? RegistroScadenze::Fornitori
                                                       : RegistroScadenze::ClientiRd;
    const bool anteprima = Check1->isChecked();
    core::forms::CursoreAttesa attesa;
    // The mode has to be set before the drawing starts, and it is set on each run because vsp_ is
    // reused while the form stays open.
    vsp_.anteprima(anteprima);
    const bool stampata =
        stampa_scadenzario(ctx_, vsp_, registro, da, a, QDate::currentDate().toString("dd/MM/yyyy").toStdString());
    // The wait cursor ends before the result is looked at, so it is gone both on failure and when
    // the preview opens.
    attesa.fine();
    if (!stampata) return false;
    if (anteprima) core::forms::mostra_anteprima(ctx_, vsp_, this);
    else vsp_.anteprima(false);
    return true;
}

}  // namespace duedates::forms
