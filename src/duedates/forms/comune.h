#pragma once
// Controls made alike by the due-date register's windows.
#include <QFont>
#include <QLabel>
#include <QRadioButton>

#include "core/forms/pulsanti.h"

namespace duedates::forms {

// The fixed-pitch font the lists, headings and fields rely on for their columns.
inline QFont carattere_fisso() {
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

using core::forms::opzione;

inline QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

}  // namespace duedates::forms
