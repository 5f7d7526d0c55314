#pragma once
// STSCAD, "Stampa scadenzario": one due-date register printed between two due dates, to the printer or to the
// preview.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/print/stampa.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace duedates::forms {

class STSCAD : public QWidget {
    Q_OBJECT
public:
    explicit STSCAD(core::Contesto& ctx, QWidget* parent = nullptr);
    ~STSCAD() override;

    core::forms::CampoData* Text1;  // from due date
    core::forms::CampoData* text2;  // to due date
    QRadioButton *Option1, *Option2, *Option3;
    QCheckBox* Check1;     // "Anteprima di stampa"
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    // The print control the document is drawn on.
    core::ControlloStampa& controllo() { return vsp_; }
    // "OK": true when the register was printed (or previewed).
    bool stampa();

private:
    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

}  // namespace duedates::forms
