#pragma once
// The balance sheet in the spreadsheet: `BIL` with "Carica dati nel foglio elettronico" (texts in column A,
// amounts as numbers in column B) and the forecast balance sheet `BIL2` (the month's forecast and the difference
// beside each line, in columns D and E). Both lay out the statements' section plan of reports/bilancio.h.
#include <map>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/print/foglio_export.h"
#include "reports/bilancio.h"
#include "reports/stampa_bilancio.h"

namespace reports {

inline constexpr const char* FORMATO_FOGLIO = "#.##0,00";
inline constexpr int POSIZIONE_LETTURA_PREVISIONI = 21722;

// The forecast of the chosen month by account code (as stored, no change of sign).
using Previsioni = std::map<std::string, core::Valuta>;

// The balance sheet `b` written into `foglio` from its first row, as `BIL` lays it out for `o`.
void scrivi_bilancio_foglio(const core::Contesto& ctx, const OpzioniBilancio& o, const Bilancio& b,
                            core::Foglio& foglio);
// The forecast balance sheet: `b` beside the month's `previsioni`.
void scrivi_bilancio_previsionale(const Bilancio& b, const Previsioni& previsioni, core::Foglio& foglio);

enum class EsitoFoglio {
    Caricato,        // the sheet is filled (and, with `usa_excel` at 1, handed to the spreadsheet program)
    FoglioTenuto,    // the user kept a changed sheet: nothing written
    LetturaFallita,  // a file could not be read (reported): no sheet touched
};
// `carica_bilancio_foglio`: reads the balance sheet of `o`, then fills the export sheet.
EsitoFoglio carica_bilancio_foglio(core::Contesto& ctx, const OpzioniBilancio& o, core::FinestraFoglio& finestra,
                                   core::Avviatore& avviatore);

// The month's forecasts of the working year ("bp", made empty when missing). Nothing when the file could not be
// opened or read (reported).
std::optional<Previsioni> leggi_previsioni(core::Contesto& ctx, int mese);
// `carica_bilancio_previsionale`: the journal up to `alla` ("yyyymmdd", the working year's lines) beside the
// forecasts of `mese` (1-12).
EsitoFoglio carica_bilancio_previsionale(core::Contesto& ctx, const std::string& alla, int mese,
                                         core::FinestraFoglio& finestra, core::Avviatore& avviatore);

}  // namespace reports
