#pragma once
// Workbook files of the sheet: xlsx workbooks written through core's writer (every sheet, formulas with their
// computed values, number formats, merged cells) and read back, .ods workbooks read (Calc's own), and CSV.
// Reading never touches the sheets unless the whole file was read: a damaged file, one over the limits, or a
// formula the sheet cannot compute (another sheet or file, an unknown function) leaves them as they were.
#include <cstddef>
#include <string>
#include <vector>

#include "office/foglio.h"

namespace office {

inline constexpr std::size_t MASSIMO_CELLE_LETTE = 1000000;
inline constexpr std::size_t MASSIMO_BYTE_SCOMPATTATI = 50u * 1024 * 1024;
inline constexpr const char* FILE_TROPPO_GRANDE = "il file supera i limiti del foglio (1.000.000 di celle, 50 MB)";
inline constexpr std::size_t MASSIMO_FOGLI = 256;
// Of those, the cells an .ods file makes by repeating a cell or a row ("the next 1000 rows alike").
inline constexpr std::size_t MASSIMO_CELLE_RIPETUTE = 100000;

enum class TipoFile { xlsx, csv };

// Names a workbook gives to ranges or formulas, which the sheets do not keep: named at "Apri".
inline constexpr const char* NOMI_DEFINITI = "nomi definiti";

struct EsitoLettura {
    bool riuscita = false;
    std::string errore;  // why it was refused, for the message
};

// A workbook read: its sheets in order, and what the file held that the sheets cannot ("grafici",
// "immagini", "tabelle pivot", "commenti", "nomi definiti"), which a save over the file would lose.
struct Cartella {
    std::vector<FoglioCalcolo> fogli;
    std::vector<std::string> non_lette;
};

// Reads by content: a zip is an xlsx or ods workbook, anything else CSV (".csv" and ".txt" names only); an
// .xls file (or any other kind) is refused with its name and what to do.
EsitoLettura leggi_cartella(const std::string& file, Cartella& cartella);
// The first sheet of the workbook.
EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio);

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo);
// The sheet takes a file read whole; the window's link to it stays.
void sostituisci_foglio(FoglioCalcolo& foglio, FoglioCalcolo& nuovo);
// Every sheet, in order, as xlsx; CSV holds one sheet and refuses more.
bool scrivi_cartella(const std::vector<const FoglioCalcolo*>& fogli, const std::string& file, TipoFile tipo);

}  // namespace office

#include "office/csv.h"  // the CSV reader and writer, which the callers of the workbook files reach from here
