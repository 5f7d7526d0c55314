#pragma once
// LIQIVA: the VAT settlement of a month or quarter, optionally definitive (the balance kept for the next
// period), with the receipts apportionment or the pro-rata, interest, whole-euro totals and two note lines.
// It opens on the period the settlement goes on with; OK prints and leaves the window open.
#include <QWidget>
#include <array>

#include "journal/forms/stampe_giornale.h"
#include "vat/forms/comune.h"
#include "vat/forms/liquidazione_campi.h"
#include "vat/liquidazione.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

class LIQIVA : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit LIQIVA(core::Contesto& ctx, QWidget* parent = nullptr);

    OpzioniPeriodo periodo;  // Option1, Option2, mese1..mese12, trim1..trim4
    ProRata pro_rata;        // Check7, text900
    Ventilazione ventilazione;  // check2, Label2, Label3, text3, text4..text8
    QCheckBox* Check1;   // "Definitiva"
    QCheckBox* check2;   // "Ventilazione Iva"
    QCheckBox* Check3;   // "Antepr. di stampa"
    QCheckBox* Check4;   // "Intestaz. azienda"
    QCheckBox* Check5;   // interest (quarterly only)
    QCheckBox* Check6;   // whole-euro totals
    QCheckBox* Check7;   // pro-rata
    QCheckBox* Check20;  // code descriptions
    QLabel* Label2;
    QLabel* Label3;
    core::forms::CampoImporto* text3;  // receipts amount to apportion
    std::array<QLineEdit*, 5> codici;  // text4 .. text8
    QLineEdit* text40;                 // blank lines before the print
    core::forms::CampoImporto* text600;  // interest rate
    QLineEdit* text900;                  // pro-rata percentage
    QLineEdit* Text1;
    QLineEdit* text2;
    QPushButton* command1;
    QPushButton* Command2;

    // What OK hands to the settlement.
    OpzioniLiquidazione opzioni() const;
    void liquida();

private:
    // Chooses the period the settlement engine says comes next, of the year's kind (`tipo` before the first).
    void proponi(TipoPeriodo tipo);
};

}  // namespace vat::forms
