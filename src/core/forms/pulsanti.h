#pragma once
// Push, option and check buttons of the forms: named as the forms name them, push buttons in a row aligned to
// the right.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <initializer_list>

// A form's closing buttons close it through chiudi_form.
#include "core/forms/chiusura.h"

namespace core::forms {

// However `b` is pressed (a click, Alt and its letter, Enter on a default button, code), the field being typed
// in its form is taken first (prendi_campo_in_corso), before any slot of the button runs: a check that refuses
// leaves the button unpressed. A click that the field left refused to give the focus to does nothing either: the
// check has spoken. Alt and the letter of a button in a dialog presses it at once.
void prendi_campo_alla_pressione(QAbstractButton* b);

// A form's push button; it takes the field being typed in before it acts (prendi_campo_alla_pressione).
inline QPushButton* pulsante(QWidget* padre, const QString& testo, const char* nome) {
    auto* b = new QPushButton(testo, padre);
    b->setObjectName(nome);
    prendi_campo_alla_pressione(b);
    return b;
}

inline QRadioButton* opzione(QWidget* padre, const QString& testo, const char* nome) {
    auto* o = new QRadioButton(testo, padre);
    o->setObjectName(nome);
    return o;
}

inline QCheckBox* casella(QWidget* padre, const QString& testo, const char* nome, bool spuntata = false) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    c->setChecked(spuntata);
    return c;
}

// Gives every push button, check box and option button of a window that has no mnemonic one of its own: the
// initial of a word of its caption where free, else another letter of it. Push buttons choose first. Letters among
// `riservate` (the menu bar's, for a window inside the main window) go only to a push button's initials, or to a
// control that has no other letter left. Letters already taken in the window (by
// captions that carry their "&", labels with a buddy, group boxes, tabs) are left to them. The options of a set of
// more than six (an exclusive button group, else the option buttons of one container) get no letter and lose
// theirs; check boxes, each a choice of its own, are never such a set.
void completa_mnemonici(QWidget* finestra, const QString& riservate = {});

inline QHBoxLayout* riga_pulsanti(std::initializer_list<QPushButton*> pulsanti) {
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    for (QPushButton* b : pulsanti) riga->addWidget(b);
    return riga;
}

}  // namespace core::forms
