#pragma once
// PROGRES, "Progressivi contabili": protocol and receipts numbers per register section, shown read-only until
// "&Variazione".
#include <QWidget>
#include <array>

#include "companies/progressivi_contabili.h"
#include "core/contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace companies::forms {

class PROGRES : public QWidget {
    Q_OBJECT
public:
    explicit PROGRES(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;  // journal book printed up to
    std::array<QLabel*, SEZIONI_REGISTRO> Label3;
    std::array<QLineEdit*, SEZIONI_REGISTRO> nprot;
    std::array<QLineEdit*, SEZIONI_REGISTRO> Ncorr;
    std::array<QLabel*, SEZIONI_REGISTRO> ria;
    std::array<QLabel*, SEZIONI_REGISTRO> riv;
    QPushButton* command1;  // "&Variazione"
    QPushButton* Command2;  // "OK"

private:
    void sblocca();
    void conferma();

    core::Contesto& ctx_;
    ProgressiviContabili letti_;
};

}  // namespace companies::forms
