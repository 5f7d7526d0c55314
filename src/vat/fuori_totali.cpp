/*
 * Keeps the lines a print left out of its totals and turns them into text and back. Codes are
 * folded both when a line is added and when it is looked for, so two spellings that fold alike
 * match. The text is a heading and then one line per entry, with four fields parted by tabs.
 */
#include "vat/fuori_totali.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "vat/codici_iva.h"

namespace vat {

using core::Valuta;

namespace {

constexpr const char* INTESTAZIONE = "righe fuori dai totali";

// The whole text must be one integer, in ten-thousandths: "125000" is 12.50, while "" and "12x"
// give none.
std::optional<Valuta> importo(const std::string& t) {
    int64_t v = 0;
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (errore != std::errc() || fine != t.data() + t.size()) return std::nullopt;
    return Valuta::da_decimillesimi(v);
}

}  // namespace

void RigheFuoriTotali::aggiungi(const std::string& documento, const std::string& codice, Valuta imponibile,
                                Valuta imposta) {
    righe_.push_back({documento, codice_piegato(codice), imponibile, imposta});
}

bool RigheFuoriTotali::togli(const std::string& documento, const std::string& codice, Valuta imponibile,
                             Valuta imposta) {
    // All four fields must be equal. Of two identical lines each call removes one, so a third call
    // answers false.
    const auto r =
        std::find(righe_.begin(), righe_.end(), Riga{documento, codice_piegato(codice), imponibile, imposta});
    if (r == righe_.end()) return false;
    righe_.erase(r);
    return true;
}

// Document and code are written as they are, so neither may hold a tab or a line break.
std::string RigheFuoriTotali::testo() const {
    std::string t = INTESTAZIONE;
    for (const Riga& r : righe_)
        t += "\n" + r.documento + "\t" + r.codice + "\t" + std::to_string(r.imponibile.decimillesimi()) +
             "\t" + std::to_string(r.imposta.decimillesimi());
    return t;
}

std::optional<RigheFuoriTotali> RigheFuoriTotali::da_testo(const std::string& testo) {
    std::istringstream in(testo);
    std::string riga;
    if (!std::getline(in, riga) || riga != INTESTAZIONE) return std::nullopt;
    RigheFuoriTotali out;
    while (std::getline(in, riga)) {
        std::vector<std::string> campi;
        std::istringstream c(riga);
        for (std::string campo; std::getline(c, campo, '\t');) campi.push_back(campo);
        // One malformed line rejects the whole text; the heading alone is valid and gives an empty
        // list.
        if (campi.size() != 4) return std::nullopt;
        const auto imponibile = importo(campi[2]), imposta = importo(campi[3]);
        if (!imponibile || !imposta) return std::nullopt;
        out.righe_.push_back({campi[0], campi[1], *imponibile, *imposta});
    }
    return out;
}

}  // namespace vat
