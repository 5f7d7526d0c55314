#pragma once
// ELENBENE, "Stampa elenco beni ammortizzabili": the asset list, printed or loaded into the spreadsheet.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "core/print/foglio_export.h"
#include "core/print/stampa.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace core::forms {
class CampoTesto;
}

namespace assets::forms {

// Starts the outside spreadsheet program detached, with its argument list and no shell.
class AvviatoreProcesso : public core::Avviatore {
public:
    bool avvia(const std::string& programma, const std::vector<std::string>& argomenti) override;
};

class ELENBENE : public QWidget {
    Q_OBJECT
public:
    explicit ELENBENE(core::Contesto& ctx, QWidget* parent = nullptr);
    ~ELENBENE() override;

    QLabel* Label2;
    core::forms::CampoTesto* text2;  // category
    QLabel* Label3;
    core::forms::CampoTesto* text3;  // class
    QCheckBox* check2;               // disposed assets too
    QCheckBox* Check4;               // notes
    QCheckBox* Check1;               // preview
    QCheckBox* Check3;               // into the spreadsheet
    QPushButton* command1;           // "OK"
    QPushButton* Command2;           // "&Annulla"

    void ok();
    core::ControlloStampa& controllo() { return vsp_; }
    void imposta_avviatore(core::Avviatore* a) { avviatore_ = a; }

private:
    void carica_foglio();

    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
    AvviatoreProcesso processo_;
    core::Avviatore* avviatore_ = &processo_;
};

}  // namespace assets::forms
