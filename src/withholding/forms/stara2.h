#pragma once
// STARA2, "Stampa certificazione ritenuta d'acconto": the yearly certificate of one supplier or agent, or of
// each in turn, on paper or in the preview.
#include <QWidget>
#include <array>
#include <memory>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "withholding/certificati.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoConto;
}

namespace withholding::forms {

class STARA2 : public QWidget {
    Q_OBJECT
public:
    explicit STARA2(core::Contesto& ctx, QWidget* parent = nullptr);
    ~STARA2() override;

    QRadioButton* Option1;             // "Singolo fornitore"
    QRadioButton* Option2;             // "Tutti i fornitori"
    QLabel* Label4;
    core::forms::CampoConto* text50;   // "Fornitore"
    std::array<QLineEdit*, RIGHE_NOTE> text2;  // the note lines 1 to 5
    QCheckBox* Check1;                 // "Anteprima di stampa"
    QCheckBox* Check2;                 // "Intestazione"
    QPushButton* command1;             // "OK"
    QPushButton* Command2;             // "&Annulla"

    void ok();
    core::ControlloStampa& controllo() { return vsp_; }

private:
    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

}  // namespace withholding::forms
