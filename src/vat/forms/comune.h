#pragma once
// What the VAT windows share: named labels, the period options of the situation and of the balance change,
// and the amount typed in a field that still has the focus.
#include <QLabel>
#include <QRadioButton>
#include <array>

#include "core/contesto.h"
#include "vat/situazione.h"

namespace vat::forms {

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo = {});

// The three independent option groups: kind ("Mensile", "Trimestrale"), month, quarter. The options are
// children of `padre` named as the windows name them (Option1, Option2, mese1..mese12, trim1..trim4).
struct OpzioniPeriodo {
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    std::array<QRadioButton*, 12> mese{};
    std::array<QRadioButton*, 4> trim{};

    // Builds the options in a box laid out in three columns; "Mensile", today's month and its quarter chosen.
    QWidget* crea(QWidget* padre, const std::string& data_oggi);
    TipoPeriodo tipo() const;
    // The month (1-12) or the quarter (1-4) of the kind chosen.
    int numero() const;
    // Every option, for wiring their clicks.
    std::vector<QRadioButton*> tutte() const;
};

// Confirms a field that still has the focus (a button pressed from the keyboard leaves it focused): the focus
// moves to `pulsante`, which runs the field's check. False when the field refused its text.
bool conferma_campo_attivo(QWidget* finestra, QWidget* pulsante);

}  // namespace vat::forms
