#pragma once
// REGFACIL, "Elenco sottoconti più usati": puts chart accounts on the year's most-used list and takes them off.
// The list is read once when the window opens; insertions append a line and removals take one out.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace accounts::forms {

class REGFACIL : public QWidget {
    Q_OBJECT
public:
    explicit REGFACIL(core::Contesto& ctx, QWidget* parent = nullptr);

    QListWidget* List1;
    core::forms::CampoConto* Text1;       // "Sottoconto"
    QPushButton* command1;  // "&Inserisci"
    QPushButton* Command2;  // "&Elimina"
    QPushButton* command3;  // "&Annulla"

private:
    bool controlla();
    void inserisci();
    void elimina();

    core::Contesto& ctx_;
};

}  // namespace accounts::forms
