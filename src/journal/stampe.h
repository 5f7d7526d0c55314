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

// Where a failed read of the journal is reported.
inline constexpr int POSIZIONE_LETTURA_CONTROLLO = 780;
inline constexpr int POSIZIONE_LETTURA_PER_DATE = 781;

// Each print gives false when the journal could not be read whole: the failure is reported and the document is
// dropped, neither printed nor previewed.
// `numero_iniziale` as typed (0 when empty); `oggi` "dd/mm/yyyy" is printed in every page's title.
bool stampa_controllo(core::Contesto& ctx, core::ControlloStampa& vsp, int64_t numero_iniziale,
                      const std::string& oggi);

// `dalla`, `alla` "yyyymmdd"; `filtro` a document type or "tt" for all.
bool stampa_prima_nota(core::Contesto& ctx, core::ControlloStampa& vsp, const std::string& dalla,
                       const std::string& alla, const std::string& filtro, const std::string& oggi);

}  // namespace journal
