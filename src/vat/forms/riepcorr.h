#pragma once
// RIEPCORR, "Riepilogo iva corrispettivi": the receipts register totalled by rate between two dates.
#include <QWidget>

#include "core/contesto.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace core::forms {
class CampoData;
}

namespace vat::forms {

class RIEPCORR : public QWidget {
    Q_OBJECT
public:
    explicit RIEPCORR(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // "Dalla data:", today's date at opening
    core::forms::CampoData* text2;  // "Alla data:"
    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"
    // One row per rate, columns "Aliquota", "Totale", "Imponibile", "Iva"; it scrolls when the rates are many.
    QTableWidget* Griglia;
    QLabel* Label3;  // grand total

    // "OK": checks both dates, then totals and shows the period.
    void calcola();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pulisci();

    core::Contesto& ctx_;
};

}  // namespace vat::forms
