#pragma once
// The custom balance sheet `BILXX`: a scheme of "cx" computed into the spreadsheet, column B over a period of
// the working year, column C (on request) over the whole previous year. The period totals of every chart entry
// are computed in memory from the journal and then written into `importo_periodo` alone, so that a posting made
// meanwhile keeps its running totals.
//
//   reports::OpzioniPersonalizzato o{"Ridotto", "01/01/2025", "31/03/2025"};
//   reports::carica_bilancio_personalizzato(ctx, o, finestra, avviatore);
#include <map>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/print/foglio_export.h"
#include "core/valuta.h"
#include "journal/somme.h"
#include "reports/foglio_bilancio.h"

namespace reports {

inline constexpr int POSIZIONE_ANNO_PRECEDENTE = 962;
inline constexpr int POSIZIONE_IMPORTI_PERIODO = 963;

// The period total of every chart entry, by code (0 for an entry without lines).
using ImportiPeriodo = std::map<std::string, core::Valuta>;

// The sums of the period's lines by account, mastro and conto, before they are written.
using TotaliLivelli = std::map<std::string, journal::Somme>;

// The run's two steps, which the form takes in turn: the working year's lines from `dalla` to `alla`
// ("yyyymmdd") summed by account, mastro and conto (nothing written); then those totals written into the
// chart's `importo_periodo` alone, every entry re-read in one unit of work, so that a posting made in between
// keeps its running totals. A failure is reported and returned; nothing is written then.
int calcola_importi_periodo(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                            TotaliLivelli& out);
int scrivi_importi_periodo(core::Contesto& ctx, const TotaliLivelli& totali, ImportiPeriodo& out);
// Both steps.
int importi_periodo(core::Contesto& ctx, const std::string& dalla, const std::string& alla, ImportiPeriodo& out);
// The same over the whole previous year, on that year's chart and journal (opened, never created). Nothing when
// a file could not be opened or read (reported once).
std::optional<ImportiPeriodo> importi_anno_precedente(core::Contesto& ctx);
// Whether the previous year's control file exists: the previous-year column can be asked for.
bool anno_precedente_presente(core::Contesto& ctx);

// `titolo_bilancio`: name & " Periodo dal " & dalla & " al " & alla, "/" as "-" and ":" as " ".
std::string titolo_bilancio(const std::string& nome, const std::string& dalla, const std::string& alla);
// The title as sheet 1 can be named: without `[ ] : * ? / \`, trimmed, its first 31 characters.
std::string nome_foglio_bilancio(const std::string& titolo);
// Column C's formula: references to column B moved to C. Nothing when the engine refuses the formula.
std::optional<std::string> formula_colonna_c(const std::string& formula);

struct OpzioniPersonalizzato {
    std::string nome;          // the scheme, as typed
    std::string dalla, alla;   // "dd/mm/yyyy"
    bool anno_precedente = false;  // `check2`
    bool arrotonda = true;         // `Check5`
    bool grassetto = true;         // `Check3`
};

// The run of "OK" after the dates were checked: the totals, then the sheet. The title is left in `titolo`.
EsitoFoglio carica_bilancio_personalizzato(core::Contesto& ctx, const OpzioniPersonalizzato& o,
                                           core::FinestraFoglio& finestra, core::Avviatore& avviatore,
                                           std::string* titolo = nullptr);
// The sheet over the period totals already written.
EsitoFoglio carica_bilancio_personalizzato(core::Contesto& ctx, const OpzioniPersonalizzato& o,
                                           const ImportiPeriodo& importi, core::FinestraFoglio& finestra,
                                           core::Avviatore& avviatore, std::string* titolo = nullptr);

}  // namespace reports
