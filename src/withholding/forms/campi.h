#pragma once
// The date fields of the withholding-tax forms: one left untouched (empty, the bare mask or the year mask) takes
// today's date, then `controllo` runs; false keeps the focus in the field. A date of the working year
// (`dell_anno`) takes today only when today is in that year, and stays empty otherwise.
#include <functional>

#include "core/contesto.h"
#include "core/forms/campi.h"

namespace withholding::forms {

core::forms::CampoData* campo_data_oggi(core::Contesto& ctx, QWidget* padre, const char* nome,
                                        std::function<bool()> controllo, bool dell_anno = true);

}  // namespace withholding::forms
