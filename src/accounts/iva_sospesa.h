#pragma once
// The deferred-VAT files, "is" (sales) and "if" (purchases), and what goes with them: each has its counter in
// "pr" and its sub-account in the chart (00025, 00026), which older companies may lack.
#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"

namespace accounts {

// Writes the counter "is" (resp. "isf") and the chart entry 00025 (resp. 00026), each only when it is missing.
// Uses the kept-open "pr" and "pc" of the chosen company.
void predisponi_iva_sospesa(core::Contesto& ctx);
void predisponi_iva_sospesa_fornitori(core::Contesto& ctx);

// Open "is" / "if"; a missing file is created and then seeded as above.
int apri_iva_sospesa(core::Contesto& ctx, core::File<core::RecIvaSospesa>& h);
int apri_iva_sospesa_fornitori(core::Contesto& ctx, core::File<core::RecIvaSospesa>& h);
int chiudi_iva_sospesa(core::Contesto& ctx, core::File<core::RecIvaSospesa>& h);
int chiudi_iva_sospesa_fornitori(core::Contesto& ctx, core::File<core::RecIvaSospesa>& h);

}  // namespace accounts
