#pragma once
// PARNOTE1 ("Parametri Notebook") and PARNOTE2 ("Parametri Notecards"): caption, colour and label colour of each
// tab; OK saves this group only and refreshes the open notes window of its kind.
#include <QDialog>
#include <functional>
#include <vector>

#include "core/contesto.h"
#include "office/notes.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace office::forms {

class DialogoParametriNotes : public QDialog {
    Q_OBJECT
public:
    DialogoParametriNotes(core::Contesto& ctx, bool notebook, QWidget* parent);
    // Rows from 1: index 0 stays empty, as the tabs' slots do.
    std::vector<QLabel*> colore;
    std::vector<QPushButton*> command;
    std::vector<QLineEdit*> testo;
    std::vector<QRadioButton *> bianco, nero;
    QLabel* Label22 = nullptr;         // the cover (notebook)
    QPushButton* command8 = nullptr;
    QPushButton *command5, *Command6;  // OK, Annulla

    // The colour dialog: the preset colour in, the chosen one out (the preset when cancelled).
    std::function<QColor(const QColor&)> scegli_colore;
    void salva();

private:
    void scegli(QLabel* swatch);
    core::Contesto& ctx_;
    bool notebook_;
};

class PARNOTE1 : public DialogoParametriNotes {
    Q_OBJECT
public:
    explicit PARNOTE1(core::Contesto& ctx, QWidget* parent = nullptr) : DialogoParametriNotes(ctx, true, parent) {}
};

class PARNOTE2 : public DialogoParametriNotes {
    Q_OBJECT
public:
    explicit PARNOTE2(core::Contesto& ctx, QWidget* parent = nullptr) : DialogoParametriNotes(ctx, false, parent) {}
};

// The colour a swatch shows, and the one it is given.
QColor colore_campione(const QLabel* swatch);
void imposta_campione(QLabel* swatch, const QColor& c);

}  // namespace office::forms
