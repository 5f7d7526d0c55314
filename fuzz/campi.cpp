// Field parsers: amounts, dates, company codes and years, and the text conversions that typed and imported fields
// go through. What parses must come back the same through its own format.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "core/codici.h"
#include "core/data.h"
#include "core/data_battuta.h"
#include "core/testo.h"
#include "core/valuta.h"

namespace {

// The date forms the README gives, read by a pattern of their own: day, month, optional year; a one-digit day or
// month ends with a separator, a two-digit one may; a year of two digits is the one of 1990-2050 that ends so.
std::optional<core::Data> data_del_readme(const std::string& battuto, std::optional<int> anno_mostrato) {
  static const std::regex forme(R"(^(?:(\d\d)[/.\-, ]?|(\d)[/.\-, ])(?:(\d\d)[/.\-, ]?|(\d)[/.\-, ])(\d\d|\d{4})?$)");
  std::smatch m;
  if (!std::regex_match(battuto, m, forme)) return std::nullopt;
  core::Data d;
  d.giorno = std::stoi(m[1].matched ? m[1].str() : m[2].str());
  d.mese = std::stoi(m[3].matched ? m[3].str() : m[4].str());
  if (!m[5].matched) {
    if (!anno_mostrato) return std::nullopt;
    d.anno = *anno_mostrato;
  } else if (m[5].length() == 4) {
    d.anno = std::stoi(m[5].str());
  } else {
    const int yy = std::stoi(m[5].str());
    if (yy > 50 && yy < 90) return std::nullopt;
    d.anno = yy < 90 ? 2000 + yy : 1900 + yy;
  }
  return d.valida() ? std::optional(d) : std::nullopt;
}

// What a date field does with the keys typed into it: the date meant, or a refusal; never another date.
void data_battuta(std::string_view ingresso) {
  if (ingresso.empty()) return;
  // The first byte: the year the field shows (1900-2099), or none.
  const int scelta = static_cast<unsigned char>(ingresso[0]);
  const std::optional<int> anno = scelta < 200 ? std::optional(1900 + scelta) : std::nullopt;
  const std::string battuto(ingresso.substr(1));
  const core::DataBattuta letta = core::leggi_data_battuta(battuto, anno);
  if (letta.testo.size() != 10 || letta.cursore < 0 || letta.cursore > 10) std::abort();
  if (letta.data.has_value() != (letta.esito == core::DataBattuta::Esito::data)) std::abort();
  if (letta.data.has_value() != letta.motivo.empty()) std::abort();
  // No form is longer than "28/01/2026": the pattern is spared the long inputs.
  const std::optional<core::Data> attesa = battuto.size() <= 16 ? data_del_readme(battuto, anno) : std::nullopt;
  if (letta.data != attesa) std::abort();
  // A key after a date the forms cannot continue is refused at once by the field, not read as something else.
  if (letta.esito == core::DataBattuta::Esito::fuori_forma && !battuto.empty()) {
    for (char c : {'0', '/'})
      if (core::leggi_data_battuta(battuto + c, anno).data) std::abort();
  }
}

}  // namespace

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
  data_battuta(testo);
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
