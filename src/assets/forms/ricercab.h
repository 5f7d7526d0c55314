#pragma once
// `ricercab`: the asset search pop-up, and the F5 hand-over of the asset field `text17` of the asset forms.
#include <QLineEdit>
#include <functional>
#include <string>

#include "core/contesto.h"
#include "core/store/records/bene_ammortizzabile.h"

namespace assets::forms {

// Lists the assets around ctx.chiave_ricerca; the chosen description comes back in ctx.risultato_ricerca, ""
// after Esc or with nothing to choose.
std::string apri_ricercab(core::Contesto& ctx, QWidget* parent = nullptr);

// The asset field's F5: the typed text is the key, the field is emptied, the pop-up shown and the field takes
// what was chosen; then `dopo` runs, when given. While the field has the focus the status line shows the F5 hint.
void ricerca_beni_su(core::Contesto& ctx, QLineEdit* campo, std::function<void()> dopo = {});

// The asset field's check when it is left: an asset of that description must exist (else a beep and the focus
// back); an empty field passes.
void controlla_bene_su(core::Contesto& ctx, QLineEdit* campo);

// The check of an asset field that loads the asset when it is left: an empty field passes; an unknown
// description beeps and keeps the focus; a disposed asset shows "Bene già dismesso" and is not loaded; an asset
// found goes to `carica` with its key.
void carica_bene_su(core::Contesto& ctx, QLineEdit* campo,
                    std::function<void(const core::RecBeneAmmortizzabile&, const std::string&)> carica);

}  // namespace assets::forms
