/*
 * Supplies the password check that company operations receive as a function, so that they need no
 * window code of their own. Each call of the returned function opens a modal dialog, waits for the
 * answer and compares it with the stored password it was given.
 */
#include "companies/forms/chiedi_password.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/modale.h"
#include "core/forms/pulsanti.h"
#include "shell/password.h"

namespace companies::forms {

VerificaPassword verifica_password_interattiva(QWidget* padre) {
    // The parent pointer is copied into the function, so that widget must still exist whenever the
    // function is called.
    return [padre](const std::string& memorizzata) {
        // The dialog lives on the stack and owns its children, so the typed text goes away with it
        // on return.
        QDialog d(padre, core::forms::CORNICE_MODALE);
        d.setObjectName("PasswordAzienda");
        d.setWindowTitle("Password");
        auto* etichetta = new QLabel("Password dell'azienda:", &d);
        auto* Text1 = new QLineEdit(&d);
        Text1->setObjectName("Text1");
        Text1->setEchoMode(QLineEdit::Password);
        Text1->setMaxLength(shell::LUNGHEZZA_PASSWORD);
        etichetta->setBuddy(Text1);
        auto* ok = core::forms::pulsante(&d, "OK", "command1");
        auto* annulla = core::forms::pulsante(&d, "&Annulla", "Command2");
        ok->setDefault(true);
        auto* l = new QVBoxLayout(&d);
        l->addWidget(etichetta);
        l->addWidget(Text1);
        l->addLayout(core::forms::riga_pulsanti({ok, annulla}));
        QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
        QObject::connect(annulla, &QPushButton::clicked, &d, &QDialog::reject);
        // Cancelling or closing the dialog gives the same false as a wrong password.
        if (d.exec() != QDialog::Accepted) return false;
        return shell::password_corretta(memorizzata, Text1->text().toStdString());
    };
}

}  // namespace companies::forms
