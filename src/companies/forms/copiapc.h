#pragma once
// copiapc, "Copia archivi": chart of accounts and balance-sheet schemes of the current company into another.
#include <QWidget>

#include "core/contesto.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace companies::forms {

class copiapc : public QWidget {
    Q_OBJECT
public:
    explicit copiapc(core::Contesto& ctx, QWidget* parent = nullptr);

    QComboBox* Combo1;  // "All'azienda"
    QComboBox* combo2;  // "Anno di lavoro"
    QCheckBox* Check4;  // "Piano dei conti"
    QCheckBox* Check1;  // "Clienti"
    QCheckBox* check2;  // "Fornitori"
    QCheckBox* Check9;  // "Schemi bilancio"
    QPushButton* command1;
    QPushButton* Command2;

private:
    void elenca_anni();
    void copia();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
