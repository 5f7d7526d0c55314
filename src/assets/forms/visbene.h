#pragma once
// VISBENE, "Bene ammortizzabile": one asset and its plan, read only; disposed assets too.
#include <QWidget>
#include <array>

#include "core/contesto.h"

class QLabel;
class QLineEdit;

namespace assets::forms {

class GrigliaPiano;

class VISBENE : public QWidget {
    Q_OBJECT
public:
    explicit VISBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label101;  // descrizione
    QLabel* Label102;
    QLabel* Label103;
    QLabel* Label104;
    QLabel* Label105;
    QLabel* Label106;
    QLabel* Label107;
    QLabel* Label108;
    QLabel* Label109;
    QLabel* Label110;
    QLabel* Label200;  // first-year option
    QLabel* Label300;  // disposed
    QLabel* didascalia_griglia;
    GrigliaPiano* TDBGrid1;
    QLineEdit* text17;

    // Shows the asset named in `text17` and empties the field; false when there is none of that name.
    bool mostra_bene();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace assets::forms
