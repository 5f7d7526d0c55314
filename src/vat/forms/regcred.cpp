#include "vat/forms/regcred.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "vat/forms/comune.h"
#include "vat/saldi.h"

namespace vat::forms {

REGCRED::REGCRED(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGCRED");
    setWindowTitle("Registrazione credito Iva anno precedente");
    Text1 = new core::forms::CampoImporto(ctx_, 8, 2, false, this);
    Text1->setObjectName("Text1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* campi = new QFormLayout;
    campi->addRow(etichetta(this, "Label1", "Importo:"), Text1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &REGCRED::registra);
    core::forms::pulsante_uscita(Command2, this);
}

void REGCRED::registra() {
    if (!conferma_campo_attivo(this, command1)) return;
    if (registra_credito_anno_precedente(ctx_, Text1->valore()) == EsitoSaldo::Registrato) core::forms::chiudi_form(this);
}

}  // namespace vat::forms
