#pragma once
// What the windows that write or delete VAT register lines share: the three register options and the section
// field.
#include <QRadioButton>
#include <functional>

#include "core/contesto.h"
#include "vat/registri_manuali.h"

namespace core::forms {
class CampoTesto;
}

namespace vat::forms {

// "Acquisti" (chosen at opening), "Vendite", "Corrispettivi", named Option1..Option3.
struct OpzioniRegistro {
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;

    // The options in a box of their own; `scelta` runs when an option becomes the chosen one.
    QWidget* crea(QWidget* padre, std::function<void()> scelta);
    Registro registro() const;
};

// Text1: one digit from 1 to 9, "1" at opening and again when left empty.
core::forms::CampoTesto* campo_sezione(core::Contesto& ctx, QWidget* padre);

}  // namespace vat::forms
