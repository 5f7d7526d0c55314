#pragma once
// Small checks the posting saves share: what counts as an untouched date, the number and section typed.
#include <string>

#include "core/contesto.h"

namespace postings {

inline constexpr const char* MSG_NO_FORNITORE = "NON E' STATO INSERITO IL FORNITORE";
inline constexpr const char* MSG_NO_RIFERIMENTO_NUMERO =
    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)";
inline constexpr const char* MSG_NO_RIFERIMENTO_DATA = "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)";

// An empty date field, or one still showing a mask, stands for the registration date.
bool data_vuota(const core::Contesto& ctx, const std::string& data);
bool solo_cifre(const std::string& s);
// The value of a document number of at most five digits; 0 for anything else.
long valore_numero(const std::string& s);
// A VAT register section: one digit 1-9.
bool sezione_valida(const std::string& s);
// Whether the dictionary already holds this very description: remembering it again would change nothing.
bool descrizione_memorizzata(core::Contesto& ctx, const std::string& testo);

}  // namespace postings
