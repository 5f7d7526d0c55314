/*
 * Modal dialog that takes a period and a new VAT settlement balance and, after a confirmation,
 * hands both to varia_saldo_liquidazione, closing only when that reports the balance as recorded.
 */
#include "vat/forms/varsi.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "vat/saldi.h"

namespace vat::forms {

varsi::varsi(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("varsi");
    setWindowTitle("Variazione saldo liquidazione iva");
    setModal(true);
    QWidget* periodo = opzioni.crea(this, ctx_.data_oggi);
    Text1 = new core::forms::CampoImporto(ctx_, 8, 2, true, this);
    Text1->setObjectName("Text1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // QDialog makes its push buttons auto-default, so without this Enter in the amount field could
    // press OK.
    for (auto* b : {command1, Command2}) b->setAutoDefault(false);
    auto* campi = new QFormLayout;
    campi->addRow(etichetta(this, "Label3", "Nuovo saldo:"), Text1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(periodo);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &varsi::registra);
    core::forms::pulsante_annulla(Command2, this);
}

void varsi::registra() {
    // Runs before Text1 is read below; a false result ends the save before the question is asked.
    if (!conferma_campo_attivo(this, command1)) return;
    if (ctx_.messaggio(DOMANDA_VARIAZIONE_SALDO, core::MSG_DOMANDA_NO, TITOLO_VARIAZIONE_SALDO) != core::RISPOSTA_SI)
        return;
    // Any other outcome leaves the dialog open with the period and amount as entered, so the user
    // can try again.
    if (varia_saldo_liquidazione(ctx_, opzioni.tipo(), opzioni.numero(), Text1->valore()) == EsitoSaldo::Registrato)
        accept();
}

}  // namespace vat::forms
