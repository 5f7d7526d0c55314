#pragma once
// "Trasferimento partite aperte": carries the previous year's open items into the working year, once.
#include <QDialog>

#include "core/contesto.h"

class QLabel;
class QPushButton;

namespace duedates::forms {

class TRAPA : public QDialog {
    Q_OBJECT
public:
    explicit TRAPA(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;  // the previous year
    QLabel* Label5;
    QLabel* Label6;  // the working year
    QPushButton* command1;
    QPushButton* Command2;

private:
    void trasferisci();

    core::Contesto& ctx_;
};

}  // namespace duedates::forms
