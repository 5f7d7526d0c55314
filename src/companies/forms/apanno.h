#pragma once
// "Apertura archivi nuovo anno": the next working year of the chosen company.
#include <QDialog>
#include <string>

#include "core/contesto.h"

class QLabel;
class QPushButton;

namespace companies::forms {

class APANNO : public QDialog {
    Q_OBJECT
public:
    explicit APANNO(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;  // "Nuovo anno contabile " and the year
    QPushButton* command1;
    QPushButton* Command2;

private:
    void apri();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
