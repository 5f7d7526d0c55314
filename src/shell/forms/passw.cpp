/*
 * Changes the password of the current company in one dialog with two stages. At first the new
 * password, its confirmation and OK are disabled; when the focus leaves the current password,
 * verifica_attuale checks it against the stored one and abilita_nuova opens the rest. OK then
 * hands both new entries to prepara_nuova_password, and a valid result is written before the
 * dialog accepts. The stored password is read from the shared context at each check, not copied
 * into the dialog.
 */
#include "shell/forms/passw.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/modale.h"
#include "shell/forms/aspetto.h"
#include "shell/password.h"

namespace shell::forms {

namespace {

QLineEdit* campo_password(QWidget* parent, const char* nome, int left, int top) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(nome);
    t->setGeometry(px(left), px(top), px(1935), px(255));
    t->setEchoMode(QLineEdit::Password);
    // The same limit as in the PASS dialog: a higher one here would let a password be set that
    // cannot be typed there in full.
    t->setMaxLength(LUNGHEZZA_PASSWORD);
    return t;
}

QLabel* etichetta(QWidget* parent, const char* nome, const char* testo, int left, int top) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->move(px(left), px(top));
    return l;
}

}  // namespace

PASSW::PASSW(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("PASSW");
    setWindowTitle("Cambio password");
    setModal(true);
    setWindowFlags(core::forms::CORNICE_MODALE);
    setFixedSize(px(4800), px(2520));
    colore_sfondo(this, QColor(237, 237, 232));

    Label1 = etichetta(this, "Label1", "Password attuale", 240, 240);
    Text1 = campo_password(this, "Text1", 240, 480);
    command3 = new QPushButton(this);
    command3->setObjectName("command3");
    command3->setGeometry(px(2040), px(480), px(105), px(240));
    command3->setAutoDefault(false);
    command3->lower();  // under the field: a focus stop, not something to press
    Label2 = etichetta(this, "Label2", "Nuova password", 240, 960);
    text2 = campo_password(this, "text2", 240, 1200);
    Label3 = etichetta(this, "Label3", "Conferma password", 2520, 960);
    text3 = campo_password(this, "text3", 2520, 1200);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(953), px(1920), px(1335), px(375));
    command1->setDefault(true);
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(px(2513), px(1920), px(1335), px(375));
    Command2->setAutoDefault(false);
    // While the new fields are disabled, Tab needs an enabled stop after Text1; without command3
    // it would land on Command2.
    setTabOrder(Text1, command3);
    setTabOrder(command3, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, command1);
    setTabOrder(command1, Command2);

    // No blanks in the new password: typed ones are refused with a beep, pasted ones by the validator.
    for (QLineEdit* t : {text2, text3}) {
        // The pattern has to match the whole text, so pasting "ab c" into an empty field leaves it
        // empty, while an empty text passes.
        t->setValidator(new QRegularExpressionValidator(QRegularExpression("[^ ]*"), t));
        t->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, text2, Label3, text3, command1}) w->setEnabled(false);

    core::forms::controlla_all_uscita(Text1, [this] { return verifica_attuale(); });
    connect(command1, &QPushButton::clicked, this, &PASSW::conferma);
    core::forms::pulsante_annulla(Command2, this);
}

void PASSW::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centra_sullo_schermo(this);
    Text1->setFocus();
}

bool PASSW::eventFilter(QObject* o, QEvent* e) {
    if ((o == text2 || o == text3) && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->text() == " ") {
        ctx_.beep();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void PASSW::abilita_nuova() {
    // Enabled first, because a disabled field cannot take the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{text2, Label2, text3, Label3, command1}) w->setEnabled(true);
    text2->setFocus();
}

bool PASSW::verifica_attuale() {
    const std::string& memorizzata = ctx_.rec_dataz_lettura.password;
    if (memorizzata.empty()) {
        abilita_nuova();
        return true;
    }
    // An empty entry lets the focus go, but this path enables nothing. A wrong entry is cleared
    // below, so the next attempt to leave the field comes through here and the user is not held in
    // it.
    if (Text1->text().isEmpty()) return true;
    if (password_corretta(memorizzata, Text1->text().toStdString())) {
        abilita_nuova();
        return true;
    }
    ctx_.beep();
    Text1->clear();
    return false;
}

void PASSW::conferma() {
    NuovaPassword n = prepara_nuova_password(text2->text().toStdString(), text3->text().toStdString());
    // Only Valida leaves the switch and reaches the write; the other three outcomes return with
    // the dialog open and nothing stored, and both entries stay as typed for another try.
    switch (n.esito) {
        case NuovaPassword::Esito::Diverse:
            ctx_.beep();
            ctx_.messaggio(TESTO_CONFERMA_DIVERSA, core::MSG_ATTENZIONE, "");
            text2->setFocus();
            return;
        case NuovaPassword::Esito::NonValida:
            ctx_.beep();
            text2->setFocus();
            return;
        case NuovaPassword::Esito::Errore:
            ctx_.messaggio("Impossibile registrare la password", core::MSG_CRITICO, "");
            return;
        case NuovaPassword::Esito::Valida:
            break;
    }
    // Reported when it fails; the window closes either way.
    scrivi_password(ctx_, n.memorizzata);
    accept();
}

}  // namespace shell::forms
