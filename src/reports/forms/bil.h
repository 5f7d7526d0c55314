#pragma once
// BIL, "Stampa Bilancio": where the figures come from (the chart's balances or a period's journal lines), the
// period, the print date and the print options. OK checks them and prints the balance sheet, or loads it into
// the spreadsheet; the form stays open with its settings.
#include <QWidget>

#include "core/forms/campi.h"
#include "journal/forms/stampe_giornale.h"
#include "reports/stampa_bilancio.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports::forms {

class BIL : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit BIL(core::Contesto& ctx, QWidget* parent = nullptr);

    QRadioButton* Option1;  // "Dal piano dei conti"
    QRadioButton* Option2;  // "Dai movimenti contabili "
    core::forms::CampoData* Text1;
    core::forms::CampoData* text2;
    core::forms::CampoData* text3;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QLineEdit* text10;
    QCheckBox* Check5;
    QCheckBox* check2;
    QCheckBox* Check30;
    QPushButton* command1;
    QPushButton* Command2;

    OpzioniBilancio opzioni() const;
    void ok();
};

}  // namespace reports::forms
