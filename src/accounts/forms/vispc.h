#pragma once
// VISPC, "Piano dei Conti": one chart entry shown by its description, with its amounts and owners.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"

class QLabel;
class QLineEdit;

namespace accounts::forms {

class VISPC : public QWidget {
    Q_OBJECT
public:
    explicit VISPC(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoConto* Text1;
    QLabel* Label15;  // opening balance
    QLabel* Label16;  // debit total
    QLabel* Label17;  // credit total
    QLabel* Label18;  // final balance
    QLabel* Label4;   // nature of a ledger, else its ledger
    QLabel* Label2;   // "Conto:"
    QLabel* Label3;   // its account

    // Shows the entry whose description is in Text1 (beeps when there is none).
    void mostra_voce();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace accounts::forms
