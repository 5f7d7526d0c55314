#pragma once
// SCELTA: the choice of company and working year. Esc leaves it, as it leaves every window, keeping the company
// chosen before (none at start-up); closing its frame ends the program once the user confirms.
#include <QDialog>

#include "core/contesto.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace shell::forms {

class SCELTA : public QDialog {
    Q_OBJECT
public:
    explicit SCELTA(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo1;  // company names
    QLabel* Label2;
    QComboBox* combo2;  // working years
    QLabel* Label3;     // shown while the journal is rebuilt
    QPushButton* command1;
    QPushButton* Command2;  // the company-list rebuild: never shown

    // `elenca_anni_lavoro`: after a pick in the company list, or when the list is left.
    void elenca_anni_lavoro(bool dopo_scelta);
    // `rileggi_azienda`: after a pick in the year list, or when it is left.
    void rileggi_azienda(bool dopo_scelta);
    // `conferma_scelta`: the "OK" button.
    void conferma_scelta();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Esc: the choice is left.
    void reject() override;

private:
    // "OK" pressed from the keyboard, as a click presses it: the focus moves to it first, so that the list it
    // leaves does what leaving it does.
    void premi_ok();
    void mostra_informazione(const char* form, const char* marcatore);
    void scarica(int risultato);

    core::Contesto& ctx_;
    bool scaricata_ = false;
    // The record of the company chosen before: the lists' events read the company they name over it.
    core::RecAzienda azienda_precedente_;
};

}  // namespace shell::forms
