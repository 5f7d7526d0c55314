#pragma once
// Number formats in Italian notation ("." between thousands, "," before the decimals): "general", "#", "0,00",
// "#.##0,00", "###.##0", with literal texts in double quotes or after "\", "%", and up to three sections
// (positive; negative; zero) separated by ";".
#include <cstddef>
#include <optional>
#include <string>

namespace office {

inline constexpr const char* FORMATO_GENERALE = "general";

// The longest format, in bytes, that the workbook writer keeps whole.
inline constexpr std::size_t MASSIMA_LUNGHEZZA_FORMATO = 127;

// Whether the sheet can show numbers in that format, and save it: within MASSIMA_LUNGHEZZA_FORMATO.
bool formato_valido(const std::string& formato);
// The number as the format shows it; "general" (or an unreadable format) shows up to ten significant digits.
std::string formatta_numero(double valore, const std::string& formato);
// A number as typed by the user: "1.234,5", "1234,5", "-12", "1234.5" (a lone "." with no "," before one or
// two or more than three digits is a decimal point). Nothing when the text is not a number.
std::optional<double> leggi_numero_italiano(const std::string& testo);

}  // namespace office
