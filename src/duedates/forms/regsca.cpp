/*
 * Builds the entry form for one instalment typed by hand and passes its contents to
 * registra_scadenza_manuale. Customers and suppliers each have their own party field, and Text1 is
 * just a pointer to the one on show, so scegli_parti has to run before anything uses Text1. Fields
 * are checked when they are left, but the save does its own checks and answers with the field at
 * fault, which campo turns into the widget to focus. A refused or failed save leaves the fields as
 * typed.
 */
#include "duedates/forms/regsca.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "duedates/forms/comune.h"

namespace duedates::forms {

namespace {

constexpr int CIFRE_INTERE = 8;
// Limits the characters typed. The limit on the value is a separate one, NUMERO_FATTURA_MASSIMO,
// applied by the save, so both need a look if the numbering grows.
constexpr int CIFRE_NUMERO_FATTURA = 6;

}  // namespace

REGSCA::REGSCA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGSCA");
    setWindowTitle("Registrazione scadenzario");
    const QFont fisso = carattere_fisso();

    Label1 = etichetta(this, "Cliente:", "Label1");
    // The party field completes and searches among customers or suppliers: one field for each, the chosen one
    // shown.
    clienti_ = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("c"), this);
    fornitori_ = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("f"), this);
    // The exit check captures c by value: the loop variable no longer exists when the check runs,
    // and each field must test its own text.
    for (core::forms::CampoConto* c : {clienti_, fornitori_}) {
        c->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
        c->setFont(fisso);
        c->imposta_seleziona_contenuto();
        core::forms::controlla_all_uscita(c, [this, c] { return controlla_parte(c); });
    }
    text2F = new QLineEdit(this);
    text2F->setObjectName("text2F");
    text2F->setMaxLength(LUNGHEZZA_NUMERO_FORNITORE);
    text2F->setFont(fisso);
    text10 = new core::forms::CampoTesto(ctx_, this);
    text10->setObjectName("text10");
    text10->setMaxLength(1);
    text10->imposta_solo_cifre('1');
    text10->imposta_seleziona_contenuto();
    text10->setFont(fisso);
    Label2 = etichetta(this, "Numero fatt.:", "Label2");
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(CIFRE_NUMERO_FATTURA);
    text2->imposta_solo_cifre('0');
    text2->setFont(fisso);
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->setFont(fisso);
    text4 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
    text4->setObjectName("text4");
    text4->setFont(fisso);
    text5 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text5->setObjectName("text5");
    text5->imposta_prepara(true);
    text5->imposta_solo_cifre('0');
    text5->setFont(fisso);
    text3->svuota();
    text5->svuota();
    for (core::forms::CampoData* d : {text3, text5})
        core::forms::controlla_all_uscita(d, [this, d] {
            // Left empty by a press, the date is named by the save as missing, not refused here as wrong.
            if (core::forms::presa_in_corso() && d->intatta()) return true;
            // The check gets a local string, and nothing here writes it back to the field.
            std::string data = d->testo().toStdString();
            return core::controlla_data(ctx_, data);
        });

    // The section is corrected rather than refused: toInt gives 0 for an empty field as well as
    // for "0", and both become "1". The save accepts sections 1 to 9.
    core::forms::controlla_all_uscita(text10, [this] {
        if (text10->text().toInt() == 0) text10->setText("1");
        return true;
    });

    Option1 = opzione(this, "Clienti", "Option1");
    Option2 = opzione(this, "Fornitori", "Option2");
    Option3 = opzione(this, "Rimesse dirette", "Option3");
    Option4 = opzione(this, "Ricevute bancarie", "Option4");
    // Qt makes radio buttons with the same parent exclusive among themselves. Without two groups,
    // choosing "Ricevute bancarie" would also clear the choice between customers and suppliers.
    auto* parti = new QButtonGroup(this);
    parti->addButton(Option1);
    parti->addButton(Option2);
    auto* tipi = new QButtonGroup(this);
    tipi->addButton(Option3);
    tipi->addButton(Option4);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    connect(command1, &QPushButton::clicked, this, &REGSCA::registra);
    core::forms::pulsante_uscita(Command2, this);
    // One signal covers both directions: Option2 toggles to true when suppliers are chosen and to
    // false when the choice returns to customers.
    connect(Option2, &QRadioButton::toggled, this, [this](bool si) { scegli_parti(si); });

    auto* g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    auto* parte = new QHBoxLayout;
    parte->addWidget(clienti_);
    parte->addWidget(fornitori_);
    g->addLayout(parte, 0, 1, 1, 3);
    auto* numero = new QHBoxLayout;
    numero->addWidget(text10);
    numero->addWidget(text2);
    numero->addWidget(text2F);
    numero->addStretch();
    g->addWidget(Label2, 1, 0);
    g->addLayout(numero, 1, 1);
    g->addWidget(etichetta(this, "Data fattura:", "Label3"), 2, 0);
    g->addWidget(text3, 2, 1);
    g->addWidget(etichetta(this, "Importo:", "Label4"), 3, 0);
    g->addWidget(text4, 3, 1);
    g->addWidget(etichetta(this, "Scadenza:", "Label5"), 4, 0);
    g->addWidget(text5, 4, 1);
    auto* opzioni = new QGridLayout;
    opzioni->addWidget(Option1, 0, 0);
    opzioni->addWidget(Option2, 1, 0);
    opzioni->addWidget(Option3, 0, 1);
    opzioni->addWidget(Option4, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(opzioni);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    // One chain holds the fields of both parties, because Tab skips hidden widgets and so passes
    // over those of the party not chosen.
    QWidget* ordine[] = {clienti_, fornitori_, text2F, text10, text2, text3, text4, text5, command1, Command2};
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    core::forms::gestisci_tasti_modulo(this);
    text10->setText("1");
    Option1->setChecked(true);
    Option3->setChecked(true);
    // Checking Option1 does not change Option2, so no toggled signal has come yet. This call gives
    // Text1 its first value, which the focus call below needs.
    scegli_parti(false);
    Text1->setFocus(Qt::OtherFocusReason);
}

