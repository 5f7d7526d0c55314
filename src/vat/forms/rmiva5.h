#pragma once
// RMIVA5, "Registrazione manuale solo dell'Iva ad esigibilità differita": one deferred-VAT item of a customer's
// invoice entered by hand, with no posting or register line. After a save only the section stays. RMIVA5F,
// "Registrazione manuale solo dell'Iva a detraibilità differita": the same for a supplier's invoice, with its
// registration date (kept after a save too).
#include <QWidget>

#include "core/contesto.h"
#include "vat/iva_sospesa_manuale.h"

class QPushButton;

namespace core::forms {
class CampoConto;
class CampoData;
class CampoImporto;
class CampoTesto;
}  // namespace core::forms

namespace vat::forms {

class RMIVA5 : public QWidget {
    Q_OBJECT
public:
    explicit RMIVA5(core::Contesto& ctx, QWidget* parent = nullptr);
    RMIVA5(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent = nullptr);

    core::forms::CampoTesto* Text1;    // register section
    core::forms::CampoData* Text2a;    // registration date: purchases only, otherwise null
    core::forms::CampoTesto* text2;    // invoice number
    core::forms::CampoData* text3;     // invoice date
    core::forms::CampoConto* text5;    // customer or supplier
    core::forms::CampoImporto* text6;  // taxable amount
    core::forms::CampoTesto* text7;    // VAT code
    core::forms::CampoImporto* text8;  // VAT amount
    QPushButton* command1;             // "&Registra"
    QPushButton* Command2;             // "&Annulla"

    // `registra_movimento`: true when the item was written and the form cleared.
    bool registra_movimento();

private:
    bool controlla_intestatario();
    QWidget* campo(CampoVoce c) const;

    core::Contesto& ctx_;
    const LatoSospesa& lato_;
};

class RMIVA5F : public RMIVA5 {
    Q_OBJECT
public:
    explicit RMIVA5F(core::Contesto& ctx, QWidget* parent = nullptr) : RMIVA5(ctx, sospese_acquisti(), parent) {}
};

}  // namespace vat::forms
