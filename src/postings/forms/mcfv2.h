#pragma once
// mcfv2, "Revisione fattura vendita": the posting numbered ctx.numero_registrazione_revisione
// shown for correction. Opening and closing it change nothing; "&Registra" replaces the invoice, "&Elimina"
// deletes it after a question, each in one unit of work.
#include "postings/forms/mcfv.h"

namespace postings::forms {

class mcfv2 : public mcfv {
    Q_OBJECT
public:
    explicit mcfv2(core::Contesto& ctx, QWidget* parent = nullptr)
        : mcfv(ctx, Variante::Revisione, "mcfv2", "Revisione fattura vendita", parent) {}
};

}  // namespace postings::forms
