#pragma once
// DUPLICA, "Duplicazione azienda": a new company with the files of the current company and year.
#include <QDialog>

#include "core/contesto.h"

class QLineEdit;
class QPushButton;

namespace companies::forms {

class DUPLICA : public QDialog {
    Q_OBJECT
public:
    explicit DUPLICA(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;  // "Descrizione nuova azienda"
    QPushButton* command1;
    QPushButton* Command2;

private:
    void duplica();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
