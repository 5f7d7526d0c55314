/*
 * Lets the user pick one journal line from a start date onwards and delete it. Leaving the date
 * field runs elenca, which stores each line's key in its list item; elimina takes the key from
 * there. Before deleting, it checks that the line still exists and that no definitive print holds
 * it, and then asks twice.
 */
#include "journal/forms/annsr.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/store/file_dati.h"
#include "core/forms/pulsanti.h"
#include "journal/annullamento_riga.h"
#include "journal/forms/date_anno.h"

namespace journal::forms {

annsr::annsr(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("annsr");
    setWindowTitle("Annullamento singola registrazione");
    QFont f("Courier New", 9);
    f.setStyleHint(QFont::Monospace);
    // The last callback empties the list, so lines listed for one date need not linger beside
    // another.
    Text1 = campo_data_anno(
        ctx, this, "Text1", [&ctx] { return core::oggi_se_nell_anno_di_lavoro(ctx); }, [this] { return elenca(); },
        [this] { List1->clear(); });
    auto* Label3 = new QLabel(INTESTAZIONE_ANNULLAMENTO, this);
    Label3->setFont(f);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(f);
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    command1 = core::forms::pulsante(this, "&Annulla", "command1");
    Command2->setAutoDefault(false);
    command1->setAutoDefault(false);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Dalla data:", this));
    l->addWidget(Text1);
    l->addWidget(Label3);
    l->addWidget(List1);
    l->addWidget(new QLabel("Attenzione: viene cancellata solo la registrazione di prima nota. Dopo la cancellazione "
                            "si deve effettuare",
                            this));
    l->addWidget(new QLabel("la ricostruzione dei progressivi del piano dei conti.", this));
    l->addLayout(core::forms::riga_pulsanti({Command2, command1}));
    connect(Command2, &QPushButton::clicked, this, &annsr::elimina);
    core::forms::pulsante_annulla(command1, this);
    resize(1000, 500);
    // Shown from the constructor, so the user has to dismiss the notice before the dialog itself
    // appears.
    ctx.messaggio(AVVISO_ANNULLAMENTO_RIGA, core::MSG_INFORMAZIONE, "ATTENZIONE");
}

bool annsr::elenca() {
    // A refused date returns before the list is touched; a valid date with no lines still returns
    // true, with an empty list.
    if (!controlla_campo(Text1, core::forms::ControlloData::esercizio)) return false;
    core::forms::CursoreAttesa attesa;
    List1->setUpdatesEnabled(false);
    List1->clear();
    for (const RigaAnnullamento& r : elenca_righe_annullabili(ctx_, chiave_campo(Text1))) {
        auto* item = new QListWidgetItem(QString::fromStdString(r.testo), List1);
        item->setData(Qt::UserRole, QString::fromStdString(r.chiave));
    }
    List1->setUpdatesEnabled(true);
    return true;
}

void annsr::elimina() {
    QListWidgetItem* item = List1->currentItem();
    // Separator rows have no key, so choosing one ends in the same message as choosing nothing.
    const std::string chiave = item ? item->data(Qt::UserRole).toString().toStdString() : std::string{};
    if (chiave.empty()) {
        ctx_.beep();
        ctx_.messaggio(MSG_NESSUNA_REGISTRAZIONE_SCELTA, core::MSG_ATTENZIONE, "Errore");
        return;
    }
    ctx_.numero_registrazione_revisione = chiave;
    // The list is a snapshot: the line may have been removed since it was filled, and then there
    // is nothing to ask.
    if (!riga_presente(ctx_, chiave)) {
        ctx_.numero_registrazione_revisione.clear();
        return;
    }
    // A line a print holds is refused before anything is asked.
    int stato = core::STATO_OK;
    const std::string stampata = rifiuto_annullamento_riga(ctx_, chiave, stato);
    // Tested before the text, because an empty refusal means the line may go only if the prints
    // could be read.
    if (stato != core::STATO_OK) {
        core::errore_archivio(ctx_, stato, core::OP_LETTURA_DATI, core::ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_RIFIUTO_RIGA);
        return;
    }
    if (!stampata.empty()) {
        ctx_.messaggio(stampata, core::MSG_ATTENZIONE, "Attenzione");
        command1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The second question is reached only after a yes to the first; a no to either leaves the
    // journal untouched.
    if (ctx_.messaggio(DOMANDA_ANNULLAMENTO_RIGA, core::MSG_DOMANDA_NO, TITOLO_DOMANDA_ANNULLAMENTO) ==
            core::RISPOSTA_SI &&
        ctx_.messaggio(DOMANDA_RICONFERMA, core::MSG_DOMANDA_NO, "Attenzione") == core::RISPOSTA_SI) {
        core::Segnalazioni s;
        // Deleting a QListWidgetItem also takes it out of its list, so the row disappears without
        // a new read. On failure it stays.
        if (annulla_riga(ctx_, chiave, s) == core::STATO_OK) delete item;
        // Shown whatever the status, as annulla_riga puts a refusal here instead of displaying it.
        s.mostra(ctx_);
    }
    command1->setFocus(Qt::OtherFocusReason);
}

}  // namespace journal::forms
