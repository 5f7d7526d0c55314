#pragma once
// VERPN, "Verifica prima nota": checks that every day of the working year's journal balances, then closes.
#include <QWidget>

#include "core/contesto.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace journal::forms {

class VERPN : public QWidget {
    Q_OBJECT
public:
    explicit VERPN(core::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"
    QProgressBar* ProgressBar1;
    QLabel* Label1;  // date of the line just read

    void verifica();

private:
    core::Contesto& ctx_;
};

}  // namespace journal::forms
