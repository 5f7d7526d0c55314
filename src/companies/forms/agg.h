#pragma once
// "Aggiornamento saldi iniziali": the opening balances of the working year from the year before.
#include <QDialog>

#include "core/contesto.h"

class QLabel;
class QPushButton;

namespace companies::forms {

class agg : public QDialog {
    Q_OBJECT
public:
    explicit agg(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;  // "Aggiornamento saldi dall'anno "
    QLabel* Label2;  // the previous year
    QLabel* Label3;  // "all'anno "
    QLabel* Label4;  // the working year
    QPushButton* command1;
    QPushButton* Command2;

private:
    void aggiorna();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
