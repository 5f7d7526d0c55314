#pragma once
// The statement windows: `vec` (a customer's or supplier's items on screen) and its print `STEC`.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"
#include "core/forms/registro.h"
#include "journal/forms/stampe_giornale.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace reports::forms {

class vec : public QWidget {
    Q_OBJECT
public:
    explicit vec(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoConto* Text1;
    QListWidget* List1;
    QRadioButton *Option1, *Option2;
    QLabel* Label5;
    // `carica_estratto_conto`: false when the name was refused (the focus goes back to it).
    bool carica_estratto_conto();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
    bool ricerca_usata_ = false;  // F5 or F9 brought the name: entering the field keeps it
};

class STEC : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit STEC(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoConto* Text1;
    QRadioButton *Option1, *Option2;
    QCheckBox* Check2;
    QPushButton* command1;
    QPushButton* Command2;
    void stampa();
};

void registra_estratti(core::forms::RegistroForm& r);

}  // namespace reports::forms
