#pragma once
// CSV files of the sheet: read into it and written from its values. The separator, the decimal mark and the
// character set are found from the file; where it leaves one open, the reader takes the Italian choice and
// the window asks first (text import with a preview).
#include <string>
#include <string_view>
#include <vector>

#include "office/cartella.h"

namespace office {

enum class CodificaCsv { utf8, cp1252 };

struct OpzioniCsv {
    char separatore = ';';  // ';', ',' or '\t'
    char decimale = ',';    // ',' or '.'
    CodificaCsv codifica = CodificaCsv::utf8;
    bool operator==(const OpzioniCsv&) const = default;
};

// What the bytes settle. The separator: the one the first record holds (";" before a tab before ","), unless
// another splits every record alike without cutting through a quoted field; a single column of "1,5" leaves it
// open. The decimal mark: the numbers
// that can be read one way only ("0,375", "12.5", "1.234,5"), open when they disagree or when every one reads
// both ways ("1.125"). The character set: UTF-8 when the bytes are UTF-8, else Windows-1252.
struct AnalisiCsv {
    OpzioniCsv opzioni;
    bool separatore_certo = true;
    bool decimale_certo = true;
    bool dubbia() const { return !separatore_certo || !decimale_certo; }
};
AnalisiCsv analizza_csv(std::string_view dati);

// The bytes of a file the reader takes, within MASSIMO_BYTE_SCOMPATTATI.
EsitoLettura carica_csv(const std::string& file, std::string& dati);
// Whether `leggi_cartella` reads the file as CSV: not a zip, named ".csv" or ".txt".
bool file_csv(const std::string& file);

// The first `righe` records as the options read them, each field as the sheet would show it, for a preview.
std::vector<std::vector<std::string>> anteprima_csv(std::string_view dati, const OpzioniCsv& opzioni, int righe);

// Fields in double quotes with "" inside. A field that is a number in the file's notation is a number, quoted
// or not; ="..." is the text between its quotes; anything else a text, never a formula. With the options
// `analizza_csv` finds.
EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_dati_csv(std::string_view dati, const OpzioniCsv& opzioni, FoglioCalcolo& foglio);

// CSV of the sheet's values that `leggi_csv` reads back cell for cell, in UTF-8: ";" between fields (the first
// record holds one at least), numbers in Italian notation with all their digits and no grouping (quoted when
// they have decimals), texts quoted, a text that would read as a number as ="...". Outside quotes the file holds
// no "," and no tab: its separator is never in doubt, whatever the sheet's shape.
bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file);

}  // namespace office
