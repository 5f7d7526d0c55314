#pragma once
// VARBENE, "Variazione bene ammortizzabile": a registered asset, not disposed, and its plan changed; booked
// rows stay booked.
#include <QWidget>

#include "assets/calcolo.h"
#include "assets/forms/campi_bene.h"
#include "assets/variazione.h"
#include "core/contesto.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace assets::forms {

class GrigliaPiano;

class VARBENE : public QWidget, public CampiBene {
    Q_OBJECT
public:
    explicit VARBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* text17;
    QLabel* didascalia_griglia;
    GrigliaPiano* TDBGrid1;
    QPushButton* command1;  // "&Pianifica"
    QPushButton* Command2;  // "&Registra"
    QPushButton* command3;  // "&Annulla"

    // "&Pianifica" and "&Registra". A plan "&Pianifica" computed for another rate, purchase year or first-year
    // option is computed again before the save, when the user says so.
    void pianifica();
    void registra();
    // What the form holds, as the save reads it.
    DatiVariazione dati() const;

private:
    // Shows an asset found by the asset field.
    void carica_bene(const core::RecBeneAmmortizzabile& rec, const std::string& chiave);
    void svuota();
    // The plan computed after its checks, and after the question when `chiedi`; true when it was.
    bool ripianifica(bool chiedi);

    core::Contesto& ctx_;
    std::string chiave_;  // of the asset loaded; empty when none is
    std::string descrizione_caricata_;
};

}  // namespace assets::forms
