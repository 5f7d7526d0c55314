#pragma once
// LIQIVASR: the settlement of one register section for a month or quarter. It only reads; OK prints and leaves
// the window open.
#include <QWidget>

#include "journal/forms/stampe_giornale.h"
#include "vat/forms/comune.h"
#include "vat/forms/liquidazione_campi.h"
#include "vat/liquidazione_registro.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vat::forms {

class LIQIVASR : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit LIQIVASR(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text3;        // "Registro:", one digit 1-9
    OpzioniPeriodo periodo;  // Option1, Option2, mese1..mese12, trim1..trim4
    QLineEdit* text40;       // blank lines before the print
    ProRata pro_rata;        // Check7, text900
    QCheckBox* Check2;       // company lines
    QCheckBox* Check1;       // preview
    QLineEdit* Text1;
    QLineEdit* Text2;
    QPushButton* command1;
    QPushButton* Command2;

    OpzioniLiquidazioneRegistro opzioni() const;
    void liquida();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

}  // namespace vat::forms
