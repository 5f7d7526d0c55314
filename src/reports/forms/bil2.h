#pragma once
// BIL2, "Bilancio  previsionale": the working year's balances up to a date beside the forecast of a month, loaded
// into the spreadsheet.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"

class QComboBox;
class QPushButton;

namespace reports::forms {

class BIL2 : public QWidget {
    Q_OBJECT
public:
    explicit BIL2(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* text2;  // "Movimenti fino alla data:"
    QComboBox* Combo1;              // "Bil. previsionale mese:", "1" .. "12"
    QPushButton* command1;
    QPushButton* Command2;

    void ok();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace reports::forms
