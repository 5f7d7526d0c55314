#pragma once
// ANNBENE, "Annullamento bene ammortizzabile": an asset deleted for good. Shown modally, only when no other
// window is open.
#include <QDialog>

#include "core/contesto.h"

class QLineEdit;
class QPushButton;

namespace assets::forms {

class ANNBENE : public QDialog {
    Q_OBJECT
public:
    explicit ANNBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* text17;
    QPushButton* command1;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

    void elimina();

private:
    core::Contesto& ctx_;
};

}  // namespace assets::forms
