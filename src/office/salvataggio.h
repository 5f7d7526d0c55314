#pragma once
// "Salva" of the spreadsheet: the sheet written only when what is written reopens whole. What a file cannot
// hold is refused with its reason before the file is touched: more cells than the readers take, a text longer
// than a workbook's cell holds, more different number formats than the readers keep (MASSIMO_FORMATI), a file
// past the readers' size. A failed write is reported likewise.
#include <string>
#include <vector>

#include "office/cartella.h"

namespace office {

struct EsitoScrittura {
    bool riuscita = false;
    std::string errore;  // why nothing was written, for the message
};

EsitoScrittura salva_foglio(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo);
// Every sheet, in order: an xlsx workbook; CSV takes one sheet only. `avanzamento` hears how much of a
// workbook is written, for a save that takes long.
EsitoScrittura salva_foglio(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo,
                            const core::Avanzamento& avanzamento = {});
// A CSV file with the options told (a file saved over keeps its own); refused, and nothing written, when the
// sheet holds a character their set lacks.
EsitoScrittura salva_csv(const FoglioCalcolo& foglio, const std::string& file, const OpzioniCsv& opzioni);

}  // namespace office
