#pragma once
// Company codes and working years: the only values that reach a database file name besides the catalogue.
#include <array>
#include <string>
#include <string_view>

namespace core {

inline constexpr int NUMERO_CODICI_AZIENDA = 380;
inline constexpr std::string_view LETTERE_AZIENDA_PRIMA = "ABCDEFGHILMNPQRSTUZ";
inline constexpr std::string_view LETTERE_AZIENDA_SECONDA = "BCDEFGHILMNOPQRSTUVZ";
inline constexpr std::string_view CODICE_AZIENDA_PROVA = "AB";
inline constexpr int ANNO_MINIMO = 1990;
inline constexpr int ANNO_MASSIMO = 2050;

// The 380 codes in key order: AB, AC, ... AZ, BB, ... ZZ.
const std::array<std::string, NUMERO_CODICI_AZIENDA>& codici_azienda();
// Position of a code in that order, -1 when it is not one of them.
int indice_codice_azienda(std::string_view codice);
// Four digits, 1990 to 2050.
bool anno_valido(std::string_view anno);

}  // namespace core
