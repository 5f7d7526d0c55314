#pragma once
// The yearly summary for the spreadsheet: one row per supplier or agent with tax withheld in the working year, in
// the order of the chart's name index, with the payee's personal data and the year's totals, then the grand
// totals. "ra" and the chart are each read once.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/foglio_export.h"
#include "core/valuta.h"

namespace withholding {

inline constexpr int COLONNE_RIEPILOGO = 12;
inline constexpr int PRIMA_RIGA_FORNITORI = 3;
inline constexpr const char* FORMATO_RIEPILOGO = "#.##0,00";
const std::array<const char*, COLONNE_RIEPILOGO>& intestazioni_riepilogo();

struct TotaliRitenute {
    core::Valuta corrisposto;   // "Lordo corrisposto": the amounts paid, net of the tax
    core::Valuta non_soggetto;
    core::Valuta soggetto;
    core::Valuta ritenute;
    void aggiungi(const TotaliRitenute& t);
};

struct RigaRiepilogo {
    std::array<std::string, 8> anagrafica;  // columns 1-8, as texts
    TotaliRitenute totali;                  // columns 9-12
};

struct Riepilogo {
    std::vector<RigaRiepilogo> righe;  // from row 3
    TotaliRitenute generale;           // the row after the last payee
    int riga_totali() const { return PRIMA_RIGA_FORNITORI + static_cast<int>(righe.size()); }
};

// The summary of the working year. Entries of other years, payees with 0 withheld and codes that are no longer
// in the chart give no row. Nothing when a read failed (reported).
std::optional<Riepilogo> riepilogo_ritenute(core::Contesto& ctx);

// Writes it into a sheet: bold headings on row 1, row 2 empty, payees from row 3 (columns 1-8 texts, 9-12
// numbers), the totals with a line above them, the number format over the sheet's columns, widths fitted, A1
// active.
void carica_foglio_riepilogo(core::Foglio& foglio, const Riepilogo& r);

}  // namespace withholding
