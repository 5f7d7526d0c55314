/*
 * Checks typed VAT document fields without reporting anything: unusable text gives false or 0.
 */
#include "vat/campi_documento.h"

#include <algorithm>

namespace vat {

using namespace core;

bool data_vuota(const Contesto& ctx, const std::string& data) {
    return data.empty() || data == "__/__/____" || data == ctx.maschera_data_anno;
}

bool solo_cifre(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long valore_numero(const std::string& s) {
    // The length limit keeps stol within range: "00042" gives 42, "123456" gives 0.
    if (s.empty() || s.size() > 5 || !solo_cifre(s)) return 0;
    return std::stol(s);
}

bool sezione_valida(const std::string& s) { return s.size() == 1 && s[0] >= '1' && s[0] <= '9'; }

}  // namespace vat
