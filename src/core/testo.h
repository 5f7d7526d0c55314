#pragma once
// Small helpers on UTF-8 text: trimming, lengths in characters, leading characters, and the Windows-1252
// conversions for the files that must be written (or are read) one byte per character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Without leading and trailing blanks. Only blanks by default: what the user types in a field keeps its tabs
// (a password is hashed with them). A message from elsewhere may want line ends gone too: `togliere` says so.
std::string senza_spazi(std::string_view testo, std::string_view togliere = " ");

// The value of the digits a text begins with, as a number field reads it; 0 when there are none.
long long valore_cifre(std::string_view t);

// The items as a message lists them: "grafici, immagini e tabelle pivot".
std::string elenco(const std::vector<std::string>& voci);

// Length in characters of UTF-8 text.
std::size_t lunghezza_utf8(std::string_view testo);

// The first `n` characters of UTF-8 text (all of it when it is shorter).
std::string primi_caratteri(std::string_view testo, std::size_t n);
// The same, as a view into `testo`.
std::string_view inizio_testo(std::string_view testo, std::size_t n);

// Appends the UTF-8 bytes of one code point.
void aggiungi_utf8(std::string& out, char32_t c);

// Windows-1252 bytes as UTF-8. The five bytes the code page leaves undefined keep their own code point or, given
// `non_definiti`, become U+FFFD, counted there.
std::string cp1252_in_utf8(std::string_view s, std::size_t* non_definiti = nullptr);
// UTF-8 as Windows-1252, one byte per character, through the same table: a character the code page lacks, or a
// byte that is not UTF-8, becomes one "?".
std::string utf8_in_cp1252(std::string_view s);

// UTF-8 as XML readers and Qt take it: no overlong form, no surrogate, nothing past U+10FFFF.
bool utf8_valido(std::string_view s);
// Text from outside (a file, a cell): UTF-8 as it is, anything else read as Windows-1252.
std::string testo_da_file(std::string_view dati);

}  // namespace core
