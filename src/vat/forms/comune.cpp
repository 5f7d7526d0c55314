/*
 * Gives the VAT windows their named labels, the month or quarter options and the check of a field
 * still being edited. The options are built once by crea(), which must run before tipo(), numero()
 * or tutte(), as these follow the pointers it sets.
 */
#include "vat/forms/comune.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cstdlib>

namespace vat::forms {

QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

QWidget* OpzioniPeriodo::crea(QWidget* padre, const std::string& data_oggi) {
    static const char* mesi[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                   "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    auto* box = new QWidget(padre);
    auto* g = new QGridLayout(box);
    auto opzione = [&](const QString& testo, const QString& nome, QButtonGroup* gruppo) {
        auto* o = new QRadioButton(testo, box);
        o->setObjectName(nome);
        gruppo->addButton(o);
        return o;
    };
    // Radio buttons under one parent exclude each other by default; a group for each set lets a
    // kind, a month and a quarter stay chosen together.
    auto* tipi = new QButtonGroup(box);
    auto* gruppo_mesi = new QButtonGroup(box);
    auto* gruppo_trimestri = new QButtonGroup(box);
    Option1 = opzione("Mensile", "Option1", tipi);
    Option2 = opzione("Trimestrale", "Option2", tipi);
    g->addWidget(Option1, 0, 0);
    g->addWidget(Option2, 1, 0);
    for (int i = 0; i < 12; ++i) {
        mese[i] = opzione(mesi[i], QString("mese%1").arg(i + 1), gruppo_mesi);
        // Months fill two columns of six rows: August, i = 7, goes to row 1, column 2.
        g->addWidget(mese[i], i % 6, 1 + i / 6);
    }
    for (int i = 0; i < 4; ++i) {
        trim[i] = opzione(QString("%1°").arg(i + 1), QString("trim%1").arg(i + 1), gruppo_trimestri);
        g->addWidget(trim[i], i, 3);
    }
    // Today's month from the computer's date ("dd/mm/yyyy"), whatever the working year.
    int m = data_oggi.size() >= 5 ? std::atoi(data_oggi.substr(3, 2).c_str()) : 1;
    // atoi gives 0 for text that is no number; falling back to January keeps the indexes below in
    // range.
    if (m < 1 || m > 12) m = 1;
    Option1->setChecked(true);
    mese[m - 1]->setChecked(true);
    trim[trimestre_del_mese(m) - 1]->setChecked(true);
    return box;
}

TipoPeriodo OpzioniPeriodo::tipo() const { return Option2->isChecked() ? TipoPeriodo::Trimestrale : TipoPeriodo::Mensile; }

// The month and the quarter each stay chosen when the kind changes, so only the group of the
// current kind is read; 1 is returned if nothing in it is checked.
int OpzioniPeriodo::numero() const {
    if (tipo() == TipoPeriodo::Trimestrale) {
        for (int i = 0; i < 4; ++i)
            if (trim[i]->isChecked()) return i + 1;
        return 1;
    }
    for (int i = 0; i < 12; ++i)
        if (mese[i]->isChecked()) return i + 1;
    return 1;
}

std::vector<QRadioButton*> OpzioniPeriodo::tutte() const {
    std::vector<QRadioButton*> v{Option1, Option2};
    v.insert(v.end(), mese.begin(), mese.end());
    v.insert(v.end(), trim.begin(), trim.end());
    return v;
}

bool conferma_campo_attivo(QWidget* finestra, QWidget* pulsante) {
    QWidget* campo = finestra->focusWidget();
    // focusWidget() can name a child that lacks the keyboard focus, as in an inactive window;
    // then, or when the button itself has it, there is nothing to confirm.
    if (!campo || campo == pulsante || !campo->hasFocus()) return true;
    pulsante->setFocus(Qt::OtherFocusReason);
    // A field that refuses its text keeps or takes back the focus, which is how the refusal is
    // recognised.
    return !campo->hasFocus();
}

}  // namespace vat::forms
