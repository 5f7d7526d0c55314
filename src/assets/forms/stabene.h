#pragma once
// STABENE, "Stampa schede beni ammortizzabili": asset cards for one asset, a category and class, or all assets.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "core/print/stampa.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoTesto;
}

namespace assets::forms {

class STABENE : public QWidget {
    Q_OBJECT
public:
    explicit STABENE(core::Contesto& ctx, QWidget* parent = nullptr);
    ~STABENE() override;

    QRadioButton* Option1;  // "Singolo bene"
    QLineEdit* text17;      // the asset's description
    QRadioButton* Option2;  // by category and class
    QLabel* Label2;
    core::forms::CampoTesto* text2;  // category
    QLabel* Label3;
    core::forms::CampoTesto* text3;  // class
    QRadioButton* Option3;           // "Tutti i beni"
    QCheckBox* Check40;              // a line for each plan row's note
    QCheckBox* Check3;               // full company heading
    QCheckBox* Check4;               // sheet numbers from text10
    core::forms::CampoTesto* text10;
    QCheckBox* Check5;  // the number as year/number
    QCheckBox* Check1;  // preview
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

    void ok();
    core::ControlloStampa& controllo() { return vsp_; }

private:
    void opzione_scelta();
    void abilita_numerazione();
    void numerazione_cambiata();

    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

}  // namespace assets::forms
