#pragma once
// mcfv52, "Revisione fattura vendita con Iva ad esigibilità differita": the revision of mcfv5's
// invoices: mcfv2 with mcfv5's save. Registered for a caller that shows it; nothing does yet.
#include "postings/forms/mcfv.h"

namespace postings::forms {

class mcfv52 : public mcfv {
    Q_OBJECT
public:
    explicit mcfv52(core::Contesto& ctx, QWidget* parent = nullptr)
        : mcfv(ctx, Variante::RevisioneDifferita, "mcfv52",
               "Revisione fattura vendita con Iva ad esigibilità differita", parent) {}
};

}  // namespace postings::forms
