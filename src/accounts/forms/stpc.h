#pragma once
// STPC, "Stampa Piano dei Conti": the chart print, alphabetical or by ledger, to the printer or the preview.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "core/print/stampa.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace accounts::forms {

class STPC : public QWidget {
    Q_OBJECT
public:
    explicit STPC(core::Contesto& ctx, QWidget* parent = nullptr);
    ~STPC() override;

    QRadioButton* Option1;  // "Alfabetico"
    QRadioButton* Option2;  // "Per mastro"
    QCheckBox* Check1;      // "Clienti"
    QCheckBox* check2;      // "Fornitori"
    QCheckBox* Check3;      // "Anteprima di stampa"
    QPushButton* command1;
    QPushButton* Command2;

    // The print control the report is drawn on.
    core::ControlloStampa& controllo() { return vsp_; }

private:
    void stampa();

    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

}  // namespace accounts::forms
