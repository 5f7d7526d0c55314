#pragma once
// VIVA, "Situazione Iva": where the company stands with VAT for a month or a quarter of the working year.
#include <QWidget>

#include "core/contesto.h"
#include "vat/forms/comune.h"

class QLabel;
class QPushButton;

namespace vat::forms {

class VIVA : public QWidget {
    Q_OBJECT
public:
    explicit VIVA(core::Contesto& ctx, QWidget* parent = nullptr);

    OpzioniPeriodo opzioni;
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"
    QLabel* Label5;   // "Iva a credito:" or "Iva a debito:"
    QLabel* Label6;   // previous balance
    QLabel* Label7;   // purchase VAT
    QLabel* Label8;   // sales VAT
    QLabel* Label9;   // receipts VAT
    QLabel* Label10;  // the result, without sign
    QLabel* Label11;

    // "OK": computes the period chosen and shows it.
    void calcola();

private:
    void pulisci();

    core::Contesto& ctx_;
};

}  // namespace vat::forms
