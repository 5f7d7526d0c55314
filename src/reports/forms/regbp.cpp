/*
 * Enters one account's forecast, month by month. Leaving the description field looks the account
 * up and fills the twelve amounts with what is stored; registra looks it up again, writes the
 * amounts and empties the form for the next account. The amounts belong to the account named in
 * text5, so they are set to zero whenever that field is entered and are filled again when it is
 * left.
 */
#include "reports/forms/regbp.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/forms/pulsanti.h"
#include "reports/previsioni.h"

namespace reports::forms {

namespace {

// In the order of Text1: one index picks both the month's caption and its field.
const char* const MESI[] = {"Gennaio:", "Febbraio:", "Marzo:",     "Aprile:",  "Maggio:",   "Giugno:",
                            "Luglio:",  "Agosto:",   "Settembre:", "Ottobre:", "Novembre:", "Dicembre:"};

}  // namespace

REGBP::REGBP(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGBP");
    setWindowTitle("Registrazione dati bilancio previsionale");
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(accounts::TIPO_SOTTOCONTO), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    // Entering the account field starts the month amounts again.
    text5->imposta_all_ingresso([this] { azzera_importi(); });
    // The check can refuse to let the field go, so the user does not reach the amounts with a
    // description that names no usable account.
    core::forms::controlla_all_uscita(text5, [this] { return esci_conto(); });
    for (std::size_t m = 0; m < Text1.size(); ++m) {
        Text1[m] = new core::forms::CampoImporto(ctx_, CIFRE_INTERE_PREVISIONE, 2, true, this);
        Text1[m]->setObjectName(QString("Text1_%1").arg(m + 1));
    }
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    auto* Label1 = new QLabel("Descrizione", this);
    Label1->setObjectName("Label1");
    g->addWidget(Label1, 0, 0);
    g->addWidget(text5, 0, 1, 1, 3);
    for (std::size_t m = 0; m < Text1.size(); ++m) {
        // Two blocks of six months side by side, below the description in row 0. January (m = 0)
        // is in row 1, column 0; July (m = 6) is in row 1, column 2; December (m = 11) is in row
        // 6, column 2. The field stands one column to the right of its caption.
        const int riga = 1 + static_cast<int>(m % 6), colonna = m < 6 ? 0 : 2;
        g->addWidget(new QLabel(MESI[m], this), riga, colonna);
        g->addWidget(Text1[m], riga, colonna + 1);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    setTabOrder(text5, Text1[0]);
    for (std::size_t m = 1; m < Text1.size(); ++m) setTabOrder(Text1[m - 1], Text1[m]);
    setTabOrder(Text1[11], command1);
    setTabOrder(command1, Command2);

    connect(command1, &QPushButton::clicked, this, &REGBP::registra);
    core::forms::pulsante_uscita(Command2, this);
    core::forms::gestisci_tasti_modulo(this);
    text5->setFocus(Qt::OtherFocusReason);
    azzera_importi();
}

void REGBP::azzera_importi() {
    for (auto* c : Text1) c->imposta_valore({});
}

// Returns false when the description gives no account for a forecast, after a beep. An empty
// description is accepted without a lookup, so that the user can leave the form without choosing
// an account.
bool REGBP::esci_conto() {
    core::forms::pulisci_barra_stato();
    const std::string descrizione = text5->text().toStdString();
    if (descrizione.empty()) return true;
    const auto codice = conto_previsione(ctx_, descrizione);
    if (!codice) {
        ctx_.beep();
        return false;
    }
    const ImportiMensili importi = leggi_previsione(ctx_, *codice);
    for (std::size_t m = 0; m < Text1.size(); ++m) Text1[m]->imposta_valore(importi[m]);
    return true;
}

void REGBP::registra() {
    // The amount being typed counts: its field is left first (and keeps the focus when it refuses the text).
    if (QWidget* campo = focusWidget(); campo && campo != command1 && campo->hasFocus()) {
        // The button's letter can press it while the focus is still in a field. Moving the focus
        // runs that field's exit check first; if the field still has the focus afterwards, nothing
        // is written.
        command1->setFocus(Qt::OtherFocusReason);
        if (campo->hasFocus()) return;
    }
    const std::string descrizione = text5->text().toStdString();
    if (descrizione.empty()) return;
    // The kind is checked again: the description may have been changed since the field was left.
    const auto codice = conto_previsione(ctx_, descrizione);
    if (!codice) {
        ctx_.beep();
        text5->setFocus(Qt::OtherFocusReason);
        return;
    }
    ImportiMensili importi;
    for (std::size_t m = 0; m < Text1.size(); ++m) importi[m] = Text1[m]->valore();
    registra_previsione(ctx_, *codice, importi);  // a failure is reported there
    text5->clear();
    text5->setFocus(Qt::OtherFocusReason);
    // Set to zero here as well, so that the cleared form does not depend on the hook that runs
    // when text5 is entered.
    azzera_importi();
}

void REGBP::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace reports::forms
