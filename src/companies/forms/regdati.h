#pragma once
// REGDATI, "Variazione dati aziendali": name, address, city and VAT number of the current company.
#include <QWidget>

#include "core/contesto.h"

class QLineEdit;
class QPushButton;

namespace companies::forms {

class REGDATI : public QWidget {
    Q_OBJECT
public:
    explicit REGDATI(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;  // "Ragione sociale:"
    QLineEdit* text2;  // "Indirizzo:"
    QLineEdit* text3;  // "Città:"
    QLineEdit* text4;  // "Partita iva:"
    QPushButton* command1;
    QPushButton* Command2;

private:
    void salva();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
