#pragma once
// Date fields of the journal's views and prints: entering one shows the year mask, so that only day and month are
// typed, unless it shows a complete date (the one the form proposes, or one typed before), which stays; leaving it
// untouched takes the date the form proposes (today's, the first date, or the first day a book has not printed).
#include <functional>
#include <string>

#include "core/forms/campi.h"

namespace journal::forms {

// A date field with those rules. `entrata` runs after the mask is shown; `vuota` gives the date an untouched
// field takes when left; `uscita` then checks it (false keeps the focus in the field).
core::forms::CampoData* campo_data_anno(core::Contesto& ctx, QWidget* padre, const char* nome,
                                        std::function<std::string()> vuota, std::function<bool()> uscita = {},
                                        std::function<void()> entrata = {});

// An untouched field takes the date its form proposes, as leaving it does: for a press made without the field
// ever entered.
void proponi_se_intatta(core::forms::CampoData* campo);
// The field's date as "yyyymmdd" (empty when it is not a full date).
std::string chiave_campo(const core::forms::CampoData* campo);
// Checks the field's date by `controllo` (the field says why it refuses it).
bool controlla_campo(core::forms::CampoData* campo, core::forms::ControlloData controllo);

// "Alla data" of the range `dalla`..`alla` left, `rifiutata` the field of the two whose date is refused (none:
// `riempi` fills the list). Refused itself, it keeps the focus; "Dalla data" refused takes it back, and "Alla data"
// lets it go. False keeps the focus in "Alla data".
bool lascia_alla_data(core::forms::CampoData* dalla, core::forms::CampoData* alla,
                      core::forms::CampoData* rifiutata, const std::function<void()>& riempi);

}  // namespace journal::forms
