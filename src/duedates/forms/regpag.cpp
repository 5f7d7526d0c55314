/*
 * Runs the payment-terms form in its two variants, one with framed option groups and one without.
 * Option arrays tie the screen to SceltaCondizione: a button's place in its array is the number
 * stored in the choice, both when reading the form and when showing a record. A click on the list
 * loads a record into the form, and the buttons register what the form shows or delete the
 * selected terms. Signals from the boxes and options keep dependent controls enabled or disabled,
 * whether the change comes from the user or from code.
 */
#include "duedates/forms/regpag.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/parti.h"
#include "core/errori.h"
#include "duedates/forms/comune.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"

namespace duedates::forms {

namespace {

QCheckBox* casella(QWidget* padre, const char* testo, const char* nome) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    return c;
}

// Gives the place of the checked button. With none checked it gives 0, the first option, so the
// result is always a valid index.
template <std::size_t N>
int scelta_in(const std::array<QRadioButton*, N>& gruppo) {
    for (std::size_t i = 0; i < N; ++i)
        if (gruppo[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

}  // namespace

// The order of construction matters: the options and their captions must exist before the groups
// are laid out, and the signals are connected before the first choices are set, so that those
// choices already adjust the dependent controls.
ModuloCondizioni::ModuloCondizioni(core::Contesto& ctx, const char* nome, bool cornici, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(nome);
    setWindowTitle("Registrazione condizioni pagamento");

    Label1 = etichetta(this, "Descrizione", "Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(LUNGHEZZA_DESCRIZIONE_CONDIZIONE);
    Label1->setBuddy(Text1);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");

    // Each assignment fills the named member and the array together. The order within an array is
    // part of the data mapping: moving a button changes the value written for it.
    tipi_ = {tipord = opzione(this, "Rimessa diretta", "tipord"), tiporb = opzione(this, "Ricevuta bancaria", "tiporb")};
    rate_ = {rate0 = opzione(this, "a vista", "rate0"), rate1 = opzione(this, "1", "rate1"),
             rate2 = opzione(this, "2", "rate2"), rate3 = opzione(this, "3", "rate3"),
             rate4 = opzione(this, "4", "rate4")};
    // The place plus one is the stored interval: "90 gg." is place 2 and is saved as 3.
    salti_ = {salto30 = opzione(this, "30 gg.", "salto30"), salto60 = opzione(this, "60 gg.", "salto60"),
              salto90 = opzione(this, "90 gg.", "salto90"), salto120 = opzione(this, "120 gg.", "salto120"),
              salto150 = opzione(this, "150 gg.", "salto150")};
    // "al 10", "al 15" and "al 20" share every letter with other controls: their captions stand beside them, so
    // that the controls that can have a mnemonic of their own keep it.
    giorni_ = {giornodf = opzione(this, "data fattura", "giornodf"), giorno10 = opzione(this, "", "giorno10"),
               giorno15 = opzione(this, "", "giorno15"), giorno20 = opzione(this, "", "giorno20"),
               giornofm = opzione(this, "fine mese", "giornofm")};
    for (auto [o, testo] : {std::pair{giorno10, "al 10"}, std::pair{giorno15, "al 15"}, std::pair{giorno20, "al 20"}}) {
        // The temporary byte array lives until the end of this statement, long enough because
        // etichetta copies the name into the label.
        auto* e = etichetta(this, testo, (o->objectName() + "_testo").toUtf8().constData());
        e->installEventFilter(this);
        // This map is what later lets the layout, abilita and eventFilter find the caption of an
        // option; it must be complete before the groups are built below.
        didascalie_[o] = e;
    }
    Check3 = casella(this, "Solo descrizione senza registrazione", "Check3");
    Label2 = etichetta(this, " nello scadenzario", "Label2");
    Check1 = casella(this, "Agosto a fine mese", "Check1");
    Check2 = casella(this, "Salta mese Agosto", "Check2");
    Check4 = casella(this, "Agosto e Dicembre al 15 successivo", "Check4");
    command1 = core::forms::pulsante(this, "&Inserisci", "command1");
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    Command3 = core::forms::pulsante(this, "&Annulla", "Command3");

    // Four exclusive groups: in frames in REGPAG2, by group alone in REGPAG.
    auto* gruppi = new QHBoxLayout;
    // Lays out one option group as a column, pairing an option with its separate caption where it
    // has one. The explicit QButtonGroup is essential without frames: all 17 radio buttons then
    // share one parent, and Qt would by default let only one of them be checked.
    auto gruppo = [&](auto& opzioni, const char* titolo, const char* cornice) {
        auto* colonna = new QVBoxLayout;
        auto* g = new QButtonGroup(this);
        for (QRadioButton* o : opzioni) {
            g->addButton(o);
            auto d = didascalie_.find(o);
            if (d == didascalie_.end()) {
                colonna->addWidget(o);
                continue;
            }
            auto* riga = new QHBoxLayout;
            riga->setSpacing(0);
            riga->addWidget(o);
            riga->addWidget(d->second);
            riga->addStretch();
            colonna->addLayout(riga);
        }
        colonna->addStretch();
        if (cornici) {
            auto* f = new QGroupBox(titolo, this);
            f->setObjectName(cornice);
            // Setting the layout makes the frame the parent of the buttons; their exclusivity is
            // unaffected, as it comes from the button group.
            f->setLayout(colonna);
            gruppi->addWidget(f);
        } else {
            gruppi->addLayout(colonna);
        }
    };
    gruppo(tipi_, "Tipo", "Frame1");
    gruppo(rate_, "Numero rate", "Frame2");
    gruppo(salti_, "Prima rata", "Frame3");
    gruppo(giorni_, "Giorno scadenza", "Frame4");

    auto* descrizione = new QHBoxLayout;
    descrizione->addWidget(Label1);
    descrizione->addWidget(Text1);
    auto* solo = new QHBoxLayout;
    solo->setSpacing(0);
    solo->addWidget(Check3);
    solo->addWidget(Label2);
    solo->addStretch();
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(descrizione);
    sinistra->addLayout(gruppi);
    sinistra->addLayout(solo);
    sinistra->addWidget(Check1);
    sinistra->addWidget(Check2);
    sinistra->addWidget(Check4);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(sinistra);
    corpo->addWidget(List1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(corpo);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, Command3}));

    // Set from code or clicked, the boxes and options enable what depends on them.
    connect(Check3, &QCheckBox::toggled, this, [this](bool si) {
        applica_solo_descrizione(si);
        if (si) Text1->setFocus(Qt::OtherFocusReason);
    });
    // A change of choice emits toggled for the option going off as well as the one coming on; only
    // the latter is acted upon.
    for (QRadioButton* r : rate_)
        connect(r, &QRadioButton::toggled, this, [this](bool si) {
            if (si) applica_rate();
        });
    connect(Text1, &QLineEdit::textChanged, this, [this] { togli_e_commerciale(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { mostra_voce(); });
    connect(command1, &QPushButton::clicked, this, [this] { registra(); });
    connect(Command2, &QPushButton::clicked, this, [this] { elimina(); });
    core::forms::pulsante_uscita(Command3, this);

    // The same starting point as a default SceltaCondizione: type 0, one instalment, first
    // interval, invoice date.
    tipord->setChecked(true);
    rate1->setChecked(true);
    salto30->setChecked(true);
    giornodf->setChecked(true);
    riempi_elenco();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Collects positions and ticks without checking them; conflicting August rules are left for
// registra_condizione to refuse.
SceltaCondizione ModuloCondizioni::scelta() const {
    SceltaCondizione s;
    s.tipo = scelta_in(tipi_);
    s.rate = scelta_in(rate_);
    s.salto = scelta_in(salti_);
    s.giorno = scelta_in(giorni_);
    s.agosto_fine_mese = Check1->isChecked();
    s.salta_agosto = Check2->isChecked();
    s.solo_descrizione = Check3->isChecked();
    s.agosto_dicembre_15 = Check4->isChecked();
    return s;
}

// The four positions are used as indexes without a range check, so they must fit the arrays.
// Choices from scelta_da_condizione do, since it starts from the form's own choice and replaces a
// position only with one in range.
void ModuloCondizioni::mostra_scelta(const SceltaCondizione& s) {
    Check3->setChecked(s.solo_descrizione);
    applica_solo_descrizione(s.solo_descrizione);  // also when the box did not change
    tipi_[static_cast<std::size_t>(s.tipo)]->setChecked(true);
    rate_[static_cast<std::size_t>(s.rate)]->setChecked(true);
    salti_[static_cast<std::size_t>(s.salto)]->setChecked(true);
    giorni_[static_cast<std::size_t>(s.giorno)]->setChecked(true);
    Check1->setChecked(s.agosto_fine_mese);
    Check2->setChecked(s.salta_agosto);
    Check4->setChecked(s.agosto_dicembre_15);
    // Needed even though the options are connected to it: an instalment option that was already
    // checked emits no toggled.
    applica_rate();
    if (s.solo_descrizione) Text1->setFocus(Qt::OtherFocusReason);
}

// Keeps an option and its separate caption in the same state, so controls that may have a caption
// should be enabled through here and not directly.
void ModuloCondizioni::abilita(QRadioButton* o, bool si) {
    o->setEnabled(si);
    if (auto d = didascalie_.find(o); d != didascalie_.end()) d->second->setEnabled(si);
}

// Changes only what can be used, not what is chosen: the ticks and options stay as they were and
// are there again when the box is cleared.
void ModuloCondizioni::applica_solo_descrizione(bool solo) {
    for (QCheckBox* c : {Check1, Check2, Check4}) c->setEnabled(!solo);
    for (const auto* gruppo : {&rate_, &salti_, &giorni_})
        for (QRadioButton* o : *gruppo) abilita(o, !solo);
    // Apart from the loop above because this array holds two buttons and the others five, so its
    // type differs and it cannot join the same list of pointers.
    for (QRadioButton* o : tipi_) abilita(o, !solo);
}

// Payment at sight has no interval and no fixed day, so those options are disabled and the invoice
// date is chosen. The button giornodf itself is never disabled here, being the one valid day for
// that case.
void ModuloCondizioni::applica_rate() {
    const bool a_vista = rate0->isChecked();
    for (QRadioButton* o : salti_) abilita(o, !a_vista);
    for (QRadioButton* o : {giorno10, giorno15, giorno20, giornofm}) abilita(o, !a_vista);
    if (a_vista) giornodf->setChecked(true);
}

bool ModuloCondizioni::eventFilter(QObject* oggetto, QEvent* evento) {
    // A click on a caption standing beside its option is a click on the option.
    if (evento->type() == QEvent::MouseButtonRelease)
        for (auto [o, d] : didascalie_)
            if (d == oggetto && o->isEnabled()) o->click();
    return QWidget::eventFilter(oggetto, evento);
}

// Runs at each change of the description, also when mostra_voce sets it, and returns at once when
// there is nothing to remove.
void ModuloCondizioni::togli_e_commerciale() {
    // "&" cannot be part of a description, typed or pasted.
    QString testo = Text1->text();
    if (!testo.contains('&')) return;
    // Moves the cursor back by the number of "&" before it: in "a&b&c" with the cursor at 4, two
    // are removed ahead of it and it lands at 2, still between "b" and "c".
    int cursore = Text1->cursorPosition() - static_cast<int>(testo.left(Text1->cursorPosition()).count('&'));
    testo.remove('&');
    ctx_.beep();
    // Without the blocker setText would emit textChanged and enter this method again.
    QSignalBlocker blocco(Text1);
    Text1->setText(testo);
    // Needed because setText moves the cursor to the end, which would disturb typing in the middle
    // of the text.
    Text1->setCursorPosition(cursore);
}

// Rebuilds the list from the store, which destroys the old items: no item pointer taken earlier
// may be used after this call.
void ModuloCondizioni::riempi_elenco() {
    List1->clear();
    for (const std::string& d : accounts::condizioni_pagamento(ctx_)) List1->addItem(QString::fromStdString(d));
}

// Reads the record afresh by the description in the row instead of keeping records beside the
// list. If nothing can be read, the form stays as it was.
void ModuloCondizioni::mostra_voce() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga) return;
    auto rec = leggi_condizione(ctx_, riga->text().toStdString());
    if (!rec) return;
    Text1->setText(QString::fromStdString(rec->descrizione));
    // The present choice is passed as the starting point, so a stored value with no matching
    // option, such as 6 instalments, leaves that group unchanged.
    mostra_scelta(scelta_da_condizione(*rec, scelta()));
}

// Maps each outcome to what the user does next. Success empties the description but keeps the
// options, ready for similar terms; description errors return the focus to that field; in the
// remaining cases the form is left as it is.
void ModuloCondizioni::registra() {
    const QString descrizione = Text1->text();
    switch (registra_condizione(ctx_, descrizione.toStdString(), scelta())) {
        case EsitoCondizione::Registrata:
            // Added at the end of the list; description order returns when riempi_elenco next
            // runs.
            List1->addItem(descrizione);
            Text1->clear();
            Text1->setFocus(Qt::OtherFocusReason);
            break;
        case EsitoCondizione::DescrizioneMancante:
        case EsitoCondizione::DescrizioneRegistrata:
            Text1->setFocus(Qt::OtherFocusReason);
            break;
        case EsitoCondizione::AgostoDoppio:
        case EsitoCondizione::Fallita:
            break;
    }
}

// Requires a row that is selected and not merely current, and deletes by the row's text, not by
// what Text1 holds.
void ModuloCondizioni::elimina() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga || !riga->isSelected()) {
        core::avviso(ctx_, MSG_NESSUN_PAGAMENTO, core::MSG_ATTENZIONE, "Errore");
        return;
    }
    elimina_condizione(ctx_, riga->text().toStdString());
    // Done whatever the outcome, so terms already removed from another PC disappear from the list
    // too.
    riempi_elenco();
    Text1->clear();
}

// The two variants differ only in object name and in the flag that puts frames around the option
// groups; all behaviour is in ModuloCondizioni.
REGPAG::REGPAG(core::Contesto& ctx, QWidget* parent) : ModuloCondizioni(ctx, "REGPAG", false, parent) {}

REGPAG2::REGPAG2(core::Contesto& ctx, QWidget* parent) : ModuloCondizioni(ctx, "REGPAG2", true, parent) {}

}  // namespace duedates::forms
