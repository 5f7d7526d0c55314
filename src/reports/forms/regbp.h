#pragma once
// REGBP, "Registrazione dati bilancio previsionale": the forecast of each month of the working year for one
// account, chosen by its description; "&Registra" writes all twelve months.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"

class QPushButton;

namespace reports::forms {

class REGBP : public QWidget {
    Q_OBJECT
public:
    explicit REGBP(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoConto* text5;                  // the account's description
    std::array<core::forms::CampoImporto*, 12> Text1;  // Text1(1) .. Text1(12): January .. December
    QPushButton* command1;
    QPushButton* Command2;

    void registra();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void azzera_importi();
    bool esci_conto();
    core::Contesto& ctx_;
};

}  // namespace reports::forms
