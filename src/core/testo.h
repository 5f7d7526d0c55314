#pragma once
// Small helpers on UTF-8 text: trimming, lengths in characters, leading characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Without leading and trailing blanks. Only blanks by default: what the user types in a field keeps its tabs
// (a password is hashed with them). A message from elsewhere may want line ends gone too: `togliere` says so.
std::string senza_spazi(std::string_view testo, std::string_view togliere = " ");

// Length in characters of UTF-8 text.
std::size_t lunghezza_utf8(std::string_view testo);

// The first `n` characters of UTF-8 text (all of it when it is shorter).
std::string primi_caratteri(std::string_view testo, std::size_t n);

// Appends the UTF-8 bytes of one code point.
void aggiungi_utf8(std::string& out, char32_t c);

}  // namespace core
