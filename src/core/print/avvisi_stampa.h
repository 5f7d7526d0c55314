#pragma once
// Warnings for postings dated in a period that the legal journal or a purchase VAT register has already printed.
// They inform the user and never stop the posting.
#include <string>

#include "core/contesto.h"

namespace core {

// Warns when `data` ("dd/mm/yyyy") falls on or before the day up to which the journal has been printed (the
// counter "giornale" of `pr`). Returns true when it warned.
bool controlla_stampa_giornale(Contesto& ctx, File<RecContatore>& pr, const std::string& data);

// Warns when the month of `data` ("dd/mm/yyyy") has been printed in the purchase VAT register of the section
// that ctx.serie_registro names ("prot1".."prot9", counters "regia1".."regia9"); any other value names no
// register and gives no warning. Returns true when it warned.
bool controlla_stampa_registro_acquisti(Contesto& ctx, File<RecContatore>& pr, const std::string& data);

}  // namespace core
