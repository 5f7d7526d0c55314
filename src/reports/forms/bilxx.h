#pragma once
// BILXX, "Bilancio personalizzato": a scheme of the company computed over a period (and over the previous year)
// into the spreadsheet.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace reports::forms {

class BILXX : public QWidget {
    Q_OBJECT
public:
    explicit BILXX(core::Contesto& ctx, QWidget* parent = nullptr);

    QComboBox* Combo1;              // the scheme
    core::forms::CampoData* Text1;  // "Dalla data:"
    core::forms::CampoData* text2;  // "Alla data:"
    QCheckBox* check2;              // "Dati anno precedente (periodo anno intero)"
    QCheckBox* Check5;              // "Importi arrotondata ad 1 Euro"
    QCheckBox* Check3;              // "Grassetto riga con totali (con formule)"
    QPushButton* command1;
    QPushButton* Command2;

    void ok();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace reports::forms
