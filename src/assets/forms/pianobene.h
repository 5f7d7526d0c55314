#pragma once
// PIANOBENE, "Registrazione manuale piano ammortamento": an asset's plan typed by hand, row by row.
#include <QWidget>
#include <string>

#include "core/contesto.h"
#include "core/store/records/bene_ammortizzabile.h"

class QLabel;
class QPushButton;

namespace core::forms {
class CampoTesto;
}

namespace assets::forms {

class GrigliaPiano;

class PIANOBENE : public QWidget {
    Q_OBJECT
public:
    explicit PIANOBENE(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text17;
    GrigliaPiano* TDBGrid1;
    QLabel* Label1;
    QPushButton* command1;  // "&Inserisci riga"
    QPushButton* command4;  // "&Elimina riga"
    QPushButton* Command2;  // "&Registra"
    QPushButton* command3;  // "&Annulla"

    void inserisci_riga();
    void elimina_riga();
    void registra();

private:
    // Shows an asset found by the asset field.
    void carica_piano(const core::RecBeneAmmortizzabile& rec, const std::string& chiave);
    void svuota_piano();

    core::Contesto& ctx_;
    std::string chiave_;  // of the asset whose plan is shown; empty when none is
};

}  // namespace assets::forms
