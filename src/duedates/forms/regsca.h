#pragma once
// REGSCA, "Registrazione scadenzario": one instalment added by hand to the customers' registers ("sd" direct
// remittance, "st" bank receipt) or to the suppliers' ("sf"). The form stays open for the next one.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "duedates/manuale.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace duedates::forms {

class REGSCA : public QWidget {
    Q_OBJECT
public:
    explicit REGSCA(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;                    // "Cliente:" / "Fornitore:"
    core::forms::CampoConto* Text1;    // the party: the customers' or the suppliers' field, as chosen
    QLineEdit* text2F;                 // suppliers: invoice number as typed
    core::forms::CampoTesto* text10;   // customers: register section
    QLabel* Label2;
    core::forms::CampoTesto* text2;    // customers: invoice number
    core::forms::CampoData* text3;     // invoice date
    core::forms::CampoImporto* text4;  // amount
    core::forms::CampoData* text5;     // due date
    QRadioButton *Option1, *Option2;   // "Clienti", "Fornitori"
    QRadioButton *Option3, *Option4;   // "Rimesse dirette", "Ricevute bancarie"
    QPushButton* command1;             // "&Registra"
    QPushButton* Command2;             // "&Annulla"

    // The save of "&Registra": true when the entry was written and the fields emptied.
    bool registra();

private:
    void scegli_parti(bool fornitori);
    bool controlla_parte(core::forms::CampoConto* campo);
    QWidget* campo(CampoManuale c) const;

    core::Contesto& ctx_;
    core::forms::CampoConto* clienti_;
    core::forms::CampoConto* fornitori_;
};

}  // namespace duedates::forms
