/*
 * Turns stored journal values into the text shown in lists and prints. Numbers are handled as
 * digit strings and never converted to an integer, so their length cannot overflow.
 */
#include "journal/colonne.h"

#include <cctype>

#include "core/data.h"
#include "core/testo.h"

namespace journal {

namespace {

// The leading digits of a text after its blanks, without leading zeros; "0" when there are none.
std::string valore_numerico(const std::string& testo) {
    std::size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    std::string cifre;
    // Stops at the first non-digit: "  00120/A" gives "120". The cast matters because isdigit is
    // undefined for negative char values.
    for (; i < testo.size() && std::isdigit(static_cast<unsigned char>(testo[i])); ++i) {
        // Zeros are skipped only while nothing has been kept, so inner and final ones survive.
        if (cifre.empty() && testo[i] == '0') continue;
        cifre += testo[i];
    }
    return cifre.empty() ? "0" : cifre;
}

}  // namespace

bool numero_con_zeri(const std::string& t) { return t == "fv" || t == "cv" || t == "if" || t == "co"; }

std::string numero_documento_mostrato(const std::string& tipo, const std::string& numero) {
    if (numero_con_zeri(tipo)) return valore_numerico(numero);
    return core::senza_spazi(numero);
}

std::string data_mostrata(const std::string& chiave) {
    auto d = core::Data::da_chiave(chiave);
    return d ? d->schermo() : std::string{};
}

std::string protocollo_mostrato(const std::string& p) {
    std::string v = valore_numerico(p);
    return v == "0" ? std::string{} : v;
}

}  // namespace journal
