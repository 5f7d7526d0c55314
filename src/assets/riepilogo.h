#pragma once
// The depreciation summary: the total instalments that the plans give one year, overall, by category or by
// class, and its print.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/stampa.h"

namespace assets {

enum class RaggruppamentoRiepilogo { Generale, Categoria, Classe };

struct OpzioniRiepilogo {
    int anno = 0;
    RaggruppamentoRiepilogo raggruppamento = RaggruppamentoRiepilogo::Generale;
    bool solo_contabilizzate = false;  // only the rows booked for the year

    bool operator==(const OpzioniRiepilogo&) const = default;
};

inline constexpr const char* ETICHETTA_TOTALE_GENERALE = "Totale:";
inline constexpr const char* ETICHETTA_TOTALE_GRUPPI = "Totale";

// `calcola_riepilogo`: every asset in description order, disposed ones included, each plan row of the year
// (booked only, with the option). "Generale" gives the single line "Totale:". Otherwise one line per group,
// grouped by the upper-cased name (accented letters too) in the order first met and named as first met, then
// a rule under the amounts and "Totale". Lines as `riga_importo` lays them out. Nothing when the asset file could
// not be opened or read to its end (reported): sums of a part would pass for the year's.
std::optional<std::vector<std::string>> calcola_riepilogo(core::Contesto& ctx, const OpzioniRiepilogo& opzioni);

// The print: straight to the printer (preview off), "Ammortamento anno: " and the year, an empty line, the lines.
void stampa_riepilogo(core::Contesto& ctx, core::ControlloStampa& vsp, int anno,
                      const std::vector<std::string>& righe);

}  // namespace assets
