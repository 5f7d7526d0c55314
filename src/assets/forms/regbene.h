#pragma once
// REGBENE, "Registrazione bene ammortizzabile": a new asset with its depreciation plan.
#include <QWidget>

#include "assets/forms/campi_bene.h"
#include "assets/registrazione.h"
#include "core/contesto.h"

class QCheckBox;
class QPushButton;

namespace assets::forms {

class GrigliaPiano;

class REGBENE : public QWidget, public CampiBene {
    Q_OBJECT
public:
    explicit REGBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QCheckBox* Check20;
    GrigliaPiano* TDBGrid1;
    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* command3;

    // "&Pianifica" (true when the plan was computed) and "&Registra". A plan computed for another rate, purchase
    // year or first-year option is computed again before the save, when the user says so.
    bool pianifica();
    void registra_bene();
    // What the form holds, as the save reads it.
    DatiRegistrazione dati() const;

private:
    bool controlla_descrizione();
    void svuota();

    core::Contesto& ctx_;
};

}  // namespace assets::forms
