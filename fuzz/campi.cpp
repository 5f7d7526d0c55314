// Field parsers: amounts, dates, company codes and years, and the text conversions that typed and imported fields
// go through. What parses must come back the same through its own format.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/codici.h"
#include "core/data.h"
#include "core/testo.h"
#include "core/valuta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
  const std::string_view testo(reinterpret_cast<const char*>(dati), dimensione);

  if (const auto importo = core::Valuta::da_testo(testo)) {
    for (const auto& forma : {importo->formatta(4), importo->formatta_semplice(4)})
      if (core::Valuta::da_testo(forma) != importo) std::abort();
  }
  if (const auto data = core::Data::da_schermo(testo)) {
    if (data->schermo() != testo || core::Data::da_chiave(data->chiave()) != data) std::abort();
  }
  if (const auto data = core::Data::da_chiave(testo)) {
    if (data->chiave() != testo) std::abort();
  }
  core::indice_codice_azienda(testo);
  core::anno_valido(testo);

  const std::string utf8 = core::cp1252_in_utf8(testo);
  core::utf8_in_cp1252(testo);
  if (core::utf8_in_cp1252(utf8) != testo) std::abort();  // every Windows-1252 byte has its character
  const std::size_t n = dimensione ? dati[0] % 16 : 0;
  core::primi_caratteri(testo, n);
  core::inizio_testo(testo, n);
  core::lunghezza_utf8(testo);
  return 0;
}
