/*
 * Keeps the stored list of most-used accounts and the lines shown in the window in step. The list
 * is filled once while the window is built; after that each edit goes to the stored list first,
 * and the widget changes only according to the outcome that comes back. The text of a line doubles
 * as its key, because removal hands the shown description back to identify the entry.
 */
#include "accounts/forms/regfacil.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/frequenti.h"
#include "accounts/voci.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"

namespace accounts::forms {

REGFACIL::REGFACIL(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGFACIL");
    setWindowTitle("Elenco sottoconti più usati");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    List1->setFont(f);
    Text1 = new core::forms::CampoConto(ctx_, campo_movimentabili(), this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    command1 = core::forms::pulsante(this, "&Inserisci", "command1");
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");
    for (auto* b : {command1, Command2, command3}) b->setAutoDefault(false);

    auto* campi = new QFormLayout;
    campi->addRow("Sottoconto", Text1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(List1);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3}));

    for (const auto& c : elenca_conti_frequenti(ctx_)) List1->addItem(QString::fromStdString(c.descrizione));

    core::forms::virgola_dal_tastierino(Text1);
    core::forms::controlla_all_uscita(Text1, [this] { return controlla(); });
    connect(command1, &QPushButton::clicked, this, &REGFACIL::inserisci);
    connect(Command2, &QPushButton::clicked, this, &REGFACIL::elimina);
    core::forms::pulsante_uscita(command3, this);
}

// Leave check of Text1, run through controlla_all_uscita. It clears the status bar first, and a
// refused text gives a beep and false. inserisci does not call it and relies on the outcome of its
// own call instead.
bool REGFACIL::controlla() {
    core::forms::pulisci_barra_stato();
    if (conto_frequente_ammesso(ctx_, Text1->text().toStdString())) return true;
    ctx_.beep();
    return false;
}

// An empty field does nothing. An outcome other than NonTrovato clears the field for the next
// entry, but only Fatto adds a line.
void REGFACIL::inserisci() {
    if (Text1->text().isEmpty()) return;
    InserimentoFrequente r = inserisci_conto_frequente(ctx_, Text1->text().toStdString());
    if (r.esito == EsitoFrequente::NonTrovato) return;  // the text stays for correction
    // The line takes the returned description, not the typed text, since elimina later passes the
    // line back as the key.
    if (r.esito == EsitoFrequente::Fatto) List1->addItem(QString::fromStdString(r.descrizione));
    Text1->clear();
    Text1->setFocus();
}

void REGFACIL::elimina() {
    QListWidgetItem* riga = List1->currentItem();
    // The current item can exist without being selected, so both are required before anything is
    // removed.
    if (!riga || !riga->isSelected()) {
        ctx_.beep();
        return;
    }
    if (elimina_conto_frequente(ctx_, riga->text().toStdString()) == EsitoFrequente::NonTrovato) return;
    // takeItem hands ownership of the item to the caller, so without the delete it would leak.
    delete List1->takeItem(List1->row(riga));
}

}  // namespace accounts::forms
