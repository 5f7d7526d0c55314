/*
 * Shows a progress bar and a date, and runs the journal check when OK is clicked. verifica() takes
 * the bar's maximum from massimo_verifica, then passes verifica_prima_nota a callback that shows
 * each date and line number it is given. The window closes itself once the check returns.
 */
#include "journal/forms/verpn.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "journal/verifica.h"

namespace journal::forms {

VERPN::VERPN(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VERPN");
    setWindowTitle("Verifica prima nota");
    auto* Label2 = new QLabel("Lettura dati", this);
    auto* Label3 = new QLabel("Data", this);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* g = new QGridLayout(this);
    g->addWidget(Label2, 0, 0, 1, 2);
    g->addWidget(ProgressBar1, 1, 0, 1, 2);
    g->addWidget(Label3, 2, 0);
    g->addWidget(Label1, 2, 1);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 3, 0, 1, 2);
    connect(command1, &QPushButton::clicked, this, &VERPN::verifica);
    core::forms::pulsante_uscita(Command2, this);
}

void VERPN::verifica() {
    core::forms::CursoreAttesa attesa;
    ProgressBar1->setMaximum(static_cast<int>(massimo_verifica(ctx_)));
    const int massimo = ProgressBar1->maximum();
    verifica_prima_nota(ctx_, [this, massimo](const std::string& data, int32_t riga) {
        Label1->setText(QString::fromStdString(data));
        // A line numbered above the counter (one that fell behind) leaves the bar full.
        ProgressBar1->setValue(riga > massimo ? massimo : static_cast<int>(riga));
    });
    // The wait is ended explicitly, before the window that showed it is closed.
    attesa.fine();
    core::forms::chiudi_form(this);
}

}  // namespace journal::forms
