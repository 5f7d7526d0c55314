#pragma once
// The xlsx workbook read part by part: the sheets and where they lie (workbook and its relationships), the
// shared strings, the number formats by style, and each sheet's cells, formulas (shared ones included) and
// merged areas.
#include <map>
#include <string>
#include <vector>

#include "office/cartella.h"
#include "office/lettura_celle.h"
#include "office/lettura_xml.h"

namespace office::lettura {

struct FoglioXlsx {
    std::string nome;
    std::string percorso;  // the member of the archive
    bool nascosto = false;
};

// What workbook.xml says of the whole workbook: its date system, whether it defines names, and whether
// filters (which keep their range as a name).
struct LibroXlsx {
    bool date_1904 = false;
    bool nomi = false;
    bool filtri = false;
};

// Each step: false with the reason in `errore`.
bool leggi_elenco_fogli(ArchivioZip& zip, std::vector<FoglioXlsx>& fogli, LibroXlsx& libro, std::string& errore);
bool leggi_stringhe_condivise(ArchivioZip& zip, std::vector<std::string>& stringhe, std::string& errore);
// The number format of each cell style, in the workbook's notation ("" general).
bool leggi_formati_stile(ArchivioZip& zip, std::vector<std::string>& formati, std::string& errore);
// The sheet's cells, with its protection and hyperlinks; `relazioni` the targets of the sheet's relationships
// by id, where its hyperlinks point. What the sheet holds besides, that the grid does not keep (filters,
// validation, conditional formats), goes into `foglio.non_lette`.
bool leggi_celle_xlsx(const std::string& xml, const std::vector<std::string>& stringhe,
                      const std::vector<std::string>& formati, FoglioLetto& foglio, std::string& errore,
                      const std::map<std::string, std::string>& relazioni = {});
// The relationships of a member ("xl/worksheets/sheet1.xml"): each id's target; none when it has none.
bool leggi_relazioni(ArchivioZip& zip, const std::string& membro, std::map<std::string, std::string>& relazioni,
                     std::string& errore);

// The whole workbook.
EsitoLettura leggi_cartella_xlsx(const std::string& file, Cartella& cartella);

}  // namespace office::lettura
