#pragma once
// CSV files of the sheet: read into it and written from its values. The separator, the decimal mark and the
// character set are found from the file; where it leaves one open, the reader takes its proposal and the window
// asks first (text import with a preview). A file saved over keeps its separator, decimal mark and character set.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/cartella.h"
#include "office/codifiche.h"

namespace office {

struct OpzioniCsv {
    char separatore = ';';  // ';', ',' or '\t'
    char decimale = ',';    // ',' or '.'
    Codifica codifica;
    bool operator==(const OpzioniCsv&) const = default;
};

// What the bytes settle. The separator: the one the first record holds (";" before a tab before ","), unless
// another splits every record alike without cutting through a quoted field; a single column of "1,5" leaves it
// open. The decimal mark: the numbers that can be read one way only ("0,375", "12.5", "1.234,5"), open when they
// disagree or when every one reads both ways ("1.125"). The character set: a byte-order mark settles UTF-8,
// UTF-16 or UTF-32 (little or big endian); ASCII, and any bytes that are UTF-8, are UTF-8. Else UTF-32 or UTF-16
// where the NULs fall as they do in those, open; else a proposal, open, for the user to see in the import window,
// from the lines that start at the first byte beyond ASCII, wherever in the file it falls:
// the set uchardet names where it is one of Cyrillic, Greek, Hebrew, Arabic or Turkish (the Windows set of the
// script for its ISO one; for capitals alone, see `proposta` in csv.cpp); else the set whose reading makes the
// likeliest words, among Windows-1252, ISO-8859-15, DOS's CP858, Mac Roman, Windows-1250, Windows-1257 and
// Windows-1254, and Windows-1251, KOI8-R and Windows-1253 too where uchardet names no set (the first where
// several read alike). Words are weighed by the languages written in each set: Italian's accented vowel at a
// word's end (less after "a", "e", "o", as in "Noè"), or "è" alone, counts most; then the letters of French,
// Spanish, Portuguese, German and the Nordic languages in the Western sets, of Czech, Slovak, Polish, Hungarian,
// Slovenian, Croatian and Romanian in Windows-1250, of Lithuanian, Latvian, Estonian and Polish in Windows-1257,
// of Turkish in Windows-1254, where the language puts them; Cyrillic and Greek words in their sets, from three
// words on, each that looks like one (a small letter, a vowel); against, any other word beyond ASCII, or one
// with a capital after a small letter. Besides words: the euro apart from words, a word processor's punctuation
// where a text holds it, DOS's lines beside each other; a byte the set does not define, or reads as a control,
// most against. A close call between those sets: see `lettura_vicina`.
struct AnalisiCsv {
    OpzioniCsv opzioni;
    bool separatore_certo = true;
    bool decimale_certo = true;
    bool codifica_certa = true;
    bool dubbia() const { return !separatore_certo || !decimale_certo || !codifica_certa; }
};
AnalisiCsv analizza_csv(std::string_view dati);

// A close call between the sets `analizza_csv` weighs: another that reads otherwise some word of the lines it
// weighs (see there) and that the bytes speak for more than for `nome`, as much, or less by MARGINE_LETTURA at most (by any amount where
// `nome` makes no likely word of them), or UTF-8 where the bytes are UTF-8 (named before any other); the first
// word the two read apart, as each reads it. Not Cyrillic or Greek sets where uchardet names a Latin one for the
// bytes, as in the proposal. Nothing when no set comes that close, when `nome` is none of those sets, or when it
// is the set uchardet proposes (the weights read no capitals alone, nor Hebrew or Arabic).
inline constexpr long long MARGINE_LETTURA = 2;
struct LetturaVicina {
    std::string codifica;       // the other set
    std::string parola;         // the word as `nome` reads it
    std::string parola_vicina;  // as the other set reads it
};
std::optional<LetturaVicina> lettura_vicina(std::string_view dati, const std::string& nome);

// The bytes of a file the reader takes, within MASSIMO_BYTE_SCOMPATTATI.
EsitoLettura carica_csv(const std::string& file, std::string& dati);
// Whether `leggi_cartella` reads the file as CSV: not a zip, named ".csv" or ".txt".
bool file_csv(const std::string& file);

// Whether the file read with the options holds more cells, rows or columns than the sheet takes, as
// `leggi_dati_csv` counts them: what it would refuse as FILE_TROPPO_GRANDE, known without making the sheet.
// Neither the decimal mark nor another set that reads ASCII as ASCII changes the count.
bool csv_oltre_limiti(std::string_view dati, const OpzioniCsv& opzioni);

// What the bytes say against a character set chosen for them, in words, as `leggi_dati_csv` names it: bytes that
// are no character of it (shown as "\uFFFD"), bytes it reads as control characters (U+0080 to U+009F: a
// Windows-1252 euro read in ISO-8859-15), or line breaks that the bytes hold and the text read in the set
// does not (an 8-bit file read as UTF-16, UTF-16 in the other byte order).
std::vector<std::string> dubbi_codifica(std::string_view dati, const Codifica& codifica);

// The first `righe` records as the options read them, each field as the sheet would show it, for a preview.
// `intero`: whether `dati` is the whole file; when it is its start, a record it cuts is left out.
std::vector<std::vector<std::string>> anteprima_csv(std::string_view dati, const OpzioniCsv& opzioni, int righe,
                                                    bool intero = true);

// Fields in double quotes with "" inside. A field that is a number in the file's notation is a number, quoted
// or not; ="..." is the text between its quotes; anything else a text, never a formula. With the options
// `analizza_csv` finds. The character set is read within the bound of `decodifica`; a set the platform does not
// know is refused. Bytes that are no character of the set are read as U+FFFD; they, and a set the bytes plainly
// are not in, are named in `non_lette` (see `dubbi_codifica`), so that "Salva" over the file asks first.
EsitoLettura leggi_csv(const std::string& file, FoglioCalcolo& foglio);
EsitoLettura leggi_dati_csv(std::string_view dati, const OpzioniCsv& opzioni, FoglioCalcolo& foglio,
                            std::vector<std::string>* non_lette = nullptr);

// CSV of the sheet's values that `leggi_csv` reads back cell for cell, in UTF-8 unless told: ";" between fields
// unless told (the first record holds one at least), numbers in the decimal mark told with all their digits and
// no grouping (quoted when they hold a "," and, between "," fields, always), texts quoted, a text that would read
// as a number as ="...". Outside quotes the file holds no separator but its own: whatever the sheet's shape, the
// separator and the decimal mark are never in doubt, and the character set only when it is no UTF with its mark.
// A file in UTF-8 that the reader would not settle as UTF-8 (texts of NULs that look like UTF-16) starts with the
// byte-order mark, which settles it. False, and nothing written,
// when the sheet holds a character the set lacks.
bool scrivi_csv(const FoglioCalcolo& foglio, const std::string& file, const OpzioniCsv& opzioni = {});
// The first character of the sheet's file that the options' character set lacks (or would read back otherwise),
// with its cell: "il carattere «Ω» (cella B3)"; "" when the whole file can be written in it.
std::string carattere_mancante_csv(const FoglioCalcolo& foglio, const OpzioniCsv& opzioni);

}  // namespace office
