/*
 * Builds the entry form for a new customer credit note on top of the shared note fields, and posts
 * what was entered. The constructor adds the deferral notice and four buttons to the footer that
 * the base class laid out, then sets the starting values. Saving reads the fields into a note,
 * posts it and passes the outcome on to concludi_salvataggio, with a callback that finds the
 * widget for a refused field.
 */
#include "postings/forms/mccv.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"

namespace postings::forms {

mccv::mccv(core::Contesto& ctx, QWidget* parent) : ModuloNotaCredito(ctx, ModuloNota::Registrazione, parent) {
    setObjectName("mccv");
    setWindowTitle("Registrazione nota credito cliente");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Nuovo cliente", "Command2");
    command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    piede()->addWidget(avviso_differita(Check1), 0, 1);
    piede()->addLayout(core::forms::riga_pulsanti({command1, Command2, command3, command4}), 1, 0, 1, 2);
    connect(command1, &QPushButton::clicked, this, &mccv::registra_movimento);
    connect(Command2, &QPushButton::clicked, this, [] {
        // Without a main window the pointer is null and the click does nothing.
        if (auto* p = core::forms::principale()) p->mostra_form("RCLIENTE", false);
    });
    connect(command3, &QPushButton::clicked, this, [] {
        if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
    });
    core::forms::pulsante_uscita(command4, this);

    text4->setText("Nota credito");
    Text9->setText("1");
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

bool mccv::registra_movimento() {
    NotaCredito n = nota();
    RisultatoNota r = in_attesa([&] { return registra_nota_credito(ctx_, n); });
    return concludi_salvataggio(r.esito == EsitoNota::Registrata, r.registrato, r.errore, n,
                                [this](CampoNota c, int riga) { return campo(c, riga); });
}

}  // namespace postings::forms
