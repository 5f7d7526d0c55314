#pragma once
// The asset's own fields, shared by the registration and change forms: made, laid out and wired the same way.
#include <functional>
#include <optional>

#include "assets/registrazione.h"
#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"

class QCheckBox;
class QGridLayout;

namespace assets::forms {

class GrigliaPiano;

// A date field left as the bare year mask becomes today's date; the field's own check follows.
void data_oggi_all_uscita(core::Contesto& ctx, core::forms::CampoData* data);

struct CampiBene {
    core::forms::CampoTesto* Text1 = nullptr;  // descrizione
    core::forms::CampoTesto* text2 = nullptr;
    core::forms::CampoTesto* text3 = nullptr;
    core::forms::CampoData* text4 = nullptr;
    core::forms::CampoTesto* text5 = nullptr;
    core::forms::CampoImporto* text6 = nullptr;
    core::forms::CampoImporto* text7 = nullptr;
    core::forms::CampoImporto* text8 = nullptr;  // amount to depreciate, grey
    core::forms::CampoImporto* Text9 = nullptr;
    core::forms::CampoTesto* text10 = nullptr;
    QCheckBox* Check1 = nullptr;  // first-year option
    // What "&Pianifica" computed the grid's plan from; none for a plan loaded, typed or emptied.
    std::optional<OriginePiano> origine_piano;

    // Makes the fields on `form` and wires them: the purchase date left as the bare year mask becomes today's;
    // leaving an amount zeroes a negative amount already depreciated, then works out the amount to depreciate;
    // the rate is 2 to 100.
    void crea_campi(core::Contesto& ctx, QWidget* form);
    // Labels and fields from grid row `prima` on (seven rows), in tab order after `prima_del_modulo`.
    void disponi_campi(QGridLayout* g, int prima, QWidget* form, QWidget* prima_del_modulo = nullptr) const;
    // The fields as a save reads them, with the plan's origin but not the plan.
    DatiRegistrazione dati_campi() const;
    // Every field and the plan's origin emptied; the option keeps its tick.
    void svuota_campi();
    // The focus to the field a refusal names.
    void vai_al_campo(CampoBene campo);
    // "&Pianifica" after its checks: the plan computed from `d` and the first-year option into `griglia`, and its
    // origin kept; false (beep) when none could be.
    bool pianifica_in(core::Contesto& ctx, const DatiPianifica& d, GrigliaPiano* griglia);
    // Before the save of `d`: a plan computed for another rate, purchase year or first-year option is computed
    // again by `ripianifica` when the user says so. False when the save must stop (the focus on the rate when the
    // user says no).
    bool piano_delle_cifre(core::Contesto& ctx, const DatiRegistrazione& d, const std::function<bool()>& ripianifica);
};

}  // namespace assets::forms
