#pragma once
// The text import of "Apri": for a CSV file that leaves its separator or decimal mark open, the user chooses
// them (and the character set) over a preview of the first records as the sheet would read them.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <string>

#include "office/csv.h"

namespace office::forms {

class ImportaTesto : public QDialog {
    Q_OBJECT
public:
    // `dati`: the file's bytes; `analisi`: what they settle, the choices it starts from.
    ImportaTesto(std::string_view dati, const AnalisiCsv& analisi, QWidget* parent);
    OpzioniCsv opzioni() const;

    QComboBox* separatore;
    QComboBox* decimale;
    QComboBox* codifica;
    QTableWidget* anteprima;
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

private:
    void mostra_anteprima();
    std::string inizio_;  // the records the preview shows, and a few more
};

}  // namespace office::forms
