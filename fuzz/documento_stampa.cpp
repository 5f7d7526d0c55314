// A definitive print's kept document, read back from the year's record of prints (another PC may have written
// it): the bytes as stored and as they expand. What reads back is written again, within the bounds, the same by
// value.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/print/conservato.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
  if (const auto d = core::leggi_documento(byte)) {
    if (core::leggi_documento(core::serializza_documento(*d)) != d) std::abort();
  }
  if (const auto d = core::documento_da_testo(byte)) {
    const core::DocumentoInTesto t = core::documento_in_testo(*d);
    if (t.testo.empty() || core::documento_da_testo(t.testo) != d) std::abort();
  }
  return 0;
}
