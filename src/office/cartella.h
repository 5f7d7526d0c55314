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

enum class TipoFile { xlsx, csv };

struct EsitoLettura {
    bool riuscita = false;
    std::string errore;  // why it was refused, for the message
};

// Reads by content: a zip is an xlsx workbook, anything else CSV (".csv" names only).
EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio);
// CSV with "," or ";" between fields (the first record decides), fields in double quotes with "" inside.
EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio);

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo);
// CSV of the sheet's values that `leggi_csv` reads back cell for cell: ";" between fields, numbers in Italian
// notation with all their digits, texts quoted.
bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file);

}  // namespace office
