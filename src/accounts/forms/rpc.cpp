/*
 * Collects the data of one new ledger, account or sub-account and submits it for registration. The
 * chosen level drives the form: it decides which owner list is visible and which list the owner is
 * read from. A successful save adds the new entry to the owner list of the level below, so it can
 * be used at once without reading the chart again. A refused save changes nothing on the form.
 */
#include "accounts/forms/rpc.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"
#include "core/testo.h"

namespace accounts::forms {

namespace {
using core::forms::opzione;
// Builds a named list with one line per string; the parent widget owns it.
QListWidget* elenco(QWidget* padre, const char* nome, const std::vector<std::string>& voci) {
    auto* l = new QListWidget(padre);
    l->setObjectName(nome);
    for (const auto& v : voci) l->addItem(QString::fromStdString(v));
    return l;
}
}  // namespace

RPC::RPC(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("RPC");
    setWindowTitle("Registrazione Piano dei Conti");
    Option1 = opzione(this, "Mastro", "Option1");
    Option2 = opzione(this, "Conto", "Option2");
    Option3 = opzione(this, "Sottoconto", "Option3");
    Option5 = opzione(this, "Patrimoniale", "Option5");
    Option6 = opzione(this, "Economico", "Option6");
    // All five radio buttons share one parent, where Qt would treat them as a single exclusive
    // set. Two groups let a level and a nature be chosen independently.
    auto* livelli = new QButtonGroup(this);
    for (auto* o : {Option1, Option2, Option3}) livelli->addButton(o);
    auto* nature = new QButtonGroup(this);
    nature->addButton(Option5);
    nature->addButton(Option6);
    Label7 = new QLabel(this);
    Label7->setObjectName("Label7");
    List1 = elenco(this, "List1", descrizioni_del_tipo(ctx_, TIPO_MASTRO));
    List2 = elenco(this, "List2", descrizioni_del_tipo(ctx_, TIPO_CONTO));
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text6 = new core::forms::CampoImporto(ctx_, 9, 2, true, this);
    text6->setObjectName("text6");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command3 = core::forms::pulsante(this, "&Annulla", "Command3");

    auto* righe = new QHBoxLayout;
    for (auto* o : {Option1, Option2, Option3}) righe->addWidget(o);
    auto* nat = new QHBoxLayout;
    nat->addWidget(Option5);
    nat->addWidget(Option6);
    auto* campi = new QFormLayout;
    campi->addRow("Descrizione:", Text1);
    campi->addRow("Saldo iniziale:", text6);
    auto* l = new QVBoxLayout(this);
    l->addLayout(righe);
    l->addLayout(nat);
    l->addWidget(Label7);
    l->addWidget(List1);
    l->addWidget(List2);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command3}));

    // A change of level fires toggled twice, once for the button going off and once for the one
    // coming on; only the second is acted on.
    for (auto* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this](bool attiva) {
            if (attiva) livello_scelto();
        });
    connect(command1, &QPushButton::clicked, this, &RPC::registra);
    core::forms::pulsante_uscita(Command3, this);
    // Must follow the connections above: this first check fires toggled, and so livello_scelto
    // gives the form its starting layout.
    Option3->setChecked(true);
    // Not the first option: a Space there would tick "Mastro".
    Text1->setFocus();
}

// Every change of level discards the typed description and balance, then shows what that level
// needs: the natures for a ledger, List1 for an account, List2 for a sub-account.
void RPC::livello_scelto() {
    Text1->clear();
    text6->azzera();
    const bool mastro = Option1->isChecked();
    Option5->setVisible(mastro);
    Option6->setVisible(mastro);
    if (mastro) {
        // Choosing the ledger level resets the nature to Option5 each time, whatever was picked
        // before.
        Option5->setChecked(true);
    } else {
        // Neither nature stays chosen below a ledger.
        for (auto* o : {Option5, Option6}) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
    Label7->setVisible(!mastro);
    Label7->setText(Option2->isChecked() ? "Mastro associato" : "Conto associato");
    List1->setVisible(Option2->isChecked());
    List2->setVisible(Option3->isChecked());
}

void RPC::registra() {
    DatiNuovaVoce d{Livello::Sottoconto, {}, {}, Option6->isChecked() ? NATURA_ECONOMICA : NATURA_PATRIMONIALE, {}};
    d.livello = Option1->isChecked() ? Livello::Mastro : Option2->isChecked() ? Livello::Conto : Livello::Sottoconto;
    d.descrizione = Text1->text().toStdString();
    // A ledger also lands on List2 here, but the next test skips it, so its owner stays empty.
    QListWidget* proprietari = d.livello == Livello::Conto ? List1 : List2;
    // The owner is taken only from a selected line. With none selected it goes on empty, and the
    // outcome of registra_nuova_voce settles what happens.
    if (d.livello != Livello::Mastro && proprietari->currentItem() && proprietari->currentItem()->isSelected())
        d.proprietario = proprietari->currentItem()->text().toStdString();
    d.saldo_iniziale = text6->valore();
    RisultatoNuovaVoce r = registra_nuova_voce(ctx_, d);
    if (r.esito != EsitoNuovaVoce::Registrata) return;  // the fields keep what was typed
    const QString descrizione = QString::fromStdString(core::senza_spazi(d.descrizione));
    // A new ledger becomes a possible owner for accounts, and a new account one for sub-accounts.
    // A new sub-account owns nothing, so no list changes.
    if (d.livello == Livello::Mastro) List1->addItem(descrizione);
    if (d.livello == Livello::Conto) List2->addItem(descrizione);
    // The level and the selected owner are left alone, so several sub-accounts under one account
    // need only a new description and balance each.
    Text1->clear();
    text6->azzera();
    Text1->setFocus();
}

}  // namespace accounts::forms
