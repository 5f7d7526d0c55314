#pragma once
// VARBENE, "Variazione bene ammortizzabile": a registered asset, not disposed, and its plan changed; booked
// rows stay booked.
#include <QWidget>

#include "assets/calcolo.h"
#include "assets/variazione.h"
#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace assets::forms {

class GrigliaPiano;

class VARBENE : public QWidget {
    Q_OBJECT
public:
    explicit VARBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* text17;
    core::forms::CampoTesto* Text1;
    core::forms::CampoTesto* text2;
    core::forms::CampoTesto* text3;
    core::forms::CampoData* text4;
    core::forms::CampoTesto* text5;
    core::forms::CampoImporto* text6;
    core::forms::CampoImporto* text7;
    core::forms::CampoImporto* text8;
    core::forms::CampoImporto* Text9;
    core::forms::CampoTesto* text10;
    QCheckBox* Check1;
    QLabel* didascalia_griglia;
    GrigliaPiano* TDBGrid1;
    QPushButton* command1;  // "&Pianifica"
    QPushButton* Command2;  // "&Registra"
    QPushButton* command3;  // "&Annulla"

    // Loads the asset named in `text17`; false when there is none of that name.
    bool carica_bene();
    void pianifica();
    void registra();
    // What the form holds, as the save reads it.
    DatiVariazione dati() const;

private:
    void vai_al_campo(CampoBene campo);
    void svuota();

    core::Contesto& ctx_;
    std::string chiave_;  // of the asset loaded; empty when none is
    std::string descrizione_caricata_;
};

}  // namespace assets::forms
