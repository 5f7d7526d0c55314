#pragma once
// REGBLX, "Registrazione schema bilancio": the editor of the company's custom balance-sheet schemes. A scheme is
// a grid of 999 rows (A the description, B the formula, C a summary of the row's accounts); accounts are taken
// from the chart list with a sign into the current row's list. The editor keeps each account by its code, so that
// two accounts with one description stay apart.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "office/foglio.h"
#include "reports/schemi_bilancio.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

namespace office::forms {
class DelegatoFoglio;
class ModelloFoglio;
}

namespace reports::forms {

class REGBLX : public QWidget {
    Q_OBJECT
public:
    explicit REGBLX(core::Contesto& ctx, QWidget* parent = nullptr);

    QComboBox* Combo1;  // the scheme's name
    QTableView* F1Book2;
    QListWidget* List1;  // the chart at the chosen level; each item's code under Qt::UserRole
    std::array<QRadioButton*, 4> Option;  // Option1..Option4: "Tutti", "Mastri", "Conti", "Sottoc."
    QListWidget* List2;  // the current row's accounts
    QLabel* Label1;
    QLabel* Label2;  // the current row's number
    QPushButton* Command7;  // ">> + (somma)"
    QPushButton* Command8;  // ">> - (sottrae)"
    QPushButton* Command9;  // "<< (elimina)"
    QPushButton* Command4;  // "&Inserisci riga"
    QPushButton* Command5;  // "&Cancella riga"
    QPushButton* Command10;  // "Intestazione"
    QPushButton* Command1;  // "&Registra"
    QPushButton* Command3;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

    // One signed account of a row (`voci_righe`); `registrata` false: the account left the chart and goes at
    // the next save.
    struct Voce {
        char segno = '+';
        std::string codice, descrizione;
        bool registrata = true;
    };

    office::FoglioCalcolo& sheet() { return foglio_; }
    const std::vector<Voce>& voci_riga(int riga) const { return voci_righe_[static_cast<std::size_t>(riga)]; }
    // The name picked from Combo1's list, or typed and left: the scheme is loaded, over rows typed and not saved
    // only when the user says so.
    void carica();
    void registra();
    void elimina();
    void aggiungi(char segno);
    void togli();
    void inserisci_riga();
    void cancella_riga();
    void intestazione();
    void elenca(LivelloVoci livello);
    // The grid's current cell, as a click or a keyboard move leaves it (row and column from 1).
    void vai_a(int riga, int colonna);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int riga_corrente() const;
    bool una_riga() const;  // the grid's selection spans one row
    void mostra_riga();     // Label2 and List2 from the current row
    void colonna_c(int riga, std::size_t quante);
    void grigio();
    void svuota();  // grid, rows and List2 emptied
    void elenca_schemi_in_lista();
    void sposta_righe(int da, int righe, bool inserisci);

    core::Contesto& ctx_;
    office::FoglioCalcolo foglio_;
    office::forms::ModelloFoglio* modello_;
    office::forms::DelegatoFoglio* delegato_;
    // Rows 1..999 of the scheme; slot 0 unused, slot 1000 always empty.
    std::vector<std::vector<Voce>> voci_righe_;
    bool aggiornamento_in_attesa_ = false;
    // The grid changed since it was last emptied or loaded: what is typed there is not stored yet.
    bool righe_modificate_ = false;
    // The scheme the grid was loaded from, in capitals; empty when the grid holds none. A save under any other
    // stored name asks first.
    std::string schema_caricato_;
};

}  // namespace reports::forms
