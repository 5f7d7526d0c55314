#pragma once
// REGBENE, "Registrazione bene ammortizzabile": a new asset with its depreciation plan.
#include <QWidget>

#include "assets/registrazione.h"
#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"

class QCheckBox;
class QPushButton;

namespace assets::forms {

class GrigliaPiano;

class REGBENE : public QWidget {
    Q_OBJECT
public:
    explicit REGBENE(core::Contesto& ctx, QWidget* parent = nullptr);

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
    QCheckBox* Check20;
    GrigliaPiano* TDBGrid1;
    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* command3;

    // "&Pianifica" and "&Registra".
    void pianifica();
    void registra_bene();
    // What the form holds, as the save reads it.
    DatiRegistrazione dati() const;

private:
    bool controlla_descrizione();
    void vai_al_campo(CampoBene campo);
    void svuota();

    core::Contesto& ctx_;
};

}  // namespace assets::forms
