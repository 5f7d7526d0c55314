/*
 * Builds and drives the dialog that edits the notebook or notecard tabs. One class serves both:
 * the notebook flag picks the row count, the widget names, the record fields and the save call.
 * The constructor lays out the rows and fills them from the stored record; OK runs salva(), which
 * collects the rows, stores them and hands the record used in that call to the open windows of the
 * same kind. In between, the swatch labels themselves hold the colours as a widget property, so
 * there is no separate colour list to keep in step.
 */
#include "office/forms/parnote.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/forms/twips.h"
#include "office/forms/notes.h"

namespace office::forms {

// Reads the property, not the style sheet; a label that never went through imposta_campione yields
// an invalid QColor.
QColor colore_campione(const QLabel* swatch) { return swatch->property("colore").value<QColor>(); }

// The property and the style sheet must change together: colore_campione reads the first, the user
// sees the second.
void imposta_campione(QLabel* swatch, const QColor& c) {
    swatch->setProperty("colore", c);
    swatch->setStyleSheet(QString("background-color: %1; border: 1px solid gray").arg(c.name()));
}

DialogoParametriNotes::DialogoParametriNotes(core::Contesto& ctx, bool notebook, QWidget* parent)
    : QDialog(parent), ctx_(ctx), notebook_(notebook) {
    setObjectName(notebook ? "PARNOTE1" : "PARNOTE2");
    setWindowTitle(notebook ? "Parametri Notebook" : "Parametri Notecards");
    const int righe = notebook ? SCHEDE_NOTEBOOK : SCHEDE_NOTECARDS;
    const QString suff = notebook ? "1" : "2";
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Colore", this), 0, 1);
    g->addWidget(new QLabel("Etichetta", this), 0, 3);
    g->addWidget(new QLabel("Colore etichetta", this), 0, 4, 1, 2);
    // The null at index 0 lets the row number serve as the index: colore[n] sits in grid row n,
    // below the headings in row 0.
    colore.assign(1, nullptr);
    command.assign(1, nullptr);
    testo.assign(1, nullptr);
    bianco.assign(1, nullptr);
    nero.assign(1, nullptr);
    for (int n = 1; n <= righe; ++n) {
        const QString i = QString("(%1)").arg(n);
        g->addWidget(new QLabel(QString::number(n), this), n, 0);
        auto* sw = new QLabel(this);
        sw->setObjectName("colore" + suff + i);
        sw->setMinimumWidth(core::forms::px(975));
        imposta_campione(sw, Qt::black);
        auto* b = new QPushButton("...", this);
        b->setObjectName((notebook ? "command1" : "command2") + i);
        auto* t = new QLineEdit(this);
        t->setObjectName((notebook ? "Text1" : "text2") + i);
        // The limit also applies to setText, so a longer stored caption is cut when it is loaded
        // further down.
        t->setMaxLength(CARATTERI_ETICHETTA_NOTES);
        auto* ob = new QRadioButton("Bianco", this);
        ob->setObjectName((notebook ? "Option1" : "Option10") + i);
        auto* on = new QRadioButton("Nero", this);
        on->setObjectName((notebook ? "Option2" : "Option20") + i);
        // Radio buttons that share a parent exclude one another, so without a group a choice in
        // one row would clear the other rows.
        auto* gruppo = new QButtonGroup(this);  // each row its own pair
        gruppo->addButton(ob);
        gruppo->addButton(on);
        // Nero is the choice that remains when the stored value is neither ETICHETTA_BIANCA nor
        // ETICHETTA_NERA.
        on->setChecked(true);
        g->addWidget(sw, n, 1);
        g->addWidget(b, n, 2);
        g->addWidget(t, n, 3);
        g->addWidget(ob, n, 4);
        g->addWidget(on, n, 5);
        connect(b, &QPushButton::clicked, this, [this, sw] { scegli(sw); });
        colore.push_back(sw);
        command.push_back(b);
        testo.push_back(t);
        bianco.push_back(ob);
        nero.push_back(on);
    }
    // The cover takes grid row righe + 1 and pushes the buttons to righe + 2; without a cover the
    // buttons stay at righe + 1.
    int riga = righe + 1;
    if (notebook) {
        g->addWidget(new QLabel("Colore copertina", this), riga, 0);
        Label22 = new QLabel(this);
        Label22->setObjectName("Label22");
        imposta_campione(Label22, Qt::black);
        command8 = new QPushButton("...", this);
        command8->setObjectName("command8");
        g->addWidget(Label22, riga, 1);
        g->addWidget(command8, riga, 2);
        connect(command8, &QPushButton::clicked, this, [this] { scegli(Label22); });
        ++riga;
    }
    auto* bottoni = new QHBoxLayout;
    command5 = new QPushButton("OK", this);
    command5->setObjectName("command5");
    Command6 = new QPushButton("&Annulla", this);
    Command6->setObjectName("Command6");
    bottoni->addStretch();
    bottoni->addWidget(command5);
    bottoni->addWidget(Command6);
    g->addLayout(bottoni, riga, 0, 1, 6);
    connect(command5, &QPushButton::clicked, this, [this] {
        salva();
        accept();
    });
    connect(Command6, &QPushButton::clicked, this, &QDialog::reject);

    // What was read last stays the buffer when the record cannot be read.
    core::RecParametriNotes p;
    leggi_parametri_notes(ctx_, p);
    for (int n = 1; n <= righe; ++n) {
        const auto k = static_cast<std::size_t>(n);
        imposta_campione(colore[k], QColor::fromRgb(rgb_da_windows(notebook ? p.colori_notebook[k] : p.colori_schede[k])));
        testo[k]->setText(QString::fromStdString(notebook ? p.etichette_notebook[k] : p.etichette_schede[k]));
        const int16_t c = notebook ? p.colore_testo_notebook[k] : p.colore_testo_schede[k];
        if (c == ETICHETTA_BIANCA) bianco[k]->setChecked(true);
        if (c == ETICHETTA_NERA) nero[k]->setChecked(true);
    }
    if (notebook) imposta_campione(Label22, QColor::fromRgb(rgb_da_windows(p.colore_copertina)));
}

void DialogoParametriNotes::scegli(QLabel* swatch) {
    const QColor prima = colore_campione(swatch);
    // scegli_colore is looked at on each click, so it can be set after construction. QColorDialog
    // returns an invalid colour on cancel, and then the earlier one is put back.
    QColor c = scegli_colore ? scegli_colore(prima) : QColorDialog::getColor(prima, this);
    imposta_campione(swatch, c.isValid() ? c : prima);
}

void DialogoParametriNotes::salva() {
    auto riga = [this](std::size_t n) {
        SchedaNotes s;
        // rgb() carries the alpha in its top byte: opaque red is 0xFFFF0000, and the mask leaves
        // 0xFF0000 for the conversion.
        s.colore = windows_da_rgb(colore_campione(colore[n]).rgb() & 0xFFFFFF);
        s.etichetta = testo[n]->text().toStdString();
        s.colore_testo = bianco[n]->isChecked() ? ETICHETTA_BIANCA : ETICHETTA_NERA;
        return s;
    };
    core::RecParametriNotes letto;
    if (notebook_) {
        std::array<SchedaNotes, SCHEDE_NOTEBOOK> s;
        // Widgets count from 1 and the array from 0, so row 1 goes to s[0].
        for (std::size_t n = 1; n <= s.size(); ++n) s[n - 1] = riga(n);
        salva_parametri_notebook(ctx_, s, windows_da_rgb(colore_campione(Label22).rgb() & 0xFFFFFF), letto);
    } else {
        std::array<SchedaNotes, SCHEDE_NOTECARDS> s;
        for (std::size_t n = 1; n <= s.size(); ++n) s[n - 1] = riga(n);
        salva_parametri_notecards(ctx_, s, letto);
    }
    // The open notes window of this kind shows the new tabs at once.
    for (QWidget* w : QApplication::allWidgets()) {
        if (notebook_) {
            if (auto* n = qobject_cast<NOTES*>(w)) n->applica_parametri(letto);
        } else if (auto* n = qobject_cast<NOTES2*>(w)) {
            n->applica_parametri(letto);
        }
    }
}

}  // namespace office::forms
