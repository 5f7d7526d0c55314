#pragma once
// AMMBENE, "Ammortamento beni ammortizzabili", and ANNAMM, "Annullamento ammortamento beni ammortizzabili":
// a year's depreciation booked, or annulled, on every matching asset, after a look at the rows it changes.
#include <QWidget>

#include "assets/ammortamento.h"
#include "core/contesto.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace core::forms {
class CampoTesto;
}

namespace assets::forms {

class FormAmmortamento : public QWidget {
    Q_OBJECT
public:
    core::forms::CampoTesto* Text1;  // year
    core::forms::CampoTesto* text2;  // category
    core::forms::CampoTesto* text3;  // class
    QLabel* Label4;
    QListWidget* List1;
    QPushButton* command3;  // "&Visualizza"
    QPushButton* Command2;  // "&Registra"
    QPushButton* command1;  // "&Annulla"

    void visualizza();
    void registra();

protected:
    FormAmmortamento(core::Contesto& ctx, TipoAmmortamento tipo, const char* nome, const char* titolo,
                     QWidget* parent);

private:
    core::Contesto& ctx_;
    TipoAmmortamento tipo_;
};

// The widest line of the depreciation lists: a full label and the widest amount, as riga_importo lays them out.
QString riga_piu_larga();

class AMMBENE : public FormAmmortamento {
    Q_OBJECT
public:
    explicit AMMBENE(core::Contesto& ctx, QWidget* parent = nullptr);
};

class ANNAMM : public FormAmmortamento {
    Q_OBJECT
public:
    explicit ANNAMM(core::Contesto& ctx, QWidget* parent = nullptr);
};

}  // namespace assets::forms
