#pragma once
// A print document kept as bytes, and read back: what a definitive print of a legal book printed, page for page,
// so that a reprint gives back the same pages whatever changed since. The bytes are read back by any PC of the
// data directory, so the reader takes nothing on trust: it refuses what is not a document written here whole,
// and what would expand beyond its bounds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/print/stampa.h"

namespace core {

// Bounds of a document read back: its bytes once expanded, its operations and what they make. The writer holds them too, so that
// what is kept always reads back. No bound held in memory fits the largest year a company can have (a journal's
// line numbers run to 99,999,999): a document beyond them is not kept, and its writer says why.
inline constexpr std::size_t MASSIMO_DOCUMENTO_BYTE = 128u << 20;
inline constexpr std::size_t MASSIMO_DOCUMENTO_OPERAZIONI = 2'000'000;
// What the bytes make is bounded too: a cell of a table is made from four bytes, and each operation holds its own
// copy of its font's name, which the bytes give once.
inline constexpr std::size_t MASSIMO_DOCUMENTO_CELLE = 2'000'000;  // of all its tables
inline constexpr std::size_t NOME_CARATTERE_MASSIMO = 64;          // bytes

// The bounds in words: "128 MB, 2.000.000 operazioni di stampa, 2.000.000 celle di tabella".
std::string limiti_documento();

// Why bytes did not read back as a document.
enum class LetturaDocumento { Letto, OltreLimiti, NonValido };

// The document as bytes, and back; nothing for bytes that are not one whole, or beyond the bounds (`esito`, when
// given, says which). The bytes are empty for a document that would not read back.
std::string serializza_documento(const DocumentoStampa& documento);
std::optional<DocumentoStampa> leggi_documento(std::string_view byte, LetturaDocumento* esito = nullptr);

// The same compressed and written as text (base64), for a text field of a record: empty when the document would
// not read back, with why in words in `escluso` ("ha 2.345.678 operazioni di stampa, oltre le 2.000.000 che si
// conservano", "ha 2.000.001 celle di tabella, oltre le 2.000.000 che si conservano").
struct DocumentoInTesto {
    std::string testo;
    std::string escluso;
};
DocumentoInTesto documento_in_testo(const DocumentoStampa& documento);

// The text back, never expanded beyond `massimo` bytes; `esito`, when given, says why nothing came back (bytes,
// operations or cells beyond the bounds, or bytes that are not a document written here whole).
std::optional<DocumentoStampa> documento_da_testo(std::string_view testo,
                                                  std::size_t massimo = MASSIMO_DOCUMENTO_BYTE,
                                                  LetturaDocumento* esito = nullptr);

}  // namespace core
