#pragma once
// What the posting saves share: the field checks of every VAT document (the VAT area's own) and the dictionary.
#include <string>

#include "core/contesto.h"
#include "vat/campi_documento.h"

namespace postings {

inline constexpr const char* MSG_NO_FORNITORE = "NON E' STATO INSERITO IL FORNITORE";
inline constexpr const char* MSG_NO_RIFERIMENTO_NUMERO =
    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)";
inline constexpr const char* MSG_NO_RIFERIMENTO_DATA = "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)";

using vat::data_vuota;
using vat::sezione_valida;
using vat::solo_cifre;
using vat::valore_numero;
// Whether the dictionary already holds this very description: remembering it again would change nothing.
bool descrizione_memorizzata(core::Contesto& ctx, const std::string& testo);

}  // namespace postings
