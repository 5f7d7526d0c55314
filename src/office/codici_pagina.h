#pragma once
// Text of a Windows code page (as RTF files give it: "\ansicpgN", a font's "\fcharsetN" or "\cpgN") as UTF-8,
// through the platform's iconv. Windows-1252, the default, goes through our own table, as every other reader of
// the program's files does.
#include <map>
#include <string>
#include <string_view>

namespace office {

inline constexpr long CODICE_PAGINA_PREDEFINITO = 1252;
inline constexpr long CODICE_PAGINA_MASSIMO = 65535;

// The code page an RTF font's "\fcharsetN" names (ANSI, 0, is Windows-1252 whatever the document's); 0 for the
// sets that name none (default, symbol, OEM, unknown): those take the document's.
long codice_pagina_del_charset(long charset);

// Converts bytes of any code page the platform knows; descriptors are opened once for each code page.
class ConvertitoreCodici {
public:
    ConvertitoreCodici() = default;
    ConvertitoreCodici(const ConvertitoreCodici&) = delete;
    ConvertitoreCodici& operator=(const ConvertitoreCodici&) = delete;
    ~ConvertitoreCodici();
    // `byte` of code page `codice` appended to `out` as UTF-8, a byte that is no character of it as U+FFFD; false,
    // and the bytes appended as Windows-1252, when the platform does not convert that code page. The bytes are
    // whole: a character the converter holds back for what may follow comes out at their end.
    bool converti(long codice, std::string_view byte, std::string& out);

private:
    std::map<long, void*> aperti_;  // iconv descriptors; nullptr where iconv has none
};

}  // namespace office
