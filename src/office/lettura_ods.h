#pragma once
// The OpenDocument spreadsheet (.ods, Calc's own) read part by part: the number styles of styles.xml and
// content.xml as number formats in the workbook's notation, then each table of content.xml with its cells,
// formulas and merged areas. Repeated rows and cells cost what they hold, not how many times they repeat.
#include <map>
#include <string>

#include "office/cartella.h"
#include "office/lettura_xml.h"

namespace office::lettura {

// The number styles of one part, added to `formati` (data style name -> format in the workbook's notation,
// "#,##0.00", "dd/mm/yyyy") and `celle` (cell style name -> its data style, or its parent as "^" + name).
bool leggi_stili_ods(const std::string& xml, std::map<std::string, std::string>& formati,
                     std::map<std::string, std::string>& celle, std::string& errore);

// A formula of the file ("of:=SUM([.A1:.B2])") in the workbook's notation ("SUM(A1:B2)", "Foglio1!A1").
std::string formula_da_ods(const std::string& formula);

EsitoLettura leggi_cartella_ods(const std::string& file, Cartella& cartella);

}  // namespace office::lettura
