/*
 * Collects the data of a new company and its first working year, then passes them to crea_azienda.
 * The year field is guarded twice while typing, by eventFilter on each key and by a range check on
 * leaving the field. crea runs on OK and either closes the window or leaves it open with the text
 * intact, moving the focus to the field at fault where the outcome names one.
 */
#include "companies/forms/apriaz.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/azienda_nuova.h"
#include "companies/comuni.h"
#include "core/codici.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

namespace {
QLineEdit* campo(QWidget* parent, const char* nome, int lunghezza) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    // The length limit is applied by the field itself, so longer text cannot be typed or pasted.
    e->setMaxLength(lunghezza);
    return e;
}
}  // namespace

APRIAZ::APRIAZ(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("APRIAZ");
    setWindowTitle("Apertura archivi nuova azienda");
    setModal(true);

    Text1 = campo(this, "Text1", 40);
    text2 = campo(this, "text2", 40);
    text3 = campo(this, "text3", 40);
    text4 = campo(this, "text4", 16);
    text5 = campo(this, "text5", 4);
    text5->setText(QString::number(QDate::currentDate().year()));
    // Without this the key presses of text5 would not reach eventFilter, which runs only for
    // objects that have it installed.
    text5->installEventFilter(this);

    auto* griglia = new QGridLayout;
    const std::pair<const char*, QLineEdit*> righe[] = {{"Ragione sociale:", Text1},
                                                        {"Indirizzo:", text2},
                                                        {"Città:", text3},
                                                        {"Partita iva:", text4},
                                                        {"Anno contabile:", text5}};
    // Table order is also screen order: each pair becomes one grid row, with the label tied to its
    // field as buddy.
    int r = 0;
    for (const auto& [etichetta, e] : righe) {
        auto* l = new QLabel(QString::fromUtf8(etichetta), this);
        l->setBuddy(e);
        griglia->addWidget(l, r, 0);
        griglia->addWidget(e, r, 1);
        ++r;
    }
    // Room for five digits plus 16 pixels, one digit more than the field accepts.
    text5->setMaximumWidth(text5->fontMetrics().horizontalAdvance("00000") + 16);
    // Half the width of 40 capital M, a wide letter, so that ordinary names of that length have a
    // reasonable space without a very wide window.
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QString(40, 'M')) / 2);

    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* pulsanti = core::forms::riga_pulsanti({command1, Command2});

    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &APRIAZ::crea);
    core::forms::pulsante_annulla(Command2, this);

    // The field beeps on a year outside the handled range and keeps the focus; the save checks again.
    core::forms::controlla_all_uscita(text5, [this] {
        long anno = valore_numerico(text5->text().toStdString());
        // Zero is let through here without a beep, so a field whose value reads as 0 does not hold
        // the focus; the decision is left to crea_azienda.
        if (anno != 0 && (anno < core::ANNO_MINIMO || anno > core::ANNO_MASSIMO)) {
            ctx_.beep();
            return false;
        }
        return true;
    });
}

bool APRIAZ::eventFilter(QObject* oggetto, QEvent* evento) {
    // The year takes digits only: any other character is dropped with a beep; editing keys pass.
    if (oggetto == text5 && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        QString t = k->text();
        // Keys such as Backspace or Delete may carry a control character as text, and arrows carry
        // none. Both must get past the digit test: Backspace gives 0x08, below the space, and so
        // counts as control.
        bool controllo = !t.isEmpty() && (t.at(0) < QChar(' ') || t.at(0) == QChar(0x7f));
        if (!t.isEmpty() && !controllo && (t.at(0) < QChar('0') || t.at(0) > QChar('9'))) {
            ctx_.beep();
            // Returning true consumes the event, so the field never receives the character: "a"
            // beeps and leaves the text as it was, "7" goes on to the base class.
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void APRIAZ::crea() {
    // Aggregate initialisation goes by position, so this order must match the order of the members
    // of DatiNuovaAzienda.
    DatiNuovaAzienda dati{Text1->text().toStdString(), text2->text().toStdString(),
                          text3->text().toStdString(), text4->text().toStdString(),
                          text5->text().toStdString()};
    core::forms::CursoreAttesa attesa;
    RisultatoCreazione r = crea_azienda(ctx_, dati);
    // The wait ends before the focus moves or the window closes.
    attesa.fine();
    switch (r.esito) {
        case EsitoCreazione::Creata:
            accept();
            break;
        // The window stays open with the cursor on the field to correct, so OK can be pressed
        // again.
        case EsitoCreazione::AnnoNonValido:
            text5->setFocus();
            break;
        case EsitoCreazione::RagioneSocialeMancante:
            Text1->setFocus();
            break;
        case EsitoCreazione::Rifiutata:
        case EsitoCreazione::Fallita:
            // Nothing was made: the window keeps what was typed.
            break;
    }
}

}  // namespace companies::forms
