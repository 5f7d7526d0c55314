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

// Bounds of a document read back: its bytes once expanded, and its operations.
inline constexpr std::size_t MASSIMO_DOCUMENTO_BYTE = 128u << 20;
inline constexpr std::size_t MASSIMO_DOCUMENTO_OPERAZIONI = 2'000'000;

// The document as bytes, and back; nothing for bytes that are not one whole, or beyond the bounds.
std::string serializza_documento(const DocumentoStampa& documento);
std::optional<DocumentoStampa> leggi_documento(std::string_view byte);

// The same compressed and written as text (base64), for a text field of a record; and back, never expanded beyond
// `massimo` bytes.
std::string documento_in_testo(const DocumentoStampa& documento);
std::optional<DocumentoStampa> documento_da_testo(std::string_view testo,
                                                  std::size_t massimo = MASSIMO_DOCUMENTO_BYTE);

}  // namespace core
