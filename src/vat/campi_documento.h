#pragma once
// Small checks of the fields every VAT document shares, posted or typed straight into a register: what counts as
// an untouched date, the number and the register section typed.
#include <string>

#include "core/contesto.h"

namespace vat {

// An empty date field, or one still showing a mask, stands for the registration date.
bool data_vuota(const core::Contesto& ctx, const std::string& data);
bool solo_cifre(const std::string& s);
// The value of a document number of at most five digits; 0 for anything else.
long valore_numero(const std::string& s);
// A VAT register section: one digit 1-9.
bool sezione_valida(const std::string& s);

}  // namespace vat
