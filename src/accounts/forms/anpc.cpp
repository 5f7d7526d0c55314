/*
 * Dialog that deletes the chart entry whose description is in the field. The same check runs when
 * the field is left and when a search ends, while the delete button passes the text to
 * cancella_voce, whose outcome decides whether the field is emptied.
 */
#include "accounts/forms/anpc.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"

namespace accounts::forms {

anpc::anpc(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("anpc");
    setWindowTitle("Annullamento voce del piano dei conti");
    setModal(true);
    Text1 = new core::forms::CampoConto(ctx_, campo_tutte(), this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    command1 = core::forms::pulsante(this, "&Elimina", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // Buttons in a QDialog are auto-default, so without this Enter in the field could click one of
    // them.
    for (auto* b : {command1, Command2}) b->setAutoDefault(false);
    auto* campi = new QFormLayout;
    campi->addRow("Descrizione:", Text1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    Text1->imposta_dopo_ricerca([this] {
        if (!controlla()) Text1->setFocus();
    });
    core::forms::controlla_all_uscita(Text1, [this] { return controlla(); });
    connect(command1, &QPushButton::clicked, this, &anpc::elimina);
    core::forms::pulsante_annulla(Command2, this);
}

// An empty field passes as well, so the focus can leave it before a name is given.
bool anpc::controlla() {
    core::forms::pulisci_barra_stato();
    EsitoCancellazione e = controlla_cancellazione(ctx_, Text1->text().toStdString());
    return e == EsitoCancellazione::Cancellabile || e == EsitoCancellazione::Vuota;
}

void anpc::elimina() {
    EsitoCancellazione e = cancella_voce(ctx_, Text1->text().toStdString());
    // On the other outcomes the text stays in the field, ready to be corrected.
    if (e != EsitoCancellazione::Cancellata && e != EsitoCancellazione::Fallita) return;
    Text1->clear();
    Text1->setFocus();
}

}  // namespace accounts::forms
