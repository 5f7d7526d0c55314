#pragma once
// MCIF55, "Registrazione incasso fattura con Iva ad esigibilità differita": the collection of a customer's invoices
// whose VAT is due on collection, chosen from the customer's open deferred-VAT items, with the due dates it settles.
#include <QWidget>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/iva_differita.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace postings::forms {

class MCIF55 : public QWidget {
    Q_OBJECT
public:
    explicit MCIF55(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* text2;    // document number
    core::forms::CampoData* text3;     // document date
    QCheckBox* Check1;                 // the invoices' own number and date on the customer lines
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoConto* text5;    // customer
    core::forms::CampoConto* text7;    // counter-account
    core::forms::CampoImporto* text6;  // total of the chosen items, read-only
    QListWidget* List1;                // open deferred-VAT items; item data: the key
    QListWidget* List2;                // open due dates; item data: the key
    QPushButton* command1;             // "&Registra"
    QPushButton* command4;             // "&Annulla"

    // `registra_movimento`: true when the collection was saved and the form cleared.
    bool registra_movimento();
    // `scegli_partita_aperta`: the total of the chosen items.
    void scegli_partita_aperta();

private:
    bool controlla_intestatario();
    bool controlla_contropartita();
    void elenca();
    IncassoDifferito incasso() const;
    QWidget* campo(CampoDifferito c) const;

    core::Contesto& ctx_;
    std::string codice_cliente_;
};

}  // namespace postings::forms
