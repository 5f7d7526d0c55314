#pragma once
// MCIF55, "Registrazione incasso fattura con Iva ad esigibilità differita": the collection of a customer's invoices
// whose VAT is due on collection, chosen from the customer's open deferred-VAT items, with the due dates it settles.
// MCPF55, "Registrazione pagamento fattura con Iva a detraibilità differita": the same form on the payment side.
#include <QWidget>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/proposta.h"
#include "postings/iva_differita.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace postings::forms {

class MCIF55 : public QWidget {
    Q_OBJECT
public:
    explicit MCIF55(core::Contesto& ctx, QWidget* parent = nullptr);
    MCIF55(core::Contesto& ctx, const LatoDifferito& lato, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* text2;    // document number
    core::forms::CampoData* text3;     // document date
    QCheckBox* Check1;                 // the invoices' own number and date on the party lines
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoConto* text5;    // customer or supplier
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
    void rifiuta(const ErroreDifferito& e);
    bool controlla_contropartita();
    void elenca();
    IncassoDifferito incasso() const;
    QWidget* campo(CampoDifferito c) const;

    core::Contesto& ctx_;
    const LatoDifferito& lato_;
    std::string codice_cliente_;
    CampiProposti* contropartita_proposta_;  // text7: the party's last counter-account, where none is typed
};

class MCPF55 : public MCIF55 {
    Q_OBJECT
public:
    explicit MCPF55(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF55(ctx, differita_pagamento(), parent) {}
};

}  // namespace postings::forms
