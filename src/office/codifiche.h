#pragma once
// Text files in a character set named as iconv names it ("UTF-8", "UTF-16LE", "ISO-8859-15", "CP850", ...), read
// as UTF-8 and written back. Windows-1252 goes through our own table, as every other reader of the program's
// files takes it (its five undefined bytes as U+FFFD); every other set through the platform's iconv. Reading is
// bounded: a byte read never makes more than BYTE_PER_BYTE_LETTO bytes of text, what Windows-1252 makes of a byte.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace office {

inline constexpr std::size_t BYTE_PER_BYTE_LETTO = 3;
inline constexpr const char* UTF8 = "UTF-8";
inline constexpr const char* UTF16LE = "UTF-16LE";
inline constexpr const char* UTF16BE = "UTF-16BE";
inline constexpr const char* WINDOWS1252 = "WINDOWS-1252";
inline constexpr const char* CP858 = "CP858";  // IBM850 with the euro sign (0xD5), as DOS and Calc write it
inline constexpr const char* MAC_ROMAN = "MACINTOSH";

// A file's character set, and whether the file starts with a byte-order mark (U+FEFF in that set).
struct Codifica {
    std::string nome = UTF8;
    bool bom = false;
    bool operator==(const Codifica&) const = default;
};

// The set a name typed or chosen stands for, as the file's bytes settle it: the name in capitals, its spaces
// left out; "UTF-16" and "UTF-32", which name no byte order, take the file's byte-order mark, else little endian
// (Windows' own); Windows-1252's other names are WINDOWS-1252, and "IBM850" is the CP858 Calc writes under that
// name (its euro at 0xD5). `bom`: whether the file starts with the mark.
Codifica codifica_del_file(std::string_view dati, const std::string& nome);

// The character of UTF-8 text at byte `i`, `i` moved past it. A sequence no character has (a stray byte, an overlong
// form, a surrogate, past U+10FFFF, cut short) is one U+FFFD, passed over whole: its first byte with the
// continuation bytes that byte calls for, as far as they follow.
char32_t leggi_utf8(std::string_view s, std::size_t& i);

// Whether the set can be read and written here: iconv opens it both ways.
bool codifica_nota(const std::string& nome);

// The bytes as UTF-8, a byte-order mark at the start left out. A byte (a unit of UTF-16 or UTF-32, a sequence of
// UTF-8) that starts no character of the set, or a character cut at the end, becomes U+FFFD, counted in
// `sostituiti`; the text around it keeps its letters, and the result is always valid UTF-8 (a code point the set's
// converter lets through past U+10FFFF is one U+FFFD). Nothing when the set is unknown or the text would pass the
// bound.
std::optional<std::string> decodifica(std::string_view byte, const std::string& nome, std::size_t* sostituiti = nullptr);

// UTF-8 text in the set, after the byte-order mark when `c.bom`. Nothing when a character is not in the set, or
// would not read back the same through `decodifica`: `mancante` then gets the first such character (empty when
// the set is unknown).
std::optional<std::string> codifica(std::string_view testo, const Codifica& c, std::string* mancante = nullptr);

// What to do with a sequence iconv cannot convert (no character of the input set, cut at the end, or lacking in
// the output set): write U+FFFD for it (the output being UTF-8) and go on, or stop.
enum class SeNonConvertibile { sostituisci, rifiuta };
// `byte` through the iconv descriptor `d` (an iconv_t, reset first), then the flush that lets out what a converter
// holds back (a letter awaiting its accent) and ends a shifting set in its initial state; appended to `uscita`,
// which never grows past `limite` bytes. `sostituisci` passes over an unconvertible sequence by `unita` bytes (the
// set's code unit, so that the text after it keeps its alignment; a sequence cut at the end whole), counted in
// `sostituiti`. False when `rifiuta` meets one, `fermo` then getting its offset in `byte` (`byte.size()` at the
// flush), or when the bound is passed.
bool converti_iconv(void* d, std::string_view byte, std::string& uscita, std::size_t limite, SeNonConvertibile regola,
                    std::size_t unita = 1, std::size_t* sostituiti = nullptr, std::size_t* fermo = nullptr);

}  // namespace office
