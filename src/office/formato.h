#pragma once
// Number formats in Italian notation ("." between thousands, "," before the decimals): "general", "#", "0,00",
// "#.##0,00", "###.##0", with literal texts in double quotes or after "\", "%", and up to three sections
// (positive; negative; zero) separated by ";", then one for texts ("@" the text). Dates and times, elapsed ones
// included ("[h]:mm", "[mm]:ss": the hours or minutes in all).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace office {

inline constexpr const char* FORMATO_GENERALE = "general";
// A true/false cell of another workbook: 1 or 0 shown as spreadsheets show true and false. The same in the
// workbook's notation, so that Calc shows them so too.
inline constexpr const char* FORMATO_VERO_FALSO = "\"VERO\";\"VERO\";\"FALSO\"";

// The longest format, in bytes, that the workbook writer keeps whole.
inline constexpr std::size_t MASSIMA_LUNGHEZZA_FORMATO = 127;

// Whether the sheet can show numbers in that format, and save it: within MASSIMA_LUNGHEZZA_FORMATO.
bool formato_valido(const std::string& formato);
// Whether the format shows a date: a day, a month or a year (not a time alone).
bool formato_data(const std::string& formato);
// The number as the format shows it; "general" (or an unreadable format) shows up to fifteen significant digits,
// as spreadsheet programs do, in exponent form from 1E+15 and below 1E-04.
std::string formatta_numero(double valore, const std::string& formato);
// A text as the format shows it: through its section for texts (the fourth, or a format of one section with
// "@"), else as it is.
std::string formatta_testo(const std::string& testo, const std::string& formato);
// A number as typed by the user: "1.234,5", "1234,5", "-12", "1234.5" (a lone "." with no "," before one or
// two or more than three digits is a decimal point). Nothing when the text is not a number.
std::optional<double> leggi_numero_italiano(const std::string& testo);
// The number with every digit that tells it from its neighbours, in Italian notation and never in exponent form:
// 1234,75, 0,30000000000000004, 100000000000000000000. `leggi_numero_italiano` gives it back.
std::string testo_numero_esatto(double n);
// A number written by a program with the given decimal mark ("," or "."): the other mark only between groups of
// three digits ("1.234,5", "1,234.5"), an exponent after "E"; no blanks. Nothing for any other text, so that no
// amount is read as another.
std::optional<double> leggi_numero_file(std::string_view testo, char decimale);

}  // namespace office
