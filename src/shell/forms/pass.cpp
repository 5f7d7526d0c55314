/*
 * Asks for the password of the current company in a small modal dialog, which ends either accepted
 * or with the program being closed. Each OK passes the typed text and the stored password to the
 * attempt counter, whose verdict decides whether the dialog accepts, asks again or terminates. The
 * flag scaricata_ records that the outcome is settled, and both conferma and the close handler
 * consult it.
 */
#include "shell/forms/pass.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/forms/modale.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "shell/forms/aspetto.h"

namespace shell::forms {

PASS::PASS(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("PASS");
    setWindowTitle("Password");
    setModal(true);
    setWindowFlags(core::forms::CORNICE_MODALE);
    setFixedSize(px(2430), px(1410));
    colore_sfondo(this, QColor(237, 237, 232));

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(px(240), px(240), px(1935), px(255));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setMaxLength(LUNGHEZZA_PASSWORD);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(668), px(840), px(1095), px(375));
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &PASS::conferma);
    // Shown by the company choice itself, not through the main window.
    core::forms::completa_mnemonici(this);
}

void PASS::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centra_sullo_schermo(this);
    Text1->setFocus();
}

void PASS::conferma() {
    if (scaricata_) return;
    switch (tentativi_.prova(ctx_.rec_dataz_lettura.password, Text1->text().toStdString())) {
        case TentativiPassword::Esito::Corretta:
            scaricata_ = true;
            done(QDialog::Accepted);
            return;
        case TentativiPassword::Esito::Errata:
            ctx_.beep();
            Text1->clear();
            Text1->setFocus();
            return;
        case TentativiPassword::Esito::Termina:
            ctx_.beep();
            Text1->clear();
            // Set before the program is told to end, so that a close event raised on the way
            // already finds the outcome settled. If termina_programma returns, done() still closes
            // the dialog as rejected.
            scaricata_ = true;
            if (auto* p = core::forms::principale()) p->termina_programma();
            done(QDialog::Rejected);
            return;
    }
}

void PASS::closeEvent(QCloseEvent* e) {
    // Closed by the user: there is no cancel, the program ends at once without the exit routine.
    termina_se_chiusa(this, scaricata_);
    e->accept();
}

}  // namespace shell::forms
