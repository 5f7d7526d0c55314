#pragma once
// The journal's working prints: the control print (`STMC1`), every line from a line number to the end of the
// journal in line-number order; and the print by dates (`STMC`), the lines between two dates, all or of one type,
// with period totals and, for all types, the year's progressive totals. Neither stores anything.
#include <cstdint>
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"

namespace journal {

// The start number takes at most this many digits (the journal's line numbers).
inline constexpr int CIFRE_NUMERO_CONTROLLO = 8;

// `numero_iniziale` as typed (0 when empty); `oggi` "dd/mm/yyyy" is printed in every page's title.
void stampa_controllo(core::Contesto& ctx, core::ControlloStampa& vsp, int64_t numero_iniziale,
                      const std::string& oggi);

// `dalla`, `alla` "yyyymmdd"; `filtro` a document type or "tt" for all.
void stampa_prima_nota(core::Contesto& ctx, core::ControlloStampa& vsp, const std::string& dalla,
                       const std::string& alla, const std::string& filtro, const std::string& oggi);

}  // namespace journal
