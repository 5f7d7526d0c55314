#pragma once
// mcfv5, "Registrazione fattura vendita con Iva ad esigibilità differita": every invoice posted here has
// its VAT payable on collection, with one deferred-VAT item for the whole invoice.
#include "postings/forms/mcfv.h"

namespace postings::forms {

class mcfv5 : public mcfv {
    Q_OBJECT
public:
    explicit mcfv5(core::Contesto& ctx, QWidget* parent = nullptr)
        : mcfv(ctx, Variante::Differita, "mcfv5",
               "Registrazione fattura vendita con Iva ad esigibilità differita", parent) {}
};

}  // namespace postings::forms
