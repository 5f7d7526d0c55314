#pragma once
// CSV files of the sheet: read into it and written from its values.
#include <string>

#include "office/cartella.h"

namespace office {

// CSV with "," or ";" between fields (the first record decides), fields in double quotes with "" inside.
EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio);
// CSV of the sheet's values that `leggi_csv` reads back cell for cell: ";" between fields, numbers in Italian
// notation with all their digits, texts quoted.
bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file);

}  // namespace office
