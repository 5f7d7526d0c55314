#pragma once
// Find and replace in the word processor's text. Matches that reach into a placeholder are passed over: a
// placeholder is never part of an edit.
#include <QDialog>
#include <functional>

#include "core/contesto.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace office::forms {

class TrovaSostituisci : public QDialog {
    Q_OBJECT
public:
    // `in_campo(inizio, fine)`: whether the range reaches into a placeholder.
    TrovaSostituisci(core::Contesto& ctx, QTextEdit& testo, std::function<bool(int, int)> in_campo,
                     QWidget* parent = nullptr);

    QLineEdit *txtTrova, *txtSostituisci;
    QCheckBox *chkMaiuscole, *chkParole;
    QPushButton *btnTrova, *btnSostituisci, *btnTutti, *btnChiudi;

    void modo(bool sostituisci);  // the replace row shown or hidden
    bool trova_successivo();      // selects the next match after the caret, from the top when the end is passed
    bool sostituisci();           // the selected match replaced, then the next one found
    int sostituisci_tutto();      // how many were replaced

private:
    bool trova_da(int posizione, bool ricomincia);
    bool selezione_trovata() const;
    QString testo_sostitutivo() const;
    core::Contesto& ctx_;
    QTextEdit& testo_;
    QLabel* etichetta_sostituisci_;
    std::function<bool(int, int)> in_campo_;
};

}  // namespace office::forms
