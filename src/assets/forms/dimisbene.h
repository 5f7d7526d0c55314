#pragma once
// DIMISBENE, "Dismissione bene ammortizzabile": an asset marked disposed, with the date and a note.
#include <QWidget>

#include "core/contesto.h"

class QLineEdit;
class QPushButton;

namespace core::forms {
class CampoData;
class CampoTesto;
}  // namespace core::forms

namespace assets::forms {

class DIMISBENE : public QWidget {
    Q_OBJECT
public:
    explicit DIMISBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* text17;  // the asset's description
    core::forms::CampoData* text4;
    core::forms::CampoTesto* text10;
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Annulla"

    void registra();

private:
    core::Contesto& ctx_;
};

}  // namespace assets::forms
