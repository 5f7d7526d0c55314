#pragma once
// Field handling shared by the registration and change forms.
#include "core/contesto.h"
#include "core/forms/campi.h"

namespace assets::forms {

// The amounts when one is left: a negative amount already depreciated becomes 0 first, then the amount to
// depreciate is cost less amount already depreciated.
void aggiorna_importo_da_ammortizzare(core::forms::CampoImporto* costo, core::forms::CampoImporto* gia,
                                      core::forms::CampoImporto* da_ammortizzare);

// The rate field's check on the text as typed (its value is taken only after it): 2 to 100, else a beep and
// the message. True when it may be left.
bool controlla_aliquota_campo(core::Contesto& ctx, const core::forms::CampoImporto* aliquota);

// The purchase date left as the bare year mask becomes today's; the field's own check follows.
void data_oggi_all_uscita(core::Contesto& ctx, core::forms::CampoData* data);

}  // namespace assets::forms
