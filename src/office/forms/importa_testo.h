#pragma once
// The text import of "Apri": for a CSV file that leaves its separator, decimal mark or character set open, the
// user chooses them over a preview of the first records as the sheet would read them. The character set is
// chosen from those a bookkeeper meets or typed as the system names it ("CP850").
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/csv.h"

namespace office::forms {

class ImportaTesto : public QDialog {
    Q_OBJECT
public:
    // `dati`: the file's bytes, kept by the caller while the window is open; `analisi`: what they settle, the
    // choices it starts from.
    ImportaTesto(std::string_view dati, const AnalisiCsv& analisi, QWidget* parent);
    OpzioniCsv opzioni() const;

    QComboBox* separatore;
    QComboBox* decimale;
    QComboBox* codifica;
    QLabel* avviso;  // a character set typed that the system does not know, or one the bytes speak against
    QTableWidget* anteprima;
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

private:
    void mostra_anteprima();
    std::string_view dati_;
    std::string_view inizio_;  // the records the preview shows, and a few more
    bool intero_ = true;       // whether `inizio_` is the whole file
    // What the whole file says against each set chosen so far: read once for each.
    struct Dubbi {
        std::vector<std::string> byte;
        std::optional<LetturaVicina> vicina;
    };
    std::map<std::string, Dubbi> dubbi_;
};

}  // namespace office::forms
