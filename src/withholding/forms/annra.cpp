/*
 * Lists the withholding entries from a start date on and deletes the selected one after a
 * question. Leaving the date field checks the date and, when it is accepted, refills the list.
 * Every row carries its entry's key, which the delete passes on to the withholding module; after a
 * deletion the row alone is removed, without a new read.
 */
#include "withholding/forms/annra.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "withholding/elenco.h"
#include "withholding/forms/campi.h"

namespace withholding::forms {

ANNRA::ANNRA(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("ANNRA");
    setWindowTitle("Annullamento registrazione ritenuta d'acconto");
    QFont fisso("Courier New", 9);
    fisso.setStyleHint(QFont::Monospace);
    Text1 = campo_data_oggi(ctx_, this, "Text1", [this] {
        std::string data = Text1->testo().toStdString();
        if (!core::controlla_data_esercizio(ctx_, data)) return false;
        carica_elenco_annullamento();
        return true;
    });
    auto* Label2 = new QLabel(INTESTAZIONE_ANNULLAMENTO, this);
    Label2->setObjectName("Label2");
    Label2->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(fisso);
    command1 = core::forms::pulsante(this, "&Elimina", "command1");
    command2 = core::forms::pulsante(this, "&Annulla", "command2");
    // Qt makes a dialog's push buttons auto-default, so Enter in the date field could click
    // "&Elimina"; switched off, Enter presses neither button.
    for (auto* b : {command1, command2}) b->setAutoDefault(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Dalla data:", this));
    l->addWidget(Text1);
    l->addWidget(Label2);
    l->addWidget(List1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, command2}));
    connect(command1, &QPushButton::clicked, this, &ANNRA::annulla_ritenuta);
    core::forms::pulsante_annulla(command2, this);

    Text1->imposta_testo(QString::fromStdString(ctx_.inizio_anno));
    resize(800, 450);
    Text1->setFocus();
}

void ANNRA::carica_elenco_annullamento() {
    core::forms::CursoreAttesa attesa;
    // Repainting is held back while the rows change, so every path must reach the call that turns
    // it on again. A read without a result leaves the list empty.
    List1->setUpdatesEnabled(false);
    List1->clear();
    if (auto righe = elenco_annullamento(ctx_, core::data_a_chiave(Text1->testo().toStdString())))
        for (const RigaAnnullamento& r : *righe) {
            auto* item = new QListWidgetItem(QString::fromStdString(r.testo), List1);
            item->setData(Qt::UserRole, QString::fromStdString(r.chiave));
        }
    List1->setUpdatesEnabled(true);
}

bool ANNRA::annulla_ritenuta() {
    QListWidgetItem* item = List1->currentItem();
    // In Qt the current row need not be a selected one, so both are required before anything is
    // deleted.
    if (!item || !item->isSelected()) return false;
    if (ctx_.messaggio(DOMANDA_ANNULLAMENTO, core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI) return false;
    const bool cancellata =
        withholding::annulla_ritenuta(ctx_, item->data(Qt::UserRole).toString().toStdString()) ==
        EsitoAnnullamento::Cancellata;
    // Deleting the item also takes it out of the list widget; on any other outcome the row stays.
    if (cancellata) delete item;
    command2->setFocus(Qt::OtherFocusReason);
    return cancellata;
}

}  // namespace withholding::forms
