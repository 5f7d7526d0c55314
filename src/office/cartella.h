#pragma once
// Workbook files of the sheet: an xlsx workbook written through core's writer (formulas with their computed
// values) and read back (the first sheet: its name, texts, numbers, formulas and number formats), and CSV.
// Reading never touches the sheet unless the whole file was read: a damaged file, one over the limits, or a
// formula the sheet cannot compute (another sheet or file, an unknown function) leaves it as it was.
#include <cstddef>
#include <string>

#include "office/foglio.h"

namespace office {

inline constexpr std::size_t MASSIMO_CELLE_LETTE = 1000000;
inline constexpr std::size_t MASSIMO_BYTE_SCOMPATTATI = 50u * 1024 * 1024;
inline constexpr const char* FILE_TROPPO_GRANDE = "il file supera i limiti del foglio (1.000.000 di celle, 50 MB)";

enum class TipoFile { xlsx, csv };

struct EsitoLettura {
    bool riuscita = false;
    std::string errore;  // why it was refused, for the message
};

// Reads by content: a zip is an xlsx workbook, anything else CSV (".csv" names only).
EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio);

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo);
// The sheet takes a file read whole; the window's link to it stays.
void sostituisci_foglio(FoglioCalcolo& foglio, FoglioCalcolo& nuovo);

}  // namespace office

#include "office/csv.h"  // the CSV reader and writer, which the callers of the workbook files reach from here
