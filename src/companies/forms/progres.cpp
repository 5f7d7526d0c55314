/*
 * Shows the counters of the register sections in a grid of locked fields and, once they are
 * unlocked, writes back what was typed. The constructor reads the values once into letti_, which
 * fills the widgets and later serves as the baseline handed to the write beside the edited copy.
 * Whether command1 is still enabled is the form's only record of editing having begun: sblocca
 * disables it and conferma tests it. A field that does not parse keeps the window open, and
 * nothing is written.
 */
#include "companies/forms/progres.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

namespace {
// Fields start read-only on a grey ground, and sblocca undoes both. Ten characters are enough for
// the largest int32_t, 2147483647.
QLineEdit* numero(QWidget* padre, const QString& nome, int32_t valore) {
    auto* e = new QLineEdit(QString::number(valore), padre);
    e->setObjectName(nome);
    e->setMaxLength(10);
    e->setReadOnly(true);
    e->setStyleSheet("background-color: rgb(224, 224, 224)");
    return e;
}
}  // namespace

PROGRES::PROGRES(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("PROGRES");
    setWindowTitle("Progressivi contabili");
    // Must come before the grid is built, since the fields and labels below take their text from
    // it.
    letti_ = leggi_progressivi_contabili(ctx_);

    // Each heading stands over its own column of the grid, whatever the font.
    auto* griglia = new QGridLayout;
    const char* intestazioni[] = {"Registro", "N.protoc.", "N.corrisp.", "Iva acquisti", "Iva vendite", "Giornale cont."};
    for (int c = 0; c < 6; ++c) {
        auto* t = new QLabel(intestazioni[c], this);
        // The first heading is named "Label1" and the others "Label1_1" to "Label1_5"; only the
        // first is kept in a member.
        t->setObjectName(c == 0 ? QString("Label1") : QString("Label1_%1").arg(c));
        if (c == 0) Label1 = t;
        griglia->addWidget(t, 0, c);
    }
    // Arrays count from 0, but object names and grid rows from 1, because row 0 holds the
    // headings: nprot[0] is "nprot1" in row 1.
    for (int n = 0; n < SEZIONI_REGISTRO; ++n) {
        const QString i = QString::number(n + 1);
        Label3[n] = new QLabel(i, this);
        Label3[n]->setObjectName("Label3_" + i);
        nprot[n] = numero(this, "nprot" + i, letti_.protocolli[n]);
        Ncorr[n] = numero(this, "Ncorr" + i, letti_.corrispettivi[n]);
        ria[n] = new QLabel(QString::fromStdString(letti_.mese_acquisti[n]), this);
        ria[n]->setObjectName("ria" + i);
        riv[n] = new QLabel(QString::fromStdString(letti_.mese_vendite[n]), this);
        riv[n]->setObjectName("riv" + i);
        int c = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Label3[n], nprot[n], Ncorr[n], ria[n], riv[n]})
            griglia->addWidget(w, n + 1, c++);
    }
    Label2 = new QLabel(QString::fromStdString(letti_.giornale), this);
    Label2->setObjectName("Label2");
    griglia->addWidget(Label2, 1, 5);
    command1 = core::forms::pulsante(this, "&Variazione", "command1");
    Command2 = core::forms::pulsante(this, "OK", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &PROGRES::sblocca);
    connect(Command2, &QPushButton::clicked, this, &PROGRES::conferma);
}

// An empty style sheet gives back the normal look. Disabling command1 is more than cosmetic: it
// tells conferma that there may be edits to write.
void PROGRES::sblocca() {
    for (int n = 0; n < SEZIONI_REGISTRO; ++n) {
        for (QLineEdit* e : {nprot[n], Ncorr[n]}) {
            e->setReadOnly(false);
            e->setStyleSheet({});
        }
    }
    command1->setEnabled(false);
    Command2->setFocus();
}

void PROGRES::conferma() {
    // Still enabled means the fields were never unlocked, so there is nothing to check or write.
    if (command1->isEnabled()) {
        core::forms::chiudi_form(this);
        return;
    }
    // Starting from a copy of what was read lets the values without an editable field, such as the
    // months and the journal text, reach the write unchanged.
    ProgressiviContabili nuovi = letti_;
    for (int n = 0; n < SEZIONI_REGISTRO; ++n) {
        for (auto [campo, valore] : {std::pair{nprot[n], &nuovi.protocolli[n]},
                                     std::pair{Ncorr[n], &nuovi.corrispettivi[n]}}) {
            // Each number is parsed straight into nuovi through its pointer. The first bad field
            // stops the loop and takes the focus; the numbers already parsed are dropped with the
            // local copy.
            if (!numero_contatore(campo->text().trimmed().toStdString(), *valore)) {
                ctx_.beep();
                ctx_.messaggio("Il numero inserito non è valido", core::MSG_ATTENZIONE, "Errore");
                campo->setFocus();
                return;
            }
        }
    }
    scrivi_progressivi_contabili(ctx_, letti_, nuovi);
    core::forms::chiudi_form(this);
}

}  // namespace companies::forms
