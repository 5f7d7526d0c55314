#pragma once
// Columns shared by the journal's lists and prints: how a journal line's document number, dates and protocol are
// shown. Padding and amounts are the text prints' own (core/print/colonne.h).
#include <string>

#include "core/store/records/mov_contabile.h"

namespace journal {

// Whether the type stores its document number zero-padded ("fv", "cv", "if", "co").
bool numero_con_zeri(const std::string& tipo_documento);
// The document number as lists and prints show it: the numeric value in plain digits for the zero-padded types
// ("0" when there is none), the stored text otherwise; blanks around it removed.
std::string numero_documento_mostrato(const std::string& tipo_documento, const std::string& numero_documento);
// "yyyymmdd" as "dd/mm/yyyy"; an empty or unreadable date shows as nothing.
std::string data_mostrata(const std::string& chiave);
// The protocol as a whole number without leading zeros; nothing when it is empty or 0.
std::string protocollo_mostrato(const std::string& numero_protocollo);

}  // namespace journal
