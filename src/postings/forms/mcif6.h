#pragma once
// MCIF6, "Registrazione data incasso fattura con Iva ad esigibilità differita": dates the open deferred-VAT items
// of invoices collected otherwise, each with its VAT giro when the box is ticked. MCIF6F, "Registrazione data
// pagamento fattura con Iva a detraibilità differita": the same form for purchase items paid otherwise.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/iva_differita.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace postings::forms {

class MCIF6 : public QWidget {
    Q_OBJECT
public:
    explicit MCIF6(core::Contesto& ctx, QWidget* parent = nullptr);
    MCIF6(core::Contesto& ctx, const LatoDifferito& lato, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;   // collection date
    QListWidget* List1;              // every open item; item data: the key
    QCheckBox* Check1;               // the VAT giro
    core::forms::CampoTesto* text4;  // description of the giro lines
    QPushButton* command1;           // "&Registra"
    QPushButton* command4;           // "&Annulla"

    // `elenca_iva_differita`
    void elenca_iva_differita();
    // `registra_movimento`: true when the items were dated.
    bool registra_movimento();

private:
    core::Contesto& ctx_;
    const LatoDifferito& lato_;
};

class MCIF6F : public MCIF6 {
    Q_OBJECT
public:
    explicit MCIF6F(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF6(ctx, differita_pagamento(), parent) {}
};

}  // namespace postings::forms
