#pragma once
// The receipts register ("ic") of the working year totalled between two dates, one row per rate as the lines
// store it (" 22"), in the order the rates are first met. Reads only.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/valuta.h"

namespace vat {

inline constexpr int POSIZIONE_SCANSIONE_RIEPILOGO = 4476;

struct RigaRiepilogo {
    std::string aliquota;  // the line's rate text, exactly
    core::Valuta imponibile;
    core::Valuta iva;
    core::Valuta totale() const { return imponibile + iva; }
};

struct RiepilogoCorrispettivi {
    std::vector<RigaRiepilogo> righe;
    core::Valuta totale;
};

// Lines whose document date ("yyyymmdd") lies between `da` and `a`, both included, whatever their section.
// Nothing when the register could not be opened or read to its end (reported).
std::optional<RiepilogoCorrispettivi> calcola_riepilogo_corrispettivi(core::Contesto& ctx, const std::string& da,
                                                                      const std::string& a);

}  // namespace vat
