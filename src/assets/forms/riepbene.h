#pragma once
// RIEPBENE, "Riepilogo ammortamenti": a year's depreciation overall, by category or by class, and its print.
#include <QWidget>
#include <memory>
#include <optional>

#include "assets/riepilogo.h"
#include "core/contesto.h"
#include "core/print/stampa.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoTesto;
}

namespace assets::forms {

class RIEPBENE : public QWidget {
    Q_OBJECT
public:
    explicit RIEPBENE(core::Contesto& ctx, QWidget* parent = nullptr);
    ~RIEPBENE() override;

    core::forms::CampoTesto* Text1;  // year
    QRadioButton* Option1;           // "Generale"
    QRadioButton* Option2;           // "Per categoria"
    QRadioButton* Option3;           // "Per classe"
    QCheckBox* Check1;               // booked rows only
    QListWidget* List1;
    QPushButton* command3;  // "OK"
    QPushButton* Command2;  // "&Stampa"
    QPushButton* command1;  // "&Annulla"

    void ok();
    void stampa();
    core::ControlloStampa& controllo() { return vsp_; }

private:
    // What the form asks for now; nothing when the year is empty or out of range.
    std::optional<OpzioniRiepilogo> opzioni() const;

    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
    std::optional<OpzioniRiepilogo> costruito_;  // what the list shows
    std::vector<std::string> righe_;
};

}  // namespace assets::forms
