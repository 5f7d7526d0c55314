/*
 * Lists deferred VAT items and deletes the one selected, with one class serving both the sales and
 * the purchase side. The LatoSospesa given at construction sets the captions, the rows, the
 * refusal rule and the question. Each row carries its item's key as user data, and the deletion
 * works from that key, not from the text shown. After an attempted deletion the list is read
 * again.
 */
#include "vat/forms/annriva5.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "core/store/store.h"
#include "core/messaggi.h"
#include "vat/forms/liste_sospese.h"
#include "vat/iva_sospesa_manuale.h"

namespace vat::forms {

ANNRIVA5::ANNRIVA5(core::Contesto& ctx, QWidget* parent) : ANNRIVA5(ctx, sospese_vendite(), parent) {}

// lato_ is kept as a reference, so the object passed in must outlive the window.
ANNRIVA5::ANNRIVA5(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent)
    : QWidget(parent), ctx_(ctx), lato_(lato) {
    const bool acquisti = lato_.fornitori;
    setObjectName(acquisti ? "ANNRIVA5F" : "ANNRIVA5");
    setWindowTitle(acquisti ? "Annullamento registrazione solo dell'iva a detraibilità differita"
                            : "Annullamento registrazione solo dell'iva ad esigibilità differita");

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Option1 = new QRadioButton("Sospese", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(acquisti ? "Pagate" : "Incassate", this);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    List1 = lista_fissa(this, "List1", false);
    command1 = core::forms::pulsante(this, "&Elimina", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    connect(command1, &QPushButton::clicked, this, &ANNRIVA5::annulla_iva_differita);
    core::forms::pulsante_uscita(Command2, this);
    // The callback reads Option2 and fills List1, so both are created before it is handed over.
    imposta_dalla_data(ctx_, Text1, {Option1, Option2}, [this] { elenca_iva_differita(); });

    auto* testata = new QHBoxLayout;
    testata->addWidget(etichetta_fissa(this, "Dalla data:", "Label1"));
    testata->addWidget(Text1);
    testata->addWidget(Option1);
    testata->addWidget(Option2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addWidget(etichetta_fissa(
        this,
        acquisti ? " Numero             Data fatt.  Data pag.   Fornitore                            Importo"
                 : " Numero   Data fatt.  Data pag.   Cliente                              Importo",
        "Label4", true));
    l->addWidget(List1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    Text1->imposta_testo(QString::fromStdString(ctx_.inizio_anno));
    elenca_iva_differita();
}

// Option2 alone picks between open and settled items; the date in Text1 is not passed on. Clearing
// the list drops the selection as well.
void ANNRIVA5::elenca_iva_differita() {
    List1->clear();
    for (const std::string& riga : righe_annullamento(ctx_, Option2->isChecked(), lato_)) aggiungi_riga(List1, riga);
}

bool ANNRIVA5::annulla_iva_differita() {
    QListWidgetItem* scelta = List1->currentItem();
    // A row can be current without being selected, for example after the user deselects it, so
    // both are tested before anything is deleted.
    if (!scelta || !scelta->isSelected()) return false;
    // Copied out of the row because refilling the list destroys its items.
    const std::string chiave = scelta->data(Qt::UserRole).toString().toStdString();
    // An item a settlement holds is refused before anything is asked.
    int stato = core::STATO_OK;
    const std::string rifiuto = rifiuto_annullamento_voce(ctx_, chiave, lato_, stato);
    if (!rifiuto.empty()) ctx_.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
    // A failed check stops the deletion just as a refusal does, but only a refusal is shown here.
    if (stato != core::STATO_OK || !rifiuto.empty()) return false;
    if (ctx_.messaggio(lato_.domanda_annulla, core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI) return false;
    const int s = annulla_voce(ctx_, chiave, lato_);
    // Refilled whether or not the deletion succeeded, so the rows are read anew in both cases.
    elenca_iva_differita();
    return s == core::STATO_OK;
}

}  // namespace vat::forms