// Swaps the party field on show and carries the typed name over, so a name entered before the
// switch is not lost. The field being left is worked out from the argument, not from Text1, which
// is still unset on the first call. Call it on a real change only: repeated with the same value,
// it would overwrite the shown name with the hidden field's older text.
void REGSCA::scegli_parti(bool fornitori) {
    core::forms::CampoConto* prima = fornitori ? clienti_ : fornitori_;
    Text1 = fornitori ? fornitori_ : clienti_;
    Text1->setText(prima->text());
    // The object name "Text1" moves with the pointer, so a lookup by name finds the visible field.
    prima->setObjectName("Text1_altro");
    Text1->setObjectName("Text1");
    prima->hide();
    Text1->show();
    Label1->setText(fornitori ? "Fornitore:" : "Cliente:");
    text10->setVisible(!fornitori);
    text2->setVisible(!fornitori);
    text2F->setVisible(fornitori);
}

// Accepts a name when the account exists and its type suits the party chosen at that moment, read
// from Option2, so one check serves both fields.
bool REGSCA::controlla_parte(core::forms::CampoConto* c) {
    core::forms::pulisci_barra_stato();
    const std::string nome = c->text().toStdString();
    // An empty name passes so that the field can be left; the save is where it is refused.
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (voce && tipo_ammesso(Option2->isChecked(), voce->voce.tipo_conto)) return true;
    ctx_.beep();
    return false;
}

// Text1 is resolved at the time of the call, so the focus goes to the party field on show. Nessuno
// gives a null pointer, which registra reads as leaving the focus where it is.
QWidget* REGSCA::campo(CampoManuale c) const {
    switch (c) {
        case CampoManuale::Text1: return Text1;
        case CampoManuale::text10: return text10;
        case CampoManuale::text2: return text2;
        case CampoManuale::text3: return text3;
        case CampoManuale::text4: return text4;
        case CampoManuale::text5: return text5;
        case CampoManuale::Nessuno: return nullptr;
    }
    return nullptr;
}

// Copies the fields of both parties, hidden ones included; registra_scadenza_manuale uses those
// that fit s.fornitori and ignores the others.
bool REGSCA::registra() {
    ScadenzaManuale s;
    s.fornitori = Option2->isChecked();
    s.ricevute = Option4->isChecked();
    s.parte = Text1->text().toStdString();
    s.sezione = text10->text().toStdString();
    s.numero = text2->text().toStdString();
    s.numero_fornitore = text2F->text().toStdString();
    s.data_documento = text3->testo().toStdString();
    s.importo = text4->valore();
    s.data_scadenza = text5->testo().toStdString();
    RisultatoManuale r = registra_scadenza_manuale(ctx_, s);
    if (r.esito != EsitoManuale::Registrata) {
        if (QWidget* w = campo(r.campo)) w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The focus first: the field the press took leaves with the value just saved, not emptied.
    Text1->setFocus(Qt::OtherFocusReason);
    // The section and the two option choices are not reset, so a run of similar entries needs them
    // set once.
    Text1->clear();
    text2->clear();
    text2F->clear();
    text3->svuota();
    text4->azzera();
    text5->svuota();
    return true;
}

}  // namespace duedates::forms
